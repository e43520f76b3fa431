/*
 * Checks the conversion of a loaded photo into a grid of numbered stipples, the palette those
 * numbers point into, and the redrawn canvas. Small helpers build a photo of flat blocks with
 * known colours and a few paints, so that each expected grid can be worked out by hand.
 * ApplyStipples is tested on its own for matching, sampling, mixing, reduction and the limit set
 * by the symbols, and ChangeToStipples for the whole run from the photo to the kept picture. Two
 * randomised tests run the same data through the literal reference conversion as well and demand
 * equal results, captions included. Both conversions change their ProgramData in place, so a test
 * that compares two runs copies the data before the first one.
 */
#include "stipple/conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "paints/palette_source.h"
#include "paints/template_library.h"
#include "stipple/color_difference.h"
#include "stipple/reference_conversion.h"
#include "stipple/stipple_render.h"
#include "support/delivered_data.h"
#include "support/documented_values.h"
#include "support/stipple_support.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

using testing::GridPaints;
using testing::MakePaint;
using testing::RecordedProgress;

// The tally of 7 is a marker: the conversion has to hand back paints with a tally of 0, which a
// paint built with 0 could not show. The part number is the name with a hash in front, such as
// #Red, so that a recipe can be checked for carrying it along.
PaintRecord Paint(int r, int g, int b, const char* name) {
  PaintRecord paint = MakePaint(r, g, b, name);
  paint.Mfg = "Set";
  paint.PartNumber = std::string("#") + name;
  paint.Tally = 7;
  return paint;
}

// Differs from the colours that the drawing test below expects in its blocks, so a stray write
// into column 0 or row 0 would show.
const ColorValue kPhotoBorder = RGB(1, 2, 3);

// A loaded photo of columns x rows stipple blocks of size S, block (c, r) in colourOf(c, r);
// the canvas's column 0 and row 0 show kPhotoBorder.
ProgramData PhotoData(int size, int columns, int rows,
                      const std::function<ColorValue(int, int)>& colourOf) {
  ProgramData data;
  data.StippleSize = size;
  data.HalfStippleSize = size / 2;
  data.WorkWidth = columns * size;
  data.WorkHeight = rows * size;
  // The frame is filled with the border colour first, and the loops below start at 1, which leaves
  // column 0 and row 0 as the border. They also stop at WorkWidth - 1, so the last block is a
  // pixel short: three columns of 8 fill x 1 to 23, although the third block would run from 17 to
  // 24.
  data.CaptureFrame.resize(data.WorkWidth, data.WorkHeight, kPhotoBorder);
  for (int y = 1; y < data.WorkHeight; ++y) {
    for (int x = 1; x < data.WorkWidth; ++x) {
      // Blocks start at pixel 1, hence the shift before dividing: at size 8, x 8 gives 1 + 7 / 8 =
      // 1, still the first block, and x 9 gives 1 + 8 / 8 = 2.
      data.CaptureFrame.setPixel(x, y, colourOf(1 + (x - 1) / size, 1 + (y - 1) / size));
    }
  }
  // The canvas starts equal to the photo. A test that changes one of the two frames afterwards
  // copies it to the other if both are to agree.
  data.WorkFrame.copyFrom(data.CaptureFrame);
  data.PixelPaintMap.reallocate(data.WorkWidth, data.WorkHeight);
  data.PhotoName = "photo";
  return data;
}

const PaintRecord kRed = Paint(200, 0, 0, "Red");
const PaintRecord kGreen = Paint(0, 200, 0, "Green");
const PaintRecord kBlue = Paint(0, 0, 200, "Blue");
const PaintRecord kWhitePaint = Paint(255, 255, 255, "White");

// Each block is a little off one of the paints and far from the others: RGB(250, 0, 0) is 50 from
// red but 320 from green. The palette order (red, green, blue, white) differs from the order of
// first use (blue, red, green), and no block is near white, so both the renumbering and the
// dropping of unused paints show.
ProgramData ThreeByTwo(int size = 8) {
  // Row 1: blue, red, blue; row 2: green, green, near red.
  const ColorValue colours[2][3] = {{RGB(0, 0, 190), RGB(190, 10, 0), RGB(0, 5, 210)},
                                    {RGB(10, 180, 0), RGB(0, 210, 20), RGB(250, 0, 0)}};
  ProgramData data = PhotoData(size, 3, 2, [&](int c, int r) { return colours[r - 1][c - 1]; });
  for (const PaintRecord& p : {kRed, kGreen, kBlue, kWhitePaint}) data.PaintColors.append(p);
  return data;
}

TEST(ApplyStipples, MakesThePaletteThePaintsUsedInOrderOfFirstUse) {
  ProgramData data = ThreeByTwo();
  RecordedProgress progress;
  ASSERT_TRUE(ApplyStipples(data, progress).ok());

  EXPECT_EQ(data.GridColumns, 3);
  EXPECT_EQ(data.GridRows, 2);
  // Read row by row: blue is met first and becomes 1, red 2, and green, first met in row 2,
  // becomes 3. The near red at the end goes back to 2.
  EXPECT_EQ(GridPaints(data), (std::vector<int>{1, 2, 1, 3, 3, 2}));
  ASSERT_EQ(data.PaintColors.count(), 3);
  for (auto [position, expected] : {std::pair{1, kBlue}, {2, kRed}, {3, kGreen}}) {
    // The whole record is compared, so name, maker and part number must survive the conversion
    // while the tally of 7 is reset.
    PaintRecord withoutTally = expected;
    withoutTally.Tally = 0;
    EXPECT_EQ(data.PaintColors[position], withoutTally);
  }
  EXPECT_TRUE(data.StipplePaints.empty());
  EXPECT_TRUE(data.ConversionDone);
  EXPECT_EQ(data.CellGrid.maxColumn(), 3);
  EXPECT_EQ(data.CellGrid.maxRow(), 2);
  // The list is compared as a whole, so a caption that is missing, added or out of order fails the
  // test.
  EXPECT_EQ(progress.captions,
            (std::vector<std::string>{documented::kGettingColors, "Found 1 so far.",
                                      "Matching Paint Sets to 2 Colors",
                                      "Matching Paint Sets to 3 Colors"}));
  // A stipple's X and Y are the centre of its block: the block's first pixel, 1 + (column - 1) *
  // 8, plus half the stipple size. For column 3 that is 17 + 4 = 21, for row 2 it is 9 + 4 = 13.
  const StippleCell& last = data.StippleGrid(3, 2);
  EXPECT_EQ(last.X, 2 * 8 + 1 + 4);
  EXPECT_EQ(last.Y, 8 + 1 + 4);
}

TEST(ApplyStipples, DrawsBlackBlocksWithRoundDotsAndLeavesColumnAndRowZero) {
  // At size 6, block 2 starts at 1 + 6 = 7. Pixel (7, 1) is its corner and stays black, while its
  // neighbour (8, 1) already belongs to the dot.
  ProgramData data = ThreeByTwo(6);
  SilentProgress progress;
  ASSERT_TRUE(ApplyStipples(data, progress).ok());
  // The block of stipple (2, 1) covers x 7..12, y 1..6; its dot is red, its corners black.
  EXPECT_EQ(data.WorkFrame.pixel(7, 1), kBlack);
  EXPECT_EQ(data.WorkFrame.pixel(12, 6), kBlack);
  EXPECT_EQ(data.WorkFrame.pixel(8, 1), kRed.color());
  EXPECT_EQ(data.WorkFrame.pixel(10, 3), kRed.color());
  EXPECT_EQ(data.WorkFrame.pixel(0, 3), kPhotoBorder);
  EXPECT_EQ(data.WorkFrame.pixel(9, 0), kPhotoBorder);
}

TEST(ApplyStipples, KeepsOnlyTheLaterOfTwoPaintsOfTheSameColour) {
  ProgramData data = PhotoData(4, 2, 2, [](int, int) { return RGB(12, 12, 12); });
  // Both paints are equally far from every stipple, so the tie rule alone decides. The count of 1
  // also shows that the losing paint does not stay in the palette.
  data.PaintColors.append(Paint(10, 10, 10, "first"));
  data.PaintColors.append(Paint(10, 10, 10, "second"));
  SilentProgress progress;
  ASSERT_TRUE(ApplyStipples(data, progress).ok());
  ASSERT_EQ(data.PaintColors.count(), 1);
  EXPECT_EQ(data.PaintColors[1].ColorName, "second");
}

TEST(ApplyStipples, ReducesToTheFinalPaintCountUnlessAllPaintsAreKept) {
  for (bool keepAll : {false, true}) {
    ProgramData data = ThreeByTwo();
    // Three paints match the photo, one more than the two allowed, so exactly one has to go unless
    // all are kept.
    data.MaxFinalColors = 2;
    data.KeepAllPaints = keepAll;
    SilentProgress progress;
    ASSERT_TRUE(ApplyStipples(data, progress).ok());
    EXPECT_EQ(data.PaintColors.count(), keepAll ? 3 : 2);
    // After a reduction the grid has to be renumbered too: a stipple still holding 3 with a
    // palette of two paints would point past its end.
    for (int paint : GridPaints(data)) {
      EXPECT_GE(paint, 1);
      EXPECT_LE(paint, data.PaintColors.count());
    }
  }
}

TEST(ApplyStipples, SamplingTakesTheCentrePixel) {
  // Every block is green but for a red centre pixel (x + 4, y + 4).
  for (SampleMethod method : {SampleMethod::Averaging, SampleMethod::Sampling}) {
    ProgramData data = PhotoData(8, 2, 1, [](int, int) { return RGB(0, 200, 0); });
    // The first block starts at 1, so its centre is 1 + 4 = 5. One red pixel among dozens of green
    // ones hardly moves the average, but it is the very pixel that sampling reads.
    data.CaptureFrame.setPixel(1 + 4, 1 + 4, RGB(200, 0, 0));
    data.WorkFrame.copyFrom(data.CaptureFrame);
    for (const PaintRecord& p : {kRed, kGreen}) data.PaintColors.append(p);
    data.sampleMethod = method;
    SilentProgress progress;
    ASSERT_TRUE(ApplyStipples(data, progress).ok());
    // Paint 1 is the paint of the first stipple, whose block holds the red pixel, because the
    // palette is in order of first use.
    EXPECT_EQ(data.PaintColors[1].ColorName, method == SampleMethod::Sampling ? "Red" : "Green");
  }
}

TEST(ApplyStipples, RefusesAnEmptyPaletteOrNoPhotoAndChangesNothing) {
  ProgramData emptyPalette = PhotoData(8, 2, 2, [](int, int) { return kWhite; });
  // Each of the two inputs lacks one thing: the first has a photo but no paints, this one a paint
  // but no photo. Either lack alone must be enough for a refusal.
  ProgramData noPhoto;
  noPhoto.PaintColors.append(kRed);
  for (ProgramData* data : {&emptyPalette, &noPhoto}) {
    // Taken before both calls, so the canvas and palette are compared with their state before the
    // first refusal as well as the second.
    const ProgramData before = *data;
    SilentProgress progress;
    EXPECT_FALSE(ApplyStipples(*data, progress).ok());
    EXPECT_FALSE(ChangeToStipples(*data, progress).ok());
    EXPECT_EQ(data->WorkFrame, before.WorkFrame);
    EXPECT_EQ(data->PaintColors, before.PaintColors);
    EXPECT_EQ(data->GridColumns, 0);
    EXPECT_FALSE(data->ConversionDone);
  }
}

TEST(ChangeToStipples, ConvertsTheFreshPhotoAndKeepsTheRedrawnPicture) {
  ProgramData data = ThreeByTwo(8);
  data.WorkFrame.fill(kWhite);  // whatever the canvas showed is replaced by the photo
  RecordedProgress progress;
  ASSERT_TRUE(ChangeToStipples(data, progress).ok());
  EXPECT_EQ(GridPaints(data), (std::vector<int>{1, 2, 1, 3, 3, 2}));
  // At stipple size 8 the redraw paints whole squares; the picture is kept in StippleFrame.
  for (int y = 1; y <= 8; ++y) {
    // The range includes the corner (9, 1), which a round dot would have left black, so this tells
    // whole squares from the dots that ApplyStipples draws.
    for (int x = 9; x <= 16; ++x) ASSERT_EQ(data.WorkFrame.pixel(x, y), kRed.color());
  }
  EXPECT_EQ(data.StippleFrame, data.WorkFrame);
  // Pixel (12, 4) lies in block 1 + 11 / 8 = 2 of row 1, which is red, paint 2 in order of first
  // use.
  EXPECT_EQ(data.PixelPaintMap(12, 4), 2);
  EXPECT_EQ(progress.captions.back(), "Tessaro -photo");
}

TEST(ChangeToStipples, GivesTheLiteralRunsGridPaletteCanvasAndCaptionsOnRandomPhotos) {
  // The fixed seed repeats the same photos on each run, so a trial number printed by a failure
  // leads back to the same data.
  std::mt19937 random(17);
  for (int trial = 0; trial < 30; ++trial) {
    const int size = (trial % 3 == 0) ? 8 : (trial % 3 == 1 ? 6 : 4);
    std::uniform_int_distribution<int> component(0, 255);
    std::uniform_int_distribution<int> coarse(0, 3);
    ProgramData data = PhotoData(size, 9, 7, [&](int, int) {
      return RGB(component(random), component(random), component(random));
    });
    // Speckle the blocks so that averaging has something to round.
    for (int y = 1; y < data.WorkHeight; ++y) {
      for (int x = 1; x < data.WorkWidth; x += 3) data.WorkFrame.setPixel(x, y, RGB(0, 0, 0));
    }
    // The conversion starts from CaptureFrame and replaces what the canvas shows, so speckles left
    // only in WorkFrame would be lost before they were averaged.
    data.CaptureFrame.copyFrom(data.WorkFrame);
    for (int i = 0; i < 40; ++i) {
      // Each component is 0, 85, 170 or 255, which allows just 64 colours for 40 paints. Paints of
      // equal colour and equally near paints are therefore common, and the rule for ties is tested
      // along with the distances.
      const int r = 85 * coarse(random), g = 85 * coarse(random), b = 85 * coarse(random);
      data.PaintColors.append(Paint(r, g, b, "p"));
    }
    data.sampleMethod = trial % 2 ? SampleMethod::Sampling : SampleMethod::Averaging;
    // Every fourth trial, starting with trial 0, lets the palette be reduced to 16 paints; the
    // others keep all the paints they use.
    data.KeepAllPaints = trial % 4 != 0;
    data.MaxFinalColors = 16;
    // Copied before either run, since both work in place and must start from the same photo,
    // palette and settings.
    ProgramData literal = data;
    RecordedProgress fastCaptions;
    RecordedProgress literalCaptions;
    ASSERT_TRUE(ChangeToStipples(data, fastCaptions).ok());
    reference::ChangeToStipples(literal, literalCaptions);
    ASSERT_EQ(data.StippleGrid, literal.StippleGrid) << "trial " << trial;
    ASSERT_EQ(data.PaintColors, literal.PaintColors) << "trial " << trial;
    ASSERT_EQ(data.WorkFrame, literal.WorkFrame) << "trial " << trial;
    ASSERT_EQ(data.PixelPaintMap, literal.PixelPaintMap) << "trial " << trial;
    ASSERT_EQ(fastCaptions.captions, literalCaptions.captions) << "trial " << trial;
  }
}

TEST(ChangeToStipples, InThePerceptualModeGivesTheLiteralRunWithAScanByCiede2000) {
  // The nearest paint by CIEDE2000 from a scan of every paint, the later of equally near ones.
  const reference::NearestPaint scan = [](const Palette& palette, reference::Rgb color) {
    const LabColor target = SrgbToLab(RGB(color.red, color.green, color.blue));
    // Starting from infinity makes the first paint win at once, and the less-or-equal test below
    // then lets a later paint replace an equally near one. An empty palette would give 0, which is
    // no paint, as palettes count from 1.
    double best = std::numeric_limits<double>::infinity();
    int index = 0;
    for (int i = 1; i <= palette.count(); ++i) {
      const double d = DeltaE2000(target, SrgbToLab(palette[i].color()));
      if (d <= best) {
        best = d;
        index = i;
      }
    }
    return index;
  };
  std::mt19937 random(15);
  std::uniform_int_distribution<int> component(0, 255);
  for (int trial = 0; trial < 12; ++trial) {
    const int size = 4 + 2 * (trial % 3);
    // Few colours, so that stipples repeat them, and a speckle for averaging to round.
    std::vector<ColorValue> pool(3 + trial);
    // The pool grows with the trial, from 3 colours in trial 0 to 14 in trial 11.
    for (ColorValue& c : pool) c = RGB(component(random), component(random), component(random));
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    ProgramData data = PhotoData(size, 11, 7, [&](int, int) { return pool[pick(random)]; });
    for (int y = 1; y < data.WorkHeight; y += 2) {
      for (int x = 1 + trial % 2; x < data.WorkWidth; x += 5) {
        data.WorkFrame.setPixel(x, y, pool[pick(random)]);
      }
    }
    data.CaptureFrame.copyFrom(data.WorkFrame);
    for (int i = 0; i < 30; ++i) {
      data.PaintColors.append(Paint(component(random), component(random), component(random), "p"));
    }
    data.matchMode = MatchMode::Perceptual;
    data.sampleMethod = trial % 2 ? SampleMethod::Sampling : SampleMethod::Averaging;
    // No paint is reduced away here, so a difference between the two runs points to the matching
    // or to the drawing rather than to the reduction.
    data.KeepAllPaints = true;
    ProgramData literal = data;
    RecordedProgress fastCaptions;
    RecordedProgress literalCaptions;
    ASSERT_TRUE(ChangeToStipples(data, fastCaptions).ok());
    // The scan takes the place of the literal run's own nearest-paint search; the rest of that run
    // stays as in the test before.
    reference::ChangeToStipples(literal, literalCaptions, scan);
    ASSERT_EQ(data.StippleGrid, literal.StippleGrid) << "trial " << trial;
    ASSERT_EQ(data.PaintColors, literal.PaintColors) << "trial " << trial;
    ASSERT_EQ(data.WorkFrame, literal.WorkFrame) << "trial " << trial;
    ASSERT_EQ(data.PixelPaintMap, literal.PixelPaintMap) << "trial " << trial;
    ASSERT_EQ(fastCaptions.captions, literalCaptions.captions) << "trial " << trial;
  }
}

TEST(ApplyStipples, InThePerceptualModeMatchesByCiede2000) {
  // A dark navy block: by RGB distance the dark grey is nearer (about 37 against 46), by
  // CIEDE2000 the navy paint is (about 10 against 18).
  ProgramData data =
      PhotoData(4, 2, 1, [](int c, int) { return c == 1 ? RGB(30, 35, 75) : kWhite; });
  const PaintRecord grey = Paint(40, 40, 40, "Grey");
  const PaintRecord navy = Paint(20, 30, 120, "Navy");
  for (const PaintRecord& p : {grey, navy, kWhitePaint}) data.PaintColors.append(p);
  // Copied before the mode is set, so this one still matches by RGB distance while sharing photo
  // and paints.
  ProgramData rgb = data;
  data.matchMode = MatchMode::Perceptual;
  RecordedProgress progress;
  ASSERT_TRUE(ApplyStipples(data, progress).ok());
  ASSERT_TRUE(ApplyStipples(rgb, progress).ok());
  EXPECT_EQ(data.PaintColors[1].ColorName, "Navy");
  EXPECT_EQ(rgb.PaintColors[1].ColorName, "Grey");
  EXPECT_EQ(GridPaints(data), (std::vector<int>{1, 2}));
}

TEST(ApplyStipples, MixingFromYellowAndBlueAlsoFindsTheirGreenMixAndKeepsItsRecipe) {
  // Columns of yellow, green and blue stipples, to be painted with a yellow and a blue paint.
  const ColorValue columns[] = {RGB(235, 200, 20), RGB(40, 120, 70), RGB(20, 50, 150)};
  ProgramData data = PhotoData(4, 3, 2, [&](int c, int) { return columns[c - 1]; });
  const PaintRecord yellow = Paint(240, 200, 10, "Yellow");
  const PaintRecord blue = Paint(15, 45, 160, "Blue");
  for (const PaintRecord& p : {yellow, blue}) data.PaintColors.append(p);
  data.matchMode = MatchMode::Perceptual;
  ProgramData mixing = data;
  // Allows mixes of up to two paints; the copy without it, run on the same photo, is the control.
  mixing.mixPaints = 2;
  SilentProgress progress;
  ASSERT_TRUE(ApplyStipples(data, progress).ok());
  ASSERT_TRUE(ApplyStipples(mixing, progress).ok());

  ASSERT_EQ(data.PaintColors.count(), 2);
  for (int i = 1; i <= 2; ++i) EXPECT_FALSE(data.PaintColors[i].mixed());
  // The tubes' own columns keep their paints as they are; the green column gets a mix of both.
  ASSERT_EQ(mixing.PaintColors.count(), 3);
  // The columns are the same in both rows, so the numbers repeat: yellow 1, the mix 2, blue 3. The
  // mix stands between the two tubes because the palette follows first use.
  EXPECT_EQ(GridPaints(mixing), (std::vector<int>{1, 2, 3, 1, 2, 3}));
  PaintRecord yellowUsed = yellow;
  yellowUsed.Tally = 0;
  PaintRecord blueUsed = blue;
  blueUsed.Tally = 0;
  EXPECT_EQ(mixing.PaintColors[1], yellowUsed);
  EXPECT_EQ(mixing.PaintColors[3], blueUsed);
  const PaintRecord& green = mixing.PaintColors[2];
  // Both paints must be in the recipe, and with at least one part each: a recipe with zero parts
  // of one would only be the other paint again.
  ASSERT_EQ(green.Recipe.size(), 2u);
  EXPECT_EQ(green.Recipe[0].ColorName, "Yellow");
  EXPECT_EQ(green.Recipe[0].PartNumber, "#Yellow");
  EXPECT_EQ(green.Recipe[1].ColorName, "Blue");
  EXPECT_GE(green.Recipe[0].Parts, 1);
  EXPECT_GE(green.Recipe[1].Parts, 1);
  // A green, not a grey: its green stands clear of its red and blue.
  EXPECT_GT(green.Green, green.Red + 20);
  EXPECT_GT(green.Green, green.Blue);
}

TEST(ApplyStipples, MixingMatchesPerceptuallyAlsoInTheRgbMode) {
  // The dark navy block of the perceptual test: mixing, the RGB mode still finds the navy paint
  // by CIEDE2000, as the perceptual mode does.
  ProgramData data =
      PhotoData(4, 2, 1, [](int c, int) { return c == 1 ? RGB(30, 35, 75) : kWhite; });
  for (const PaintRecord& p : {Paint(40, 40, 40, "Grey"), Paint(20, 30, 120, "Navy"), kWhitePaint})
    data.PaintColors.append(p);
  data.mixPaints = 2;
  ProgramData perceptual = data;
  perceptual.matchMode = MatchMode::Perceptual;
  SilentProgress progress;
  ASSERT_TRUE(ApplyStipples(data, progress).ok());
  ASSERT_TRUE(ApplyStipples(perceptual, progress).ok());
  // Without mixing, the RGB mode takes Grey for the dark block and the perceptual mode takes Navy,
  // so equal palettes here mean that mixing switched the measure.
  EXPECT_EQ(data.PaintColors, perceptual.PaintColors);
  EXPECT_EQ(GridPaints(data), GridPaints(perceptual));
}

// The first count paints of the delivered catalogue that differ in colour from the ones before.
Palette CataloguePaints(const Palette& catalogue, int count) {
  // A colour already seen is skipped because the conversion keeps just one of several paints of
  // equal colour, which would upset the expected counts. A catalogue with too few colours gives a
  // shorter palette, so the caller checks the count.
  Palette paints;
  std::set<ColorValue> colours;
  for (int i = 1; i <= catalogue.count() && paints.count() < count; ++i) {
    if (colours.insert(catalogue[i].color()).second) paints.append(catalogue[i]);
  }
  return paints;
}

TEST(ApplyStipples, HoldsTheFinalPaintsOfATemplateToTheSymbolsInBothMatchModes) {
  // A photo of 12 x 8 blocks, block b in the colour of template paint b % photoPaints + 1, so
  // that the photo matches exactly its photoPaints first paints.
  struct Case {
    int templatePaints, checked, photoPaints, finalPaints;
  };
  // The first two cases match 96 and 55 paints and are cut to 50. The third has a large template
  // but a photo of only 40 paints, and the last sits exactly on the limit; neither is cut.
  const Case cases[] = {{109, 50, 96, 50}, {55, 16, 55, 50}, {109, 50, 40, 40}, {50, 16, 50, 50}};
  ProgramData catalogue;
  testing::LoadDeliveredData(catalogue);
  testing::TemporaryFolder home;
  std::filesystem::create_directories(home / "templates");
  for (const Case& c : cases) {
    for (MatchMode mode : {MatchMode::Rgb, MatchMode::Perceptual}) {
      SCOPED_TRACE(std::to_string(c.templatePaints) + " paints, photo of " +
                   std::to_string(c.photoPaints) +
                   (mode == MatchMode::Perceptual ? ", perceptual" : ", rgb"));
      const Palette paints = CataloguePaints(catalogue.MasterColors, c.templatePaints);
      ASSERT_EQ(paints.count(), c.templatePaints);
      // The 96 blocks are numbered row by row from 0, so the first block of row 2 is number 12 and
      // takes paint 13. With 96 photo paints each block has a paint of its own; with 40 they start
      // over after the fortieth.
      ProgramData data = PhotoData(4, 12, 8, [&](int column, int row) {
        return paints[((row - 1) * 12 + column - 1) % c.photoPaints + 1].color();
      });
      data.folder = ProgramFolder(home.path());
      data.symbols = catalogue.symbols;
      ASSERT_TRUE(WriteTemplateFile(TemplatePath(data.folder, "Kit"), paints).ok());
      data.UseTemplateMode = true;
      data.CurrentTemplateName = "Kit";
      data.checkedFinalPaints = c.checked;
      data.matchMode = mode;
      // Reads the template just written into the palette, so the file, the mode and the name must
      // be in place first. The maximum becomes the larger of template size and menu choice, such
      // as 109 rather than 50, so the maximum alone would not hold the palette to 50.
      ASSERT_TRUE(RestorePaintColors(data).ok());
      ASSERT_EQ(data.MaxFinalColors, std::max(c.templatePaints, c.checked));
      // A conversion held to the symbols before leaves nothing behind in this one.
      data.paintsLimitedToSymbols = {1, 2, 3};
      SilentProgress progress;
      ASSERT_TRUE(ApplyStipples(data, progress).ok());

      ASSERT_EQ(data.PaintColors.count(), c.finalPaints);
      for (int p = 1; p <= data.PaintColors.count(); ++p) {
        // Checked first, because the next line uses the number as an index into the symbol table.
        ASSERT_LE(p, kSymbolCount);
        EXPECT_FALSE(data.symbols.SymbolTable[p].points.empty()) << p;
      }
      for (int paint : GridPaints(data)) {
        ASSERT_GE(paint, 1);
        ASSERT_LE(paint, data.PaintColors.count());
      }
      // Whether the limit applies depends on the paints the photo matched, not on the size of the
      // template: 109 template paints with 40 matched leave the record at its default and the note
      // empty.
      const bool limited = c.photoPaints > kSymbolCount;
      const SymbolLimit expected =
          limited ? SymbolLimit{c.templatePaints, c.photoPaints, kSymbolCount} : SymbolLimit{};
      EXPECT_EQ(data.paintsLimitedToSymbols, expected);
      EXPECT_EQ(SymbolLimitNote(data),
                limited ? "The template Kit holds " + std::to_string(c.templatePaints) +
                              " paints and the photo matched " + std::to_string(c.photoPaints) +
                              " of them; the pattern uses the 50 that the symbols allow."
                        : "");
    }
  }
}

TEST(SymbolLimitNote, NamesThePhotosPaintsWithThePaintSets) {
  ProgramData data;
  // Template mode is off in fresh data, so the note speaks of the photo alone and the first
  // number, 1400, does not appear in it.
  data.paintsLimitedToSymbols = {1400, 87, 50};
  EXPECT_EQ(SymbolLimitNote(data),
            "The photo matched 87 paints; the pattern uses the 50 that the symbols allow.");
}

}  // namespace
}  // namespace tessaro
