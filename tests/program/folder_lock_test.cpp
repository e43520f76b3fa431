#include "program/folder_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "support/test_folders.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using testing::IsFolderLocked;
using testing::TemporaryFolder;

// A folder named twice, or by another path, is locked once; a missing folder is passed over.
// The folders stay locked until the last FolderLock of this program that holds them ends, and
// a second one of them, as another photo's on another thread, does not wait for the first.
TEST(FolderLock, HoldsTheFoldersUntilTheLastHolderInTheProgramEnds) {
  TemporaryFolder pictures;
  TemporaryFolder stipples;
  auto first = std::make_unique<FolderLock>(std::vector<fs::path>{
      pictures.path(), stipples.path(), pictures.path() / ".", pictures / "missing"});
  EXPECT_TRUE(IsFolderLocked(pictures.path()));
  EXPECT_TRUE(IsFolderLocked(stipples.path()));

  // The thread owns what it uses: where it waits after all, it is left to outlive the test.
  const auto taken = std::make_shared<std::promise<void>>();
  std::promise<void> mayEnd;
  std::thread second([taken, folder = stipples.path(), ended = mayEnd.get_future()] {
    const FolderLock lock({folder});
    taken->set_value();
    ended.wait();
  });
  if (taken->get_future().wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    second.detach();
    FAIL() << "the second holder waited for the first";
  }

  first.reset();
  EXPECT_FALSE(IsFolderLocked(pictures.path()));
  EXPECT_TRUE(IsFolderLocked(stipples.path()));
  mayEnd.set_value();
  second.join();  // its lock ends before the program does
}

}  // namespace
}  // namespace tessaro
