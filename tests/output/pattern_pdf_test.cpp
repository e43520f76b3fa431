// The pattern PDF of a painted picture, read back from the written file with a small reader of
// its page tree and content streams: what the legend pages print, what labels the areas, and
// what lets it print at its true size and within the paper's printable area.
#include "output/pattern_pdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "mixing/mixed_paint.h"
#include "output/output_fixtures.h"
#include "support/pdf_pages.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

// The symbols of paints 1 to 50 as the program defines them: digits and letters without O, Q and
// V, the digit zero for paint 24.
constexpr char kFiftySymbols[] = "123456789ABCDEFGHIJKLMN0PRSTUWXYZacdefgkmnrstuwxyz";
static_assert(sizeof(kFiftySymbols) == 50 + 1);

// A Hard picture of 10 x 5 stipples, each stipple of its own paint of the 50: paint
// (row - 1) * 10 + column, recorded on the stipple's pixels from column and row 1 on.
ProgramData FiftyPaints() {
  constexpr int kSize = 4;
  ProgramData data = testing::PictureData(kSize, 10, 5, 50);
  for (int row = 1; row <= 5; ++row) {
    for (int column = 1; column <= 10; ++column) {
      const int paint = (row - 1) * 10 + column;
      data.StippleGrid(column, row).Paint = static_cast<std::int16_t>(paint);
      testing::RecordPaint(data, (column - 1) * kSize + 1, (row - 1) * kSize + 1,
                           column * kSize + 1, row * kSize + 1, paint);
    }
  }
  return data;
}

// The legend's pages are those headed "Paints" in bold; each row there shows its number and its
// symbol in bold, then its paint's description in the regular font, in lines that are joined
// here by a blank.
struct LegendRow {
  std::string number;
  std::string symbol;
  std::string description;
};

std::vector<LegendRow> LegendRows(const std::vector<testing::PdfPage>& pages) {
  std::vector<LegendRow> rows;
  for (const testing::PdfPage& page : pages) {
    const auto& texts = page.texts;
    const bool legend = std::any_of(texts.begin(), texts.end(), [](const testing::PdfTextRun& t) {
      return t.font == "LiberationSans-Bold" && t.text == "Paints";
    });
    if (!legend) continue;
    for (std::size_t k = 0; k + 1 < texts.size(); ++k) {
      if (texts[k].font != "LiberationSans-Bold" || texts[k].text == "Paints") continue;
      LegendRow row{texts[k].text, texts[k + 1].text, {}};
      ++k;
      for (std::size_t line = k + 1; line < texts.size() && texts[line].font == "LiberationSans";
           ++line) {
        row.description += (row.description.empty() ? "" : " ") + texts[line].text;
      }
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

// The pages of the written PDF file; its bytes into file when asked.
std::vector<testing::PdfPage> PagesOf(const std::filesystem::path& pdf,
                                      std::string* file = nullptr) {
  const std::string bytes = testing::ReadFile(pdf);
  if (file != nullptr) *file = bytes;
  std::string error;
  std::vector<testing::PdfPage> pages = testing::ReadPdfPages(bytes, error);
  EXPECT_TRUE(error.empty()) << error;
  return pages;
}

// The pattern PDF of the picture as saved on paper, read back page by page.
std::vector<testing::PdfPage> SavedPages(ProgramData& data, const PaperSettings& paper) {
  testing::TemporaryFolder folder;
  const std::filesystem::path pdf = folder / "pattern.pdf";
  SilentProgress progress;
  const Status saved = SavePatternPdf(data, pdf, paper, progress);
  EXPECT_TRUE(saved.ok()) << saved.message();
  return PagesOf(pdf);
}

// The legend rows of the picture's pattern PDF as written on default paper; none when the file
// cannot be written or read back (which fails the test).
std::vector<LegendRow> SavedLegend(ProgramData& data) {
  return LegendRows(SavedPages(data, PaperSettings{}));
}

TEST(PatternPdfLegend, ShowsEachOfFiftyPaintsWithItsOwnSymbolOnce) {
  ProgramData data = FiftyPaints();
  const std::vector<LegendRow> rows = SavedLegend(data);
  ASSERT_EQ(rows.size(), 50u);
  std::string symbols;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const int paint = static_cast<int>(k) + 1;
    symbols += rows[k].symbol;
    EXPECT_EQ(rows[k].number, std::to_string(paint));
    EXPECT_EQ(rows[k].symbol, std::string(1, kFiftySymbols[k])) << "paint " << paint;
    const std::string name = "Studio: Colour " + std::to_string(paint) + " [";
    EXPECT_EQ(rows[k].description.substr(0, name.size()), name) << "paint " << paint;
  }
  // Each symbol once: sorted, the legend's symbols are the fifty, none twice and none left out.
  std::string sorted = symbols, expected = kFiftySymbols;
  std::sort(sorted.begin(), sorted.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
}

// A picture of three stipples in a row, of a paint, a mix of two paints and a mix of three: the
// mixed colours' rows give the recipe after the description and the count of areas, wrapped
// within the legend's column; the paint's row is as before.
TEST(PatternPdfLegend, GivesEachMixedColoursRecipeInItsRow) {
  constexpr int kSize = 4;
  ProgramData data = testing::PictureData(kSize, 3, 1, 3);
  const PaintRecord umber = data.PaintColors[2], white = data.PaintColors[3];
  data.PaintColors[2] = MixedPaint({PartOf(umber, 2), PartOf(white, 1)}, {90, 80, 70});
  data.PaintColors[3] =
      MixedPaint({PartOf(data.PaintColors[1], 1), PartOf(umber, 1), PartOf(white, 4)}, {1, 2, 3});
  for (int column = 1; column <= 3; ++column) {
    data.StippleGrid(column, 1).Paint = static_cast<std::int16_t>(column);
    testing::RecordPaint(data, (column - 1) * kSize + 1, 1, column * kSize + 1, kSize + 1, column);
  }
  const std::vector<LegendRow> rows = SavedLegend(data);
  ASSERT_EQ(rows.size(), 3u);
  const std::string dash = "\x97";  // the em dash in WinAnsi
  // Each row: the description, the count of areas (which the fixture's canvas splits, checked on
  // its own elsewhere), then for a mixed colour its recipe.
  struct Expected {
    const char* symbol;
    std::string description;
    std::string recipe;
  };
  const Expected expected[] = {
      {"1", "Studio: Colour 1 [1001] {33.3%}", ""},
      {"2", "Mix: Colour 2 + Colour 3 [2:1] {33.3%}",
       " " + dash + " 2 parts Studio Colour 2 1002 + 1 part Studio Colour 3 1003"},
      {"3", "Mix: Colour 1 + Colour 2 + Colour 3 [1:1:4] {33.3%}",
       " " + dash +
           " 1 part Studio Colour 1 1001 + 1 part Studio Colour 2 1002 + 4 parts Studio "
           "Colour 3 1003"},
  };
  const std::regex areas(" " + dash + " [0-9]+ areas? to paint");
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const Expected& row = expected[k];
    const std::string& shown = rows[k].description;
    EXPECT_EQ(rows[k].symbol, row.symbol);
    ASSERT_GE(shown.size(), row.description.size() + row.recipe.size()) << shown;
    EXPECT_EQ(shown.substr(0, row.description.size()), row.description);
    EXPECT_EQ(shown.substr(shown.size() - row.recipe.size()), row.recipe);
    EXPECT_TRUE(
        std::regex_match(shown.substr(row.description.size(),
                                      shown.size() - row.description.size() - row.recipe.size()),
                         areas))
        << shown;
  }
}

bool IsLegendPage(const testing::PdfPage& page) {
  return std::any_of(page.texts.begin(), page.texts.end(), [](const testing::PdfTextRun& t) {
    return t.font == "LiberationSans-Bold" && t.text == "Paints";
  });
}

// The pages of the drawing: those before the legend.
std::vector<testing::PdfPage> DrawingPages(const std::vector<testing::PdfPage>& pages) {
  const auto legend = std::find_if(pages.begin(), pages.end(), IsLegendPage);
  return {pages.begin(), legend};
}

// The labels of the areas: the texts of the drawing's pages without a blank (the page label,
// the scale bar's length and the note on the scale all have one), and the labels the list of
// areas without room shows in bold.
std::multiset<std::string> AreaLabels(const std::vector<testing::PdfPage>& pages) {
  std::multiset<std::string> labels;
  for (const testing::PdfPage& page : DrawingPages(pages)) {
    for (const testing::PdfTextRun& text : page.texts) {
      if (text.text.find(' ') == std::string::npos) labels.insert(text.text);
    }
  }
  for (const testing::PdfPage& page : pages) {
    const bool list = std::any_of(page.texts.begin(), page.texts.end(), [](const auto& t) {
      return t.text == "Areas too small for their symbol";
    });
    if (!list) continue;
    for (const testing::PdfTextRun& text : page.texts) {
      if (text.font == "LiberationSans-Bold" && text.text.find(' ') == std::string::npos) {
        labels.insert(text.text);
      }
    }
  }
  return labels;
}

// Each of the fifty paints has one area: by default it is labelled with the paint's number, and
// with its symbol when asked; a lower-case symbol then has a bar beneath, and I its serifs.
TEST(PatternPdfLabels, AreNumbersByDefaultAndSymbolsWhenAsked) {
  std::multiset<std::string> numbers, symbols;
  for (int paint = 1; paint <= 50; ++paint) {
    numbers.insert(std::to_string(paint));
    symbols.insert(std::string(1, kFiftySymbols[paint - 1]));
  }
  ProgramData data = FiftyPaints();
  const std::vector<testing::PdfPage> byDefault = SavedPages(data, PaperSettings{});
  EXPECT_EQ(AreaLabels(byDefault), numbers);

  ProgramData again = FiftyPaints();
  const std::vector<testing::PdfPage> asked =
      SavedPages(again, {Paper::A4, PaperOrientation::Auto, PatternLabels::Symbols});
  EXPECT_EQ(AreaLabels(asked), symbols);
  // The bars are filled rectangles on the drawing: one under each lower-case symbol printed
  // there, two for I; the numbers have none.
  const auto bars = [](const std::vector<testing::PdfPage>& pages) {
    int count = 0;
    for (const testing::PdfPage& page : DrawingPages(pages)) {
      count += static_cast<int>(std::count_if(page.rectangles.begin(), page.rectangles.end(),
                                              [](const auto& r) { return r.filled; }));
    }
    return count;
  };
  int expected = 0;
  for (const testing::PdfPage& page : DrawingPages(asked)) {
    for (const testing::PdfTextRun& text : page.texts) {
      if (text.text.size() != 1) continue;
      const char c = text.text[0];
      expected += c == 'I' ? 2 : (c >= 'a' && c <= 'z' ? 1 : 0);
    }
  }
  EXPECT_GT(expected, 0);
  EXPECT_EQ(bars(asked), expected);
  EXPECT_EQ(bars(byDefault), 0);
}

// The legend row of every paint: its number, its symbol, and after the description the areas it
// has on the drawing, each of the fifty paints one.
TEST(PatternPdfLabels, TheLegendGivesEachPaintsNumberAndItsAreasToPaint) {
  ProgramData data = FiftyPaints();
  const std::vector<LegendRow> rows = SavedLegend(data);
  ASSERT_EQ(rows.size(), 50u);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k].number, std::to_string(k + 1));
    const std::string& text = rows[k].description;
    const std::string areas = "\x97 1 area to paint";
    ASSERT_GE(text.size(), areas.size());
    EXPECT_EQ(text.substr(text.size() - areas.size()), areas) << text;
  }
}

// A picture of 240 x 160 areas of 4 x 4 pixels, each of one of the fifty paints: too crowded for
// one page, so it is tiled.
PatternDocument CrowdedDocument() {
  constexpr int kSide = 4, kColumns = 240, kRows = 160;
  PatternDocument document;
  document.title = "crowded \u2014 Hard pattern";
  PatternGeometry& g = document.geometry;
  g.width = kColumns * kSide;
  g.height = kRows * kSide;
  g.areas.resize(1);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const int paint = (row * 7 + column * 3) % 50 + 1;
      const double x = (column + 0.5) * kSide, y = (row + 0.5) * kSide;
      g.areas.push_back({paint, kSide * kSide, x, y, kSide - 1});
      g.symbols.push_back({static_cast<std::int32_t>(g.areas.size() - 1), paint, x, y, kSide});
    }
  }
  for (int x = 0; x <= g.width; x += kSide) g.borders.push_back({{{x, 0}, {x, g.height}}, false});
  for (int y = 0; y <= g.height; y += kSide) g.borders.push_back({{{0, y}, {g.width, y}}, false});
  for (int p = 1; p <= 50; ++p) {
    document.symbols.PaintSymbolChars[static_cast<std::size_t>(p)] = kFiftySymbols[p - 1];
    document.legend.push_back({RGB(5 * p, 100, 200 - 3 * p), std::string(1, kFiftySymbols[p - 1]),
                               "Studio: Colour " + std::to_string(p), std::to_string(p), 1});
  }
  document.painting.resize(g.width, g.height, RGB(120, 130, 140));
  return document;
}

// The pattern PDF of the document as written on paper, read back page by page.
std::vector<testing::PdfPage> WrittenPages(const PatternDocument& document,
                                           const PaperSettings& paper, std::string* file,
                                           PatternPdfSummary* summary) {
  testing::TemporaryFolder folder;
  const std::filesystem::path pdf = folder / "crowded.pdf";
  const Status written = WritePatternPdf(pdf, document, paper, summary);
  EXPECT_TRUE(written.ok()) << written.message();
  return PagesOf(pdf, file);
}

// Every text's start and its top (a size above the baseline), every point of every painted path
// and picture, on every page, at least 5 mm inside the paper, as far as they print: a label
// beyond its tile is clipped away.
TEST(PatternPdfPrint, KeepsEverythingFiveMillimetresInsideThePaper) {
  constexpr double kEdge = 5 * 72 / 25.4;
  // Tiled pages have registration marks in the margins too.
  const struct {
    PaperSettings paper;
    bool tiled;
  } cases[] = {
      {{Paper::A4, PaperOrientation::Auto, PatternLabels::Numbers}, true},
      {{Paper::Letter, PaperOrientation::Portrait, PatternLabels::Symbols}, true},
      {{Paper::A2, PaperOrientation::Landscape, PatternLabels::Numbers}, false},
  };
  const PatternDocument document = CrowdedDocument();
  for (const auto& [paper, tiled] : cases) {
    PatternPdfSummary summary;
    const std::vector<testing::PdfPage> pages = WrittenPages(document, paper, nullptr, &summary);
    const std::string name = PaperName(paper.paper);
    ASSERT_EQ(summary.layout.tiles.size() > 1, tiled) << name;
    std::size_t points = 0;
    for (std::size_t n = 0; n < pages.size(); ++n) {
      const testing::PdfPage& page = pages[n];
      const std::string where = name + " page " + std::to_string(n + 1);
      const auto inside = [&](double x, double y) {
        return x >= page.left + kEdge && x <= page.right - kEdge && y >= page.bottom + kEdge &&
               y <= page.top - kEdge;
      };
      points += page.points.size();
      for (const testing::PdfPoint& point : page.points) {
        EXPECT_TRUE(inside(point.x, point.y)) << where << ": " << point.x << ", " << point.y;
      }
      for (const testing::PdfTextRun& text : page.texts) {
        const testing::PdfBox& clip = text.clip;
        const double x = std::clamp(text.origin.x, clip.left, clip.right);
        const double y = std::clamp(text.origin.y, clip.bottom, clip.top);
        const double top = std::clamp(text.origin.y + text.size, clip.bottom, clip.top);
        EXPECT_TRUE(inside(x, y) && inside(x, top))
            << where << ": \"" << text.text << "\" at " << text.origin.x << ", " << text.origin.y;
      }
    }
    // The outlines, the swatches and the pictures at least.
    EXPECT_GT(points, 1000u) << name;
  }
}

// Each page of the drawing has a stroked horizontal line 5 cm (141.73 pt) long with "5 cm" beside
// it; the first page asks for printing at actual size, and the file asks viewers not to scale.
TEST(PatternPdfPrint, ShowsTheTrueScaleAndAsksViewersNotToScale) {
  std::string file;
  PatternPdfSummary summary;
  const std::vector<testing::PdfPage> pages =
      WrittenPages(CrowdedDocument(), PaperSettings{}, &file, &summary);
  const std::vector<testing::PdfPage> drawing = DrawingPages(pages);
  ASSERT_GT(summary.layout.tiles.size(), 1u);
  ASSERT_EQ(drawing.size(), summary.layout.tiles.size());
  for (std::size_t n = 0; n < drawing.size(); ++n) {
    const auto& segments = drawing[n].strokedSegments;
    const bool bar = std::any_of(segments.begin(), segments.end(), [](const auto& s) {
      return std::abs(s.from.y - s.to.y) < 0.01 &&
             std::abs(std::abs(s.to.x - s.from.x) - 50 * 72 / 25.4) < 0.02;
    });
    EXPECT_TRUE(bar) << "page " << n + 1;
    const auto& texts = drawing[n].texts;
    EXPECT_TRUE(
        std::any_of(texts.begin(), texts.end(), [](const auto& t) { return t.text == "5 cm"; }))
        << "page " << n + 1;
    const bool note = std::any_of(texts.begin(), texts.end(), [](const auto& t) {
      return t.text == "Print at actual size (100 %)";
    });
    EXPECT_EQ(note, n == 0) << "page " << n + 1;
  }
  EXPECT_TRUE(
      std::regex_search(testing::PdfCatalogue(file),
                        std::regex(R"(/ViewerPreferences\s*<<\s*/PrintScaling\s*/None\s*>>)")))
      << testing::PdfCatalogue(file);
}

}  // namespace
}  // namespace tessaro
