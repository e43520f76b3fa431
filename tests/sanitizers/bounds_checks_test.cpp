// The sanitizer build is where out-of-range indices must show: it keeps the program's own
// asserts and the standard library's checks, which a release build compiles out.
#include <gtest/gtest.h>

#include <vector>

#include "program/grid.h"
#include "support/address_sanitizer.h"

namespace tessaro {
namespace {

TEST(BoundsChecks, StopAnIndexOutsideAGridOrAVector) {
#ifndef TESSARO_ADDRESS_SANITIZER
  GTEST_SKIP() << "Only the sanitizer build checks every index";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Grid<int> grid;
  grid.reallocate(3, 2);
  EXPECT_DEATH(grid(4, 1) = 1, "contains");
  std::vector<int> cells(4);
  cells.reserve(16);
  EXPECT_DEATH(cells[6] = 1, "size");
#endif
}

}  // namespace
}  // namespace tessaro
