#include "stipple/photo_template.h"

#include <gtest/gtest.h>

#include <string>

#include "paints/palette_source.h"
#include "stipple/conversion.h"
#include "stipple/stipple_file.h"
#include "support/stipple_support.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

using testing::MakePaint;
using testing::RecordedProgress;

constexpr int kUsed = 57;  // distinct paints in the photo
constexpr int kColumns = 19;
constexpr int kRows = 3;

// Paint i of the selected set "Kit" (1..60) and of the unselected "Other" (the same colours).
PaintRecord KitPaint(int i, const std::string& set) {
  PaintRecord paint = MakePaint(4 * i, 255 - 4 * i, (37 * i) % 256, "Paint " + std::to_string(i));
  paint.Mfg = set;
  paint.PartNumber = std::to_string(i);
  return paint;
}

// The paint of stipple block b (0..56, row by row): every paint 1..57 once, out of order.
int BlockPaint(int b) { return (23 * b) % kUsed + 1; }

// The stipple block that pixel coordinate v (0 based) falls in: the conversion's blocks start at
// pixel 1, the first one also taking pixel 0.
int BlockOf(int v) { return v == 0 ? 0 : (v - 1) / 8; }

// A photo of 19 x 3 plain stipple blocks, each the colour of a paint, and a catalogue whose
// selected set holds 60 paints; the final paint count is 16.
ProgramData PhotoOfBlocks() {
  ProgramData data;
  for (int i = 1; i <= 60; ++i) data.MasterColors.append(KitPaint(i, "Other"));
  for (int i = 1; i <= 60; ++i) data.MasterColors.append(KitPaint(i, "Kit"));
  data.PaintSets = {{}, {"Other", false}, {"Kit", true}};
  data.StippleSize = 8;
  data.HalfStippleSize = 4;
  data.MaxFinalColors = 16;
  data.WorkWidth = kColumns * 8;
  data.WorkHeight = kRows * 8;
  data.CaptureFrame.resize(data.WorkWidth, data.WorkHeight);
  for (int y = 0; y < data.WorkHeight; ++y) {
    for (int x = 0; x < data.WorkWidth; ++x) {
      const int block = BlockOf(y) * kColumns + BlockOf(x);
      data.CaptureFrame.setPixel(x, y, KitPaint(BlockPaint(block), "Kit").color());
    }
  }
  data.WorkFrame.resize(data.WorkWidth, data.WorkHeight);
  data.PhotoLoaded = true;
  return data;
}

TEST(PhotoTemplate, KeepsEveryDistinctPaintOfTheSelectedSetsInTheOrderMet) {
  ProgramData data = PhotoOfBlocks();
  RecordedProgress progress;
  ASSERT_TRUE(ConvertKeepingAllPaints(data, progress).ok());
  // 57 paints, although the final paint count is 16: nothing is reduced.
  ASSERT_EQ(data.PaintColors.count(), kUsed);
  for (int k = 1; k <= kUsed; ++k) {
    SCOPED_TRACE(k);
    const PaintRecord expected = KitPaint(BlockPaint(k - 1), "Kit");
    EXPECT_EQ(data.PaintColors[k].color(), expected.color());
    EXPECT_EQ(data.PaintColors[k].Mfg, "Kit");
    EXPECT_EQ(data.PaintColors[k].PartNumber, expected.PartNumber);
  }
  EXPECT_TRUE(data.ConversionDone);
  EXPECT_FALSE(data.KeepAllPaints);
  EXPECT_EQ(data.GridColumns, kColumns);
  EXPECT_EQ(data.GridRows, kRows);
}

TEST(PhotoTemplate, ConvertsThePhotoAfreshWhateverTheWorkCanvasShowed) {
  ProgramData data = PhotoOfBlocks();
  data.WorkFrame.fill(RGB(1, 2, 3));  // a stipple picture or a painting left from before
  RecordedProgress progress;
  ASSERT_TRUE(ConvertKeepingAllPaints(data, progress).ok());
  EXPECT_EQ(data.PaintColors.count(), kUsed);
}

TEST(PhotoTemplate, ARefusedConversionIsReturnedAndKeepsNoPaintsFlag) {
  ProgramData data = PhotoOfBlocks();
  data.PaintSets[2].Selected = false;  // no paint to match the photo to
  RecordedProgress progress;
  const Status converted = ConvertKeepingAllPaints(data, progress);
  EXPECT_FALSE(converted.ok());
  EXPECT_FALSE(converted.message().empty());
  EXPECT_FALSE(data.KeepAllPaints);
  EXPECT_FALSE(data.ConversionDone);
}

// Saves the converted picture as the touch-up editor does and loads it back: the file the program
// wrote must be one it can load, whatever the palette's size and final paint count.
void ExpectSavedPictureLoadsBack(ProgramData& data) {
  testing::TemporaryFolder home;
  data.folder = ProgramFolder(home.path());
  data.PhotoName = "blocks";
  data.checkedDifficulty = Difficulty::Easy;
  ASSERT_TRUE(SaveStipples(data, data.PaintColors, data.StippleGrid).ok());
  ProgramData loaded = data;
  loaded.PaintColors.clear();
  loaded.MaxFinalColors = 50;
  RecordedProgress progress;
  const Status status = LoadStipples(loaded, progress);
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(loaded.PaintColors, data.PaintColors);
  EXPECT_EQ(loaded.StippleGrid, data.StippleGrid);
  EXPECT_EQ(loaded.MaxFinalColors, data.MaxFinalColors);
}

TEST(PhotoTemplate, ThePictureOfAllItsPaintsSavesAndLoadsBack) {
  ProgramData data = PhotoOfBlocks();
  RecordedProgress progress;
  ASSERT_TRUE(ConvertKeepingAllPaints(data, progress).ok());
  ASSERT_EQ(data.PaintColors.count(), kUsed);
  ASSERT_EQ(data.MaxFinalColors, 16);
  ExpectSavedPictureLoadsBack(data);
}

TEST(PhotoTemplate, AConversionWithATemplateOfSixtyPaintsSavesAndLoadsBack) {
  // 20 x 3 blocks, block b in paint b + 1 of the template's 60.
  ProgramData data;
  data.StippleSize = 8;
  data.HalfStippleSize = 4;
  data.WorkWidth = 20 * 8;
  data.WorkHeight = 3 * 8;
  data.WorkFrame.resize(data.WorkWidth, data.WorkHeight);
  for (int y = 0; y < data.WorkHeight; ++y) {
    for (int x = 0; x < data.WorkWidth; ++x) {
      data.WorkFrame.setPixel(x, y, KitPaint(BlockOf(y) * 20 + BlockOf(x) + 1, "Kit").color());
    }
  }
  data.CaptureFrame = data.WorkFrame;
  data.PhotoLoaded = true;
  for (int i = 1; i <= 60; ++i) data.PaintColors.append(KitPaint(i, "Kit"));
  // The "16 Colors" menu item with a template of 60 paints gives a final count of 60.
  data.MaxFinalColors = SetMaxFinalColors(60, 16);
  ASSERT_EQ(data.MaxFinalColors, 60);
  RecordedProgress progress;
  ASSERT_TRUE(ApplyStipples(data, progress).ok());
  // The conversion keeps no more paints than have a symbol; the file still holds the final count
  // 60.
  ASSERT_EQ(data.PaintColors.count(), kSymbolCount);
  ExpectSavedPictureLoadsBack(data);
}

}  // namespace
}  // namespace tessaro
