/*
 * Checks the colour chart with real fonts and rendered pixels. The text tests resolve a font,
 * shorten or wrap a label with it and measure the result against the label's width. The picture
 * tests fill a small ProgramData, pass it through FillColorChart and sample what RenderColorChart,
 * PlaceChartLabels or SaveColorChartImage makes of that content. The fixture creates the GUI
 * application before each test body, since fonts need it, and the expected family names hold only
 * where the Liberation fonts are installed.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>

#include "output/chart_text.h"
#include "output/color_chart_image.h"
#include "mixing/mixed_paint.h"
#include "output/output_fixtures.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

// Fonts and text drawing need the application object of the GUI layer.
void EnsureGuiApplication() {
  // Qt keeps a reference to argc and the argv pointers for as long as the application exists, so
  // all three are static. The application is created once, shared by later tests in the process
  // and never deleted.
  static int argc = 1;
  static char name[] = "color_chart_media_test";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() == nullptr) new QGuiApplication(argc, argv);
}

class ChartMedia : public ::testing::Test {
 protected:
  void SetUp() override { EnsureGuiApplication(); }
};

TEST_F(ChartMedia, ResolvesThePlatformFontsToTheirMetricCompatibleFamilies) {
  const struct {
    const char* requested;
    const char* resolved;
  } cases[] = {{"Courier New", "Liberation Mono"},
               {"Arial", "Liberation Sans"},
               {"MS Sans Serif", "Liberation Sans"}};
  for (const auto& [requested, resolved] : cases) {
    const QFont font = ResolveFont(requested, 8);
    // QFontInfo reports the family really matched, while the QFont itself would only repeat the
    // name it was asked for.
    EXPECT_EQ(QFontInfo(font).family(), resolved) << requested;
    // Size 8 gives 11 pixels, as 8 points do at 96 dots per inch: 8 * 96 / 72 = 10.67, rounded.
    EXPECT_EQ(font.pixelSize(), 11) << requested;
  }
}

TEST_F(ChartMedia, FitsLongDescriptionsIntoTheLabelKeepingTheShareReadable) {
  const QFont font = ResolveFont("MS Sans Serif", 8);
  // A text that already fits its width comes back unchanged, without an ellipsis.
  EXPECT_EQ(FitLabelText({"Colors", 49}, font), "Colors");

  // The width 241 is that of a description in the chart's left column, the narrower of the two.
  const LabelText description{
      "Golden Heavy Body Acrylics: Benzimidazolone Yellow Medium [1008] {33.3%}", 241};
  const QString fitted = FitLabelText(description, font);
  EXPECT_LE(QFontMetrics(font).horizontalAdvance(fitted), 241);
  // The share stands at the very end, so plain cutting at the right would lose it; the shortening
  // has to happen before it.
  EXPECT_TRUE(fitted.endsWith("{33.3%}")) << fitted.toStdString();
  EXPECT_TRUE(fitted.startsWith("Golden")) << fitted.toStdString();
}

TEST_F(ChartMedia, ShortensADescriptionsMakerFirstThenItsColorName) {
  const QFont font = ResolveFont("MS Sans Serif", 8);
  const QFontMetrics metrics(font);
  const QString ellipsis(QChar(0x2026));
  // The cases go from no shortening to the most. The first fits whole. The second loses part of
  // its maker but keeps the colour name. In the third the maker shrinks to a bare ellipsis and the
  // colour name is cut too, while part number and share stay.
  const struct {
    PaintDescription description;
    QString start;  // how the fitted text starts
    QString end;    // and ends
    bool whole;
  } cases[] = {
      {{"Set", "Red", " [7] {50%}"}, "Set: Red [7] {50%}", "Set: Red [7] {50%}", true},
      {{"Golden Heavy Body Acrylics Professional Artist Colors", "Neutral Gray", " [1234] {5.67%}"},
       "Golden",
       ellipsis + ": Neutral Gray [1234] {5.67%}",
       false},
      {{"Golden Heavy Body Acrylics", "Quinacridone Nickel Azo Gold Deep Extra Long Name",
        " [1234] {5.67%}"},
       ellipsis + ": Quinacridone",
       ellipsis + " [1234] {5.67%}",
       false},
  };
  for (const auto& [description, start, end, whole] : cases) {
    const QString fitted = FitDescription(description, 241, font);
    EXPECT_LE(metrics.horizontalAdvance(fitted), 241) << fitted.toStdString();
    EXPECT_TRUE(fitted.startsWith(start)) << fitted.toStdString();
    EXPECT_TRUE(fitted.endsWith(end)) << fitted.toStdString();
    // Comparing the equality with the flag tests both directions: a description that fits must not
    // be cut, and one that is too long must not pass as whole.
    EXPECT_EQ(fitted == QString::fromStdString(description.text()), whole) << fitted.toStdString();
  }
  // Only as much of the maker goes as the label needs.
  const PaintDescription golden{"Golden Heavy Body Acrylics Professional Artist Colors",
                                "Neutral Gray", " [1234] {5.67%}"};
  const QString fitted = FitDescription(golden, 241, font);
  // Adding one wide letter must overflow the label, so the unused room is less than the advance of
  // that letter.
  EXPECT_GT(metrics.horizontalAdvance(fitted + "W"), 241) << fitted.toStdString();
  // A part number too long for the label is shortened in the middle, keeping the share.
  const PaintDescription longPart{"Set", "Red", " [" + std::string(80, '9') + "] {50%}"};
  const QString middle = FitDescription(longPart, 241, font);
  EXPECT_LE(metrics.horizontalAdvance(middle), 241);
  EXPECT_TRUE(middle.startsWith("Set: Red [99")) << middle.toStdString();
  EXPECT_TRUE(middle.endsWith("99] {50%}")) << middle.toStdString();
}

TEST_F(ChartMedia, WrapsATextIntoItsLinesAtBlanksShorteningOnlyTheLast) {
  const QFont font = ResolveFont("MS Sans Serif", 8);
  const QFontMetrics metrics(font);
  // Room for either pair of words, not for three.
  const int two =
      std::max(metrics.horizontalAdvance("Barn Wood"), metrics.horizontalAdvance("Wicker White"));
  // Guards the cases below: if three words fitted into this width, the expected line breaks would
  // not come about.
  ASSERT_GT(metrics.horizontalAdvance("Barn Wood Wicker"), two);
  const QString ellipsis(QChar(0x2026));
  const struct {
    const char* text;
    int width;
    // The most lines allowed, not the number expected: the first case may use two and needs one.
    // The last case also shows that a double blank becomes a single one.
    int lines;
    QString wrapped;
  } cases[] = {
      {"Barn Wood", two, 2, "Barn Wood"},
      {"Barn Wood Wicker White", two, 2, "Barn Wood\nWicker White"},
      {"Barn Wood Wicker White Barn Wood", two, 3, "Barn Wood\nWicker White\nBarn Wood"},
      {"Barn  Wood", two, 1, "Barn Wood"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WrapLabelText({c.text, c.width}, c.lines, font), c.wrapped) << c.text;
  }
  // The words left over for the last line are cut at its end.
  const QString cut = WrapLabelText({"Barn Wood Wicker White Blue", two}, 2, font);
  const QStringList lines = cut.split('\n');
  // Stops the test here on a wrong count, because both lines are indexed below.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], "Barn Wood");
  EXPECT_TRUE(lines[1].startsWith("Wicker")) << cut.toStdString();
  EXPECT_TRUE(lines[1].endsWith(ellipsis)) << cut.toStdString();
  EXPECT_LE(metrics.horizontalAdvance(lines[1]), two);
}

TEST_F(ChartMedia, GivesAGroupOfLabelsTheNarrowFaceOnlyWhenOneNeedsIt) {
  const QFont font = ResolveFont("MS Sans Serif", 8);
  const std::vector<LabelText> fitting = {{"Set: Red [1] {50%}", 241},
                                          {"Set: Blue [2] {50%}", 241}};
  // The font is chosen for the group as a whole, so labels that all fit keep the normal face.
  EXPECT_EQ(QFontInfo(FontFittingAll(fitting, font)).family(), "Liberation Sans");
  std::vector<LabelText> crowded = fitting;
  // One text too wide for the normal face is enough to switch the whole group, including the two
  // labels that would have fitted.
  crowded.push_back({"Golden Heavy Body Acrylics: Benzimidazolone Yellow [1008] {3.3%}", 241});
  EXPECT_EQ(QFontInfo(FontFittingAll(crowded, font)).family(), "Liberation Sans Narrow");
}

TEST_F(ChartMedia, PlacesEveryDescriptionInOneFont) {
  ProgramData data = testing::PictureData(8, 4, 3, 3);
  // Palette entries count from 1 and label names from 0, so the long name of paint 2 appears in
  // label cn1.
  data.PaintColors[2].ColorName = "Quinacridone Nickel Azo Gold Deep Extra Long Name";
  const std::vector<PlacedLabel> labels = PlaceChartLabels(FillColorChart(data));
  std::vector<QFont> fonts;
  for (const PlacedLabel& label : labels) {
    if (label.name.startsWith("cn")) fonts.push_back(label.font);
    if (label.name == "cn1") {
      // This name is too long even in the font chosen for the group, so its text is shortened; cn0
      // below shares the font and stays whole.
      EXPECT_NE(label.text, label.fullText);
    }
    if (label.name == "cn0") {
      EXPECT_EQ(label.text, label.fullText);
    }
  }
  ASSERT_EQ(fonts.size(), 3u);
  EXPECT_EQ(fonts[0], fonts[1]);
  EXPECT_EQ(fonts[1], fonts[2]);
}

// The chart of a 4 x 3 picture of three paints, one of them white.
ColorChartContent SmallChart() {
  ProgramData data = testing::PictureData(8, 4, 3, 3);
  data.PaintColors[3].Red = data.PaintColors[3].Green = data.PaintColors[3].Blue = 255;
  // Row y is painted wholly in paint y, so each paint has 4 of the 12 stipples and a share of
  // 33.3%.
  for (int y = 1; y <= 3; ++y) {
    for (int x = 1; x <= 4; ++x) data.StippleGrid(x, y).Paint = static_cast<std::int16_t>(y);
  }
  return FillColorChart(data);
}

// Tells whether a pixel darker than mid grey lies in the rectangle, whose right and bottom edges
// are excluded. Pale edges of smoothed letters do not count, and the rectangle has to lie inside
// the image.
bool HasInk(const QImage& image, const ChartRect& rect) {
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    for (int x = rect.x; x < rect.x + rect.width; ++x) {
      if (qGray(image.pixel(x, y)) < 128) return true;
    }
  }
  return false;
}

TEST_F(ChartMedia, RendersSwatchesAndLabelsOnAWhitePage) {
  const ColorChartContent chart = SmallChart();
  const QImage image = RenderColorChart(chart);
  ASSERT_EQ(image.size(), QSize(kChartWidth, kChartHeight));

  for (const ChartSwatch& swatch : chart.swatches) {
    const RgbComponents color = GetRgb(swatch.color);
    // Offset 12 is the middle of a 25-pixel swatch, clear of the frame that the corner pixel below
    // is checked for. The frame is what sets the white paint's swatch off from the page.
    EXPECT_EQ(image.pixel(swatch.rect.x + 12, swatch.rect.y + 12),
              qRgb(color.red, color.green, color.blue))
        << swatch.name;
    EXPECT_EQ(image.pixel(swatch.rect.x, swatch.rect.y), SwatchFrameColor().rgb()) << swatch.name;
  }
  for (const ChartLabel& label : chart.labels) EXPECT_TRUE(HasInk(image, label.rect)) << label.name;
  // Row 4 is the first without a paint: its description stays empty and its swatch place shows the
  // bare page.
  EXPECT_FALSE(HasInk(image, ChartDescriptionRect(4)));
  EXPECT_EQ(image.pixel(ChartSwatchRect(4).x + 12, ChartSwatchRect(4).y + 12), qRgb(255, 255, 255));
  EXPECT_FALSE(HasInk(image, kChartSaveButton));
}

TEST_F(ChartMedia, RendersEveryPaintOfA55PaintPictureAndTheNoteOnThoseWithoutSymbols) {
  // An 11 x 5 picture of 55 paints, one stipple each.
  ProgramData data = testing::PictureData(8, 11, 5, 55);
  for (int y = 1; y <= 5; ++y) {
    for (int x = 1; x <= 11; ++x) {
      // Runs from 1 at (1, 1) to 4 * 11 + 11 = 55 at (11, 5), so each paint is used exactly once.
      data.StippleGrid(x, y).Paint = static_cast<std::int16_t>((y - 1) * 11 + x);
    }
  }
  const ColorChartContent chart = FillColorChart(data);
  const QImage image = RenderColorChart(chart);
  // 55 paints need 28 rows a column, 3 more than the usual 25; with the note line that makes four
  // extra steps of 24 pixels.
  ASSERT_EQ(image.size(), QSize(kChartWidth, 686 + 24 * 4));
  ASSERT_EQ(chart.swatches.size(), 55u);
  for (int k = 1; k <= 55; ++k) {
    const RgbComponents color = GetRgb(data.PaintColors[k].color());
    // The column length must be passed along: with 28 rows, paints 26 to 28 still belong to the
    // left column, where the usual layout would already have started the right one.
    const ChartRect swatch = ChartSwatchRect(k, 28);
    EXPECT_EQ(image.pixel(swatch.x + 12, swatch.y + 12), qRgb(color.red, color.green, color.blue))
        << k;
    EXPECT_TRUE(HasInk(image, ChartDescriptionRect(k, 28))) << k;
    EXPECT_TRUE(HasInk(image, ChartRowMarkRect(k, 28))) << k;
  }
  EXPECT_TRUE(HasInk(image, ChartNoteRect(28)));
  EXPECT_FALSE(HasInk(image, chart.saveButton));
}

TEST_F(ChartMedia, RendersAThreePaintRecipeWholeOverTwoLinesBesideItsSwatch) {
  // A mix of paints 1 to 3, long as a three-paint recipe of real paints is.
  ProgramData data = testing::PictureData(8, 4, 3, 3);
  Palette& paints = data.PaintColors;
  paints[1].Mfg = paints[2].Mfg = "FolkArt Acrylic Colors Matte";
  // The parts are taken from paint 3 before the mix replaces it, so the recipe still names the
  // plain Colour 3.
  paints[3] =
      MixedPaint({PartOf(paints[1], 2), PartOf(paints[2], 1), PartOf(paints[3], 3)}, {200, 30, 40});
  for (int x = 1; x <= 4; ++x) data.StippleGrid(x, 1).Paint = 3;
  const ColorChartContent chart = FillColorChart(data);
  const std::vector<PlacedLabel> placed = PlaceChartLabels(chart);
  const auto recipe = std::find_if(placed.begin(), placed.end(),
                                   [](const PlacedLabel& label) { return label.name == "rn2"; });
  ASSERT_NE(recipe, placed.end());
  const QString full =
      "2 parts FolkArt Acrylic Colors Matte Colour 1 1001 + 1 part FolkArt Acrylic Colors Matte "
      "Colour 2 1002 + 3 parts Studio Colour 3 1003 {33.3%}";
  EXPECT_EQ(recipe->fullText, full);
  const QStringList lines = recipe->text.split('\n');
  ASSERT_EQ(lines.size(), 2) << recipe->text.toStdString();
  // Joining the lines with a blank restores the full text, so wrapping has only turned a blank
  // into a line break and dropped nothing.
  EXPECT_EQ(lines.join(' '), full);
  EXPECT_TRUE(recipe->whole());
  for (const QString& line : lines) {
    EXPECT_LE(QFontMetrics(recipe->font).horizontalAdvance(line), recipe->rect.width());
  }

  const QImage image = RenderColorChart(chart);
  ASSERT_EQ(image.height(), chart.height);
  const ChartRect rect = ChartRecipeRect(0, 664);
  // The recipe's 34 pixels hold two lines of 17; each half is checked so that a missing second
  // line is noticed.
  EXPECT_TRUE(HasInk(image, {rect.x, rect.y, rect.width, 17}));
  EXPECT_TRUE(HasInk(image, {rect.x, rect.y + 17, rect.width, 17}));
  EXPECT_TRUE(HasInk(image, ChartRecipeMarkRect(0, 664)));
  const ChartRect swatch = ChartRecipeSwatchRect(0, 664);
  EXPECT_EQ(image.pixel(swatch.x + 12, swatch.y + 12), qRgb(200, 30, 40));
  EXPECT_FALSE(HasInk(image, chart.saveButton));
}

TEST_F(ChartMedia, SavesTheChartAsABitmapOfTheWindowsSize) {
  testing::TemporaryFolder folder;
  const std::filesystem::path path = folder / "Lighthouse  Easy Color Chart.BMP";
  const ColorChartContent chart = SmallChart();
  ASSERT_TRUE(SaveColorChartImage(chart, path).ok());
  // A 54-byte header and three bytes a pixel. A row takes 636 * 3 = 1908 bytes, a multiple of
  // four, so the bitmap format adds no padding.
  EXPECT_EQ(std::filesystem::file_size(path), 54u + 3u * 636u * 686u);
  const QImage saved(QString::fromStdString(path.string()));
  ASSERT_EQ(saved.size(), QSize(kChartWidth, kChartHeight));
  // Comparing QImages also compares their formats, hence the conversion before the pixels are
  // matched.
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), RenderColorChart(chart));

  // The folder "missing" does not exist, so the save has to fail, and its message has to name the
  // file.
  const Status failed = SaveColorChartImage(chart, folder / "missing" / "chart.BMP");
  ASSERT_FALSE(failed.ok());
  EXPECT_NE(failed.message().find("chart.BMP"), std::string::npos);
}

}  // namespace
}  // namespace tessaro
