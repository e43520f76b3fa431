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
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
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
  {
    // A worker that woke only after the last job was done may still be looking at it; the job
    // must not change under it.
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return busy_ == 0; });
    work_ = &work;
    count_ = count;
    // Several shares a thread, so that a thread the system keeps waiting holds up little.
    constexpr std::size_t kSharesPerThread = 4;
    share_ = std::max(std::max<std::size_t>(minimumShare, 1),
                      (count + kSharesPerThread * threads - 1) / (kSharesPerThread * threads));
    next_ = 0;
    ++generation_;
  }
  wake_.notify_all();
  runShares();
  // Every share is taken; wait for the workers still at theirs.
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [this] { return busy_ == 0; });
}

void WorkerPool::serve() {
  std::size_t seen = 0;
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
    if (stopping_) return;
    seen = generation_;
    ++busy_;
    lock.unlock();
    runShares();
    lock.lock();
    if (--busy_ == 0) finished_.notify_all();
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
