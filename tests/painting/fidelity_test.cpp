#include "painting/fidelity.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

// A black photo, 12 x 11, and a copy whose first `changed` pixels of the left column are white
// (rows that different threads measure). Black against white differs by exactly 100 in CIEDE2000
// (L* 0 against 100 at the mean lightness 50 where the lightness weight is 1), every other pixel by
// 0.
struct BlackAndWhite {
  explicit BlackAndWhite(int changed) : photo(12, 11, kBlack), picture(12, 11, kBlack) {
    for (int y = 0; y < changed; ++y) picture.setPixel(0, y, kWhite);
    // Outside the measured 10 x 10 rectangle the pictures differ everywhere.
    for (int y = 0; y < 11; ++y) picture.setPixel(10, y, kWhite);
    for (int x = 0; x < 12; ++x) picture.setPixel(x, 10, kWhite);
  }
  Canvas photo;
  Canvas picture;
};

TEST(SummarizeColorDifference, GivesTheMeanAndTheNearestRankPercentile) {
  const struct {
    int changed;
    double mean;
    double percentile95;
  } cases[] = {
      {0, 0.0, 0.0},
      {5, 5.0, 0.0},    // the 95th of 100 sorted differences is still 0
      {6, 6.0, 100.0},  // one more and it is 100
      {10, 10.0, 100.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.changed << " pixels changed");
    const BlackAndWhite pictures(c.changed);
    const ColorDifferenceSummary summary =
        SummarizeColorDifference(pictures.photo, pictures.picture, 10, 10);
    EXPECT_NEAR(summary.mean, c.mean, 0.01);
    EXPECT_NEAR(summary.percentile95, c.percentile95, 0.01);
  }
}

TEST(SummarizeColorDifference, IsZeroForAnEmptyRectangle) {
  const BlackAndWhite pictures(3);
  const ColorDifferenceSummary summary =
      SummarizeColorDifference(pictures.photo, pictures.picture, 0, 10);
  EXPECT_EQ(summary.mean, 0.0);
  EXPECT_EQ(summary.percentile95, 0.0);
}

TEST(MeasureFidelity, MeasuresTheWorkPictureAndCountsOneStippleAreas) {
  ProgramData data;
  const BlackAndWhite pictures(10);
  data.CaptureFrame = pictures.photo;
  data.WorkFrame = pictures.picture;
  data.WorkWidth = 10;
  data.WorkHeight = 10;
  for (const std::int32_t count : {1, 4, 1, 2, 1}) {
    CellRecord cell;
    cell.Count = count;
    data.CellList.push_back(cell);
  }
  data.CellTotal = 5;
  const Fidelity fidelity = MeasureFidelity(data);
  EXPECT_NEAR(fidelity.difference.mean, 10.0, 0.01);
  EXPECT_NEAR(fidelity.difference.percentile95, 100.0, 0.01);
  EXPECT_EQ(fidelity.areas, 5);
  EXPECT_EQ(fidelity.oneStippleAreas, 3);
}

}  // namespace
}  // namespace tessaro
