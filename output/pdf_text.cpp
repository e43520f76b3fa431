/*
 * Turns UTF-8 into the one-byte codes the PDF's fonts are addressed by, and measures and wraps
 * text in those codes. Text goes through CodePoints and WinAnsiText first; TextWidth and WrapText
 * take the result, where one byte is one character, and would misjudge raw UTF-8. One table serves
 * both directions between Unicode and the codes 0x80 to 0x9F.
 */
#include "output/pdf_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "program/utf8.h"

namespace tessaro {

namespace {

// The characters of code page 1252 that Latin-1 has not, at codes 0x80 to 0x9F.
constexpr std::array<std::pair<char32_t, unsigned char>, 27> kCp1252Extras = {{
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
    {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
    {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
    {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
    {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
}};

char WinAnsiCode(char32_t c) {
  // Outside the table, code and code point are equal. 0x7F to 0x9F are left out here because
  // Unicode has control characters there, which end as "?".
  if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (const auto& [unicode, code] : kCp1252Extras) {
    if (unicode == c) return static_cast<char>(code);
  }
  return '?';
}

// The code point of the UTF-8 sequence at text[i], advancing i past it; an invalid sequence
// yields one replacement and skips one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const std::optional<Utf8Character> character = DecodeUtf8(text, i);
  if (!character) {
    ++i;
    return 0xFFFD;
  }
  i += character->length;
  return character->codePoint;
}

// The cast matters where char is signed: code 0x97, the em dash, would otherwise be a negative
// index.
double Advance(char c, const PdfFontMetrics& font) {
  return font.width[static_cast<unsigned char>(c)];
}

}  // namespace

char32_t WinAnsiCharacter(unsigned char code) {
  if ((code >= 0x20 && code < 0x7F) || code >= 0xA0) return code;
  for (const auto& [unicode, extra] : kCp1252Extras) {
    if (extra == code) return unicode;
  }
  return 0;
}

std::u32string CodePoints(std::string_view utf8) {
  std::u32string text;
  // A code point takes at least one byte, so this is enough room.
  text.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) text.push_back(NextCodePoint(utf8, i));
  return text;
}

std::string WinAnsiText(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size());
  for (const char32_t c : CodePoints(utf8)) text.push_back(WinAnsiCode(c));
  return text;
}

double TextWidth(std::string_view winAnsi, const PdfFontMetrics& font, double size) {
  double width = 0;
  for (const char c : winAnsi) width += Advance(c, font);
  return width * size / 1000;
}

std::vector<std::string> WrapText(std::string_view winAnsi, const PdfFontMetrics& font, double size,
                                  double width) {
  // The widths are compared unscaled: a width of 100 at size 10 leaves room for 10000 thousandths.
  // The size must be above 0.
  const double room = width * 1000 / size;  // in thousandths of the size
  std::vector<std::string> lines;
  std::string line;
  double lineWidth = 0;
  const double space = Advance(' ', font);
  std::size_t start = 0;
  while (start <= winAnsi.size()) {
    std::size_t end = winAnsi.find(' ', start);
    if (end == std::string_view::npos) end = winAnsi.size();
    std::string_view word = winAnsi.substr(start, end - start);
    start = end + 1;
    // Leading, trailing and repeated spaces give empty words, so a run of spaces shrinks to one.
    if (word.empty()) continue;
    double wordWidth = 0;
    for (const char c : word) wordWidth += Advance(c, font);
    if (!line.empty() && lineWidth + space + wordWidth <= room) {
      line += ' ';
      line += word;
      lineWidth += space + wordWidth;
      continue;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    line.clear();
    lineWidth = 0;
    // A word wider than the line is cut into pieces that fit, the last piece starting a line.
    while (wordWidth > room && word.size() > 1) {
      std::size_t fits = 0;
      double piece = 0;
      while (fits < word.size() && piece + Advance(word[fits], font) <= room) {
        piece += Advance(word[fits], font);
        ++fits;
      }
      // At least one character is taken even if it is wider than the line, or the loop would never
      // end.
      fits = std::max<std::size_t>(fits, 1);
      lines.emplace_back(word.substr(0, fits));
      for (std::size_t k = 0; k < fits; ++k) wordWidth -= Advance(word[k], font);
      word.remove_prefix(fits);
    }
    line = word;
    lineWidth = wordWidth;
  }
  // Text that is empty or only spaces still gives one empty line.
  if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace tessaro
