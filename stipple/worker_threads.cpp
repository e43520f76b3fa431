#include "stipple/worker_threads.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace tessaro {

void ForEachShare(std::size_t count, std::size_t minimumShare,
                  const std::function<void(std::size_t begin, std::size_t end)>& work) {
  constexpr std::size_t kMostThreads = 8;
  const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t threads = std::clamp(count / std::max<std::size_t>(minimumShare, 1),
                                         std::size_t{1}, std::min(kMostThreads, processors));
  const std::size_t share = (count + threads - 1) / threads;
  std::vector<std::thread> workers;
  for (std::size_t begin = share; begin < count; begin += share) {
    workers.emplace_back(work, begin, std::min(count, begin + share));
  }
  if (count > 0) work(0, std::min(count, share));
  for (std::thread& worker : workers) worker.join();
}

}  // namespace tessaro
