#include "stipple/worker_threads.h"

#include <algorithm>

#include "program/processor_share.h"

namespace tessaro {

namespace {

constexpr std::size_t kMostThreads = 16;

std::size_t ThreadCount() {
  return std::clamp<std::size_t>(static_cast<std::size_t>(ProcessorsPerPhoto()), 1, kMostThreads);
}

}  // namespace

WorkerPool::WorkerPool() {
  for (std::size_t t = 1; t < ThreadCount(); ++t) workers_.emplace_back(&WorkerPool::serve, this);
}

WorkerPool::~WorkerPool() {
  stopping_.store(true);
  generation_.fetch_add(1);
  generation_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void WorkerPool::forEachShare(std::size_t count, std::size_t minimumShare,
                              const std::function<void(std::size_t, std::size_t)>& work) {
  const std::size_t threads = std::clamp(count / std::max<std::size_t>(minimumShare, 1),
                                         std::size_t{1}, workers_.size() + 1);
  if (threads == 1) {
    if (count > 0) work(0, count);
    return;
  }
  work_ = &work;
  count_ = count;
  // Several shares a thread, so that a thread the system keeps waiting holds up little.
  constexpr std::size_t kSharesPerThread = 4;
  share_ = std::max(std::max<std::size_t>(minimumShare, 1),
                    (count + kSharesPerThread * threads - 1) / (kSharesPerThread * threads));
  next_.store(0);
  unfinished_.store(static_cast<int>(workers_.size()));
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
  runShares();
  // Every share is taken; wait for the workers still at theirs.
  for (int left = unfinished_.load(std::memory_order_acquire); left != 0;
       left = unfinished_.load(std::memory_order_acquire)) {
    unfinished_.wait(left);
  }
}

void WorkerPool::serve() {
  unsigned seen = 0;
  while (true) {
    generation_.wait(seen, std::memory_order_acquire);
    seen = generation_.load(std::memory_order_acquire);
    if (stopping_.load()) return;
    runShares();
    if (unfinished_.fetch_sub(1, std::memory_order_acq_rel) == 1) unfinished_.notify_one();
  }
}

void WorkerPool::runShares() {
  while (true) {
    const std::size_t begin = next_.fetch_add(share_);
    if (begin >= count_) return;
    (*work_)(begin, std::min(count_, begin + share_));
  }
}

void ForEachShare(std::size_t count, std::size_t minimumShare,
                  const std::function<void(std::size_t begin, std::size_t end)>& work) {
  WorkerPool pool;
  pool.forEachShare(count, minimumShare, work);
}

}  // namespace tessaro
