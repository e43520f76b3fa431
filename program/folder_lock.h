#pragma once

#include <sys/types.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace tessaro {

// Keeps other programs from writing into the given folders while it lives, where they lock them
// too: the files of one photo (its pictures, stipple file, PDF and report) are written under it,
// so that where two programs write the same names at once, each waits for the other's whole set
// and the folders end up holding one photo's files, never a mix. The folders are locked in one
// order, the same in every program, so that two sets of folders never wait for each other; for
// the same reason a thread takes all the folders of a set in one FolderLock, never a FolderLock
// while it holds another. The threads of one program share a folder's lock: they write the sets
// of different photos, as a batch refuses photos whose files would have the same names. A folder
// that does not exist, or whose file system cannot lock it, is written into without the lock; a
// folder shared over the network may keep only the programs of this machine waiting.
class FolderLock {
 public:
  explicit FolderLock(const std::vector<std::filesystem::path>& folders);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  // The folders held, each by its device and inode: the same whatever path names it.
  std::vector<std::pair<dev_t, ino_t>> held_;
};

}  // namespace tessaro
