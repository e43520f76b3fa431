#include "program/folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "support/test_folders.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

// Whether another program would have to wait for the folder: a lock of it taken apart from the
// FolderLocks is refused.
bool IsLocked(const fs::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool refused = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(descriptor);
  return refused;
}

// A folder named twice, or by another path, is locked once; a missing folder is passed over.
// The folders stay locked until the last FolderLock of this program that holds them ends, and
// a second one of them, as another photo's on another thread, does not wait for the first.
TEST(FolderLock, HoldsTheFoldersUntilTheLastHolderInTheProgramEnds) {
  TemporaryFolder pictures;
  TemporaryFolder stipples;
  auto first = std::make_unique<FolderLock>(std::vector<fs::path>{
      pictures.path(), stipples.path(), pictures.path() / ".", pictures / "missing"});
  EXPECT_TRUE(IsLocked(pictures.path()));
  EXPECT_TRUE(IsLocked(stipples.path()));

  // The thread owns what it uses: where it waits after all, it may outlive the test.
  const auto taken = std::make_shared<std::promise<void>>();
  std::promise<void> mayEnd;
  std::thread([taken, folder = stipples.path(), ended = mayEnd.get_future()] {
    const FolderLock second({folder});
    taken->set_value();
    ended.wait();
  }).detach();
  ASSERT_EQ(taken->get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready)
      << "the second holder waited for the first";

  first.reset();
  EXPECT_FALSE(IsLocked(pictures.path()));
  EXPECT_TRUE(IsLocked(stipples.path()));
  mayEnd.set_value();
}

}  // namespace
}  // namespace tessaro
