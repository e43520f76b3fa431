/*
 * Builds a PDF in memory: PdfContent collects the drawing operators of a page, and PdfDocument
 * appends numbered objects to one string and notes where each begins. The constructor writes the
 * Info object, pictures and pages follow in the order they are added, and finish writes the fonts,
 * resources, page tree and catalog, whose numbers were reserved so that pages could refer to them
 * beforehand. The fonts come last because they are cut down to the characters shown, which
 * PdfContent records and addPage gathers. The font files are loaded once and shared by all
 * documents.
 */
#include "output/pdf_writer.h"

#include <zlib.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <new>
#include <utility>

#include "output/pdf_text.h"

namespace tessaro {

namespace {

// The objects every document has, by number; pages and pictures follow.
constexpr int kCatalog = 1;
constexpr int kPageTree = 2;
constexpr int kResources = 3;
constexpr int kRegularFont = 4;
constexpr int kBoldFont = 5;
constexpr int kInfo = 6;
// The highest reserved number; the constructor makes room for this many offsets, and the next
// object gets the number after it.
constexpr int kFixedObjects = 6;

// The share of a quarter circle's radius at which its Bézier control points lie.
constexpr double kArcControl = 0.5522847498;

// A reference to object number.
std::string Ref(int number) { return std::to_string(number) + " 0 R"; }

std::string Deflated(std::string_view data) {
  // On input size is the room in the buffer; compress2 sets it to the bytes really used, to which
  // the string is then cut.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string packed(size, '\0');
  // With a buffer of compressBound's size, running out of memory is the only way to fail.
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                Z_BEST_SPEED) != Z_OK) {
    throw std::bad_alloc();
  }
  packed.resize(size);
  return packed;
}

// Where Debian's fonts-liberation puts the fonts; its successor fonts-liberation2 uses the second.
constexpr std::array<const char*, 2> kFontFolders = {"/usr/share/fonts/truetype/liberation",
                                                     "/usr/share/fonts/truetype/liberation2"};

struct FontFace {
  const char* file;
  const char* name;  // PostScript
  int stemWidth;     // of the vertical strokes, which the font descriptor must give
};
// In the order of IndexOf, as Fonts loads face k into font k and FaceOf looks faces up the same
// way.
constexpr std::array<FontFace, 2> kFaces = {
    {{"LiberationSans-Regular.ttf", "LiberationSans", 80},
     {"LiberationSans-Bold.ttf", "LiberationSans-Bold", 140}}};

const FontFace& FaceOf(PdfFont font) { return kFaces[IndexOf(font)]; }

struct PdfFonts {
  std::array<TrueTypeFont, 2> fonts;  // by IndexOf
  Status status = Status::Ok();
};

Status ReadFace(const FontFace& face, TrueTypeFont& font) {
  for (const char* folder : kFontFolders) {
    const std::filesystem::path path = std::filesystem::path(folder) / face.file;
    std::error_code error;
    // The first folder that has the file decides: if reading it fails, that failure is returned
    // and the second folder is not tried. With the error_code, a folder that cannot be examined
    // counts as not having the file instead of throwing.
    if (std::filesystem::exists(path, error)) return ReadTrueTypeFontFile(path, font);
  }
  return Status::Error(std::string("the font ") + face.file + " is missing from " +
                       kFontFolders[0] + ": install the package fonts-liberation");
}

const PdfFonts& Fonts() {
  // Loaded at the first call and kept until the program ends, a failure included, so fonts
  // installed meanwhile are found only after a restart.
  static const PdfFonts loaded = [] {
    PdfFonts fonts;
    for (std::size_t k = 0; k < kFaces.size() && fonts.status.ok(); ++k) {
      fonts.status = ReadFace(kFaces[k], fonts.fonts[k]);
    }
    // Both fonts or neither: if the bold one fails, the regular one already read is dropped too.
    if (!fonts.status) fonts.fonts = {};
    return fonts;
  }();
  return loaded;
}

// After a failed load this is an empty font, so PdfFontsFor has to be asked before text is
// measured or a document is finished.
const TrueTypeFont& FontOf(PdfFont font) { return Fonts().fonts[IndexOf(font)]; }

// The six capital letters before a cut-down font's name, which tell its cut from the whole font
// and from other cuts.
std::string SubsetTag(std::string_view program) {
  // The checksum's six lowest digits in base 26, lowest first, as letters: 27 would give
  // "BBAAAA+". It depends only on the bytes of the cut, so equal cuts get equal tags.
  uLong sum =
      crc32(0, reinterpret_cast<const Bytef*>(program.data()), static_cast<uInt>(program.size()));
  std::string tag;
  for (int k = 0; k < 6; ++k, sum /= 26) tag += static_cast<char>('A' + sum % 26);
  return tag + "+";
}

std::string BoxText(const PdfGlyphBox& box) {
  return std::to_string(box.left) + " " + std::to_string(box.bottom) + " " +
         std::to_string(box.right) + " " + std::to_string(box.top);
}

// A text string of the Info dictionary: UTF-16BE with its byte order mark, in hex.
std::string InfoText(std::string_view utf8) {
  std::string text = "<FEFF";
  char digits[8];
  const auto unit = [&](unsigned value) {
    std::snprintf(digits, sizeof digits, "%04X", value);
    text += digits;
  };
  for (char32_t c : CodePoints(utf8)) {
    if (c >= 0x10000) {
      // Characters beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600, whose upper bits
      // 0x3D give D83D and whose lower ten bits 0x200 give DE00.
      c -= 0x10000;
      unit(0xD800 + static_cast<unsigned>(c >> 10));
      unit(0xDC00 + static_cast<unsigned>(c & 0x3FF));
    } else {
      unit(static_cast<unsigned>(c));
    }
  }
  return text + ">";
}

}  // namespace

Status PdfFontsFor(const std::filesystem::path& path) {
  // The path serves only the message; nothing is opened or written here.
  if (Fonts().status) return Status::Ok();
  return Status::Error("Cannot write " + path.string() + ": " + Fonts().status.message());
}

const PdfFontMetrics& MetricsOf(PdfFont font) { return FontOf(font).metrics(); }

// Adds no space after the digits, unlike number, so that it can also form names such as "/Im3";
// callers add their own.
void PdfContent::integer(long long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out_.append(digits, end);
}

void PdfContent::number(double value, int decimals) {
  static constexpr long long kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  const long long power = kPowers[decimals];
  // Rounded as a whole number first, so the text has no exponent, which PDF does not allow, and a
  // tiny negative value becomes "0", not "-0". The decimals must be from 0 to 6, the range of
  // kPowers.
  long long scaled = std::llround(value * static_cast<double>(power));
  if (scaled < 0) {
    out_ += '-';
    scaled = -scaled;
  }
  integer(scaled / power);
  long long fraction = scaled % power;
  if (fraction != 0) {
    // The decimals without their trailing zeros.
    int length = decimals;
    // With two decimals, 12.5 is scaled to 1250: the fraction 50 shrinks to 5 and the length to 1,
    // giving "12.5".
    while (fraction % 10 == 0) {
      fraction /= 10;
      --length;
    }
    char digits[8];
    digits[0] = '.';
    // Filled from the back, which keeps leading zeros: 0.05 has fraction 5 and length 2, so the
    // digits become ".05".
    for (int k = length; k >= 1; --k) {
      digits[k] = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    out_.append(digits, static_cast<std::size_t>(length) + 1);
  }
  out_ += ' ';
}

void PdfContent::transform(double a, double b, double c, double d, double e, double f) {
  // Six decimals, the most number can write, because an error in a scale factor grows with the
  // coordinates it multiplies.
  for (const double value : {a, b, c, d, e, f}) number(value, 6);
  out_ += "cm\n";
}

void PdfContent::strokeColor(ColorValue color) {
  const RgbComponents rgb = GetRgb(color);
  // Three decimals keep all 256 levels apart, as neighbours differ by about 0.0039. The upper-case
  // operator sets the stroke colour, the lower-case one in fillColor the fill colour.
  for (const int part : {rgb.red, rgb.green, rgb.blue}) number(part / 255.0, 3);
  out_ += "RG\n";
}

void PdfContent::fillColor(ColorValue color) {
  const RgbComponents rgb = GetRgb(color);
  for (const int part : {rgb.red, rgb.green, rgb.blue}) number(part / 255.0, 3);
  out_ += "rg\n";
}

void PdfContent::lineWidth(double width) {
  number(width, 4);
  out_ += "w\n";
}

void PdfContent::lineCap(PdfLineCap cap) {
  // The enum's value goes into the file as it is, so its numbering has to remain that of PDF; the
  // same holds for lineJoin.
  integer(static_cast<int>(cap));
  out_ += " J\n";
}

void PdfContent::lineJoin(PdfLineJoin join) {
  integer(static_cast<int>(join));
  out_ += " j\n";
}

void PdfContent::moveTo(double x, double y) {
  number(x);
  number(y);
  out_ += "m\n";
}

void PdfContent::lineTo(double x, double y) {
  number(x);
  number(y);
  out_ += "l\n";
}

void PdfContent::rectangle(double x, double y, double width, double height) {
  for (const double value : {x, y, width, height}) number(value);
  out_ += "re\n";
}

void PdfContent::ellipse(double x, double y, double radiusX, double radiusY) {
  // Four Bézier curves, one for each quarter, run counter-clockwise from the rightmost point, with
  // y upwards. For a radius of 100 the control points lie 55.23 along the tangents, which keeps
  // the curve within about 0.03% of a true circle.
  const double cx = radiusX * kArcControl, cy = radiusY * kArcControl;
  const auto curve = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
    for (const double value : {x1, y1, x2, y2, x3, y3}) number(value);
    out_ += "c\n";
  };
  moveTo(x + radiusX, y);
  curve(x + radiusX, y + cy, x + cx, y + radiusY, x, y + radiusY);
  curve(x - cx, y + radiusY, x - radiusX, y + cy, x - radiusX, y);
  curve(x - radiusX, y - cy, x - cx, y - radiusY, x, y - radiusY);
  curve(x + cx, y - radiusY, x + radiusX, y - cy, x + radiusX, y);
  closePath();
}

void PdfContent::beginText(PdfFont font, double size) {
  out_ += font == PdfFont::Bold ? "BT\n/F2 " : "BT\n/F1 ";
  font_ = font;
  number(size);
  out_ += "Tf\n";
  // BT puts the text position back to the origin, so the place tracked for textAt has to start
  // there too.
  textX_ = 0;
  textY_ = 0;
}

// Td moves from the start of the last line, so each place is written as the step from there.
void PdfContent::textAt(double x, double y) {
  // For places at 0.333, 0.666 and 0.999 the steps are 0.33, 0.34 and 0.33, ending at 1.00;
  // rounding each distance by itself would end at 0.99.
  const double stepX = std::round((x - textX_) * 100) / 100;
  const double stepY = std::round((y - textY_) * 100) / 100;
  number(stepX);
  number(stepY);
  out_ += "Td ";
  // The place as the viewer reaches it, so that rounding does not add up over many steps.
  textX_ += stepX;
  textY_ += stepY;
}

void PdfContent::showText(std::string_view winAnsi) {
  out_ += '(';
  for (const char c : winAnsi) {
    // Noted under the font beginText chose, since a character missing from this record would be
    // left out of the embedded font.
    shown_[IndexOf(font_)].set(static_cast<unsigned char>(c));
    // Parentheses delimit the string and the backslash escapes, so these three need a backslash
    // before them.
    if (c == '(' || c == ')' || c == '\\') out_ += '\\';
    out_ += c;
  }
  out_ += ") Tj\n";
}

void PdfContent::image(int image, double x, double y, double width, double height) {
  // A PDF picture fills the unit square, so the matrix stretches it to width by height and moves
  // it to x, y. The save and restore keep that matrix from later drawing. The number is the one
  // addImage or addIndexedImage returned.
  save();
  transform(width, 0, 0, height, x, y);
  out_ += "/Im";
  integer(image);
  out_ += " Do\n";
  restore();
}

PdfDocument::PdfDocument(std::string_view title) {
  // The second line is a comment of bytes above 0x7F, by which programs that transfer files can
  // tell that this one is binary.
  out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  offsets_.assign(kFixedObjects, 0);
  beginObject(kInfo);
  out_ += "<< /Title " + InfoText(title) + " /Creator (Tessaro) /Producer (Tessaro) >>\nendobj\n";
}

void PdfDocument::beginObject(int number) {
  // Numbers start at 1, so object n has its offset at n - 1. The offset is taken before the header
  // is appended, because the cross-reference table must point at the object's number.
  offsets_[static_cast<std::size_t>(number - 1)] = out_.size();
  out_ += std::to_string(number) + " 0 obj\n";
}

int PdfDocument::beginObject() {
  offsets_.push_back(0);
  const int number = static_cast<int>(offsets_.size());
  beginObject(number);
  return number;
}

void PdfDocument::writeStream(std::string_view dictionary, std::string_view data) {
  // Call it right after beginObject: it writes the rest of the object up to endobj. The length is
  // that of the packed bytes, which a reader needs to find the end of the stream.
  const std::string packed = Deflated(data);
  out_ += "<< ";
  out_ += dictionary;
  out_ += " /Filter /FlateDecode /Length " + std::to_string(packed.size()) + " >>\nstream\n";
  out_ += packed;
  out_ += "\nendstream\nendobj\n";
}

// A simple TrueType font in WinAnsiEncoding: its cut-down program, descriptor and widths.
void PdfDocument::writeFont(int number, PdfFont font) {
  // The codes of all pages must be known by now, so this runs only from finish.
  const std::string program = FontOf(font).program(shown_[IndexOf(font)]);
  const PdfFontMetrics& metrics = MetricsOf(font);
  const std::string name = SubsetTag(program) + FaceOf(font).name;
  const int programObject = beginObject();
  // Length1 is the size of the program before packing, unlike the Length that writeStream adds.
  writeStream("/Length1 " + std::to_string(program.size()), program);
  const int descriptor = beginObject();
  // Flags 32: the font's characters are those of the standard Latin set.
  out_ += "<< /Type /FontDescriptor /FontName /" + name + " /Flags 32 /FontBBox [" +
          BoxText(metrics.fontBox) + "] /ItalicAngle 0 /Ascent " +
          std::to_string(metrics.ascender) + " /Descent " + std::to_string(metrics.descender) +
          " /CapHeight " + std::to_string(metrics.capHeight) + " /StemV " +
          std::to_string(FaceOf(font).stemWidth) + " /FontFile2 " + Ref(programObject) +
          " >>\nendobj\n";
  // The program and descriptor took the next free numbers; the font itself gets its reserved one,
  // to which the resources refer.
  beginObject(number);
  out_ += "<< /Type /Font /Subtype /TrueType /BaseFont /" + name +
          " /FirstChar 32 /LastChar 255 /Widths [";
  for (std::size_t code = 32; code < 256; ++code) {
    out_ += std::to_string(metrics.width[code]);
    out_ += code % 16 == 15 ? '\n' : ' ';
  }
  out_ += "] /Encoding /WinAnsiEncoding /FontDescriptor " + Ref(descriptor) + " >>\nendobj\n";
}

int PdfDocument::writeImage(int width, int height, std::string_view colorSpace,
                            std::string_view data) {
  imageObjects_.push_back(beginObject());
  writeStream("/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
                  std::to_string(height) + " /ColorSpace " + std::string(colorSpace) +
                  " /BitsPerComponent 8",
              data);
  // The count so far is the picture's number, from 1, and finish gives it the matching name: the
  // first picture is "/Im1".
  return static_cast<int>(imageObjects_.size());
}

int PdfDocument::addImage(int width, int height, std::string_view rgb) {
  return writeImage(width, height, "/DeviceRGB", rgb);
}

int PdfDocument::addIndexedImage(int width, int height, std::string_view palette,
                                 std::string_view indexes) {
  // The palette as a hex string: the colours of index 0, 1, ... three bytes each.
  static constexpr char kHex[] = "0123456789ABCDEF";
  // PDF wants the highest index, not the count: a palette of 12 bytes has four colours and gives
  // 3.
  std::string colorSpace = "[/Indexed /DeviceRGB " + std::to_string(palette.size() / 3 - 1) + " <";
  for (const char byte : palette) {
    colorSpace += kHex[static_cast<unsigned char>(byte) >> 4];
    colorSpace += kHex[static_cast<unsigned char>(byte) & 15];
  }
  colorSpace += ">]";
  return writeImage(width, height, colorSpace, indexes);
}

void PdfDocument::addPage(double width, double height, const PdfContent& content) {
  // Codes shown on any page add up here, as the pages share one cut of each font.
  for (const PdfFont font : {PdfFont::Regular, PdfFont::Bold}) {
    shown_[IndexOf(font)] |= content.codesShown(font);
  }
  const int contents = beginObject();
  writeStream("", content.bytes());
  pages_.push_back(beginObject());
  // A content stream used only to write the four numbers in the same format as the drawing.
  PdfContent box;
  box.rectangle(0, 0, width, height);
  std::string mediaBox = box.bytes();
  mediaBox.resize(mediaBox.size() - 4);  // without " re\n"
  out_ += "<< /Type /Page /Parent " + Ref(kPageTree) + " /MediaBox [" + mediaBox + "] /Resources " +
          Ref(kResources) + " /Contents " + Ref(contents) + " >>\nendobj\n";
}

std::string PdfDocument::finish() {
  // No page or picture may be added after this point, since the fonts' cut and the lists of
  // objects are now final.
  writeFont(kRegularFont, PdfFont::Regular);
  writeFont(kBoldFont, PdfFont::Bold);
  beginObject(kResources);
  out_ += "<< /Font << /F1 " + Ref(kRegularFont) + " /F2 " + Ref(kBoldFont) + " >>";
  if (!imageObjects_.empty()) {
    out_ += " /XObject <<";
    for (std::size_t k = 0; k < imageObjects_.size(); ++k) {
      out_ += " /Im" + std::to_string(k + 1) + " " + Ref(imageObjects_[k]);
    }
    out_ += " >>";
  }
  out_ += " >>\nendobj\n";
  beginObject(kPageTree);
  out_ += "<< /Type /Pages /Kids [";
  for (const int page : pages_) out_ += Ref(page) + " ";
  out_ += "] /Count " + std::to_string(pages_.size()) + " >>\nendobj\n";
  beginObject(kCatalog);
  // The pages are drawn at their true size: viewers are asked not to fit them to the paper.
  out_ += "<< /Type /Catalog /Pages " + Ref(kPageTree) +
          " /ViewerPreferences << /PrintScaling /None >> >>\nendobj\n";

  // The table lists the byte offset of every object from 1 on, so all the reserved ones must have
  // been written by here. The extra entry in the count is object 0, which heads the list of free
  // objects.
  const std::size_t xref = out_.size();
  out_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
  char entry[24];
  for (const std::size_t offset : offsets_) {
    // An entry must be exactly 20 bytes, as readers jump straight to the one they need; the space
    // before the line feed makes up the two-byte line end.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    out_ += entry;
  }
  out_ += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " + Ref(kCatalog) +
          " /Info " + Ref(kInfo) + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  // Moves the bytes out, so finish can be called only once on a document.
  return std::move(out_);
}

}  // namespace tessaro
