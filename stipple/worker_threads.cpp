#include "stipple/worker_threads.h"

#include <sched.h>

#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>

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
  keepWorkersApart();
}

// A pool with a thread for every processor the program may use keeps each worker to a
// processor of its own, leaving the calling thread's to it. The system then never wakes a
// worker that has waited a while beside another while a processor stays idle, which held up
// jobs of a fraction of a millisecond (on virtual machines it did so for many wake-ups). A pool
// of fewer threads is left to the system to place, so that the pools of photos converted side
// by side, and of other programs, can spread out over the processors.
void WorkerPool::keepWorkersApart() {
  std::vector<int> processors = AvailableProcessorNumbers();
  if (workers_.empty() || processors.size() != workers_.size() + 1) return;
  const auto callers = std::find(processors.begin(), processors.end(), ::sched_getcpu());
  processors.erase(callers != processors.end() ? callers : processors.begin());
  for (std::size_t w = 0; w < workers_.size(); ++w) KeepThreadTo(workers_[w], processors[w]);
}

WorkerPool::~WorkerPool() {
  stopping_.store(true);
  generation_.fetch_add(1);
  generation_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

WorkerPool& WorkerPool::ofThisThread() {
  thread_local std::unique_ptr<WorkerPool> kept;
  if (kept == nullptr || kept->threads() != ThreadCount()) {
    kept.reset();
    kept = std::make_unique<WorkerPool>();
  }
  return *kept;
}

void WorkerPool::forEachShare(std::size_t count, std::size_t minimumShare,
                              const std::function<void(std::size_t, std::size_t)>& work) {
  const std::size_t threads = std::clamp(count / std::max<std::size_t>(minimumShare, 1),
                                         std::size_t{1}, workers_.size() + 1);
  if (threads == 1) {
    if (count > 0) work(0, count);
    return;
  }
  assert(work_ == nullptr && "a job of the pool hands out work to the same pool");
  work_ = &work;
  count_ = count;
  threads_ = threads;
  smallestShare_ = std::max<std::size_t>(minimumShare, 1);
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
  work_ = nullptr;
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
  // Each share is a part of what is left, down to the smallest allowed: the first, large ones
  // cost few hand-outs, and the last, small ones keep a thread that drew slow positions, or
  // that the system keeps waiting, from holding up the others long.
  constexpr std::size_t kPartsPerThread = 2;
  std::size_t begin = next_.load();
  while (begin < count_) {
    const std::size_t share =
        std::max(smallestShare_, (count_ - begin) / (kPartsPerThread * threads_));
    if (!next_.compare_exchange_weak(begin, begin + share)) continue;
    (*work_)(begin, std::min(count_, begin + share));
    begin = next_.load();
  }
}

void ForEachShare(std::size_t count, std::size_t minimumShare,
                  const std::function<void(std::size_t begin, std::size_t end)>& work) {
  WorkerPool::ofThisThread().forEachShare(count, minimumShare, work);
}

}  // namespace tessaro
