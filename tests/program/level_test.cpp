/*
 * Compares the values derived from a difficulty or its stipple size with the table
 * documented::kLevels, one test run per entry. Each run finds its level by stipple size and then
 * goes back from the level's difficulty, so both lookups have to agree. Two further tests fix the
 * fallbacks for no difficulty and for sizes that belong to no level.
 */
#include "program/level.h"

#include <gtest/gtest.h>

#include <string>

#include "output/cell_numbering.h"
#include "output/output_pictures.h"
#include "painting/cell_painting.h"
#include "program/program_data.h"
#include "support/documented_values.h"

namespace tessaro {
namespace {

class LevelTest : public ::testing::TestWithParam<documented::LevelValues> {};

// Every value that depends on the difficulty, as the program's accessors give it.
TEST_P(LevelTest, GivesTheDocumentedValuesOfTheDifficulty) {
  const documented::LevelValues& expected = GetParam();
  const Level* level = FindLevelOfSize(expected.stippleSize);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(StippleSizeOf(level->difficulty), expected.stippleSize);
  // Compares addresses: both lookups must lead to the same Level object, not just to equal values.
  EXPECT_EQ(FindLevel(level->difficulty), level);
  EXPECT_STREQ(StippleFileWord(level->difficulty), expected.levelWord);
  EXPECT_EQ(OutputScaleOf(expected.stippleSize), expected.outputScale);
  EXPECT_STREQ(OutputLevelWord(expected.stippleSize), expected.levelWord);
  EXPECT_EQ(NumberSpacing(expected.stippleSize), expected.numberSpacing);
  EXPECT_EQ(SymbolAnchorOffset(expected.stippleSize).a, expected.anchorA);
  EXPECT_EQ(SymbolAnchorOffset(expected.stippleSize).b, expected.anchorB);
  EXPECT_EQ(level->referenceSymbolOffset, expected.referenceSymbolOffset);
  EXPECT_EQ(SmallSpotThreshold(expected.stippleSize), expected.smallSpotThreshold);
  EXPECT_STREQ(level->cliName, expected.cliName);
}

// The menu item becomes part of the test name, so it must be unique and limited to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Difficulties, LevelTest, ::testing::ValuesIn(documented::kLevels),
                         [](const auto& info) { return std::string(info.param.menuItem); });

TEST(Level, WithoutADifficultyStippleFilesSayDifficultAndNoStippleSizeIsSet) {
  EXPECT_EQ(FindLevel(Difficulty::None), nullptr);
  EXPECT_EQ(StippleSizeOf(Difficulty::None), 0);
  EXPECT_STREQ(StippleFileWord(Difficulty::None), "Difficult");
}

TEST(Level, AStippleSizeOfNoLevelHasNoSpotThresholdAndIsDrawnAtEasysScale) {
  // Size 0 is also what StippleSizeOf gives for Difficulty::None.
  for (const int size : {0, 5, 7, 10}) {
    EXPECT_EQ(FindLevelOfSize(size), nullptr) << size;
    EXPECT_EQ(SmallSpotThreshold(size), 0) << size;
    EXPECT_EQ(OutputScaleOf(size), 2) << size;
    EXPECT_STREQ(OutputLevelWord(size), "Easy") << size;
  }
}

}  // namespace
}  // namespace tessaro
