/*
 * Gives tests a scratch folder that lives as long as its object, folder paths fixed at build time,
 * a probe for folder locks, and whole-file reads and writes without newline translation.
 */
#include "support/test_folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tessaro::testing {

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code error;
  // Removing entries needs write and search permission on the folder, which a test may have taken
  // away; the error codes keep the destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, error);
  std::filesystem::remove_all(path_, error);
}

std::filesystem::path SharedFolder() {
  const std::filesystem::path shared = TESSARO_SHARED_DIR;
  std::error_code error;
  return std::filesystem::is_directory(shared, error) ? shared : std::filesystem::path();
}

std::filesystem::path SourceFolder() { return TESSARO_SOURCE_DIR; }

bool IsFolderLocked(const std::filesystem::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  // flock ties a lock to the open file description, so this fresh descriptor conflicts even with a
  // lock held by this same process; closing it drops any lock won here.
  const bool refused = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(descriptor);
  return refused;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  // A file that cannot be opened gives an empty string, just as an empty file does.
  contents << in.rdbuf();
  return contents.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out << contents;
}

}  // namespace tessaro::testing
