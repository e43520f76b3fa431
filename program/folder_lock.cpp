#include "program/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>

namespace tessaro {

namespace {

using Identity = std::pair<dev_t, ino_t>;

struct OpenedFolder {
  Identity identity;
  int descriptor;
};

struct HeldFolder {
  int descriptor;  // holds the lock
  int holders;     // the FolderLocks that hold it
};

// The folders this program holds locked.
struct HeldFolders {
  // Taken by the one thread of the program that locks folders at a time, so that no two of them
  // lock the same folder: a second lock of it from the same program would wait for the first.
  std::mutex locking;
  std::mutex changing;  // guards folders
  std::map<Identity, HeldFolder> folders;
};

// Never destroyed: a thread may let go of its folders while the program ends.
HeldFolders& Held() {
  static HeldFolders* const held = new HeldFolders;
  return *held;
}

// The folders that exist, opened, each once, in the order they are locked in.
std::vector<OpenedFolder> OpenFolders(const std::vector<std::filesystem::path>& folders) {
  std::vector<OpenedFolder> opened;
  for (const std::filesystem::path& folder : folders) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) continue;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
      ::close(descriptor);
      continue;
    }
    opened.push_back({{status.st_dev, status.st_ino}, descriptor});
  }
  std::sort(opened.begin(), opened.end(),
            [](const OpenedFolder& a, const OpenedFolder& b) { return a.identity < b.identity; });
  std::vector<OpenedFolder> once;
  for (const OpenedFolder& folder : opened) {
    if (!once.empty() && once.back().identity == folder.identity) {
      ::close(folder.descriptor);
    } else {
      once.push_back(folder);
    }
  }
  return once;
}

// Waits until the folder is locked; false where its file system cannot lock it.
bool LockFolder(int descriptor) {
  while (::flock(descriptor, LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Counts one more holder of a folder the program holds already; false where it holds it not.
bool JoinHolders(HeldFolders& held, const Identity& identity) {
  const std::lock_guard changing(held.changing);
  const auto found = held.folders.find(identity);
  if (found == held.folders.end()) return false;
  ++found->second.holders;
  return true;
}

}  // namespace

FolderLock::FolderLock(const std::vector<std::filesystem::path>& folders) {
  HeldFolders& held = Held();
  // Letting go of folders never waits for this, so a thread that waits here for another
  // program's folder keeps no other thread of this one from finishing its set.
  const std::lock_guard locking(held.locking);
  for (const OpenedFolder& folder : OpenFolders(folders)) {
    if (JoinHolders(held, folder.identity)) {
      ::close(folder.descriptor);
      held_.push_back(folder.identity);
    } else if (LockFolder(folder.descriptor)) {
      const std::lock_guard changing(held.changing);
      held.folders.emplace(folder.identity, HeldFolder{folder.descriptor, 1});
      held_.push_back(folder.identity);
    } else {
      ::close(folder.descriptor);
    }
  }
}

FolderLock::~FolderLock() {
  HeldFolders& held = Held();
  const std::lock_guard changing(held.changing);
  for (const Identity& identity : held_) {
    const auto found = held.folders.find(identity);
    if (--found->second.holders > 0) continue;
    ::close(found->second.descriptor);
    held.folders.erase(found);
  }
}

}  // namespace tessaro
