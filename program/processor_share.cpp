#include "program/processor_share.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace tessaro {

namespace {

std::atomic<int> photosSideBySide{1};

}  // namespace

int AvailableProcessors() {
  cpu_set_t allowed;
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    return std::max(1, CPU_COUNT(&allowed));
  }
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int ProcessorsPerPhoto() { return std::max(1, AvailableProcessors() / photosSideBySide.load()); }

ProcessorShare::ProcessorShare(int photos)
    : previous_(photosSideBySide.exchange(std::max(photos, 1))) {}

ProcessorShare::~ProcessorShare() { photosSideBySide.store(previous_); }

void ProcessorShare::leave() {
  int photos = photosSideBySide.load();
  while (photos > 1 && !photosSideBySide.compare_exchange_weak(photos, photos - 1)) {
  }
}

}  // namespace tessaro
