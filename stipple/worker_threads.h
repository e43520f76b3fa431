#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace tessaro {

// A few threads kept for work handed out again and again. forEachShare runs work(begin, end)
// over consecutive shares of the positions 0..count-1, the calling thread taking shares too, and
// returns when every share is done. Shares are never smaller than minimumShare positions (but
// the last), so small counts run on the calling thread alone. The work of one position must not
// depend on another's, so results never depend on the number of threads. The threads wait on
// atomic counters, which wake them all at once: a job of a fraction of a millisecond is not
// held up by one thread after another taking a lock.
class WorkerPool {
 public:
  // At most the processors, at most sixteen threads in all, the calling one included. Where
  // that is one thread for every processor the program may use, each worker keeps to one.
  WorkerPool();
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void forEachShare(std::size_t count, std::size_t minimumShare,
                    const std::function<void(std::size_t begin, std::size_t end)>& work);

  // The pool kept for the calling thread, its threads started on first use and kept until the
  // calling thread ends, so that a conversion does not pay for starting and stopping them. It
  // is made anew when the processors a photo may use have changed since, so a reference to it
  // holds until the thread's next call. Its work must not hand out work to it again.
  static WorkerPool& ofThisThread();

  // The threads that take part in a job, the calling one included.
  std::size_t threads() const { return workers_.size() + 1; }

 private:
  void keepWorkersApart();
  void serve();
  void runShares();

  std::vector<std::thread> workers_;
  // Counts the jobs handed out; a worker reads the job once it sees the count change.
  std::atomic<unsigned> generation_ = 0;
  // The workers not done with the job yet: every worker takes part in every job, so the job
  // can change only when none is left at it.
  std::atomic<int> unfinished_ = 0;
  std::atomic<bool> stopping_ = false;
  // The job: its work, its positions, the threads at it, the smallest share to hand out and the
  // start of the next share not yet taken.
  const std::function<void(std::size_t, std::size_t)>* work_ = nullptr;
  std::size_t count_ = 0;
  std::size_t threads_ = 1;
  std::size_t smallestShare_ = 1;
  std::atomic<std::size_t> next_ = 0;
};

// forEachShare of the calling thread's kept pool.
void ForEachShare(std::size_t count, std::size_t minimumShare,
                  const std::function<void(std::size_t begin, std::size_t end)>& work);

}  // namespace tessaro
