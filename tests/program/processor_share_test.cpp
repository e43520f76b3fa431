#include "program/processor_share.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <thread>

namespace tessaro {
namespace {

// The processors the test may run on, as the kernel tells them.
int Processors() {
  cpu_set_t allowed;
  EXPECT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
  return CPU_COUNT(&allowed);
}

TEST(ProcessorShare, CountsTheProcessorsTheProgramMayRunOn) {
  EXPECT_EQ(AvailableProcessors(), Processors());
  // Started on one processor only, the program has one.
  int onOne = 0;
  std::jthread([&onOne] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(static_cast<int>(::sched_getcpu()), &one);
    if (::sched_setaffinity(0, sizeof one, &one) == 0) onOne = AvailableProcessors();
  }).join();
  EXPECT_EQ(onOne, 1);
}

TEST(ProcessorShare, GivesEachPhotoBesideOthersItsShareAndAllBackAfterwards) {
  EXPECT_EQ(ProcessorsPerPhoto(), Processors());
  {
    const ProcessorShare two(2, 0);
    EXPECT_EQ(ProcessorsPerPhoto(), std::max(1, Processors() / 2));
    {
      // More photos than processors: each still gets one.
      const ProcessorShare crowd(Processors() * 3, 0);
      EXPECT_EQ(ProcessorsPerPhoto(), 1);
    }
    EXPECT_EQ(ProcessorsPerPhoto(), std::max(1, Processors() / 2));
  }
  EXPECT_EQ(ProcessorsPerPhoto(), Processors());
  const ProcessorShare none(0, 0);
  EXPECT_EQ(ProcessorsPerPhoto(), Processors());
}

TEST(ProcessorShare, GivesTheShareOfAPhotoThatLeavesToThoseStillAtWork) {
  {
    ProcessorShare four(4, 0);
    EXPECT_EQ(ProcessorsPerPhoto(), std::max(1, Processors() / 4));
    four.leave();
    EXPECT_EQ(ProcessorsPerPhoto(), std::max(1, Processors() / 3));
    four.leave();
    four.leave();
    EXPECT_EQ(ProcessorsPerPhoto(), Processors());
    // The last photo keeps all of them, however often others leave.
    four.leave();
    EXPECT_EQ(ProcessorsPerPhoto(), Processors());
  }
  EXPECT_EQ(ProcessorsPerPhoto(), Processors());
}

TEST(ProcessorShare, SharesOnlyAsManyProcessorsAsItIsGiven) {
  {
    // One photo told to use one processor keeps to it, and so does each of several.
    const ProcessorShare one(1, 1);
    EXPECT_EQ(ProcessorsPerPhoto(), 1);
    {
      const ProcessorShare several(4, 1);
      EXPECT_EQ(ProcessorsPerPhoto(), 1);
    }
    EXPECT_EQ(ProcessorsPerPhoto(), 1);
  }
  EXPECT_EQ(ProcessorsPerPhoto(), Processors());
  {
    // Two photos with four processors between them get two each, and the one left gets all four.
    ProcessorShare two(2, 4);
    EXPECT_EQ(ProcessorsPerPhoto(), std::max(1, std::min(4, Processors()) / 2));
    two.leave();
    EXPECT_EQ(ProcessorsPerPhoto(), std::min(4, Processors()));
  }
  {
    // More processors than there are: all there are.
    const ProcessorShare plenty(1, Processors() + 8);
    EXPECT_EQ(ProcessorsPerPhoto(), Processors());
  }
}

}  // namespace
}  // namespace tessaro
