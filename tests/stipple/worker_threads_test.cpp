/*
 * Checks that work split over threads covers each position exactly once, and that a pool has the
 * expected threads on the expected processors. Visits are counted in atomics because shares can
 * run at the same time. The affinity checks go through ProcessorsOfEveryThread, which holds all
 * threads of a pool at work together. A ProcessorShare stays in force until the end of its scope,
 * so pools meant to follow it are obtained after it. Parts that need more processors than the
 * machine has return early.
 */
#include "stipple/worker_threads.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <barrier>
#include <cstddef>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "program/processor_share.h"

namespace tessaro {
namespace {

TEST(ForEachShare, DoesEveryPositionOnceInSharesOfAtLeastTheMinimum) {
  struct Case {
    std::size_t count;
    std::size_t minimumShare;
  };
  // The cases include an empty range, a minimum above the count and a minimum of 0.
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{5, 100}, Case{100, 1}, Case{1000, 64},
                       Case{4097, 512}, Case{30, 0}}) {
    std::vector<std::atomic<int>> done(c.count);
    std::atomic<std::size_t> shares = 0;
    std::atomic<std::size_t> shortShares = 0;
    ForEachShare(c.count, c.minimumShare, [&](std::size_t begin, std::size_t end) {
      // Shares must not be empty, so with a count of 0 the body may not run at all. A failed
      // assertion here leaves only the lambda.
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
    // Two full shares do not fit: 5 positions with a minimum of 100 must stay in one share.
    if (c.count < 2 * c.minimumShare) {
      EXPECT_LE(shares, 1u) << c.count;
    }
  }
}

TEST(WorkerPool, DoesEveryPositionOnceInEachOfManyJobsInARow) {
  WorkerPool pool;
  for (std::size_t job = 0; job < 300; ++job) {
    // The counts jump about (0, 37, 74, 10, ...) and take each value from 0 to 100 before
    // repeating, so the same pool meets empty, small and larger jobs in turn.
    const std::size_t count = (job * 37) % 101;
    std::vector<std::atomic<int>> done(count);
    pool.forEachShare(count, 1 + job % 7, [&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) ++done[i];
    });
    for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(done[i], 1) << "job " << job;
  }
}

TEST(WorkerPool, IsKeptForEachThreadUntilTheProcessorsPerPhotoChange) {
  WorkerPool& kept = WorkerPool::ofThisThread();
  EXPECT_EQ(&WorkerPool::ofThisThread(), &kept);
  EXPECT_EQ(kept.threads(), std::min<std::size_t>(AvailableProcessors(), 16));
  const WorkerPool* otherThreads = nullptr;
  // Only the address is compared; the thread has ended by then, so the pointer must not be
  // followed.
  std::jthread([&otherThreads] { otherThreads = &WorkerPool::ofThisThread(); }).join();
  EXPECT_NE(otherThreads, &kept);
  if (AvailableProcessors() < 2) return;
  const ProcessorShare two(2, 0);
  // The pool is asked for again, since the one in kept was made for the earlier number of
  // processors.
  WorkerPool& shared = WorkerPool::ofThisThread();
  EXPECT_EQ(shared.threads(), static_cast<std::size_t>(ProcessorsPerPhoto()));
  std::vector<std::atomic<int>> done(1000);
  shared.forEachShare(done.size(), 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) ++done[i];
  });
  for (std::size_t i = 0; i < done.size(); ++i) ASSERT_EQ(done[i], 1) << i;
}

// The processors each thread of a job may run on, gathered while all of them are at it at once.
std::vector<std::set<int>> ProcessorsOfEveryThread(WorkerPool& pool) {
  std::vector<std::set<int>> processors;
  std::mutex gathering;
  // The barrier expects one arrival per thread. The job therefore has exactly as many positions as
  // threads; with fewer shares the waiting threads would never be released.
  std::barrier allAtWork(static_cast<std::ptrdiff_t>(pool.threads()));
  pool.forEachShare(pool.threads(), 1, [&](std::size_t, std::size_t) {
    cpu_set_t allowed;
    std::set<int> mine;
    // Process id 0 means the calling thread. On failure the set stays empty, which the caller's
    // checks do not accept.
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
      for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) mine.insert(cpu);
      }
    }
    {
      // The lock guards the shared vector and is released before the barrier; a thread waiting
      // there with it held would block the others for good.
      const std::lock_guard lock(gathering);
      processors.push_back(mine);
    }
    // One share each: no thread takes a second before every thread has taken its first.
    allAtWork.arrive_and_wait();
  });
  return processors;
}

TEST(WorkerPool, KeepsEachWorkerToAProcessorOfItsOwnWhenItHasOneThreadForEach) {
  const std::vector<int> available = AvailableProcessorNumbers();
  ASSERT_EQ(available.size(), static_cast<std::size_t>(AvailableProcessors()));
  const std::set<int> all(available.begin(), available.end());
  // A thread allowed on all processors counts as free. With 8 threads kept apart on 8 processors,
  // seven sets hold one distinct processor each and one is free.
  const auto expectWorkersKeptApart = [&](WorkerPool& pool, bool apart) {
    std::set<int> kept;
    std::size_t free = 0;
    for (const std::set<int>& processors : ProcessorsOfEveryThread(pool)) {
      if (processors == all) {
        ++free;
      } else if (apart) {
        ASSERT_EQ(processors.size(), 1u);
        EXPECT_TRUE(kept.insert(*processors.begin()).second) << "two workers on one processor";
      }
    }
    // The calling thread is never kept to one processor.
    EXPECT_EQ(free, apart ? 1 : pool.threads());
  };
  WorkerPool everyProcessor;
  // A pool smaller than the number of processors is not kept apart, and on a single processor a
  // bound thread could not be told from a free one.
  expectWorkersKeptApart(everyProcessor,
                         everyProcessor.threads() == available.size() && available.size() > 1);
  if (available.size() < 4) return;
  const ProcessorShare two(2, 0);
  WorkerPool half;
  expectWorkersKeptApart(half, false);
}

}  // namespace
}  // namespace tessaro
