/*
 * Checks that FindDistinctColors reduces a list to its distinct colours and records where and how
 * often they occur. A short list has its results written out by hand; a long random one is
 * compared with groups built through a std::map. Places number the colours by first appearance,
 * not by value, so the map only looks places up and never sets their order.
 */
#include "stipple/distinct_colors.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace tessaro {
namespace {

TEST(DistinctColors, KeepsTheOrderOfFirstAppearanceAndPlacesEveryColour) {
  const std::vector<ColorValue> colors = {RGB(1, 2, 3), kBlack, RGB(1, 2, 3), kWhite,
                                          kBlack,       kBlack, kWhite,       RGB(3, 2, 1)};
  const DistinctColors distinct = FindDistinctColors(colors);
  EXPECT_EQ(distinct.colors, (std::vector<ColorValue>{RGB(1, 2, 3), kBlack, kWhite, RGB(3, 2, 1)}));
  // kBlack stands at positions 1, 4 and 5 and is the second new colour: its place is 1, its first
  // position 1 and its count 3.
  EXPECT_EQ(distinct.placeOf, (std::vector<int>{0, 1, 0, 2, 1, 1, 2, 3}));
  EXPECT_EQ(distinct.firstPosition, (std::vector<std::size_t>{0, 1, 3, 7}));
  EXPECT_EQ(distinct.occurrences, (std::vector<int>{2, 3, 2, 1}));
  EXPECT_TRUE(FindDistinctColors({}).colors.empty());
}

// Many colours, most repeated and many alike in their low bits, as a photo's stipples are:
// the groups, their first positions and their sizes are those an ordered map finds.
TEST(DistinctColors, AgreeWithAnOrderedMapOnManyColours) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> component(0, 255);
  std::uniform_int_distribution<int> near(0, 3);
  std::vector<ColorValue> colors;
  for (int i = 0; i < 60000; ++i) {
    // Two thirds of the list come from only 4 x 4 x 4 = 64 colours.
    colors.push_back(i % 3 == 0 ? RGB(component(random), component(random), component(random))
                                : RGB(near(random), 100 + near(random), 255 - near(random)));
  }
  const DistinctColors distinct = FindDistinctColors(colors);
  std::map<ColorValue, int> placeOf;
  std::vector<ColorValue> expected;
  std::vector<std::size_t> firstPosition;
  std::vector<int> occurrences;
  for (std::size_t k = 0; k < colors.size(); ++k) {
    // emplace leaves a known colour's entry alone, so the size of expected, read before the push
    // below, becomes a place only for a new colour.
    const auto [place, added] = placeOf.emplace(colors[k], static_cast<int>(expected.size()));
    if (added) {
      expected.push_back(colors[k]);
      firstPosition.push_back(k);
      occurrences.push_back(0);
    }
    ++occurrences[static_cast<std::size_t>(place->second)];
  }
  EXPECT_EQ(distinct.colors, expected);
  EXPECT_EQ(distinct.firstPosition, firstPosition);
  EXPECT_EQ(distinct.occurrences, occurrences);
  ASSERT_EQ(distinct.placeOf.size(), colors.size());
  for (std::size_t k = 0; k < colors.size(); ++k) {
    ASSERT_EQ(distinct.placeOf[k], placeOf.at(colors[k])) << k;
  }
}

}  // namespace
}  // namespace tessaro
