#pragma once

#include <filesystem>
#include <string>

namespace tessaro::testing {

// A fresh, empty folder under the system's temporary folder, removed again on destruction.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Where the shared photos, BMP suite and paints live; empty when they are absent.
std::filesystem::path SharedFolder();
std::filesystem::path SourceFolder();

// Whether a program would have to wait for the folder, which another one holds locked: a lock
// of it taken apart from the program's own is refused.
bool IsFolderLocked(const std::filesystem::path& folder);

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& contents);

}  // namespace tessaro::testing
