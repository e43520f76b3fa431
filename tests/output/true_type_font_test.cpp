// The TrueType reader on Liberation Sans, the font the PDFs embed, and on damaged copies of it:
// its metrics against the font's own tables, the cut-down program that keeps only the glyphs
// shown, and a damaged file refused without reading past its end.
#include "output/true_type_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "output/pdf_text.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

const std::filesystem::path kRegular =
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

std::uint32_t Big(const std::string& bytes, std::size_t at, int length) {
  std::uint32_t value = 0;
  for (int k = 0; k < length; ++k) value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
  return value;
}

void SetBig(std::string& bytes, std::size_t at, int length, std::uint32_t value) {
  for (int k = length - 1; k >= 0; --k, value >>= 8)
    bytes[at + k] = static_cast<char>(value & 0xFF);
}

// Where a table's directory entry lies in the file (its tag, then checksum, offset and length).
std::size_t EntryOf(const std::string& font, const std::string& tag) {
  const std::uint32_t count = Big(font, 4, 2);
  for (std::size_t k = 0; k < count; ++k) {
    if (font.compare(12 + 16 * k, 4, tag) == 0) return 12 + 16 * k;
  }
  ADD_FAILURE() << "no table " << tag;
  return 0;
}

std::size_t TableAt(const std::string& font, const std::string& tag) {
  return Big(font, EntryOf(font, tag) + 8, 4);
}

// How many glyphs of a font file have an outline: loca entries (long format) that differ from
// the next.
int GlyphsWithOutlines(const std::string& font) {
  const std::size_t loca = TableAt(font, "loca");
  const std::uint32_t glyphs = Big(font, TableAt(font, "maxp") + 4, 2);
  int count = 0;
  for (std::size_t g = 0; g < glyphs; ++g) {
    count += Big(font, loca + 4 * g, 4) != Big(font, loca + 4 * g + 4, 4) ? 1 : 0;
  }
  return count;
}

std::bitset<256> CodesOf(const std::string& winAnsi) {
  std::bitset<256> codes;
  for (const char c : winAnsi) codes.set(static_cast<unsigned char>(c));
  return codes;
}

class TrueTypeFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = testing::ReadFile(kRegular);
    ASSERT_FALSE(font.empty()) << kRegular << " is missing: install fonts-liberation";
  }
  std::string font;
};

// Liberation Sans Regular's own values, in its 2048 units per em, from its tables: hmtx gives
// "A" 1366, "1", "0" and "a" 1139, "W" 1933 and the space 569; glyf gives "A" the box 4, 0,
// 1362, 1409 and "0" 80, -20, 1059, 1430; OS/2 the ascender 1491, descender -431 and capital
// height 1409. In thousandths: the rounded share of 2048.
TEST_F(TrueTypeFontTest, ReadsTheMetricsInThousandthsOfTheSize) {
  const std::optional<TrueTypeFont> read = ReadTrueTypeFont(font);
  ASSERT_TRUE(read);
  const PdfFontMetrics& metrics = read->metrics();
  EXPECT_EQ(metrics.ascender, 728);
  EXPECT_EQ(metrics.descender, -210);
  EXPECT_EQ(metrics.capHeight, 688);
  const std::pair<char, int> widths[] = {{'A', 667}, {'1', 556}, {'0', 556},
                                         {'a', 556}, {'W', 944}, {' ', 278}};
  for (const auto& [c, width] : widths) {
    EXPECT_EQ(metrics.width[static_cast<unsigned char>(c)], width) << c;
  }
  const PdfGlyphBox a = metrics.box['A'], zero = metrics.box['0'];
  EXPECT_EQ((std::array{a.left, a.bottom, a.right, a.top}), (std::array{2, 0, 665, 688}));
  EXPECT_EQ((std::array{zero.left, zero.bottom, zero.right, zero.top}),
            (std::array{39, -10, 517, 698}));
  // The euro sign, at 0x80 in WinAnsiEncoding, is found through the character map.
  EXPECT_EQ(metrics.width[0x80], 556);
}

TEST_F(TrueTypeFontTest, TheCutDownProgramKeepsOnlyTheGlyphsShownAndReadsAsTheFont) {
  const std::optional<TrueTypeFont> read = ReadTrueTypeFont(font);
  ASSERT_TRUE(read);
  // "Paints": six letters, and the missing glyph, which every cut keeps.
  const std::string paints = read->program(CodesOf("Paints"));
  EXPECT_EQ(GlyphsWithOutlines(paints), 7);
  EXPECT_LT(paints.size(), font.size() / 2);
  // Cut to every code, the program is a font of its own with the same metrics.
  std::bitset<256> every;
  every.set();
  const std::optional<TrueTypeFont> again = ReadTrueTypeFont(read->program(every));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->metrics().width, read->metrics().width);
  for (int code = 32; code < 256; ++code) {
    const PdfGlyphBox& b1 = read->metrics().box[static_cast<std::size_t>(code)];
    const PdfGlyphBox& b2 = again->metrics().box[static_cast<std::size_t>(code)];
    EXPECT_EQ((std::array{b1.left, b1.bottom, b1.right, b1.top}),
              (std::array{b2.left, b2.bottom, b2.right, b2.top}))
        << "code " << code;
  }
  // The file's checksum: its words add up to the constant TrueType fixes.
  const std::string whole = read->program(every);
  std::uint32_t sum = 0;
  for (std::size_t k = 0; k + 4 <= whole.size(); k += 4) sum += Big(whole, k, 4);
  EXPECT_EQ(sum, 0xB1B0AFBAu);
}

TEST_F(TrueTypeFontTest, RefusesADamagedFont) {
  const std::function<void(std::string&)> damages[] = {
      [](std::string& f) { f.clear(); },
      [](std::string& f) { f.resize(11); },
      [](std::string& f) { f[0] = 'O'; },               // a CFF font's tag, OTTO
      [](std::string& f) { SetBig(f, 4, 2, 0xFFFF); },  // more tables than the file holds
      [](std::string& f) { SetBig(f, EntryOf(f, "glyf") + 8, 4, 0xFFFFFF00); },   // glyf beyond
      [](std::string& f) { SetBig(f, EntryOf(f, "loca") + 12, 4, 0xFFFFFFFF); },  // loca too long
      [](std::string& f) { f.replace(EntryOf(f, "OS/2"), 4, "OS/3"); },           // no OS/2
      [](std::string& f) { f.replace(EntryOf(f, "cmap"), 4, "cmaq"); },           // no cmap
      [](std::string& f) { SetBig(f, TableAt(f, "head") + 18, 2, 0); },           // no units
      [](std::string& f) { SetBig(f, TableAt(f, "head") + 50, 2, 2); },           // loca format
      [](std::string& f) { SetBig(f, TableAt(f, "hhea") + 34, 2, 0); },           // no advances
      [](std::string& f) { SetBig(f, TableAt(f, "maxp") + 4, 2, 0xFFFF); },       // loca too short
      [](std::string& f) { SetBig(f, TableAt(f, "loca") + 4, 2, 0); },  // glyph 1 ends first
      [](std::string& f) {  // every cmap subtable past the table's end
        const std::size_t cmap = TableAt(f, "cmap");
        for (std::size_t k = 0; k < Big(f, cmap + 2, 2); ++k) {
          SetBig(f, cmap + 8 + 8 * k, 4, 0x7FFFFFFF);
        }
      },
  };
  for (std::size_t k = 0; k < std::size(damages); ++k) {
    std::string damaged = font;
    damages[k](damaged);
    EXPECT_FALSE(ReadTrueTypeFont(damaged)) << "damage " << k;
  }
  // Cut short anywhere before its last table's end.
  for (std::size_t length = 0; length + 4 < font.size(); length += font.size() / 97) {
    EXPECT_FALSE(ReadTrueTypeFont(std::string_view(font).substr(0, length))) << length;
  }
}

// Bytes overwritten all over the file, densest in the tables' directory and the small tables:
// the reader refuses the copy or reads it, and a copy it reads gives a TrueType program for its
// glyphs; it never reads outside the bytes (which the sanitizer build checks).
TEST_F(TrueTypeFontTest, AnOverwrittenByteNeverLeadsOutsideTheFile) {
  std::bitset<256> every;
  every.set();
  int refused = 0;
  for (std::size_t at = 0; at < font.size(); at += at < 2048 ? 1 : 211) {
    for (const char value : {'\0', '\xFF', '\x80'}) {
      std::string damaged = font;
      damaged[at] = value;
      const std::optional<TrueTypeFont> read = ReadTrueTypeFont(damaged);
      if (!read) {
        ++refused;
        continue;
      }
      EXPECT_EQ(read->program(every).compare(0, 4, std::string("\0\1\0\0", 4)), 0) << at;
    }
  }
  EXPECT_GT(refused, 0);
}

TEST(TrueTypeFontFile, AMissingOrDamagedFileIsNamedWithWhatIsWrong) {
  testing::TemporaryFolder folder;
  const std::filesystem::path missing = folder / "Missing.ttf";
  const std::filesystem::path text = folder / "Text.ttf";
  testing::WriteFile(text, "not a font\n");
  TrueTypeFont font;
  const Status notRead = ReadTrueTypeFontFile(missing, font);
  EXPECT_EQ(notRead.message(),
            "the font " + missing.string() + " cannot be read: No such file or directory");
  const Status damaged = ReadTrueTypeFontFile(text, font);
  EXPECT_EQ(damaged.message(),
            "the font " + text.string() + " is damaged: it is not a TrueType font");
}

}  // namespace
}  // namespace tessaro
