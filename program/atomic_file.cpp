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

// True where path is the name of the file whose status is given.
bool Names(const fs::path& path, const struct stat& file) {
  struct stat named {};
  return ::lstat(path.c_str(), &named) == 0 && named.st_ino == file.st_ino &&
         named.st_dev == file.st_dev;
}

// The descriptor of the regular file at path, locked, where nobody holds a lock on it; -1 where
// the name holds no such file or its lock is held. The name still names the locked file on
// return, and goes on naming it while the lock is held: no write removes a file that is locked,
// nor makes one under a name that is taken.
int LockIfUnheld(const fs::path& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return -1;
  struct stat found {};
  if (::fstat(descriptor, &found) != 0 || !S_ISREG(found.st_mode) ||
      ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 || !Names(path, found)) {
    ::close(descriptor);
    return -1;
  }
  return descriptor;
}

// Removes the file at path where it is a temporary file that no write holds, which a write that
// was killed left behind: a write in progress holds a lock on its temporary file from its
// creation until it has taken the target's name.
void RemoveIfAbandoned(const fs::path& path) {
  const int descriptor = LockIfUnheld(path);
  if (descriptor < 0) return;
  ::unlink(path.c_str());
  ::close(descriptor);
}

// Creates the temporary file of a write, locked, and returns its descriptor (-1 with errno set
// where none can be made). Its name is the first temporary name of the target that is free:
// numbers are tried in turn, so that only a few names are looked at, whatever else the folder
// holds. On the way, the files of killed writes of the same target are removed; the first few
// names are always looked at, so that they also go where a write in progress holds an earlier
// name. A name whose file was just removed is not taken: a write that is removing it at the same
// time could remove the new file instead. For the same reason a new file is only kept once it is
// locked and still has its name: until the lock is taken, another write may take it for a killed
// write's file and remove it.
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
    // Held until the write is done: tells later writes of the target that this one is alive.
    struct stat made {};
    if (::flock(descriptor, LOCK_EX) != 0 || ::fstat(descriptor, &made) != 0 ||
        !Names(name, made)) {
      ::close(descriptor);
      continue;
    }
    created = name.string();
    for (int later = n + 1; later < kAlwaysLookedAt; ++later) {
      RemoveIfAbandoned(TemporaryName(folder, prefix, later));
    }
    return descriptor;
  }
  errno = EEXIST;
  return -1;
}

// Swaps the names of the written file and an existing regular target in one step, and returns
// the descriptor of the replaced file, which now has the written file's name, locked (-1 with
// nothing changed where it cannot swap them). Renaming a new file over an existing one makes
// the file system write the new file's blocks out at once (tens of milliseconds for a large
// picture); swapping the two does not, and the target is never missing either way. The replaced
// file is locked before the swap, so that no other write takes it for a killed write's file and
// removes it, and the name it gets is not taken by another write's new file meanwhile. Where the
// target is no regular file that can be locked, or the file system cannot swap names, a plain
// rename does the work.
int ExchangeWithRegularFile(const fs::path& written, const fs::path& target) {
  const int replaced = LockIfUnheld(target);
  if (replaced < 0) return -1;
  struct stat locked {};
  if (::fstat(replaced, &locked) != 0 ||
      ::renameat2(AT_FDCWD, written.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
    ::close(replaced);
    return -1;
  }
  // Something else took the target's place since it was locked (a folder, or another write's
  // file): swap back and leave it to the plain rename, which refuses to replace a folder.
  if (!Names(written, locked)) {
    ::renameat2(AT_FDCWD, written.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
    ::close(replaced);
    return -1;
  }
  return replaced;
}

// Removes the name of a file that was replaced, whose lock the descriptor held holds. The kernel
// frees a file's cached pages when its last name and handle go, which takes milliseconds for a
// large picture; the handle is closed on a thread of its own, off the caller's way. The name is
// gone either way when this returns, and a handle still held when the program ends is closed by
// the kernel.
void RemoveReplacedFile(const fs::path& path, int held) {
  ::unlink(path.c_str());
  try {
    std::thread([held] { ::close(held); }).detach();
  } catch (const std::system_error&) {
    ::close(held);
  }
}

// True where the regular file at path is one this user may not write: one that allows writing
// to nobody (as "chmod a-w" leaves it), which is refused even where the user's privileges would
// let it be written, or one whose permissions keep this user out, as they would keep out cp.
bool IsReadOnlyFile(const fs::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
         (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES);
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target, Sync sync)
    : target_(std::move(target)), sync_(sync) {}

AtomicFile::~AtomicFile() { discard(); }

Status AtomicFile::failure(const std::string& what, int error) const {
  return Status::Error("Cannot write " + target_.string() + ": " + what + " (" +
                       std::strerror(error) + ")");
}

// The temporary file's name is removed while its lock is held: once the lock is let go, another
// write may remove the file as a killed write's and make a new one under the same name.
void AtomicFile::discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
  letGoOfLock();
}

void AtomicFile::letGoOfLock() {
  if (lock_ >= 0) ::close(lock_);
  lock_ = -1;
}

Status AtomicFile::open() {
  discard();
  writeError_ = 0;
  if (IsReadOnlyFile(target_)) return failure("the file is read-only", EACCES);
  const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
  std::string created;
  const int descriptor = CreateTemporary(folder, TemporaryPrefix(folder, target_), created);
  if (descriptor < 0) return failure("cannot create a file in " + folder.string(), errno);
  temporary_ = created;
  // The lock lives on in a descriptor of its own until the file has taken the target's name, so
  // that closing the written file, which tells whether all of it was written, keeps it.
  lock_ = descriptor;
  const int written = ::dup(descriptor);
  file_ = written < 0 ? nullptr : ::fdopen(written, "wb");
  if (file_ == nullptr) {
    const int error = errno;
    if (written >= 0) ::close(written);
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
  if (const int replaced = ExchangeWithRegularFile(temporary_, target_); replaced >= 0) {
    // The temporary name now holds the previous contents, which are let go of.
    RemoveReplacedFile(temporary_, replaced);
  } else if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = errno;
    discard();
    return failure("cannot replace the file", error);
  }
  temporary_.clear();
  letGoOfLock();
  return Status::Ok();
}

Status WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
  AtomicFile file(path);
  if (Status opened = file.open(); !opened) return opened;
  file.write(contents);
  return file.commit();
}

}  // namespace tessaro
