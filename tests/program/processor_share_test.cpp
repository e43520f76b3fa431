#include "program/processor_share.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace tessaro {
namespace {

int Processors() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

TEST(ProcessorShare, GivesEachPhotoBesideOthersItsShareAndAllBackAfterwards) {
  EXPECT_EQ(ProcessorsPerPhoto(), Processors());
  {
    const ProcessorShare two(2);
    EXPECT_EQ(ProcessorsPerPhoto(), std::max(1, Processors() / 2));
    {
      // More photos than processors: each still gets one.
      const ProcessorShare crowd(Processors() * 3);
      EXPECT_EQ(ProcessorsPerPhoto(), 1);
    }
    EXPECT_EQ(ProcessorsPerPhoto(), std::max(1, Processors() / 2));
  }
  EXPECT_EQ(ProcessorsPerPhoto(), Processors());
  const ProcessorShare none(0);
  EXPECT_EQ(ProcessorsPerPhoto(), Processors());
}

}  // namespace
}  // namespace tessaro
