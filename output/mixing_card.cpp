/*
 * Turns the palette's mixed paints into a PDF card for trying the mixes out on paper. Control runs
 * from WriteMixingCard: MixingCardOf gathers and sorts the rows, the MixingCardPages constructor
 * fixes each row's page and its height on it, and draw then emits one page at a time. Places are
 * kept in millimetres from the page's top and turned into PDF points, which count from the bottom,
 * only while drawing. Heading and note are repeated on each page, so the constructor and draw must
 * agree on the space they take.
 */
#include "output/mixing_card.h"

#include <algorithm>
#include <tuple>

#include "mixing/mixed_paint.h"
#include "output/color_chart.h"
#include "output/output_pictures.h"
#include "output/pdf_text.h"
#include "output/pdf_writer.h"
#include "output/print_page.h"
#include "program/atomic_file.h"

namespace tessaro {

namespace {

// The card's measures on paper. The swatch and the test box are squares of kSwatchMm, printed at
// that size, never scaled to the page.
constexpr double kSwatchMm = 15;
constexpr double kDabGapMm = 3;     // between the swatch and the test box
constexpr double kColumnGapMm = 4;  // between the box, the symbol, the recipe and the share
constexpr double kRowGapMm = 3;
constexpr double kBoxLeftMm = kPageMarginMm + kSwatchMm + kDabGapMm;
constexpr double kSymbolLeftMm = kBoxLeftMm + kSwatchMm + kColumnGapMm;
constexpr double kOutlinePoints = 0.5;
constexpr double kSymbolPoints = 12;  // bold
constexpr double kRecipePoints = 10;  // also the share
constexpr double kNotePoints = 9;
// The distance of one line of text to the next, in font sizes.
constexpr double kLineSpacing = 1.15;
// From the heading's top to the note's.
constexpr double kHeadingLineMm = 7;
constexpr double kNoteGapMm = 4;

constexpr char kHeading[] = "Mixing card";
constexpr char kNote[] =
    "Each swatch shows the colour its recipe is predicted to give, an estimate. Mix a little, "
    "paint a dab in the empty box beside the swatch and compare before you paint the colour's "
    "areas. The percentage is the colour's share of the picture.";

// One line's height in millimetres: a size of 10 points gives 11.5 points, about 4.06 mm.
double LineMm(double points) { return points * kLineSpacing * kMmPerPoint; }

// The paint a mix is made on: the one of the most parts, of equal parts the first.
const MixPart& BasePaint(const PaintRecord& mixed) {
  // max_element keeps the first of equal maxima, so parts of 2, 3 and 3 give the second paint. The
  // recipe must not be empty, as the end iterator would be dereferenced.
  return *std::max_element(mixed.Recipe.begin(), mixed.Recipe.end(),
                           [](const MixPart& a, const MixPart& b) { return a.Parts < b.Parts; });
}

std::string SymbolOf(const PaintSymbols& symbols, int paint) {
  return paint <= kSymbolCount
             ? std::string(1, symbols.PaintSymbolChars[static_cast<std::size_t>(paint)])
             : std::string(kNoSymbolRowMark);
}

// The recipe's lines in a width: the whole recipe where it fits, else each paint on a line of its
// own, the second and third after "+ ", so that no paint's name is broken between two paints;
// a paint too long for a line on its own is wrapped in itself.
std::vector<std::string> RecipeLines(const std::string& winAnsi, double widthMm) {
  const PdfFontMetrics& font = MetricsOf(PdfFont::Regular);
  const double width = Points(widthMm);
  if (TextWidth(winAnsi, font, kRecipePoints) <= width) return {winAnsi};
  std::vector<std::string> lines;
  // Cuts at each " + ": "3 A + 1 B" gives "3 A", then start moves from 0 to 6, past the separator,
  // and "+ 1 B" follows. The last part finds no separator, and substr with npos takes the rest.
  for (std::size_t start = 0;;) {
    const std::size_t plus = winAnsi.find(" + ", start);
    const std::string part = (start > 0 ? "+ " : "") +
                             winAnsi.substr(start, plus == std::string::npos ? plus : plus - start);
    for (std::string& line : WrapText(part, font, kRecipePoints, width)) {
      lines.push_back(std::move(line));
    }
    if (plus == std::string::npos) return lines;
    start = plus + 3;
  }
}

SizeMm CardPageMm(const PaperSettings& paper) {
  const SizeMm portrait = PaperSizeMm(paper.paper);
  return paper.orientation == PaperOrientation::Landscape ? SizeMm{portrait.height, portrait.width}
                                                          : portrait;
}

}  // namespace

MixingCard MixingCardOf(const ProgramData& data) {
  MixingCard card;
  card.title = data.PhotoName + " \u2014 " + OutputLevelWord(data.StippleSize) + " mixing card";
  // base points into data.PaintColors, so an entry is valid only while the palette stays
  // unchanged.
  struct Keyed {
    const MixPart* base;
    std::string recipe;
    int paint;
    // Ends with the paint number, so no two mixes compare equal and std::sort, which is not
    // stable, still gives one fixed order. The tuple holds references and must not outlive its
    // entry.
    auto key() const {
      return std::tie(base->Mfg, base->ColorName, base->PartNumber, recipe, paint);
    }
  };
  std::vector<Keyed> mixes;
  for (int p = 1; p <= data.PaintColors.count(); ++p) {
    const PaintRecord& paint = data.PaintColors[p];
    if (paint.mixed()) mixes.push_back({&BasePaint(paint), RecipeText(paint), p});
  }
  std::sort(mixes.begin(), mixes.end(),
            [](const Keyed& a, const Keyed& b) { return a.key() < b.key(); });
  const std::vector<std::int32_t> stipples = CountStipples(data);
  for (const Keyed& mix : mixes) {
    const float share =
        PaintShare(stipples[static_cast<std::size_t>(mix.paint)], data.GridColumns, data.GridRows);
    card.rows.push_back({data.PaintColors[mix.paint].color(), SymbolOf(data.symbols, mix.paint),
                         mix.recipe, PercentText(share)});
  }
  return card;
}

MixingCardPages::MixingCardPages(const MixingCard& card, SizeMm page) : page_(page) {
  const double right = page.width - kPageMarginMm;
  note_ = WrapText(WinAnsiText(kNote), MetricsOf(PdfFont::Regular), kNotePoints,
                   Points(right - kPageMarginMm));
  // The width of a capital W plus three tenths is reserved for the symbol whatever it is, so the
  // recipes start at the same place in all rows.
  const double symbolWidth = TextWidthMm("W", PdfFont::Bold, kSymbolPoints) * 1.3;
  recipeLeftMm_ = kSymbolLeftMm + symbolWidth + kColumnGapMm;
  double shareWidth = 0;
  // The widest share sets its column's width; the recipes get what is left between it and the
  // symbols.
  for (const MixingCardRow& row : card.rows) {
    shareWidth =
        std::max(shareWidth, TextWidthMm(WinAnsiText(row.share), PdfFont::Regular, kRecipePoints));
  }
  const double recipeWidth = right - shareWidth - kColumnGapMm - recipeLeftMm_;

  const double top = PictureTopMm() + kHeadingLineMm +
                     LineMm(kNotePoints) * static_cast<double>(note_.size()) + kNoteGapMm;
  const double bottom = page.height - kPageMarginMm;
  double y = top;
  for (const MixingCardRow& row : card.rows) {
    PlacedRow placed{row, RecipeLines(WinAnsiText(row.recipe), recipeWidth), 0};
    // A row is never lower than its swatch: three recipe lines take about 12.2 mm and stay within
    // the 15, four take about 16.2 and raise the row.
    const double height =
        std::max(kSwatchMm, LineMm(kRecipePoints) * static_cast<double>(placed.recipeLines.size()));
    // The first row opens the first page, so a card without rows has none. A row taller than a
    // page still gets placed, at the top of a new one. The gap below a row is not counted here, so
    // the last may end exactly at the margin.
    if (pages_.empty() || (y + height > bottom && y > top)) {
      pages_.emplace_back();
      y = top;
    }
    placed.topMm = y;
    pages_.back().push_back(std::move(placed));
    y += height + kRowGapMm;
  }
}

void MixingCardPages::draw(int k, PdfContent& content) const {
  content.fillColor(kBlack);
  DrawTextLine(content, page_.height, kHeading, PdfFont::Bold, kHeadingPoints, kPageMarginMm,
               PictureTopMm());
  const double noteTop = PictureTopMm() + kHeadingLineMm;
  for (std::size_t line = 0; line < note_.size(); ++line) {
    DrawTextLine(content, page_.height, note_[line], PdfFont::Regular, kNotePoints, kPageMarginMm,
                 noteTop + LineMm(kNotePoints) * static_cast<double>(line));
  }
  content.strokeColor(kBlack);
  // Width and stroke colour stay in force for the outlines of the rows; drawRow sets only the fill
  // colour.
  content.lineWidth(kOutlinePoints);
  for (const PlacedRow& placed : pages_[static_cast<std::size_t>(k)]) drawRow(placed, content);
}

void MixingCardPages::drawRow(const PlacedRow& placed, PdfContent& content) const {
  // A PDF rectangle starts at its lower left corner: on a page 297 mm high, a row at 60 mm has its
  // swatch's lower edge at 297 - 60 - 15 = 222 mm.
  const double bottom = Points(page_.height - placed.topMm - kSwatchMm);
  const double side = Points(kSwatchMm);
  const double swatchLeft = Points(kPageMarginMm);
  const double boxLeft = Points(kBoxLeftMm);
  content.fillColor(placed.row.color);
  content.rectangle(swatchLeft, bottom, side, side);
  content.fill();
  // Filling uses up the path, so the swatch's rectangle is added again; one stroke then outlines
  // it and the test box, which stays unfilled for the dab.
  content.rectangle(swatchLeft, bottom, side, side);
  content.rectangle(boxLeft, bottom, side, side);
  content.stroke();

  content.fillColor(kBlack);
  DrawTextLine(content, page_.height, WinAnsiText(placed.row.symbol), PdfFont::Bold, kSymbolPoints,
               kSymbolLeftMm, placed.topMm);
  for (std::size_t line = 0; line < placed.recipeLines.size(); ++line) {
    DrawTextLine(content, page_.height, placed.recipeLines[line], PdfFont::Regular, kRecipePoints,
                 recipeLeftMm_, placed.topMm + LineMm(kRecipePoints) * static_cast<double>(line));
  }
  // The left edge is worked out from the text's own width, so that the percentages end flush at
  // the right margin.
  const std::string share = WinAnsiText(placed.row.share);
  DrawTextLine(content, page_.height, share, PdfFont::Regular, kRecipePoints,
               page_.width - kPageMarginMm - TextWidthMm(share, PdfFont::Regular, kRecipePoints),
               placed.topMm);
}

Status WriteMixingCard(const ProgramData& data, const std::filesystem::path& path,
                       const PaperSettings& paper) {
  const MixingCard card = MixingCardOf(data);
  // A palette without mixes is reported as an error before anything is written, instead of giving
  // a PDF with no pages.
  if (card.rows.empty()) {
    return Status::Error("Cannot write " + path.string() + ": the palette holds no mixed colours");
  }
  if (Status fonts = PdfFontsFor(path); !fonts) return fonts;
  const SizeMm page = CardPageMm(paper);
  const MixingCardPages pages(card, page);
  PdfDocument pdf(card.title);
  for (int k = 0; k < pages.count(); ++k) {
    PdfContent content;
    DrawPageLabel(content, page, card.title, k + 1, pages.count(), "");
    pages.draw(k, content);
    pdf.addPage(Points(page.width), Points(page.height), content);
  }
  return WriteFileAtomically(path, pdf.finish());
}

}  // namespace tessaro
