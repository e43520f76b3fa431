// The mixing card, alone and at the end of the pattern PDF, read back from the written file with
// a small reader of its page tree and content streams: its rows, their order, the size of the
// swatches and the test boxes, and how the rows go on pages.
#include "output/mixing_card.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "mixing/mixed_paint.h"
#include "output/output_fixtures.h"
#include "output/pattern_pdf.h"
#include "support/pdf_pages.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

constexpr double kPointsPerMm = 72 / 25.4;
constexpr double kSwatchPoints = 15 * kPointsPerMm;  // the card's 15 mm squares
constexpr double kMarginPoints = 10 * kPointsPerMm;

const PaintRecord kBarnWood{146, 120, 95, "FolkArt Acrylic Colors", "936", "Barn Wood", 0, {}};
const PaintRecord kWickerWhite{250, 248, 240, "FolkArt Acrylic Colors", "901", "Wicker White",
                               0,   {}};
const PaintRecord kLicorice{20, 20, 20, "FolkArt Acrylic Colors", "938", "Licorice", 0, {}};
// The same maker and name as kLicorice under another part number.
const PaintRecord kLicorice2938{24, 22, 20, "FolkArt Acrylic Colors", "2938", "Licorice", 0, {}};
const PaintRecord kYellow{250, 214, 0, "Apple Barrel Colors", "20524", "Yellow", 0, {}};

// A Hard picture of 4 x 2 stipples, stipple k of paint kStipplePaints[k], recorded on its pixels,
// over a palette of eight colours: paints 1 and 5 from the tube, the others mixed.
constexpr int kStipplePaints[] = {1, 2, 2, 3, 4, 6, 7, 8};

ProgramData MixedPicture() {
  constexpr int kSize = 4;
  ProgramData data = testing::PictureData(kSize, 4, 2, 0);
  const PaintRecord palette[] = {
      kBarnWood,
      MixedPaint({PartOf(kWickerWhite, 1), PartOf(kBarnWood, 2)}, {190, 170, 150}),
      MixedPaint({PartOf(kBarnWood, 1), PartOf(kLicorice, 3)}, {40, 36, 32}),
      MixedPaint({PartOf(kBarnWood, 1), PartOf(kLicorice, 1)}, {80, 66, 52}),
      kWickerWhite,
      MixedPaint({PartOf(kBarnWood, 2), PartOf(kLicorice, 1)}, {100, 84, 66}),
      MixedPaint({PartOf(kYellow, 1), PartOf(kBarnWood, 1), PartOf(kWickerWhite, 1)},
                 {220, 190, 120}),
      MixedPaint({PartOf(kWickerWhite, 1), PartOf(kLicorice2938, 2)}, {95, 94, 92}),
  };
  for (const PaintRecord& paint : palette) data.PaintColors.append(paint);
  for (int k = 0; k < 8; ++k) {
    const int column = k % 4 + 1, row = k / 4 + 1;
    data.StippleGrid(column, row).Paint = static_cast<std::int16_t>(kStipplePaints[k]);
    testing::RecordPaint(data, (column - 1) * kSize + 1, (row - 1) * kSize + 1, column * kSize + 1,
                         row * kSize + 1, kStipplePaints[k]);
  }
  return data;
}

// One row of the card as written, with the colour of its swatch.
struct ExpectedRow {
  const char* symbol;
  const char* recipe;
  const char* share;
  RgbComponents color;
};

// MixedPicture's mixed colours by base paint: the paint of the most parts, of equal parts the
// first; by maker (Apple Barrel before FolkArt), name, part number ("2938" before "938", whatever
// the recipes' words) and then the recipe's words.
const ExpectedRow kSortedRows[] = {
    {"7",
     "1 part Apple Barrel Colors Yellow 20524 + 1 part FolkArt Acrylic Colors Barn Wood 936 + 1 "
     "part FolkArt Acrylic Colors Wicker White 901",
     "12.5%",
     {220, 190, 120}},
    {"4",
     "1 part FolkArt Acrylic Colors Barn Wood 936 + 1 part FolkArt Acrylic Colors Licorice 938",
     "12.5%",
     {80, 66, 52}},
    {"2",
     "1 part FolkArt Acrylic Colors Wicker White 901 + 2 parts FolkArt Acrylic Colors Barn Wood "
     "936",
     "25%",
     {190, 170, 150}},
    {"6",
     "2 parts FolkArt Acrylic Colors Barn Wood 936 + 1 part FolkArt Acrylic Colors Licorice 938",
     "12.5%",
     {100, 84, 66}},
    {"8",
     "1 part FolkArt Acrylic Colors Wicker White 901 + 2 parts FolkArt Acrylic Colors Licorice "
     "2938",
     "12.5%",
     {95, 94, 92}},
    {"3",
     "1 part FolkArt Acrylic Colors Barn Wood 936 + 3 parts FolkArt Acrylic Colors Licorice 938",
     "12.5%",
     {40, 36, 32}},
};

// A row as the card prints it: its symbol in bold, then its recipe's lines and last its share.
struct CardRow {
  std::string symbol;
  std::vector<std::string> recipeLines;
  std::string recipe;  // the lines joined by spaces
  std::string share;
};

// A page headed "Mixing card" in bold: its page label, its rows and its rectangles.
struct CardPage {
  std::string label;
  std::vector<CardRow> rows;
  testing::PdfPage page;
};

std::vector<CardPage> CardPages(const std::vector<testing::PdfPage>& pages) {
  std::vector<CardPage> cards;
  for (const testing::PdfPage& page : pages) {
    const auto& texts = page.texts;
    std::size_t k = 0;
    while (k < texts.size() &&
           !(texts[k].font == "LiberationSans-Bold" && texts[k].text == "Mixing card")) {
      ++k;
    }
    if (k == texts.size()) continue;
    CardPage card{texts.size() > 1 ? texts[1].text : std::string(), {}, page};
    std::vector<std::vector<std::string>> lines;
    // The note under the heading comes before the first row's symbol.
    for (++k; k < texts.size(); ++k) {
      if (texts[k].font == "LiberationSans-Bold") {
        card.rows.push_back({texts[k].text, {}, {}, {}});
        lines.emplace_back();
      } else if (!lines.empty()) {
        lines.back().push_back(texts[k].text);
      }
    }
    for (std::size_t r = 0; r < card.rows.size(); ++r) {
      if (lines[r].empty()) continue;
      card.rows[r].share = lines[r].back();
      lines[r].pop_back();
      card.rows[r].recipeLines = lines[r];
      for (const std::string& line : lines[r]) {
        card.rows[r].recipe += (card.rows[r].recipe.empty() ? "" : " ") + line;
      }
    }
    cards.push_back(std::move(card));
  }
  return cards;
}

std::vector<testing::PdfPage> ReadPages(const std::filesystem::path& pdf) {
  std::string error;
  std::vector<testing::PdfPage> pages = testing::ReadPdfPages(testing::ReadFile(pdf), error);
  EXPECT_TRUE(error.empty()) << error;
  return pages;
}

bool IsSwatchSize(const testing::PdfRectangle& r) {
  return std::abs(r.width - kSwatchPoints) < 0.01 && std::abs(r.height - kSwatchPoints) < 0.01;
}

bool SamePlace(const testing::PdfRectangle& a, const testing::PdfRectangle& b) {
  return std::abs(a.x - b.x) < 0.01 && std::abs(a.y - b.y) < 0.01;
}

// A row's swatch (filled, also outlined) and test box (outlined only), found by the swatch's size.
struct RowSquares {
  std::vector<testing::PdfRectangle> swatches;
  std::vector<testing::PdfRectangle> boxes;
  int filledBoxes = 0;  // squares filled but never outlined, or boxes filled
};

RowSquares SquaresOf(const testing::PdfPage& page) {
  RowSquares squares;
  std::vector<testing::PdfRectangle> filled, outlined;
  for (const testing::PdfRectangle& r : page.rectangles) {
    if (!IsSwatchSize(r)) continue;
    if (r.filled) filled.push_back(r);
    if (r.stroked) outlined.push_back(r);
  }
  for (const testing::PdfRectangle& f : filled) {
    const bool isOutlined = std::any_of(outlined.begin(), outlined.end(),
                                        [&](const auto& o) { return SamePlace(f, o); });
    if (isOutlined) {
      squares.swatches.push_back(f);
    } else {
      ++squares.filledBoxes;
    }
  }
  for (const testing::PdfRectangle& o : outlined) {
    if (std::none_of(filled.begin(), filled.end(),
                     [&](const auto& f) { return SamePlace(f, o); })) {
      squares.boxes.push_back(o);
    }
  }
  return squares;
}

class MixingCardFile : public ::testing::Test {
 protected:
  testing::TemporaryFolder folder;
};

TEST_F(MixingCardFile, HasOneRowForEveryMixedColourSortedByBasePaint) {
  const std::filesystem::path pdf = folder / "card.pdf";
  ASSERT_TRUE(WriteMixingCard(MixedPicture(), pdf, {}).ok());
  const std::vector<CardPage> cards = CardPages(ReadPages(pdf));
  ASSERT_EQ(cards.size(), 1u);
  const CardPage& card = cards[0];
  EXPECT_EQ(card.page.texts[0].text, "Lighthouse \x97 Difficult mixing card");
  EXPECT_EQ(card.label, "Page 1 of 1");
  ASSERT_EQ(card.rows.size(), std::size(kSortedRows));
  const RowSquares squares = SquaresOf(card.page);
  ASSERT_EQ(squares.swatches.size(), std::size(kSortedRows));
  for (std::size_t r = 0; r < card.rows.size(); ++r) {
    const ExpectedRow& expected = kSortedRows[r];
    EXPECT_EQ(card.rows[r].symbol, expected.symbol) << "row " << r;
    EXPECT_EQ(card.rows[r].recipe, expected.recipe) << "row " << r;
    EXPECT_EQ(card.rows[r].share, expected.share) << "row " << r;
    const testing::PdfRectangle& swatch = squares.swatches[r];
    EXPECT_EQ(std::lround(swatch.red * 255), expected.color.red) << "row " << r;
    EXPECT_EQ(std::lround(swatch.green * 255), expected.color.green) << "row " << r;
    EXPECT_EQ(std::lround(swatch.blue * 255), expected.color.blue) << "row " << r;
  }
}

TEST_F(MixingCardFile, SwatchAndTestBoxAreFifteenMillimetreSquaresTheBoxOnlyOutlined) {
  const std::filesystem::path pdf = folder / "card.pdf";
  ASSERT_TRUE(WriteMixingCard(MixedPicture(), pdf, {}).ok());
  const std::vector<CardPage> cards = CardPages(ReadPages(pdf));
  ASSERT_EQ(cards.size(), 1u);
  const RowSquares squares = SquaresOf(cards[0].page);
  EXPECT_EQ(squares.filledBoxes, 0);
  ASSERT_EQ(squares.swatches.size(), std::size(kSortedRows));
  ASSERT_EQ(squares.boxes.size(), squares.swatches.size());
  for (std::size_t r = 0; r < squares.swatches.size(); ++r) {
    // The box beside its swatch, on the same line, clear of it.
    EXPECT_NEAR(squares.boxes[r].y, squares.swatches[r].y, 0.01) << "row " << r;
    EXPECT_GT(squares.boxes[r].x, squares.swatches[r].x + kSwatchPoints) << "row " << r;
  }
}

// The name of paint k of LongPalette: "Colour 07", two digits, so that the names sort by k.
std::string LongPaletteName(int k) { return (k < 10 ? "Colour 0" : "Colour ") + std::to_string(k); }

// A recipe that does not fit its line is broken between its paints, each after the first behind
// "+ ", and one that fits stays on one line.
TEST_F(MixingCardFile, ARecipeTooLongForItsLineBreaksBetweenItsPaints) {
  const std::filesystem::path pdf = folder / "card.pdf";
  ASSERT_TRUE(WriteMixingCard(MixedPicture(), pdf, {Paper::A4, PaperOrientation::Portrait}).ok());
  const std::vector<CardPage> portrait = CardPages(ReadPages(pdf));
  ASSERT_EQ(portrait.size(), 1u);
  ASSERT_EQ(portrait[0].rows.size(), std::size(kSortedRows));
  EXPECT_EQ(portrait[0].rows[0].recipeLines,
            (std::vector<std::string>{"1 part Apple Barrel Colors Yellow 20524",
                                      "+ 1 part FolkArt Acrylic Colors Barn Wood 936",
                                      "+ 1 part FolkArt Acrylic Colors Wicker White 901"}));

  ASSERT_TRUE(WriteMixingCard(MixedPicture(), pdf, {Paper::A3, PaperOrientation::Landscape}).ok());
  const std::vector<CardPage> wide = CardPages(ReadPages(pdf));
  ASSERT_EQ(wide.size(), 1u);
  ASSERT_EQ(wide[0].rows.size(), std::size(kSortedRows));
  EXPECT_EQ(wide[0].rows[0].recipeLines, std::vector<std::string>{kSortedRows[0].recipe});
}

// A palette of count mixed colours of the fixture's "Studio" paints: colour k is 1 part of paint
// k and 2 parts of paint k + 1, so that the colours sort in their palette's order.
ProgramData LongPalette(int count) {
  ProgramData data = testing::PictureData(4, 10, 4, count + 1);
  for (int k = 1; k <= count + 1; ++k) data.PaintColors[k].ColorName = LongPaletteName(k);
  Palette mixes;
  for (int k = 1; k <= count; ++k) {
    mixes.append(MixedPaint({PartOf(data.PaintColors[k], 1), PartOf(data.PaintColors[k + 1], 2)},
                            {static_cast<int>(8 * k), 100, 50}));
  }
  data.PaintColors = mixes;
  return data;
}

std::string LongPaletteRecipe(int k) {
  return "1 part Studio " + LongPaletteName(k) + " " + std::to_string(1000 + k) +
         " + 2 parts Studio " + LongPaletteName(k + 1) + " " + std::to_string(1001 + k);
}

TEST_F(MixingCardFile, ALongCardFillsPagesWithWholeRowsOnEveryPaper) {
  constexpr int kMixes = 30;
  const struct {
    PaperSettings paper;
    double widthMm, heightMm;
  } papers[] = {
      {{Paper::A4, PaperOrientation::Auto}, 210, 297},
      {{Paper::Letter, PaperOrientation::Portrait}, 215.9, 279.4},
      {{Paper::A4, PaperOrientation::Landscape}, 297, 210},
      {{Paper::A3, PaperOrientation::Auto}, 297, 420},
  };
  for (const auto& c : papers) {
    SCOPED_TRACE(PaperName(c.paper.paper) + std::string(" ") +
                 OrientationName(c.paper.orientation));
    const std::filesystem::path pdf = folder / "long.pdf";
    ASSERT_TRUE(WriteMixingCard(LongPalette(kMixes), pdf, c.paper).ok());
    const std::vector<CardPage> cards = CardPages(ReadPages(pdf));
    ASSERT_GE(cards.size(), 2u);
    int next = 1;
    for (std::size_t p = 0; p < cards.size(); ++p) {
      const CardPage& card = cards[p];
      EXPECT_EQ(card.label,
                "Page " + std::to_string(p + 1) + " of " + std::to_string(cards.size()));
      EXPECT_NEAR(card.page.width(), c.widthMm * kPointsPerMm, 0.01);
      EXPECT_NEAR(card.page.height(), c.heightMm * kPointsPerMm, 0.01);
      // Every row whole on its page: its symbol, its whole recipe, its share, its two squares.
      const RowSquares squares = SquaresOf(card.page);
      ASSERT_EQ(squares.swatches.size(), card.rows.size()) << "page " << p + 1;
      ASSERT_EQ(squares.boxes.size(), card.rows.size()) << "page " << p + 1;
      for (const CardRow& row : card.rows) {
        EXPECT_EQ(row.symbol, std::string(1, kSymbolCharacters[next])) << "row " << next;
        EXPECT_EQ(row.recipe, LongPaletteRecipe(next)) << "row " << next;
        EXPECT_EQ(row.share, "0%") << "row " << next;
        ++next;
      }
      double lowest = card.page.height();
      for (const testing::PdfRectangle& swatch : squares.swatches) {
        lowest = std::min(lowest, swatch.y);
      }
      EXPECT_GE(lowest, kMarginPoints - 0.01) << "page " << p + 1;
      // A page before the last has no room for one more row of a swatch's height (below a 3 mm
      // gap).
      if (p + 1 < cards.size()) {
        EXPECT_LT(lowest - (3 * kPointsPerMm + kSwatchPoints), kMarginPoints) << "page " << p + 1;
      }
    }
    EXPECT_EQ(next, kMixes + 1);
  }
}

TEST_F(MixingCardFile, APaletteWithoutMixedColoursWritesNoFile) {
  const std::filesystem::path pdf = folder / "card.pdf";
  const Status written = WriteMixingCard(testing::PictureData(4, 4, 2, 8), pdf, {});
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.message(),
            "Cannot write " + pdf.string() + ": the palette holds no mixed colours");
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

// The pattern PDF ends with the card's pages when the palette holds mixed colours, after the
// painted picture; with none it has no card page.
TEST_F(MixingCardFile, ThePatternPdfEndsWithTheCardWhenThePaletteHoldsMixes) {
  ProgramData plain = MixedPicture();
  for (int p = 1; p <= plain.PaintColors.count(); ++p) plain.PaintColors[p].Recipe.clear();
  const struct {
    const char* name;
    ProgramData data;
    std::size_t cardRows;
  } cases[] = {{"mixed", MixedPicture(), std::size(kSortedRows)}, {"plain", plain, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramData data = c.data;
    const std::filesystem::path pdf = folder / "pattern.pdf";
    SilentProgress progress;
    PatternPdfSummary summary;
    ASSERT_TRUE(SavePatternPdf(data, pdf, {}, progress, &summary).ok());
    const std::vector<testing::PdfPage> pages = ReadPages(pdf);
    ASSERT_EQ(static_cast<int>(pages.size()), summary.pages);
    const std::vector<CardPage> cards = CardPages(pages);
    EXPECT_EQ(static_cast<int>(cards.size()), summary.mixingCardPages);
    EXPECT_EQ(cards.empty(), c.cardRows == 0);
    const auto total = std::to_string(pages.size());
    const std::size_t picture = pages.size() - cards.size() - 1;
    EXPECT_EQ(pages[picture].texts.at(1).text,
              "Page " + std::to_string(picture + 1) + " of " + total + " \x97 painted picture");
    std::vector<CardRow> rows;
    for (std::size_t p = 0; p < cards.size(); ++p) {
      EXPECT_EQ(cards[p].label,
                "Page " + std::to_string(picture + 2 + p) + " of " + total + " \x97 mixing card");
      rows.insert(rows.end(), cards[p].rows.begin(), cards[p].rows.end());
    }
    ASSERT_EQ(rows.size(), c.cardRows);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      EXPECT_EQ(rows[r].symbol, kSortedRows[r].symbol) << "row " << r;
      EXPECT_EQ(rows[r].recipe, kSortedRows[r].recipe) << "row " << r;
    }
  }
}

}  // namespace
}  // namespace tessaro
