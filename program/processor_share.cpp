/*
 * Divides the allowed processors among photos by two process-wide atomics, which a ProcessorShare
 * sets when made and puts back when destroyed. ProcessorsPerPhoto reads them anew on each call, so
 * a change reaches work already under way. Nested shares must end in reverse order, since each
 * restores the values it found.
 */
#include "program/processor_share.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace tessaro {

namespace {

std::atomic<int> photosSideBySide{1};
std::atomic<int> processorsToUse{0};  // 0: all available ones

}  // namespace

int AvailableProcessors() {
  cpu_set_t allowed;
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    return std::max(1, CPU_COUNT(&allowed));
  }
  // hardware_concurrency() may return 0 when the count is unknown, hence the floor of 1.
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::vector<int> AvailableProcessorNumbers() {
  std::vector<int> numbers;
  cpu_set_t allowed;
  if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return numbers;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) numbers.push_back(cpu);
  }
  return numbers;
}

bool KeepThreadTo(std::thread& thread, int processor) {
  if (processor < 0 || processor >= CPU_SETSIZE) return false;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(processor, &one);
  return ::pthread_setaffinity_np(thread.native_handle(), sizeof one, &one) == 0;
}

int ProcessorsPerPhoto() {
  const int available = AvailableProcessors();
  const int limit = processorsToUse.load();
  const int processors = limit > 0 ? std::min(limit, available) : available;
  // With 8 available, a limit of 6 and 4 photos, 6 / 4 gives 1; without a limit, 8 / 4 gives 2.
  return std::max(1, processors / photosSideBySide.load());
}

std::launch BesideWorkLaunch() {
  return ProcessorsPerPhoto() > 1 ? std::launch::async : std::launch::deferred;
}

ProcessorShare::ProcessorShare(int photos, int processors)
    : previousPhotos_(photosSideBySide.exchange(std::max(photos, 1))),
      previousProcessors_(processorsToUse.exchange(std::max(processors, 0))) {}

ProcessorShare::~ProcessorShare() {
  photosSideBySide.store(previousPhotos_);
  processorsToUse.store(previousProcessors_);
}

void ProcessorShare::leave() {
  int photos = photosSideBySide.load();
  // A failed exchange reloads photos, so simultaneous leavers each count once and the divisor
  // never drops below 1.
  while (photos > 1 && !photosSideBySide.compare_exchange_weak(photos, photos - 1)) {
  }
}

}  // namespace tessaro
