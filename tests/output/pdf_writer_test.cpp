// The PDF writer and its text: the file's cross-reference table and streams as a reader finds
// them, content numbers written short, strings escaped, outside text in WinAnsiEncoding and word
// wrap by Liberation Sans's widths (from its hmtx table: "a" and "b" 1139, space 569 of its 2048
// units, which round to 556 and 278 thousandths of the size).
#include "output/pdf_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "output/pdf_text.h"

namespace tessaro {
namespace {

std::size_t NumberAfter(const std::string& file, const std::string& key, std::size_t from = 0) {
  const std::size_t at = file.find(key, from);
  EXPECT_NE(at, std::string::npos) << key;
  return at == std::string::npos ? 0 : std::stoul(file.substr(at + key.size()));
}

// The stream of object `number`, as its /Length gives it, inflated.
std::string StreamOf(const std::string& file, std::size_t objectAt) {
  const std::size_t length = NumberAfter(file, "/Length ", objectAt);
  const std::size_t data = file.find("stream\n", objectAt) + 7;
  EXPECT_EQ(file.compare(data + length, 10, "\nendstream"), 0) << "at " << objectAt;
  std::string inflated(1 << 20, '\0');
  uLongf size = static_cast<uLongf>(inflated.size());
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                       reinterpret_cast<const Bytef*>(file.data() + data), length),
            Z_OK);
  inflated.resize(size);
  return inflated;
}

TEST(PdfWriter, TheCrossReferenceTableFindsEveryObjectAndTheStreamsTheirData) {
  PdfDocument document("Caf\u00e9 \u2014 plan");
  const std::string rgb = {'\xff', '\0', '\0', '\0', '\xff', '\0'};
  const int image = document.addImage(2, 1, rgb);
  PdfContent first;
  first.moveTo(10, 20);
  first.lineTo(30, 40);
  first.stroke();
  first.image(image, 0, 0, 100, 50);
  document.addPage(595.28, 841.89, first);
  PdfContent second;
  second.beginText(PdfFont::Bold, 9);
  second.textAt(72, 700);
  second.showText("Paints");
  second.endText();
  document.addPage(842, 595, second);
  const std::string file = document.finish();

  ASSERT_EQ(file.rfind("%PDF-1.4\n", 0), 0u);
  ASSERT_EQ(file.substr(file.size() - 6), "%%EOF\n");
  const std::size_t xref = NumberAfter(file, "startxref\n", file.rfind("startxref"));
  ASSERT_EQ(file.compare(xref, 5, "xref\n"), 0);
  // "xref", then "0 N": objects 0 (free) to N - 1, each entry 20 bytes.
  const std::size_t count = NumberAfter(file, "xref\n0 ", xref);
  EXPECT_EQ(NumberAfter(file, "/Size ", xref), count);
  const std::size_t entries = file.find('\n', xref + 5) + 1;
  EXPECT_EQ(file.compare(entries, 20, "0000000000 65535 f \n"), 0);
  std::vector<std::size_t> offsets(count);
  for (std::size_t k = 1; k < count; ++k) {
    const std::string entry = file.substr(entries + 20 * k, 20);
    ASSERT_EQ(entry.substr(10), " 00000 n \n") << entry;
    offsets[k] = std::stoul(entry.substr(0, 10));
    const std::string header = std::to_string(k) + " 0 obj\n";
    EXPECT_EQ(file.compare(offsets[k], header.size(), header), 0) << "object " << k;
  }
  EXPECT_EQ(file.compare(entries + 20 * count, 8, "trailer\n"), 0);

  // Two pages in the page tree, with their sizes; the picture and both contents inflate to
  // what was drawn.
  EXPECT_NE(file.find("/Type /Pages /Kids ["), std::string::npos);
  EXPECT_NE(file.find("/Count 2 >>"), std::string::npos);
  EXPECT_NE(file.find("/MediaBox [0 0 595.28 841.89]"), std::string::npos);
  EXPECT_NE(file.find("/MediaBox [0 0 842 595]"), std::string::npos);
  std::vector<std::string> streams;
  for (std::size_t k = 1; k < count; ++k) {
    const std::size_t end = file.find("endobj", offsets[k]);
    if (file.substr(offsets[k], end - offsets[k]).find("stream\n") != std::string::npos) {
      streams.push_back(StreamOf(file, offsets[k]));
    }
  }
  ASSERT_EQ(streams.size(), 5u);
  EXPECT_EQ(streams[0], rgb);
  EXPECT_EQ(streams[1], "10 20 m\n30 40 l\nS\nq\n100 0 0 50 0 0 cm\n/Im1 Do\nQ\n");
  EXPECT_EQ(streams[2], "BT\n/F2 9 Tf\n72 700 Td (Paints) Tj\nET\n");
  // Then the programs of the two fonts, TrueType files (version 1.0), each with its length.
  for (const std::size_t k : {3, 4}) {
    EXPECT_EQ(streams[k].substr(0, 4), std::string("\0\1\0\0", 4)) << "stream " << k;
    EXPECT_NE(file.find("/Length1 " + std::to_string(streams[k].size()) + " "), std::string::npos);
  }
  EXPECT_NE(file.find("+LiberationSans-Bold /FirstChar 32 /LastChar 255 /Widths ["),
            std::string::npos);
  EXPECT_NE(file.find("/Encoding /WinAnsiEncoding /FontDescriptor"), std::string::npos);
  // The title in UTF-16: "Caf", e acute, " ", em dash, " plan".
  EXPECT_NE(file.find("/Title <FEFF0043006100660"
                      "0E90020201400200070006C0061006E>"),
            std::string::npos);
}

TEST(PdfContent, WritesNumbersShortAndTextEscaped) {
  PdfContent content;
  content.moveTo(12, 3.5);
  content.lineTo(-0.004, 2.999);
  content.lineTo(-1.25, 0.1);
  content.transform(0.123456789, 0, 0, -2.5, 1e3, 841.889764);
  content.fillColor(RGB(255, 128, 0));
  content.lineWidth(0.34883);
  content.showText("a(b)c\\d");
  EXPECT_EQ(content.bytes(),
            "12 3.5 m\n0 3 l\n-1.25 0.1 l\n0.123457 0 0 -2.5 1000 841.889764 cm\n"
            "1 0.502 0 rg\n0.3488 w\n(a\\(b\\)c\\\\d) Tj\n");
}

TEST(PdfContent, PlacesTextByStepsThatDoNotAddUpRoundingErrors) {
  // Td moves from the last line's start: three places 0.004 points apart are written as steps
  // from where the rounded ones put the text, so that the third lands on its own place.
  PdfContent content;
  content.beginText(PdfFont::Regular, 10);
  content.textAt(100.004, 50);
  content.textAt(100.008, 50);
  content.textAt(100.012, 60.5);
  EXPECT_EQ(content.bytes(), "BT\n/F1 10 Tf\n100 50 Td 0.01 0 Td 0 10.5 Td ");
}

TEST(PdfText, OutsideTextIsCarriedInWinAnsiOrReplaced) {
  const std::pair<const char*, std::string> cases[] = {
      {"Plain (text) \\ 1", "Plain (text) \\ 1"},
      {"M\u00fcller \u00c5\u00df\u00ff", "M\xfcller \xc5\xdf\xff"},
      {"\u20ac \u2013 \u2014 \u201c\u201d \u0152\u017e\u0178",
       "\x80 \x96 \x97 \x93\x94 \x8c\x9e\x9f"},
      {"\u6f22\u5b57 \u0394", "?? ?"},
      {"\U0001F600!", "?!"},
      {"tab\there", "tab?here"},
      {"\xc3", "?"},         // a sequence cut short
      {"\xc0\xaf", "??"},    // an overlong slash
      {"\xe2\x82x", "??x"},  // a broken three-byte sequence
      {"\x81\xffok", "??ok"},
      {"\xed\xa0\x80", "???"},       // a surrogate
      {"\xf4\x90\x80\x80", "????"},  // beyond U+10FFFF  // stray bytes
  };
  for (const auto& [utf8, winAnsi] : cases) EXPECT_EQ(WinAnsiText(utf8), winAnsi) << utf8;
}

TEST(PdfText, WrapsGreedilyAtSpacesAndBreaksWordsWiderThanTheColumn) {
  const PdfFontMetrics& font = MetricsOf(PdfFont::Regular);
  // At 10 points "ab" is 11.12 points wide and a space 2.78: "ab ab" needs 25.02.
  EXPECT_DOUBLE_EQ(TextWidth("ab ab", font, 10), 25.02);
  struct Case {
    const char* text;
    double width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"ab ab ab", 25.1, {"ab ab", "ab"}},
      {"ab ab ab", 25.0, {"ab", "ab", "ab"}},
      {"ab ab ab", 100, {"ab ab ab"}},
      {"ab  ab", 100, {"ab ab"}},
      // "abababab" is 44.48 wide: pieces of three letters fit 20 points, of four 26.
      {"abababab", 20, {"aba", "bab", "ab"}},
      {"abababab ab", 26, {"abab", "abab", "ab"}},
      {"ab abababab", 26, {"ab", "abab", "abab"}},
      // Narrower than one letter: one letter a line, nothing lost.
      {"ab", 1, {"a", "b"}},
      {"", 10, {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapText(c.text, font, 10, c.width), c.lines) << c.text << " in " << c.width;
  }
}

}  // namespace
}  // namespace tessaro
