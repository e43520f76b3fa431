#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "output/true_type_font.h"
#include "program/color.h"
#include "program/status.h"

namespace tessaro {

// A small writer of PDF files: pages of vector drawing, text in Liberation Sans and Liberation
// Sans Bold (WinAnsiEncoding, embedded) and RGB pictures. Coordinates are PDF points (1/72 inch)
// from the page's bottom-left corner, y upwards, unless a transform says otherwise.

enum class PdfFont { Regular, Bold };
constexpr std::size_t IndexOf(PdfFont font) { return font == PdfFont::Bold ? 1 : 0; }

// Whether the fonts could be read, once, from the system's fonts (the package fonts-liberation);
// a writer of a PDF file asks first. An error says that the file at path cannot be written and
// names the font file and what is wrong with it.
Status PdfFontsFor(const std::filesystem::path& path);
// The metrics of a font; all zero when the fonts could not be read.
const PdfFontMetrics& MetricsOf(PdfFont font);

enum class PdfLineCap { Butt = 0, Round = 1, Square = 2 };
enum class PdfLineJoin { Miter = 0, Round = 1, Bevel = 2 };

// One page's content stream. Numbers are written short: whole numbers without a point, others
// with at most two decimals (transforms with six).
class PdfContent {
 public:
  void save() { out_ += "q\n"; }
  void restore() { out_ += "Q\n"; }
  void transform(double a, double b, double c, double d, double e, double f);
  void strokeColor(ColorValue color);
  void fillColor(ColorValue color);
  void lineWidth(double width);
  void lineCap(PdfLineCap cap);
  void lineJoin(PdfLineJoin join);

  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void closePath() { out_ += "h\n"; }
  void rectangle(double x, double y, double width, double height);
  // The closed curve of an ellipse's four quarter arcs, centred on (x, y).
  void ellipse(double x, double y, double radiusX, double radiusY);
  void stroke() { out_ += "S\n"; }
  void fill() { out_ += "f\n"; }
  // Clips what follows to the path, which is not drawn.
  void clip() { out_ += "W n\n"; }

  // A block of text in one font and size; each piece of text starts where textAt puts it.
  void beginText(PdfFont font, double size);
  // The baseline's start of the next text, in page coordinates.
  void textAt(double x, double y);
  // WinAnsi text at the current place; ( ) and \ are escaped.
  void showText(std::string_view winAnsi);
  void endText() { out_ += "ET\n"; }

  // Picture number `image` of the document, stretched over the rectangle.
  void image(int image, double x, double y, double width, double height);

  const std::string& bytes() const { return out_; }
  // The codes shown in a font, whose glyphs the document embeds.
  const std::bitset<256>& codesShown(PdfFont font) const { return shown_[IndexOf(font)]; }

 private:
  void number(double value, int decimals = 2);
  void integer(long long value);
  std::string out_;
  double textX_ = 0, textY_ = 0;  // the start of the current text line
  PdfFont font_ = PdfFont::Regular;
  std::array<std::bitset<256>, 2> shown_;  // by IndexOf
};

// The document: pages in order, pictures shared between them, and the Info dictionary. finish()
// gives the whole file: header, objects, cross-reference table and trailer.
class PdfDocument {
 public:
  // The title (UTF-8) goes into the Info dictionary with "Tessaro" as creator and producer.
  explicit PdfDocument(std::string_view title);

  // An RGB picture, three bytes a pixel, rows from the top; its number for PdfContent::image.
  int addImage(int width, int height, std::string_view rgb);
  // A picture of palette indexes, one byte a pixel, with its palette of up to 256 RGB colours.
  int addIndexedImage(int width, int height, std::string_view palette, std::string_view indexes);
  // A page of width x height points drawn by content.
  void addPage(double width, double height, const PdfContent& content);
  std::string finish();

 private:
  int beginObject();  // a new object's number, its offset noted
  void beginObject(int number);
  void writeStream(std::string_view dictionary, std::string_view data);
  int writeImage(int width, int height, std::string_view colorSpace, std::string_view data);
  void writeFont(int number, PdfFont font);
  std::string out_;
  std::vector<std::size_t> offsets_;  // of object k at k - 1; 0 until written
  std::vector<int> pages_;
  std::vector<int> imageObjects_;
  std::array<std::bitset<256>, 2> shown_;  // by the pages, in Regular and Bold
};

}  // namespace tessaro
