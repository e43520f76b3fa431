#include "program/memory_reuse.h"

#include <malloc.h>

namespace tessaro {

void KeepFreedMemory() {
  // A fixed mapping threshold also stops the allocator from adjusting it by itself; blocks below
  // it come from the heaps and go back there when freed.
  ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kReusedBlockBytes));
  // The heaps give free memory at their top back to the system only beyond this much: a batch's
  // photos need about the same memory one after the other.
  ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(8 * kReusedBlockBytes));
}

}  // namespace tessaro
