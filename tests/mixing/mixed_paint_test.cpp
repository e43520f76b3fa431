/*
 * Checks that MixedPaint builds one paint record from counted parts and a given colour, and that
 * RecipeText words both such a record and a plain paint with an empty recipe.
 */
#include "mixing/mixed_paint.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

const PaintRecord kBarnWood{146, 120, 95, "FolkArt Acrylic Colors", "936", "Barn Wood", 7, {}};
const PaintRecord kWickerWhite{250, 248, 240, "FolkArt Acrylic Colors", "901", "Wicker White",
                               3,   {}};
const PaintRecord kLicorice{20, 20, 20, "FolkArt Acrylic Colors", "938", "Licorice", 0, {}};

TEST(MixedPaint, IsListedAsAMixOfItsPaintsWithThePredictedColour) {
  const PaintRecord mixed =
      MixedPaint({PartOf(kBarnWood, 2), PartOf(kWickerWhite, 1)}, RgbComponents{180, 160, 140});
  EXPECT_TRUE(mixed.mixed());
  // The colour is the one passed in: a plain 2:1 average would give red (2 * 146 + 250) / 3, about
  // 181, not 180.
  EXPECT_EQ(mixed.color(), RGB(180, 160, 140));
  EXPECT_EQ(mixed.Mfg, "Mix");
  EXPECT_EQ(mixed.ColorName, "Barn Wood + Wicker White");
  EXPECT_EQ(mixed.PartNumber, "2:1");
  // The paints' own tallies, 7 and 3, must not carry over into the mix.
  EXPECT_EQ(mixed.Tally, 0);
  ASSERT_EQ(mixed.Recipe.size(), 2u);
  EXPECT_EQ(mixed.Recipe[0],
            (MixPart{146, 120, 95, "FolkArt Acrylic Colors", "936", "Barn Wood", 2}));
  EXPECT_EQ(mixed.Recipe[1].Parts, 1);
}

TEST(RecipeText, SaysHowManyPartsOfWhichPaints) {
  // A plain paint gets no count, one part takes the singular, and paints keep the order in which
  // they were given.
  const struct {
    PaintRecord paint;
    const char* text;
  } cases[] = {
      {kBarnWood, "FolkArt Acrylic Colors Barn Wood 936"},
      {MixedPaint({PartOf(kBarnWood, 2), PartOf(kWickerWhite, 1)}, {}),
       "2 parts FolkArt Acrylic Colors Barn Wood 936 + 1 part FolkArt Acrylic Colors Wicker White "
       "901"},
      {MixedPaint({PartOf(kBarnWood, 1), PartOf(kWickerWhite, 1), PartOf(kLicorice, 3)}, {}),
       "1 part FolkArt Acrylic Colors Barn Wood 936 + 1 part FolkArt Acrylic Colors Wicker White "
       "901 + 3 parts FolkArt Acrylic Colors Licorice 938"},
  };
  for (const auto& c : cases) EXPECT_EQ(RecipeText(c.paint), c.text);
}

}  // namespace
}  // namespace tessaro
