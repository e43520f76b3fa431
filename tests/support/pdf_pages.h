#pragma once

#include <string>
#include <vector>

namespace tessaro::testing {

// A small reader of the PDF files the program writes, for tests that check what a file holds
// without a viewer: it follows the catalogue's page tree to each page, takes the page's
// /MediaBox and inflates its content stream, and collects the text the stream shows.

// One string a Tj operator shows, with the font (its /BaseFont) and size that Tf set.
struct PdfTextRun {
  std::string font;
  double size = 0;
  std::string text;  // the string's bytes, its escapes resolved
};

struct PdfPage {
  double left = 0, bottom = 0, right = 0, top = 0;  // the /MediaBox, in points
  double width() const { return right - left; }
  double height() const { return top - bottom; }
  std::vector<PdfTextRun> texts;  // in the order the content shows them
};

// The pages of the file in order; empty, with error set, when the file cannot be followed.
std::vector<PdfPage> ReadPdfPages(const std::string& file, std::string& error);

}  // namespace tessaro::testing
