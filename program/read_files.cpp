/*
 * Remembers files by identity, not by path, and answers whether another path leads to one of them.
 * Files must be added while they exist, because the identity is taken from the disk at that
 * moment.
 */
#include "program/read_files.h"

#include <sys/stat.h>

#include <optional>
#include <system_error>

namespace tessaro {

namespace {

// The device and inode of the file path names, following symbolic links; none when it names
// nothing.
std::optional<std::pair<dev_t, ino_t>> IdentityOf(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  // Inode numbers are unique only within one device, so both are needed.
  return std::pair{status.st_dev, status.st_ino};
}

}  // namespace

void ReadFiles::add(const std::filesystem::path& path, const std::string& what) {
  // emplace keeps the first description when the same file is added again.
  if (const auto identity = IdentityOf(path)) files_.emplace(*identity, what);
}

void ReadFiles::addFilesIn(const std::filesystem::path& folder, const std::string& kind) {
  std::error_code error;
  // A missing folder sets error and gives an empty loop.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file(error)) add(entry.path(), kind + " " + entry.path().string());
  }
}

void ReadFiles::addProgramFiles(const ProgramFolder& folder) {
  addFilesIn(folder.data(), "the data file");
  addFilesIn(folder.templates(), "the template");
  addFilesIn(folder.savedStipples(), "the saved stipple file");
}

const std::string* ReadFiles::sameFileAs(const std::filesystem::path& path) const {
  const auto identity = IdentityOf(path);
  // An output file that does not exist yet matches nothing.
  if (!identity) return nullptr;
  const auto found = files_.find(*identity);
  return found != files_.end() ? &found->second : nullptr;
}

}  // namespace tessaro
