/*
 * Checks the picture files written for a painted picture: the painting itself, the symbol
 * reference, the paint-by-symbol sheet and the order and error reporting of saving all four
 * together. The tests build picture data in memory, save into a temporary folder and read the
 * files back pixel by pixel. Expected pixels come from hand-worked positions, from
 * LiteralReference below, or from the literal procedures in the reference namespace, run on a copy
 * of the same random picture. Since numbering the sheet draws on the work canvas, several tests
 * also compare that canvas with a copy made beforehand.
 */
#include "output/output_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "output/cell_numbering.h"
#include "output/output_fixtures.h"
#include "output/reference_output.h"
#include "program/processor_share.h"
#include "support/bmp_file.h"
#include "support/documented_values.h"
#include "support/stipple_support.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

using testing::BmpFile;
using testing::PictureData;
using testing::ReadFile;
using testing::RecordedProgress;
using testing::RecordPaint;
using testing::TemporaryFolder;

// One expected file name; the format defaults to BMP so that only the PNG cases have to state it.
struct NameCase {
  int stippleSize;
  OutputPicture picture;
  const char* name;
  PictureFormat format = PictureFormat::Bmp;
};

class OutputFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(OutputFileNameTest, NamesThePictureAfterThePhotoAndLevel) {
  EXPECT_EQ(
      OutputFileName("Harbour", GetParam().stippleSize, GetParam().picture, GetParam().format),
      GetParam().name);
}

// Stipple sizes 8, 6 and 4 are named Easy, Medium and Difficult. The painting and the chart have
// two spaces after the photo's name, the reference and the sheet only one, and the names are
// compared exactly.
INSTANTIATE_TEST_SUITE_P(
    Pictures, OutputFileNameTest,
    ::testing::Values(
        NameCase{8, OutputPicture::Painting, "Harbour  Easy Painting.BMP"},
        NameCase{8, OutputPicture::Reference, "Harbour Easy Symbol Reference.BMP"},
        NameCase{8, OutputPicture::Sheet, "Harbour Easy PBS.BMP"},
        NameCase{8, OutputPicture::Chart, "Harbour  Easy Color Chart.BMP"},
        NameCase{6, OutputPicture::Painting, "Harbour  Medium Painting.BMP"},
        NameCase{6, OutputPicture::Sheet, "Harbour Medium PBS.BMP"},
        NameCase{4, OutputPicture::Reference, "Harbour Difficult Symbol Reference.BMP"},
        NameCase{4, OutputPicture::Chart, "Harbour  Difficult Color Chart.BMP"},
        NameCase{8, OutputPicture::Painting, "Harbour  Easy Painting.PNG", PictureFormat::Png},
        NameCase{6, OutputPicture::Reference, "Harbour Medium Symbol Reference.PNG",
                 PictureFormat::Png},
        NameCase{4, OutputPicture::Sheet, "Harbour Difficult PBS.PNG", PictureFormat::Png},
        NameCase{8, OutputPicture::Chart, "Harbour  Easy Color Chart.PNG", PictureFormat::Png}));

// A paint's channels and the symbol color expected on top of it.
struct BrightnessCase {
  int red, green, blue;
  ColorValue symbol;
};

class ReferenceSymbolColorTest : public ::testing::TestWithParam<BrightnessCase> {};

// The brightness is the plain mean of the three channels, rounded: a sum of 298 gives 99.33, so 99
// and a white symbol, while 299 gives 99.67, so 100 and a black one. The channels have equal
// weight, as 255 + 0 + 45 = 300 also counts as 100.
TEST_P(ReferenceSymbolColorTest, IsWhiteBelowBrightnessHundredElseBlack) {
  PaintRecord paint;
  paint.Red = static_cast<std::uint8_t>(GetParam().red);
  paint.Green = static_cast<std::uint8_t>(GetParam().green);
  paint.Blue = static_cast<std::uint8_t>(GetParam().blue);
  EXPECT_EQ(ReferenceSymbolColor(paint), GetParam().symbol);
}

INSTANTIATE_TEST_SUITE_P(Sums, ReferenceSymbolColorTest,
                         ::testing::Values(BrightnessCase{100, 100, 99, kBlack},  // 299: 100
                                           BrightnessCase{100, 99, 99, kWhite},   // 298: 99
                                           BrightnessCase{99, 99, 99, kWhite},
                                           BrightnessCase{0, 0, 0, kWhite},
                                           BrightnessCase{255, 0, 45, kBlack},
                                           BrightnessCase{255, 255, 255, kBlack}));

// A painted picture of two paints: the left half paint 1, the right half paint 2, as recorded
// per pixel and as stipples; the work canvas, of the stipples' size unless given, shows the
// paints' colours.
ProgramData TwoPaintPicture(int stippleSize, int columns, int rows, int width = 0, int height = 0) {
  ProgramData data = PictureData(stippleSize, columns, rows, 2);
  // A given size may exceed the stipples' area: 37 rows of 8 pixels cover 296 of a 300 pixel high
  // canvas. The paint map has to follow the canvas, since both are read with the same coordinates
  // below.
  if (width > 0) {
    data.WorkFrame.resize(width, height);
    data.PixelPaintMap.reallocate(width, height);
  }
  width = data.WorkFrame.width();
  height = data.WorkFrame.height();
  // Recording starts at 1, so pixel row 0 and column 0 keep paint 0 and come out black on the
  // canvas.
  RecordPaint(data, 1, 1, width / 2, height, 1);
  RecordPaint(data, width / 2, 1, width, height, 2);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int paint = data.PixelPaintMap(x, y);
      data.WorkFrame.setPixel(x, y, paint == 0 ? kBlack : data.PaintColors[paint].color());
    }
  }
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      // The stipples are split at the middle column, to match the halves recorded per pixel.
      data.StippleGrid(column, row).Paint = column <= columns / 2 ? 1 : 2;
    }
  }
  return data;
}

TEST(SavePaintBySymbol, WritesASheetOfTheScaledSizeAndGivesTheCanvasBack) {
  TemporaryFolder folder;
  ProgramData data = TwoPaintPicture(8, 50, 37, 400, 300);
  // A copy taken before saving, because the numbering draws on the work canvas itself.
  const Canvas painted = data.WorkFrame;
  SilentProgress progress;
  std::int32_t areas = 0;
  ASSERT_TRUE(SavePaintBySymbol(data, folder.path(), progress, &areas).ok());

  const BmpFile sheet(folder / "Lighthouse Easy PBS.BMP");
  EXPECT_EQ(sheet.width(), 800);
  EXPECT_EQ(sheet.height(), 600);
  // Easy doubles the 400 x 300 canvas. A row of 800 pixels takes 2400 bytes, a multiple of 4, so
  // it needs no padding after the 54 byte header.
  EXPECT_EQ(sheet.size(), 54u + 2400u * 600u);
  EXPECT_TRUE(data.WorkFrame == painted);
  // The back buffer has to hold the painting as well, not what the numbering left there.
  EXPECT_TRUE(data.BackFrame == painted);
  // Each half has to give at least one numbered area.
  EXPECT_GE(areas, 2);
}

class SheetSizeTest : public ::testing::TestWithParam<int> {};

// The canvas is 12 x 9 stipples. At Medium that is 72 x 54 pixels, which the scale of 3 turns into
// a sheet of 216 x 162.
TEST_P(SheetSizeTest, IsTheCanvasTimesTheOutputScale) {
  TemporaryFolder folder;
  ProgramData data = TwoPaintPicture(GetParam(), 12, 9);
  SilentProgress progress;
  ASSERT_TRUE(SavePaintBySymbol(data, folder.path(), progress).ok());
  const BmpFile sheet(OutputPath(folder.path(), data, OutputPicture::Sheet));
  const int scale = OutputScaleOf(GetParam());
  EXPECT_EQ(sheet.width(), data.WorkFrame.width() * scale);
  EXPECT_EQ(sheet.height(), data.WorkFrame.height() * scale);
  // Bitmap rows are padded to a multiple of 4 bytes; adding 3 and clearing the two lowest bits
  // rounds up.
  const std::size_t stride = (3 * static_cast<std::size_t>(sheet.width()) + 3) & ~std::size_t{3};
  EXPECT_EQ(sheet.size(), 54 + stride * static_cast<std::size_t>(sheet.height()));
}

INSTANTIATE_TEST_SUITE_P(Levels, SheetSizeTest, ::testing::Values(8, 6, 4));

TEST(SavePaintBySymbol, DrawsAWhitePageWithFrameDottedBordersAndGreySymbols) {
  TemporaryFolder folder;
  ProgramData data = TwoPaintPicture(6, 20, 12);  // Medium: 120 x 72 pixels, sheet 360 x 216
  SilentProgress progress;
  ASSERT_TRUE(SavePaintBySymbol(data, folder.path(), progress).ok());
  const BmpFile sheet(OutputPath(folder.path(), data, OutputPicture::Sheet));
  const int width = sheet.width();
  const int height = sheet.height();

  // The frame is one pixel wide and unbroken on all four sides.
  for (int x = 0; x < width; ++x) {
    EXPECT_EQ(sheet.pixel(x, 0), kBlack);
    EXPECT_EQ(sheet.pixel(x, height - 1), kBlack);
  }
  for (int y = 0; y < height; ++y) {
    EXPECT_EQ(sheet.pixel(0, y), kBlack);
    EXPECT_EQ(sheet.pixel(width - 1, y), kBlack);
  }
  // The border between the halves lies on the paint-2 side, canvas column 60: a column of
  // dots three sheet pixels apart, white between them.
  for (int y = 2; y < 60; ++y) {
    // Canvas column 60 becomes sheet column 60 * 3 = 180. Each canvas row y gives one dot at 3 *
    // y, and the pixels next to it must stay white.
    EXPECT_EQ(sheet.pixel(180, 3 * y), kBlack) << y;
    EXPECT_EQ(sheet.pixel(180, 3 * y + 1), kWhite) << y;
    EXPECT_EQ(sheet.pixel(181, 3 * y), kWhite) << y;
  }
  int grey = 0;
  int other = 0;
  for (int y = 1; y < height - 1; ++y) {
    for (int x = 1; x < width - 1; ++x) {
      const ColorValue color = sheet.pixel(x, y);
      // A comparison adds 1 when it holds, so the two sums count the symbol pixels and the pixels
      // of any unexpected color inside the frame.
      grey += color == data.SymbolColor;
      other += color != data.SymbolColor && color != kWhite && color != kBlack;
    }
  }
  EXPECT_GT(grey, 0);
  EXPECT_EQ(other, 0);
}

TEST(SaveDIBPicture, DrawsEveryStippleAsASquareWithItsSymbolFromSheetPixelOne) {
  TemporaryFolder folder;
  ProgramData data = PictureData(6, 4, 3, 2);  // Medium: squares tile exactly
  // Means of 20 and 220 lie on either side of the limit of 100, so paint 1 carries white symbols
  // and paint 2 black ones.
  data.PaintColors[1].Red = data.PaintColors[1].Green = data.PaintColors[1].Blue = 20;
  data.PaintColors[2].Red = data.PaintColors[2].Green = data.PaintColors[2].Blue = 220;
  for (int row = 1; row <= 3; ++row) {
    for (int column = 1; column <= 4; ++column) {
      // A checkerboard: neighbors in a row or column differ in paint, so a square drawn one
      // stipple off would show the wrong color.
      data.StippleGrid(column, row).Paint = static_cast<std::int16_t>((column + row) % 2 + 1);
    }
  }
  SilentProgress progress;
  ASSERT_TRUE(SaveSymbolReference(data, folder.path(), progress).ok());
  const BmpFile reference(OutputPath(folder.path(), data, OutputPicture::Reference));
  // 4 x 3 stipples of 6 pixels at scale 3 give 72 x 54.
  ASSERT_EQ(reference.width(), 72);
  ASSERT_EQ(reference.height(), 54);

  // The squares start at pixel 1, so row 0 and column 0 of the picture remain white.
  EXPECT_EQ(reference.pixel(0, 0), kWhite);
  for (int row = 1; row <= 3; ++row) {
    for (int column = 1; column <= 4; ++column) {
      const int paint = data.StippleGrid(column, row).Paint;
      const int left = 18 * (column - 1) + 1;
      const int top = 18 * (row - 1) + 1;
      // The square's first pixel and its last one inside the picture.
      EXPECT_EQ(reference.pixel(left, top), data.PaintColors[paint].color());
      // The square of the last column covers x = 55 to 72 while the picture ends at 71, so the
      // tested corner is limited to the picture; the same goes for the last row.
      EXPECT_EQ(reference.pixel(std::min(left + 17, 71), std::min(top + 17, 53)),
                data.PaintColors[paint].color());
      // Symbol reference point: 3 * (X - 4 + 2), 3 * (Y - 4 + 2) with X = 6 (column - 1) + 4.
      const int originX = 3 * (6 * (column - 1) + 2);
      const int originY = 3 * (6 * (row - 1) + 2);
      const ColorValue symbol = paint == 1 ? kWhite : kBlack;
      for (const SymbolPoint& point : data.symbols.SymbolTable[paint].points) {
        EXPECT_EQ(reference.pixel(originX + point.x, originY + point.y), symbol)
            << column << "," << row;
      }
    }
  }
}

// At Hard (scale 4, o = 3, symbol offset 1) stipple (c, r) with centre (4c - 1, 4r - 1) becomes
// the square from (16 (c - 1) + 1, 16 (r - 1) + 1) to 18 pixels on, and its symbol's origin lies
// at (16 (c - 1) + 4, 16 (r - 1) + 4); the next square covers the last two columns and rows.
TEST(SaveDIBPicture, PlacesSquaresAndSymbolsOfAHardPictureAtTheirStatedPixels) {
  TemporaryFolder folder;
  ProgramData data = PictureData(4, 3, 2, 3);
  for (int row = 1; row <= 2; ++row) {
    for (int column = 1; column <= 3; ++column) {
      // Each column has its own paint, so the color at a pixel tells which column's square covers
      // it.
      data.StippleGrid(column, row).Paint = static_cast<std::int16_t>(column);
    }
  }
  // Two points are enough: the first marks the symbol's origin and the second shows that x and y
  // offsets are not swapped.
  for (int p = 1; p <= 3; ++p) data.symbols.SymbolTable[p].points = {{0, 0}, {2, 1}};
  // Paint 1 is dark and gets a white symbol, paint 2 is light and gets a black one. Paint 3 keeps
  // the fixture's color of 111, 186 and 17, whose mean of 105 also asks for black.
  data.PaintColors[1].Red = data.PaintColors[1].Green = data.PaintColors[1].Blue = 10;
  data.PaintColors[2].Red = data.PaintColors[2].Green = data.PaintColors[2].Blue = 200;
  RecordedProgress progress;
  ASSERT_TRUE(SaveSymbolReference(data, folder.path(), progress).ok());
  const BmpFile picture(folder / "Lighthouse Difficult Symbol Reference.BMP");
  ASSERT_EQ(picture.width(), 48);
  ASSERT_EQ(picture.height(), 32);
  const ColorValue first = data.PaintColors[1].color();
  const ColorValue second = data.PaintColors[2].color();
  const ColorValue third = data.PaintColors[3].color();
  // The first square spans pixels 1 to 18, but the second starts at 17 and is drawn later, so 16
  // still shows the first paint while 17 and 18 show the second. Symbol pixels follow from the
  // origins: 4 + 2 and 4 + 1 give (6, 5) in the first square, and 16 more in x gives (22, 5) in
  // the second.
  struct Expected {
    int x, y;
    ColorValue color;
  } expected[] = {
      {0, 0, kWhite},  {1, 0, kWhite},  {0, 1, kWhite},   {1, 1, first},   {16, 16, first},
      {17, 1, second}, {18, 1, second}, {33, 1, third},   {47, 31, third}, {1, 17, first},
      {2, 30, first},  {4, 4, kWhite},  {6, 5, kWhite},   {20, 4, kBlack}, {22, 5, kBlack},
      {36, 4, kBlack}, {4, 20, kWhite}, {20, 20, kBlack}, {5, 5, first},   {3, 3, first},
      {24, 8, second},
  };
  for (const Expected& e : expected) {
    EXPECT_EQ(picture.pixel(e.x, e.y), e.color) << e.x << "," << e.y;
  }
  // The last caption restores the window's title once the file is written.
  EXPECT_EQ(progress.captions,
            (std::vector<std::string>{documented::kSavingReference, "Tessaro - Lighthouse"}));
}

TEST(SavePaintBySymbol, ShowsItsStepsInTheCaption) {
  TemporaryFolder folder;
  ProgramData data = TwoPaintPicture(8, 4, 3);
  RecordedProgress progress;
  ASSERT_TRUE(SavePaintBySymbol(data, folder.path(), progress).ok());
  // The borders are announced once per paint, in palette order. The final title has no space after
  // the dash, unlike the one after the symbol reference, and the captions are compared exactly.
  EXPECT_EQ(progress.captions,
            (std::vector<std::string>{documented::kSettingUpCellNumbers,
                                      documented::kFindingBordersFor + std::string("Colour 1"),
                                      documented::kFindingBordersFor + std::string("Colour 2"),
                                      documented::kSavingSheet, "Tessaro -Lighthouse"}));
}

// Where the first pixel differs, or an empty text when the file shows the buffer's pixels.
std::string FirstDifference(const BmpFile& file, const cDIBSection& expected) {
  // Sizes are compared first, because the loops below run over the expected size and would read
  // outside a smaller file.
  if (file.width() != expected.Width() || file.height() != expected.Height()) {
    return "size " + std::to_string(file.width()) + " x " + std::to_string(file.height());
  }
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x) {
      if (file.pixel(x, y) != expected.pixel(x, y)) {
        return "pixel " + std::to_string(x) + "," + std::to_string(y);
      }
    }
  }
  return "";
}

// The parameter is the stipple size.
class PicturesAgainstReference : public ::testing::TestWithParam<int> {};

// Random painted pictures: the sheet and the symbol reference painting the program writes show
// the literal procedures' pixels, with the same captions, and the work canvas is given back.
TEST_P(PicturesAgainstReference, WriteTheLiteralSheetAndReferencePainting) {
  // The seed also varies the shape: seed 1 gives 10 columns and 3 paints, seed 3 gives 12 columns
  // and 5 paints. SCOPED_TRACE names the seed in a failure message.
  for (unsigned seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const ProgramData picture = testing::RandomPaintedPicture(
        seed, GetParam(), 9 + static_cast<int>(seed), 7, 2 + static_cast<int>(seed));
    TemporaryFolder folder;
    // Each side works on its own copy, since saving draws on the picture data. Both run the
    // reference before the sheet, so that their captions line up in one list.
    ProgramData fast = picture;
    RecordedProgress fastCaptions;
    ASSERT_TRUE(SaveSymbolReference(fast, folder.path(), fastCaptions).ok());
    ASSERT_TRUE(SavePaintBySymbol(fast, folder.path(), fastCaptions).ok());

    ProgramData literal = picture;
    RecordedProgress literalCaptions;
    const cDIBSection reference = reference::SymbolReference(literal, literalCaptions);
    const cDIBSection sheet = reference::PaintBySymbol(literal, literalCaptions);

    EXPECT_EQ(FirstDifference(BmpFile(OutputPath(folder.path(), fast, OutputPicture::Reference)),
                              reference),
              "");
    EXPECT_EQ(
        FirstDifference(BmpFile(OutputPath(folder.path(), fast, OutputPicture::Sheet)), sheet), "");
    EXPECT_EQ(fastCaptions.captions, literalCaptions.captions);
    // Compared with the untouched original, not with the literal copy, which may have been drawn
    // on.
    EXPECT_TRUE(fast.WorkFrame == picture.WorkFrame);
  }
}

INSTANTIATE_TEST_SUITE_P(StippleSizes, PicturesAgainstReference, ::testing::Values(4, 6, 8));

// At Easy the squares are 18 pixels wide but only 2 * 8 = 16 apart. The first covers x = 1 to 18
// and the second starts at 17, so the later stipple must win at 17 and 18.
TEST(SaveDIBPicture, LetsTheLaterStippleCoverTheOverlapAtEasy) {
  TemporaryFolder folder;
  ProgramData data = PictureData(8, 2, 1, 2);
  data.StippleGrid(1, 1).Paint = 1;
  data.StippleGrid(2, 1).Paint = 2;
  // Without symbol points each tested pixel shows a plain square.
  data.symbols = PaintSymbols{};
  SilentProgress progress;
  ASSERT_TRUE(SaveDIBPicture(data, folder.path(), progress).ok());
  const BmpFile reference(OutputPath(folder.path(), data, OutputPicture::Reference));
  EXPECT_EQ(reference.pixel(1, 1), data.PaintColors[1].color());
  EXPECT_EQ(reference.pixel(16, 5), data.PaintColors[1].color());
  EXPECT_EQ(reference.pixel(17, 5), data.PaintColors[2].color());
  EXPECT_EQ(reference.pixel(18, 5), data.PaintColors[2].color());
  // The last pixel of the 32 x 16 picture.
  EXPECT_EQ(reference.pixel(31, 15), data.PaintColors[2].color());
}

// The reference painting drawn whole, stipple after stipple: an 18 x 18 square from sheet pixel
// (scale * (X - half - 1) + 1, scale * (Y - half - 1) + 1) in the paint's colour (black for a paint
// outside the palette), then the paint's symbol points from scale * (X - half - 1 + s), the same
// for Y, with s = 1 at Hard and 2 otherwise, white on paints whose rounded mean is below 100.
Canvas LiteralReference(const ProgramData& data) {
  const int scale = data.StippleSize == 4 ? 4 : data.StippleSize == 6 ? 3 : 2;
  // Taking half a stipple and one more from the centre leads to the stipple's corner counted from
  // 0: with size 8, X = 5 for column 1 gives 5 - 5 = 0, and the square starts at pixel 1.
  const int o = data.StippleSize / 2 + 1;
  const int s = data.StippleSize == 4 ? 1 : 2;
  Canvas picture(data.WorkFrame.width() * scale, data.WorkFrame.height() * scale, kWhite);
  for (int row = 1; row <= data.GridRows; ++row) {
    for (int column = 1; column <= data.GridColumns; ++column) {
      const StippleCell& stipple = data.StippleGrid(column, row);
      const bool known = stipple.Paint >= 1 && stipple.Paint <= data.PaintColors.count();
      // An empty record stands in for a paint outside the palette, which makes the square black.
      const PaintRecord paint = known ? data.PaintColors[stipple.Paint] : PaintRecord{};
      const int left = scale * (stipple.X - o) + 1;
      const int top = scale * (stipple.Y - o) + 1;
      // The squares are 18 pixels at every scale, which equals the pitch only at Medium (3 * 6).
      // Those in the last column and row pass the picture's edge, so setPixel also gets
      // coordinates outside it here.
      for (int y = top; y < top + 18; ++y) {
        for (int x = left; x < left + 18; ++x) picture.setPixel(x, y, paint.color());
      }
      // Only paints 1 to 50 have a symbol. The test is on the number and not on the palette, so
      // paint 7 of a palette of six still gets its symbol, in white on a black square.
      if (stipple.Paint < 1 || stipple.Paint > 50) continue;
      // Adding 1 before the integer division rounds the mean: (298 + 1) / 3 = 99 is dark, (299 +
      // 1) / 3 = 100 is not.
      const bool dark = (paint.Red + paint.Green + paint.Blue + 1) / 3 < 100;
      for (const SymbolPoint& point : data.symbols.SymbolTable[stipple.Paint].points) {
        // Symbols are drawn together with their square, so a later square may cover points that an
        // earlier symbol put outside its own.
        picture.setPixel(scale * (stipple.X - o + s) + point.x,
                         scale * (stipple.Y - o + s) + point.y, dark ? kWhite : kBlack);
      }
    }
  }
  return picture;
}

TEST(SaveDIBPicture, MatchesTheWholePictureDrawnStippleAfterStipple) {
  // Tall enough for several bands of rows and one short band; symbols that reach far up and down
  // cross the bands' edges.
  for (const int stippleSize : {8, 6, 4}) {
    TemporaryFolder folder;
    // 61 rows of 8 pixel stipples at scale 2 make a picture 976 pixels high.
    ProgramData data = testing::RandomPaintedPicture(7u + stippleSize, stippleSize, 23, 61, 6);
    // Every fourth stipple of column 5 has no paint, which gives a black square without a symbol.
    for (int row = 1; row <= data.GridRows; row += 4) data.StippleGrid(5, row).Paint = 0;
    data.StippleGrid(9, 30).Paint = 7;  // beyond the palette
    // The offsets run from -40 to 37 in y, far beyond an 18 pixel square, so a symbol is cut or
    // hidden by its neighbors depending on the drawing order.
    data.symbols.SymbolTable[3].points = {{0, -40}, {1, 0}, {-2, 37}, {30, 5}, {-25, -3}};
    SilentProgress progress;
    ASSERT_TRUE(SaveDIBPicture(data, folder.path(), progress).ok());
    const BmpFile reference(OutputPath(folder.path(), data, OutputPicture::Reference));
    const Canvas expected = LiteralReference(data);
    ASSERT_EQ(reference.width(), expected.width());
    ASSERT_EQ(reference.height(), expected.height());
    // Medium needs padding here: 23 * 6 * 3 = 414 pixels take 1242 bytes, which are stored as
    // 1244.
    ASSERT_EQ(reference.size(), 54 + static_cast<std::size_t>(expected.height()) *
                                         ((3 * expected.width() + 3) / 4 * 4));
    int different = 0;
    for (int y = 0; y < expected.height(); ++y) {
      for (int x = 0; x < expected.width(); ++x) {
        // Differences are counted and reported once per stipple size, so a shifted picture does
        // not flood the output with a failure for each pixel.
        different += reference.pixel(x, y) != expected.pixel(x, y);
      }
    }
    EXPECT_EQ(different, 0) << "stipple size " << stippleSize;
  }
}

TEST(SaveSymbolReference, GivesIdenticalFilesWhenSavedTwice) {
  TemporaryFolder folder;
  ProgramData data = TwoPaintPicture(4, 10, 6);
  SilentProgress progress;
  const std::filesystem::path path = OutputPath(folder.path(), data, OutputPicture::Reference);
  ASSERT_TRUE(SaveSymbolReference(data, folder.path(), progress).ok());
  // The bytes are kept before the second save writes to the same path. Equal files show that the
  // first save left nothing behind in the data that changes the next one.
  const std::string first = ReadFile(path);
  ASSERT_TRUE(SaveSymbolReference(data, folder.path(), progress).ok());
  EXPECT_EQ(ReadFile(path), first);
}

TEST(SavePaintedPicture, WritesTheWorkCanvasAtItsOwnSize) {
  TemporaryFolder folder;
  ProgramData data = TwoPaintPicture(8, 5, 4);
  ASSERT_TRUE(SavePaintedPicture(data, folder.path()).ok());
  const BmpFile painting(folder / "Lighthouse  Easy Painting.BMP");
  // The painting is not scaled: 5 x 4 stipples of 8 pixels stay 40 x 32.
  ASSERT_EQ(painting.width(), 40);
  ASSERT_EQ(painting.height(), 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 40; ++x) EXPECT_EQ(painting.pixel(x, y), data.WorkFrame.pixel(x, y));
  }
}

// What a window reports to: it shows the work canvas while the numbering draws on it.
class CanvasShowingProgress final : public Progress {
 public:
  void caption(const std::string&) override {}
  void tick() override {}
  // The only answer that differs from a silent progress in these tests; it makes the saving behave
  // as if a window were displaying the canvas.
  bool showsCanvas() const override { return true; }
};

// In the pictures' order whether or not a window shows the canvas, and also on one processor,
// where the pictures beside the numbering are saved only when waited for; where a window shows
// the canvas, the chart is made ready once, before it is saved, while the areas are numbered.
TEST(SaveEverything, WritesTheFourPicturesInOrder) {
  // The four runs combine both switches: odd runs show the canvas, and runs 2 and 3 are held to
  // one processor.
  for (const int run : {0, 1, 2, 3}) {
    const bool shown = run % 2 == 1;
    const bool oneProcessor = run >= 2;
    SCOPED_TRACE(shown ? "shown" : "not shown");
    SCOPED_TRACE(oneProcessor ? "one processor" : "all processors");
    // The share has to last for the whole run and end with it, so it is an optional at the level
    // of the loop body and not a local of the if.
    std::optional<ProcessorShare> share;
    if (oneProcessor) share.emplace(1, 1);
    TemporaryFolder folder;
    ProgramData data = TwoPaintPicture(6, 8, 6);
    SilentProgress silent;
    CanvasShowingProgress showing;
    // The cast gives both branches the common type Progress, which the conditional operator needs
    // to bind the reference.
    Progress& progress = shown ? static_cast<Progress&>(showing) : silent;
    bool sheetMissingWhenChartSaved = false;
    int chartsSaved = 0;
    std::vector<int> chartsSavedWhenPrepared;
    const auto saveChart = [&] {
      // Looks at the folder at the moment the chart is saved: the reference must already be there
      // and the sheet not yet.
      sheetMissingWhenChartSaved =
          !std::filesystem::exists(OutputPath(folder.path(), data, OutputPicture::Sheet)) &&
          std::filesystem::exists(OutputPath(folder.path(), data, OutputPicture::Reference));
      ++chartsSaved;
      return Status::Ok();
    };
    // Notes how many charts had been saved at each call. A single 0 therefore means one call, made
    // before the chart was saved.
    const auto prepareChart = [&] { chartsSavedWhenPrepared.push_back(chartsSaved); };
    ASSERT_TRUE(SaveEverything(data, folder.path(), progress, saveChart,
                               {.prepareColorChart = prepareChart})
                    .ok());
    EXPECT_TRUE(sheetMissingWhenChartSaved);
    EXPECT_EQ(chartsSaved, 1);
    // With no window showing the canvas, the preparation must not be called at all.
    EXPECT_EQ(chartsSavedWhenPrepared, shown ? std::vector<int>{0} : std::vector<int>{});
    for (const OutputPicture picture :
         {OutputPicture::Painting, OutputPicture::Reference, OutputPicture::Sheet}) {
      EXPECT_TRUE(std::filesystem::exists(OutputPath(folder.path(), data, picture)));
    }
  }
}

// Whether a window shows the numbering at work or nobody sees it (and the paints are numbered on
// several threads), the pictures are the same and the canvas is the painting afterwards.
TEST(SaveEverything, WritesTheSamePicturesWhetherOrNotTheCanvasIsShown) {
  for (const int stippleSize : {4, 6, 8}) {
    SCOPED_TRACE("stipple size " + std::to_string(stippleSize));
    const ProgramData picture = testing::RandomPaintedPicture(7, stippleSize, 18, 12, 9);
    // The file contents of both runs, indexed by the flag: 0 for not shown and 1 for shown.
    std::vector<std::string> written[2];
    for (const bool shown : {false, true}) {
      TemporaryFolder folder;
      // Each run starts from a fresh copy, so the second cannot profit from or suffer by what the
      // first left in the data.
      ProgramData data = picture;
      SilentProgress silent;
      CanvasShowingProgress showing;
      Progress& progress = shown ? static_cast<Progress&>(showing) : silent;
      ASSERT_TRUE(SaveEverything(data, folder.path(), progress, [] { return Status::Ok(); }).ok());
      // Afterwards the canvas must be the painting again, also when the numbering has drawn on it
      // in view of the window.
      EXPECT_TRUE(data.WorkFrame == picture.WorkFrame) << (shown ? "shown" : "not shown");
      for (const OutputPicture kind :
           {OutputPicture::Painting, OutputPicture::Reference, OutputPicture::Sheet}) {
        written[shown].push_back(ReadFile(OutputPath(folder.path(), data, kind)));
      }
    }
    // The files are compared byte by byte inside EXPECT_TRUE, which keeps their binary content out
    // of a failure message.
    EXPECT_TRUE(written[0] == written[1]);
  }
}

TEST(SaveEverything, WritesEveryPictureItCanAndNamesTheOthersInOneMessage) {
  TemporaryFolder folder;
  ProgramData data = TwoPaintPicture(8, 6, 4);
  SilentProgress progress;
  // Folders in the way of the painted picture and the sheet: neither can be written.
  const std::filesystem::path painting = OutputPath(folder.path(), data, OutputPicture::Painting);
  const std::filesystem::path sheet = OutputPath(folder.path(), data, OutputPicture::Sheet);
  // A folder with the file's own name cannot be opened for writing, so exactly these two pictures
  // fail while the rest of the folder stays usable.
  std::filesystem::create_directory(painting);
  std::filesystem::create_directory(sheet);
  bool chartSaved = false;
  const Status status = SaveEverything(data, folder.path(), progress, [&] {
    chartSaved = true;
    return Status::Ok();
  });

  ASSERT_FALSE(status.ok());
  EXPECT_TRUE(chartSaved);
  // The reference is saved although the painting before it failed, and the chart callback was
  // still called.
  EXPECT_TRUE(
      std::filesystem::is_regular_file(OutputPath(folder.path(), data, OutputPicture::Reference)));
  const std::string& message = status.message();
  // The message lists the saved pictures first and the failed ones after them, each with its
  // error. Only the beginning is compared, up to the painting's path; what follows the path is
  // left open.
  const std::string expectedStart = "2 of the 4 pictures were saved in " + folder.path().string() +
                                    ":\nthe symbol reference painting\nthe color chart\n\n"
                                    "Not saved:\nthe painted picture: Cannot write " +
                                    painting.string();
  EXPECT_EQ(message.substr(0, expectedStart.size()), expectedStart) << message;
  // The line break in front makes sure the sheet has a line of its own in the list.
  EXPECT_NE(message.find("\nthe paint-by-symbol sheet: Cannot write " + sheet.string()),
            std::string::npos)
      << message;
}

TEST(SaveEverything, SaysSoWhenNoPictureCouldBeWritten) {
  TemporaryFolder folder;
  ProgramData data = TwoPaintPicture(8, 6, 4);
  SilentProgress progress;
  // The three pictures fail because their folder does not exist, and the chart fails through the
  // error its callback returns.
  const Status status = SaveEverything(data, folder / "no such folder", progress,
                                       [] { return Status::Error("Cannot write the chart"); });
  ASSERT_FALSE(status.ok());
  const std::string expectedStart = "None of the 4 pictures were saved.\n\nNot saved:\n";
  EXPECT_EQ(status.message().substr(0, expectedStart.size()), expectedStart) << status.message();
  // The callback's text is passed on unchanged behind the picture's name. The line break at the
  // end shows that the list goes on after the chart.
  EXPECT_NE(status.message().find("\nthe color chart: Cannot write the chart\n"), std::string::npos)
      << status.message();
}

TEST(OutputPictures, ReportAFailedWriteWithItsPathAndLeaveTheCanvas) {
  TemporaryFolder folder;
  const std::filesystem::path missing = folder / "no such folder";
  ProgramData data = TwoPaintPicture(8, 6, 4);
  const Canvas painted = data.WorkFrame;
  SilentProgress progress;
  bool chartSaved = false;
  const Status status = SaveEverything(data, missing, progress, [&] {
    chartSaved = true;
    return Status::Ok();
  });
  ASSERT_FALSE(status.ok());
  // The full path is looked for, so the user can see which file and folder the failure concerns.
  EXPECT_NE(status.message().find((missing / "Lighthouse  Easy Painting.BMP").string()),
            std::string::npos)
      << status.message();
  EXPECT_TRUE(chartSaved);  // a failed picture does not keep the others from being tried

  // Both saves run while the list is built, before the loop checks the first result. Each has to
  // report the folder it could not write to.
  for (const Status& failed :
       {SaveSymbolReference(data, missing, progress), SavePaintBySymbol(data, missing, progress)}) {
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.message().find(missing.string()), std::string::npos) << failed.message();
  }
  // Checked last, after three failed attempts: an error on the way must not leave the numbering's
  // drawing on the canvas.
  EXPECT_TRUE(data.WorkFrame == painted);
}

}  // namespace
}  // namespace tessaro
