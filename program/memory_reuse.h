#pragma once

#include <cstddef>

namespace tessaro {

// The largest block the allocator gives from its reused memory once KeepFreedMemory() was called;
// larger ones are mapped afresh and given back when freed.
inline constexpr std::size_t kReusedBlockBytes = std::size_t{32} << 20;

// Makes the allocator keep the memory of freed blocks up to kReusedBlockBytes for later blocks
// instead of giving it back to the system at once. The buffers of one photo (canvases, grids,
// the numbering's lists, picture bands: a few megabytes each) are then reused by the next photo
// of a batch instead of being mapped afresh, where every new page costs the kernel a fault and
// a cleared page. Nothing that is computed changes; only where the memory comes from.
void KeepFreedMemory();

}  // namespace tessaro
