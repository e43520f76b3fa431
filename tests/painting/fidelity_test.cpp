#include "painting/fidelity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "stipple/color_difference.h"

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

TEST(SummarizeColorDifference, GivesThePixelByPixelSumsOnRandomPictures) {
  // A photo of many colours against a picture of a few, as a painted picture has; the reference
  // converts and compares every pixel on its own and adds them in pixel order.
  std::mt19937 random(41);
  std::uniform_int_distribution<int> component(0, 255);
  const auto color = [&] { return RGB(component(random), component(random), component(random)); };
  std::vector<ColorValue> paints(7);
  for (ColorValue& paint : paints) paint = color();
  std::uniform_int_distribution<std::size_t> pick(0, paints.size() - 1);
  for (const auto& [width, height] : {std::pair{1, 1}, std::pair{37, 5}, std::pair{90, 140}}) {
    Canvas photo(width + 3, height + 2, kWhite);
    Canvas picture(width + 3, height + 2, kBlack);
    std::vector<double> expected;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Photo colours repeat now and then, so that some pairs come back.
        photo.setPixel(x, y, x % 3 == 0 && x > 0 ? photo.pixel(x - 1, y) : color());
        picture.setPixel(x, y, paints[pick(random)]);
        expected.push_back(
            DeltaE2000(SrgbToLab(photo.pixel(x, y)), SrgbToLab(picture.pixel(x, y))));
      }
    }
    double sum = 0;
    for (const double d : expected) sum += d;
    std::sort(expected.begin(), expected.end());
    const auto rank = static_cast<std::size_t>(std::ceil(0.95 * expected.size()));
    const ColorDifferenceSummary summary = SummarizeColorDifference(photo, picture, width, height);
    EXPECT_EQ(summary.mean, sum / static_cast<double>(expected.size())) << width << "x" << height;
    EXPECT_EQ(summary.percentile95, expected[rank - 1]) << width << "x" << height;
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
