#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "program/status.h"

namespace tessaro {

// Writes a file through a temporary file in the target's folder that commit() renames over the
// target, so a failed write never leaves a half-written file nor destroys the previous one.
// Without a successful commit() the temporary file is removed again. The temporary file is
// hidden and named after the target, cut short where the target's name leaves no room; a
// write that was killed leaves it behind, and the next write of the same target removes it.
// Several writes of the same target, in one program or in several, may run at once: the last
// to commit gives the target its contents, and none removes another's temporary file. A target
// this user may not write, or one marked read-only for everyone, is not replaced: open() fails.
class AtomicFile {
 public:
  // Whether commit() waits until the contents are on disk before the rename. Either way the
  // rename never leaves a partial file; the wait only guards against a power cut right after.
  enum class Sync { ToDisk, ToCache };

  explicit AtomicFile(std::filesystem::path target, Sync sync = Sync::ToDisk);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  Status open();
  // Tells the file system how many bytes are about to be written, so that it allocates their room
  // at once instead of page by page while they are written (a large picture is then written a
  // fifth faster). The file's contents and size stay what is written; where the file system
  // cannot allocate ahead, nothing changes.
  void reserve(std::uint64_t size);
  void write(const void* bytes, std::size_t size);
  void write(std::string_view text) { write(text.data(), text.size()); }
  Status commit();

  const std::filesystem::path& target() const { return target_; }

 private:
  Status failure(const std::string& what, int error) const;
  void discard();
  void letGoOfLock();

  std::filesystem::path target_;
  Sync sync_;
  std::filesystem::path temporary_;
  std::FILE* file_ = nullptr;
  int lock_ = -1;  // holds the temporary file's lock
  int writeError_ = 0;
};

// Writes the whole contents to path atomically.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

}  // namespace tessaro
