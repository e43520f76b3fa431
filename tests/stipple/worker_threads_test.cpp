#include "stipple/worker_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <vector>

namespace tessaro {
namespace {

TEST(ForEachShare, DoesEveryPositionOnceInSharesOfAtLeastTheMinimum) {
  struct Case {
    std::size_t count;
    std::size_t minimumShare;
  };
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{5, 100}, Case{100, 1}, Case{1000, 64},
                       Case{4097, 512}, Case{30, 0}}) {
    std::vector<std::atomic<int>> done(c.count);
    std::atomic<std::size_t> shares = 0;
    std::atomic<std::size_t> shortShares = 0;
    ForEachShare(c.count, c.minimumShare, [&](std::size_t begin, std::size_t end) {
      ASSERT_LT(begin, end);
      ASSERT_LE(end, c.count);
      ++shares;
      // Only the last share may be short of the minimum, and only when the count is.
      if (end - begin < c.minimumShare && end != c.count) ++shortShares;
      for (std::size_t i = begin; i < end; ++i) ++done[i];
    });
    for (std::size_t i = 0; i < c.count; ++i) {
      ASSERT_EQ(done[i], 1) << "position " << i << " of " << c.count;
    }
    EXPECT_EQ(shortShares, 0u) << c.count;
    EXPECT_LE(shares, c.count);
    if (c.count < 2 * c.minimumShare) {
      EXPECT_LE(shares, 1u) << c.count;
    }
  }
}

TEST(WorkerPool, DoesEveryPositionOnceInEachOfManyJobsInARow) {
  WorkerPool pool;
  for (std::size_t job = 0; job < 300; ++job) {
    const std::size_t count = (job * 37) % 101;
    std::vector<std::atomic<int>> done(count);
    pool.forEachShare(count, 1 + job % 7, [&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) ++done[i];
    });
    for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(done[i], 1) << "job " << job;
  }
}

}  // namespace
}  // namespace tessaro
