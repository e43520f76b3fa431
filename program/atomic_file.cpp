#include "program/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace tessaro {

namespace {

// The file creation mask can only be read by setting it, which is not safe while other threads
// create files; it is read once, on first use, and never changed by the program.
mode_t ProcessUmask() {
  static const mode_t mask = [] {
    const mode_t current = ::umask(0);
    ::umask(current);
    return current;
  }();
  return mask;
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
  const std::filesystem::path folder =
      target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
  std::string hiddenName = ".";
  hiddenName += target_.filename().string();
  hiddenName += ".XXXXXX";
  std::string pattern = (folder / hiddenName).string();
  const int descriptor = ::mkstemp(pattern.data());
  if (descriptor < 0) return failure("cannot create a file in " + folder.string(), errno);
  // mkstemp creates the file readable by the owner only; give it the usual permissions.
  ::fchmod(descriptor, 0666 & ~ProcessUmask());
  temporary_ = pattern;
  file_ = ::fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    const int error = errno;
    ::close(descriptor);
    discard();
    return failure("cannot open the temporary file", error);
  }
  return Status::Ok();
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
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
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
