// Areas too small for their symbol, read back from the written pattern PDF: each gets its symbol
// outside it, at the smallest size, with a thin line that ends inside it; only what finds no
// free place stays on the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "output/output_fixtures.h"
#include "output/pattern_pdf.h"
#include "output/pdf_writer.h"
#include "support/pdf_pages.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

constexpr double kLeaderWidth = 0.2;
constexpr double kSmallest = 4.5;

// Two by two pixels of their own paint inside the picture's one large area, from (x, y): too
// small for a symbol at any scale the pattern takes.
constexpr int kSpeckSide = 2;
struct Speck {
  int x = 0, y = 0, paint = 0;
};

// A Hard picture of 120 x 80 stipples of paint 1, with the specks recorded over it.
ProgramData SpeckledPicture(const std::vector<Speck>& specks) {
  ProgramData data = testing::PictureData(4, 120, 80, 8);
  for (int row = 1; row <= 80; ++row) {
    for (int column = 1; column <= 120; ++column) data.StippleGrid(column, row).Paint = 1;
  }
  testing::RecordPaint(data, 1, 1, 480, 320, 1);
  for (const Speck& speck : specks) {
    testing::RecordPaint(data, speck.x, speck.y, speck.x + kSpeckSide, speck.y + kSpeckSide,
                         speck.paint);
  }
  return data;
}

struct Box {
  double left = 0, bottom = 0, right = 0, top = 0;
  bool holds(double x, double y, double by = 0) const {
    return x >= left - by && x <= right + by && y >= bottom - by && y <= top + by;
  }
  bool meets(const Box& other) const {
    return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
  }
};

// The ink of a one-character run, from the glyph boxes of the font the pattern is set in.
Box InkOf(const testing::PdfTextRun& run) {
  const PdfGlyphBox& glyph =
      MetricsOf(PdfFont::Regular).box[static_cast<unsigned char>(run.text[0])];
  const double scale = run.size / 1000;
  const testing::PdfPoint at = run.origin;
  return {at.x + glyph.left * scale, at.y + glyph.bottom * scale, at.x + glyph.right * scale,
          at.y + glyph.top * scale};
}

// A speck's square on a tile's page, in points.
Box SpeckOnPage(const PatternLayout& layout, const PatternTile& tile, const Speck& speck) {
  const double points = 72 / 25.4;
  const double left = (tile.leftMm + (speck.x - tile.x0) * layout.scale) * points;
  const double top = (tile.topMm + (speck.y - tile.y0) * layout.scale) * points;
  const double side = kSpeckSide * layout.scale * points;
  const double height = layout.page.height * points;
  return {left, height - top - side, left + side, height - top};
}

struct Written {
  std::vector<testing::PdfPage> pages;
  PatternLayout layout;
};

Written WrittenPattern(ProgramData& data) {
  testing::TemporaryFolder folder;
  const std::filesystem::path pdf = folder / "pattern.pdf";
  SilentProgress progress;
  PatternPdfSummary summary;
  // Labelled with symbols: one character each, whose ink the glyph boxes give.
  PaperSettings paper;
  paper.labels = PatternLabels::Symbols;
  const Status saved = SavePatternPdf(data, pdf, paper, progress, &summary);
  EXPECT_TRUE(saved.ok()) << saved.message();
  std::string error;
  Written written{testing::ReadPdfPages(testing::ReadFile(pdf), error), summary.layout};
  EXPECT_TRUE(error.empty()) << error;
  return written;
}

// Whether the speck's symbol is on a page that shows the speck, at the smallest size and clear
// of the speck, with a leader line from beside it to inside the speck.
bool LedInto(const Written& written, const ProgramData& data, const Speck& speck) {
  const std::string symbol(1, data.symbols.PaintSymbolChars[static_cast<std::size_t>(speck.paint)]);
  for (std::size_t t = 0; t < written.layout.tiles.size(); ++t) {
    const testing::PdfPage& page = written.pages[t];
    const Box square = SpeckOnPage(written.layout, written.layout.tiles[t], speck);
    for (const testing::PdfSegment& line : page.strokedSegments) {
      if (std::abs(line.width - kLeaderWidth) > 1e-9 || !square.holds(line.to.x, line.to.y)) {
        continue;
      }
      for (const testing::PdfTextRun& run : page.texts) {
        if (run.text != symbol || std::abs(run.size - kSmallest) > 1e-9) continue;
        const Box ink = InkOf(run);
        if (ink.holds(line.from.x, line.from.y, 1.5) && !ink.meets(square)) return true;
      }
    }
  }
  return false;
}

// No symbol at the smallest size on a picture's page overlaps another symbol there.
void ExpectNoLabelOnAnother(const Written& written) {
  for (std::size_t t = 0; t < written.layout.tiles.size(); ++t) {
    std::vector<testing::PdfTextRun> symbols;
    for (const testing::PdfTextRun& run : written.pages[t].texts) {
      if (run.text.size() == 1 && run.font == "LiberationSans") symbols.push_back(run);
    }
    for (std::size_t a = 0; a < symbols.size(); ++a) {
      if (std::abs(symbols[a].size - kSmallest) > 1e-9) continue;
      for (std::size_t b = 0; b < symbols.size(); ++b) {
        EXPECT_TRUE(a == b || !InkOf(symbols[a]).meets(InkOf(symbols[b])))
            << "page " << t + 1 << ": " << symbols[a].text << " at " << symbols[a].origin.x << ", "
            << symbols[a].origin.y << " on " << symbols[b].text << " at " << symbols[b].origin.x
            << ", " << symbols[b].origin.y;
      }
    }
  }
}

TEST(PatternPdfLeaders, LabelEachSpeckOutsideItWithALineIntoIt) {
  const std::vector<std::vector<Speck>> cases = {
      // Apart, in the open.
      {{40, 40, 2}, {120, 60, 3}, {200, 100, 4}},
      // Side by side and by the picture's edges: the labels must not meet.
      {{100, 80, 2},
       {103, 80, 3},
       {106, 80, 4},
       {100, 83, 5},
       {103, 83, 6},
       {106, 83, 7},
       {2, 2, 2},
       {477, 317, 3},
       {2, 317, 4}},
  };
  for (const std::vector<Speck>& specks : cases) {
    ProgramData data = SpeckledPicture(specks);
    const Written written = WrittenPattern(data);
    ASSERT_FALSE(written.pages.empty());
    for (const Speck& speck : specks) {
      EXPECT_TRUE(LedInto(written, data, speck)) << "speck at " << speck.x << ", " << speck.y;
    }
    ExpectNoLabelOnAnother(written);
    EXPECT_EQ(testing::ListedAreaRows(written.pages), 0u);
  }
}

// A wide patch of specks in two paints like a chessboard: those near its rim get their labels
// outside the patch; those deep inside, far from any room, stay on the list, and only they.
TEST(PatternPdfLeaders, ListOnlyTheSpecksThatFindNoPlace) {
  std::vector<Speck> specks;
  for (int row = 0; row < 40; ++row) {
    for (int column = 0; column < 40; ++column) {
      specks.push_back({200 + 2 * column, 120 + 2 * row, 2 + (row + column) % 2});
    }
  }
  ProgramData data = SpeckledPicture(specks);
  const Written written = WrittenPattern(data);
  ASSERT_FALSE(written.pages.empty());
  const std::size_t led =
      static_cast<std::size_t>(std::count_if(specks.begin(), specks.end(), [&](const Speck& speck) {
        return LedInto(written, data, speck);
      }));
  const std::size_t listed = testing::ListedAreaRows(written.pages);
  EXPECT_GT(led, 0u);
  EXPECT_GT(listed, 0u);
  EXPECT_EQ(led + listed, specks.size());
  ExpectNoLabelOnAnother(written);
}

}  // namespace
}  // namespace tessaro
