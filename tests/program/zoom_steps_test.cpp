/*
 * Checks the zoom steps in both directions and the zoom that fits a picture into a view. Stepping
 * moves to the neighbouring rung of a fixed ladder from 0.125 to 8, and FitZoom is held within the
 * same limits.
 */
#include "program/zoom_steps.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

struct StepCase {
  double from;
  double in;
  double out;
};

class ZoomLadder : public ::testing::TestWithParam<StepCase> {};

TEST_P(ZoomLadder, StepsToTheNextRungInEachDirection) {
  const StepCase& c = GetParam();
  EXPECT_DOUBLE_EQ(ZoomInStep(c.from), c.in);
  EXPECT_DOUBLE_EQ(ZoomOutStep(c.from), c.out);
}

// A zoom beside a rung counts as that rung: 1.0005 steps out to 2/3, not to 1. Outside the ladder,
// a step further away changes nothing, and a step back lands on the nearest end.
INSTANTIATE_TEST_SUITE_P(Steps, ZoomLadder,
                         ::testing::Values(StepCase{1.0, 1.5, 2.0 / 3},  // from 100 %
                                           StepCase{1.5, 2.0, 1.0},      //
                                           StepCase{0.25, 1.0 / 3, 1.0 / 6},
                                           StepCase{0.7, 1.0, 2.0 / 3},      // between rungs
                                           StepCase{1.0005, 1.5, 2.0 / 3},   // beside a rung
                                           StepCase{0.125, 1.0 / 6, 0.125},  // bottom end
                                           StepCase{8.0, 8.0, 6.0},          // top end
                                           StepCase{0.1, 0.125, 0.1},        // below the ladder
                                           StepCase{10.0, 10.0, 8.0}));      // above it

TEST(FitZoom, TheNarrowerDirectionDecides) {
  EXPECT_DOUBLE_EQ(FitZoom(960, 640, 480, 640), 0.5);
  EXPECT_DOUBLE_EQ(FitZoom(960, 640, 1920, 640), 1.0);
  EXPECT_DOUBLE_EQ(FitZoom(100, 50, 300, 400), 3.0);
}

TEST(FitZoom, StaysWithinTheLadderAndCopesWithNothingToShow) {
  // The plain ratios here are 100 and 0.01, beyond either limit.
  EXPECT_DOUBLE_EQ(FitZoom(10, 10, 1000, 1000), 8.0);
  EXPECT_DOUBLE_EQ(FitZoom(10000, 10000, 100, 100), 0.125);
  EXPECT_DOUBLE_EQ(FitZoom(0, 0, 100, 100), 1.0);
  EXPECT_DOUBLE_EQ(FitZoom(100, 100, 0, 50), 1.0);
}

}  // namespace
}  // namespace tessaro
