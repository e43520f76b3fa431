#include "program/processor_share.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace tessaro {

namespace {

std::atomic<int> photosSideBySide{1};

}  // namespace

int ProcessorsPerPhoto() {
  const int processors = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  return std::max(1, processors / photosSideBySide.load());
}

ProcessorShare::ProcessorShare(int photos)
    : previous_(photosSideBySide.exchange(std::max(photos, 1))) {}

ProcessorShare::~ProcessorShare() { photosSideBySide.store(previous_); }

}  // namespace tessaro
