#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tessaro::testing {

// A small reader of the PDF files the program writes, for tests that check what a file holds
// without a viewer: it follows the catalogue's page tree to each page, takes the page's
// /MediaBox and inflates its content stream, and collects the text the stream shows, the
// rectangles it paints and, in page space (the content's transforms applied), where each text
// starts and every point of every painted path and picture.

struct PdfPoint {
  double x = 0, y = 0;
};

// A box in page space; by default one that holds the whole page.
struct PdfBox {
  static constexpr double kEverywhere = 1e9;
  double left = -kEverywhere, bottom = -kEverywhere, right = kEverywhere, top = kEverywhere;
};

// One string a Tj operator shows, with the font (its /BaseFont) and size that Tf set.
struct PdfTextRun {
  std::string font;
  double size = 0;
  std::string text;  // the string's bytes, its escapes resolved
  // Whether the font's descriptor holds its TrueType program (/FontFile2), a stream that inflates
  // to the /Length1 it gives, so that the file prints without the font being installed.
  bool embedded = false;
  PdfPoint origin;  // the start of its baseline, in page space
  PdfBox clip;      // the box around the clip it is shown in: nothing outside it prints
};

// A straight piece of a stroked path (a line from m or l to l), in page space, with the line
// width w set for it (in the content's own units).
struct PdfSegment {
  PdfPoint from, to;
  double width = 1;
};

// A rectangle an re operator adds to a path, as the content gives it (no transform applied), and
// how the path was painted: filled (in the fill colour rg set, 0..1 a part), stroked or both.
struct PdfRectangle {
  double x = 0, y = 0, width = 0, height = 0;
  bool filled = false;
  bool stroked = false;
  double red = 0, green = 0, blue = 0;  // the fill colour when it was filled
};

struct PdfPage {
  double left = 0, bottom = 0, right = 0, top = 0;  // the /MediaBox, in points
  double width() const { return right - left; }
  double height() const { return top - bottom; }
  std::vector<PdfTextRun> texts;         // in the order the content shows them
  std::vector<PdfRectangle> rectangles;  // in the order the content paints them
  // Every point of the paths the content paints (not those it only clips with): ends of lines,
  // curves' points and control points, rectangles' corners, each taken to the edge of the box
  // around the clip where it lies outside; and the corners of its pictures.
  std::vector<PdfPoint> points;
  std::vector<PdfSegment> strokedSegments;
};

// The rows of a pattern PDF's list of areas too small for their label ("page 2: 31 mm from the
// left, 12 mm down …"), on the pages headed "Areas too small for their symbol".
std::size_t ListedAreaRows(const std::vector<PdfPage>& pages);

// The pages of the file in order; empty, with error set, when the file cannot be followed.
std::vector<PdfPage> ReadPdfPages(const std::string& file, std::string& error);

// The dictionary of the file's catalogue (its /Root), nested dictionaries included; empty when
// the file names none.
std::string PdfCatalogue(const std::string& file);

}  // namespace tessaro::testing
