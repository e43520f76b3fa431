#pragma once

#include <string>
#include <vector>

namespace tessaro::testing {

// A small reader of the PDF files the program writes, for tests that check what a file holds
// without a viewer: it follows the catalogue's page tree to each page, takes the page's
// /MediaBox and inflates its content stream, and collects the text the stream shows, the
// rectangles it paints and the straight lines it strokes.

// One string a Tj operator shows, with the font and size that Tf set. The font is named by its
// /BaseFont without the tag of a cut-down font ("ABCDEF+").
struct PdfTextRun {
  std::string font;
  double size = 0;
  std::string text;  // the string's bytes, its escapes resolved
  // Whether the font's descriptor holds its TrueType program (/FontFile2), a stream that inflates
  // to the /Length1 it gives, so that the file prints without the font being installed.
  bool embedded = false;
  double x = 0, y = 0;  // where the run starts on the page: Td and Tm's place, through cm
};

// One straight segment (m, l) of a stroked path, on the page (through cm), with the width w set.
struct PdfLine {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double width = 0;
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
  std::vector<PdfLine> lines;            // in the order the content strokes them
};

// The pages of the file in order; empty, with error set, when the file cannot be followed.
std::vector<PdfPage> ReadPdfPages(const std::string& file, std::string& error);

}  // namespace tessaro::testing
