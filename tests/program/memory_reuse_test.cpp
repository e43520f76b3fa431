#include "program/memory_reuse.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include "support/address_sanitizer.h"

namespace tessaro {
namespace {

// The bytes of blocks the allocator has mapped on their own, as it counts them.
std::size_t MappedBlockBytes() { return ::mallinfo2().hblkhd; }

TEST(MemoryReuse, BlocksOfAPhotosBuffersComeFromReusedMemory) {
#ifdef TESSARO_ADDRESS_SANITIZER
  GTEST_SKIP() << "the sanitizer's allocator takes no such settings";
#else
  KeepFreedMemory();
  // A few megabytes, like a numbering's list of a 960 x 640 picture: mapped on its own by the
  // allocator's defaults, taken from its heap once freed memory is kept.
  constexpr std::size_t kBytes = std::size_t{5} << 20;
  const std::size_t mappedBefore = MappedBlockBytes();
  void* const first = std::malloc(kBytes);
  ASSERT_NE(first, nullptr);
  std::memset(first, 1, kBytes);
  EXPECT_EQ(MappedBlockBytes(), mappedBefore);
  std::free(first);
  // Larger blocks are still mapped, and given back when freed.
  void* const large = std::malloc(2 * kReusedBlockBytes);
  ASSERT_NE(large, nullptr);
  EXPECT_GE(MappedBlockBytes(), mappedBefore + 2 * kReusedBlockBytes);
  std::free(large);
  EXPECT_EQ(MappedBlockBytes(), mappedBefore);
#endif
}

}  // namespace
}  // namespace tessaro
