#include "program/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

namespace tessaro {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNumberSuffix = ".000000";  // the room a temporary number takes

// The start of the temporary files' names for target: "." and the target's name, cut (not in
// the middle of a UTF-8 character) so that the whole temporary name still fits the folder's
// limit on name length.
std::string TemporaryPrefix(const fs::path& folder, const fs::path& target) {
  long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (limit <= 0) limit = 255;
  std::string name = target.filename().string();
  const std::size_t room =
      static_cast<std::size_t>(std::max(limit, 16L)) - 1 - kNumberSuffix.size();
  if (name.size() > room) {
    std::size_t end = room;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    name.resize(end);
  }
  return "." + name + ".";
}

// The temporary name number n of a target: its prefix and n in six digits.
fs::path TemporaryName(const fs::path& folder, const std::string& prefix, int n) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%06d", n);
  return folder / (prefix + digits);
}

// Removes the file at path where it is a temporary file that no write holds, which a write that
// was killed left behind: a write in progress holds a lock on its temporary file. The name must
// still be the file that was found unlocked when it is removed.
void RemoveIfAbandoned(const fs::path& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return;
  struct stat found {};
  struct stat named {};
  if (::fstat(descriptor, &found) == 0 && S_ISREG(found.st_mode) &&
      ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
      named.st_ino == found.st_ino && named.st_dev == found.st_dev) {
    ::unlink(path.c_str());
  }
  ::close(descriptor);
}

// Creates the temporary file of a write, locked, and returns its descriptor (-1 with errno set
// where none can be made). Its name is the first temporary name of the target that is free:
// numbers are tried in turn, so that only a few names are looked at, whatever else the folder
// holds. On the way, the files of killed writes of the same target are removed; the first few
// names are always looked at, so that they also go where a write in progress holds an earlier
// name. A name whose file was just removed is not taken: a write that is removing it at the same
// time could remove the new file instead.
int CreateTemporary(const fs::path& folder, const std::string& prefix, std::string& created) {
  constexpr int kAlwaysLookedAt = 4;
  constexpr int kMostNames = 10000;
  for (int n = 0; n < kMostNames; ++n) {
    const fs::path name = TemporaryName(folder, prefix, n);
    // With the usual permissions: those the creation mask leaves of read and write for all.
    const int descriptor =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) {
      if (errno != EEXIST) return -1;
      RemoveIfAbandoned(name);
      continue;
    }
    // Held until the file is closed: tells later writes of the target that this one is alive.
    ::flock(descriptor, LOCK_EX);
    created = name.string();
    for (int later = n + 1; later < kAlwaysLookedAt; ++later) {
      RemoveIfAbandoned(TemporaryName(folder, prefix, later));
    }
    return descriptor;
  }
  errno = EEXIST;
  return -1;
}

// Swaps the names of the written file and an existing regular target in one step. Renaming a new
// file over an existing one makes the file system write the new file's blocks out at once (tens
// of milliseconds for a large picture); swapping the two does not, and the target is never
// missing either way. Returns false, with nothing changed, where the target is no regular file
// or the file system cannot swap names; a plain rename does the work then.
bool ExchangeWithRegularFile(const fs::path& written, const fs::path& target) {
  struct stat status {};
  if (::lstat(target.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  if (::renameat2(AT_FDCWD, written.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
    return false;
  }
  // Something other than a regular file took the target's place since it was looked at: swap
  // back and leave it to the plain rename, which refuses to replace a folder.
  if (::lstat(written.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    ::renameat2(AT_FDCWD, written.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
    return false;
  }
  return true;
}

// Removes the name of a file that was replaced. The kernel frees a file's cached pages when its
// last name and handle go, which takes milliseconds for a large picture; a handle held while the
// name is removed moves that work to a thread of its own that closes the handle, off the caller's
// way. The name is gone either way when this returns, and a handle still held when the program
// ends is closed by the kernel.
void RemoveReplacedFile(const fs::path& path) {
  const int held = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  ::unlink(path.c_str());
  if (held < 0) return;
  try {
    std::thread([held] { ::close(held); }).detach();
  } catch (const std::system_error&) {
    ::close(held);
  }
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target, Sync sync)
    : target_(std::move(target)), sync_(sync) {}

AtomicFile::~AtomicFile() { discard(); }

Status AtomicFile::failure(const std::string& what, int error) const {
  return Status::Error("Cannot write " + target_.string() + ": " + what + " (" +
                       std::strerror(error) + ")");
}

void AtomicFile::discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
}

Status AtomicFile::open() {
  discard();
  writeError_ = 0;
  const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
  std::string created;
  const int descriptor = CreateTemporary(folder, TemporaryPrefix(folder, target_), created);
  if (descriptor < 0) return failure("cannot create a file in " + folder.string(), errno);
  temporary_ = created;
  file_ = ::fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    const int error = errno;
    ::close(descriptor);
    discard();
    return failure("cannot open the temporary file", error);
  }
  return Status::Ok();
}

void AtomicFile::reserve(std::uint64_t size) {
  if (file_ == nullptr || size == 0) return;
  // Beyond the end of the file, which keeps its size: a write that fails leaves no made-up bytes.
  ::fallocate(::fileno(file_), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
}

void AtomicFile::write(const void* bytes, std::size_t size) {
  if (file_ == nullptr || writeError_ != 0 || size == 0) return;
  if (std::fwrite(bytes, 1, size, file_) != size) writeError_ = errno != 0 ? errno : EIO;
}

Status AtomicFile::commit() {
  if (file_ == nullptr) return failure("the file was not opened", EBADF);
  int error = writeError_;
  if (error == 0 && std::fflush(file_) != 0) error = errno;
  if (error == 0 && sync_ == Sync::ToDisk && ::fsync(::fileno(file_)) != 0) error = errno;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (error == 0 && !closed) error = errno;
  if (error != 0) {
    discard();
    return failure("writing failed", error);
  }
  if (ExchangeWithRegularFile(temporary_, target_)) {
    // The temporary name now holds the previous contents, which are let go of.
    RemoveReplacedFile(temporary_);
  } else if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = errno;
    discard();
    return failure("cannot replace the file", error);
  }
  temporary_.clear();
  return Status::Ok();
}

Status WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
  AtomicFile file(path);
  if (Status opened = file.open(); !opened) return opened;
  file.write(contents);
  return file.commit();
}

}  // namespace tessaro
