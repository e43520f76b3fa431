#pragma once

#include <QTemporaryDir>
#include <filesystem>

namespace tessaro::testing {

// A program folder in a temporary folder, with the delivered data files copied into "Data" and,
// unless asked otherwise, an empty "Pictures" folder.
class ProgramHome {
 public:
  explicit ProgramHome(bool withPictures = true) {
    namespace fs = std::filesystem;
    fs::copy(fs::path(TESSARO_SOURCE_DIR) / "data", path() / "Data", fs::copy_options::recursive);
    if (withPictures) fs::create_directory(path() / "Pictures");
  }

  std::filesystem::path path() const { return dir_.path().toStdString(); }

 private:
  QTemporaryDir dir_;
};

}  // namespace tessaro::testing
