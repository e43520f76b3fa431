/*
 * Reads a TrueType file held in memory and writes a smaller one from it. TrueTypeReader checks the
 * tables in steps, each relying on what the earlier ones proved, and copies what is kept into a
 * TrueTypeFont, which therefore does not depend on the file's bytes afterwards.
 * TrueTypeFont::program later picks the glyphs needed, builds new glyf and loca tables for them
 * and passes all the tables to Assembled, which lays out the directory and the checksums.
 */
#include "output/true_type_font.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "output/pdf_text.h"

namespace tessaro {

namespace {

// The tables copied into the embedded font as they are, where the font has them: the hinting
// programs and the metrics. glyf and loca are made for the cut-down glyphs, head says so, and post
// is cut to its header (version 3: no glyph names, which a PDF viewer does not need).
constexpr std::array<const char*, 8> kCopiedTables = {"OS/2", "cmap", "cvt ", "fpgm",
                                                      "hhea", "hmtx", "maxp", "prep"};
// A version 3 post table consists of these bytes alone, so the cut table is complete.
constexpr std::size_t kPostHeader = 32;

// Big-endian numbers at offsets of a span of bytes; a read past the end yields nothing.
class Bytes {
 public:
  Bytes() = default;
  explicit Bytes(std::string_view data) : data_(data) {}

  std::size_t size() const { return data_.size(); }
  std::string_view data() const { return data_; }
  // Subtracts instead of adding offset and length, so that huge values from the file cannot wrap
  // around: in 100 bytes, offset 90 and length 20 fail because 20 is more than 10.
  bool has(std::size_t offset, std::size_t length) const {
    return offset <= data_.size() && length <= data_.size() - offset;
  }
  std::optional<std::uint32_t> u16(std::size_t offset) const { return read(offset, 2); }
  std::optional<std::uint32_t> u32(std::size_t offset) const { return read(offset, 4); }
  std::optional<int> i16(std::size_t offset) const {
    const std::optional<std::uint32_t> value = u16(offset);
    if (!value) return std::nullopt;
    // Two's complement by hand: 0xFFFF becomes 65535 - 65536 = -1, and 0x8000 becomes -32768.
    return *value >= 0x8000 ? static_cast<int>(*value) - 0x10000 : static_cast<int>(*value);
  }
  // A span that does not fit comes back empty, just like one of length 0; a caller that must tell
  // the two apart asks has() first, as readTables does.
  Bytes part(std::size_t offset, std::size_t length) const {
    return has(offset, length) ? Bytes(data_.substr(offset, length)) : Bytes();
  }

 private:
  std::optional<std::uint32_t> read(std::size_t offset, std::size_t length) const {
    if (!has(offset, length)) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < length; ++k) {
      // Without the cast to unsigned char a byte above 0x7F could be sign-extended and overwrite
      // the bytes already gathered. The result has 32 bits, so length may be at most 4.
      value = value << 8 | static_cast<unsigned char>(data_[offset + k]);
    }
    return value;
  }
  std::string_view data_;
};

void PutU16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value >> 8 & 0xFF);
  out += static_cast<char>(value & 0xFF);
}

void PutU32(std::string& out, std::uint32_t value) {
  PutU16(out, value >> 16);
  PutU16(out, value & 0xFFFF);
}

// Overwrites four bytes in place, so out must already reach offset + 4 for its length to stay the
// same.
void SetU32(std::string& out, std::size_t offset, std::uint32_t value) {
  std::string bytes;
  PutU32(bytes, value);
  out.replace(offset, 4, bytes);
}

// The sum of the big-endian words of data, padded with zeros to whole words.
std::uint32_t CheckSum(std::string_view data) {
  // The sum is meant to wrap at 32 bits. A last piece of 01 02 03 counts as the word 0x01020300.
  std::uint32_t sum = 0;
  for (std::size_t k = 0; k < data.size(); k += 4) {
    std::uint32_t word = 0;
    for (std::size_t b = 0; b < 4; ++b) {
      const std::size_t at = k + b;
      word = word << 8 | (at < data.size() ? static_cast<unsigned char>(data[at]) : 0u);
    }
    sum += word;
  }
  return sum;
}

}  // namespace

// Takes a font file apart for one call of read(). It holds only views of the file's bytes, which
// must outlive it. A false from any step refuses the whole font, and the later helpers dereference
// numbers unchecked where an earlier step has proved them present.
class TrueTypeReader {
 public:
  explicit TrueTypeReader(std::string_view file) : file_(file) {}

  std::optional<TrueTypeFont> read() {
    // The order matters: readLoca needs the offset format from readHead and the glyph count from
    // readGlyphCounts, and glyphOf, used by readMetrics, needs the map found by readCmap.
    if (!readTables() || !readHead() || !readGlyphCounts() || !readLoca() || !readCmap()) {
      return std::nullopt;
    }
    TrueTypeFont font;
    if (!readMetrics(font) || !readGlyphs(font)) return std::nullopt;
    keepTables(font);
    return font;
  }

 private:
  bool readTables() {
    const std::optional<std::uint32_t> version = file_.u32(0);
    const std::optional<std::uint32_t> count = file_.u16(4);
    if (!version || !count || (*version != 0x00010000 && *version != 0x74727565)) return false;
    for (std::uint32_t k = 0; k < *count; ++k) {
      // The directory's 16-byte records follow a 12-byte header, so record 2 starts at 44. Each
      // holds a tag, a checksum that is not looked at, an offset and a length.
      const std::size_t record = 12 + 16 * static_cast<std::size_t>(k);
      const std::optional<std::uint32_t> offset = file_.u32(record + 8);
      const std::optional<std::uint32_t> length = file_.u32(record + 12);
      if (!offset || !length || !file_.has(*offset, *length)) return false;
      // Having read the record's last field proves that its tag is in the file too. Of two records
      // with the same tag the later one counts.
      tables_[std::string(file_.data().substr(record, 4))] = file_.part(*offset, *length);
    }
    for (const char* needed : {"head", "hhea", "maxp", "hmtx", "loca", "glyf", "cmap", "OS/2"}) {
      if (tables_.count(needed) == 0) return false;
    }
    return true;
  }

  bool readHead() {
    const Bytes& head = tables_["head"];
    const std::optional<std::uint32_t> unitsPerEm = head.u16(18);
    const std::optional<int> locaFormat = head.i16(50);
    // The lower limit also keeps the division in scaled() away from zero.
    if (!unitsPerEm || !locaFormat || *unitsPerEm < 16 || *unitsPerEm > 16384) return false;
    if (*locaFormat != 0 && *locaFormat != 1) return false;
    unitsPerEm_ = static_cast<int>(*unitsPerEm);
    longLoca_ = *locaFormat == 1;
    return readBox(head, 36, fontBox_);
  }

  // The box of four signed numbers at offset: left, bottom, right, top.
  static bool readBox(const Bytes& bytes, std::size_t offset, PdfGlyphBox& box) {
    const std::optional<int> left = bytes.i16(offset), bottom = bytes.i16(offset + 2),
                             right = bytes.i16(offset + 4), top = bytes.i16(offset + 6);
    if (!left || !bottom || !right || !top) return false;
    box = {*left, *bottom, *right, *top};
    return true;
  }

  // hmtx starts with advanceCount_ entries of four bytes, an advance and a side bearing; glyphs
  // beyond them share the last advance. At least one entry is required, so that there is a last
  // one.
  bool readGlyphCounts() {
    const std::optional<std::uint32_t> glyphs = tables_["maxp"].u16(4);
    const std::optional<std::uint32_t> metrics = tables_["hhea"].u16(34);
    if (!glyphs || !metrics || *glyphs == 0 || *metrics == 0 || *metrics > *glyphs) return false;
    glyphCount_ = static_cast<int>(*glyphs);
    advanceCount_ = static_cast<int>(*metrics);
    // This check lets readMetrics dereference its reads of hmtx.
    return tables_["hmtx"].has(0, 4 * static_cast<std::size_t>(advanceCount_));
  }

  bool readLoca() {
    const Bytes& loca = tables_["loca"];
    // One entry more than there are glyphs: the extra one ends the last glyph.
    glyphStart_.resize(static_cast<std::size_t>(glyphCount_) + 1);
    for (std::size_t g = 0; g < glyphStart_.size(); ++g) {
      const std::optional<std::uint32_t> start = longLoca_ ? loca.u32(4 * g) : loca.u16(2 * g);
      if (!start) return false;
      // The short format stores half the offset: 150 stands for byte 300.
      glyphStart_[g] = longLoca_ ? *start : *start * 2;
      if (glyphStart_[g] > tables_["glyf"].size()) return false;
      // Starts that never fall and stay within glyf keep the subtraction in glyph() from going
      // below zero. Equal neighbours are allowed and mean a blank glyph.
      if (g > 0 && glyphStart_[g] < glyphStart_[g - 1]) return false;
    }
    return true;
  }

  // The subtable of cmap that maps Unicode, of format 4.
  bool readCmap() {
    const Bytes& cmap = tables_["cmap"];
    const std::optional<std::uint32_t> count = cmap.u16(2);
    if (!count) return false;
    for (std::uint32_t k = 0; k < *count; ++k) {
      const std::size_t record = 4 + 8 * static_cast<std::size_t>(k);
      const std::optional<std::uint32_t> platform = cmap.u16(record);
      const std::optional<std::uint32_t> encoding = cmap.u16(record + 2);
      const std::optional<std::uint32_t> offset = cmap.u32(record + 4);
      if (!platform || !encoding || !offset) return false;
      const bool unicode = *platform == 0 || (*platform == 3 && *encoding == 1);
      // A subtable whose offset lies past the end gives an empty optional, which does not equal 4,
      // so it is passed over like one of another format. The first subtable that fits is taken.
      if (unicode && cmap.u16(*offset) == 4u) {
        const std::optional<std::uint32_t> length = cmap.u16(*offset + 2);
        const std::optional<std::uint32_t> segments = cmap.u16(*offset + 6);
        // The file stores twice the number of segments, so an odd value cannot be right.
        if (!length || !segments || *segments % 2 != 0) return false;
        unicodeMap_ = cmap.part(*offset, *length);
        segmentCount_ = *segments / 2;
        // Room for the 14-byte header, four arrays of two bytes a segment and two bytes of padding
        // between the first two arrays: 56 bytes for 5 segments. glyphOf relies on this for its
        // unchecked reads.
        return unicodeMap_.has(0, 16 + 8 * static_cast<std::size_t>(segmentCount_));
      }
    }
    return false;
  }

  // The glyph number of a character; 0, the missing glyph, where the font has none.
  int glyphOf(char32_t c) const {
    // For 5 segments the arrays start at 14, 26, 36 and 46; the extra 2 steps over the padding
    // after the segment ends.
    const std::size_t ends = 14, starts = ends + 2 * segmentCount_ + 2,
                      deltas = starts + 2 * segmentCount_, ranges = deltas + 2 * segmentCount_;
    for (std::size_t s = 0; s < segmentCount_; ++s) {
      // The format sorts segments by their last character, so the first one that ends at or after
      // c is the only one that can hold it. If it starts after c, the character falls in a gap.
      if (*unicodeMap_.u16(ends + 2 * s) < c) continue;
      const std::uint32_t start = *unicodeMap_.u16(starts + 2 * s);
      if (c < start) return 0;
      const std::uint32_t delta = *unicodeMap_.u16(deltas + 2 * s);
      const std::size_t rangeAt = ranges + 2 * s;
      const std::uint32_t range = *unicodeMap_.u16(rangeAt);
      std::uint32_t glyph = c;
      if (range != 0) {
        // A range other than 0 counts bytes from its own slot to a list of glyph numbers. With the
        // slot at 46, a range of 10 and c three past the start, the number is at 46 + 10 + 6 = 62.
        // The list lies beyond the part readCmap checked, so this read is tested.
        const std::optional<std::uint32_t> listed =
            unicodeMap_.u16(rangeAt + range + 2 * (c - start));
        if (!listed || *listed == 0) return 0;
        glyph = *listed;
      }
      // The delta is added modulo 65536, which lets it act as a negative number: character 65 with
      // delta 65507 gives 65572, and so glyph 36.
      glyph = (glyph + delta) & 0xFFFF;
      // Numbers beyond the font's glyphs become the missing glyph, so that callers can use the
      // result as an index.
      return static_cast<int>(glyph) < glyphCount_ ? static_cast<int>(glyph) : 0;
    }
    return 0;
  }

  // The bytes of glyph g in glyf, empty for a blank. The end is the next glyph's start, so g must
  // be from 0 to glyphCount_ - 1.
  Bytes glyph(int g) const {
    const std::size_t start = glyphStart_[static_cast<std::size_t>(g)];
    return tables_.at("glyf").part(start, glyphStart_[static_cast<std::size_t>(g) + 1] - start);
  }

  // Font units to thousandths of the font size, to the nearest whole number: at 2048 units per em,
  // 1409 becomes 688.
  int scaled(int units) const {
    return static_cast<int>(std::lround(units * 1000.0 / unitsPerEm_));
  }

  PdfGlyphBox scaledBox(const PdfGlyphBox& box) const {
    return {scaled(box.left), scaled(box.bottom), scaled(box.right), scaled(box.top)};
  }

  bool readMetrics(TrueTypeFont& font) {
    PdfFontMetrics& metrics = font.metrics_;
    const Bytes& os2 = tables_["OS/2"];
    const std::optional<int> ascender = os2.i16(68), descender = os2.i16(70);
    const std::optional<std::uint32_t> version = os2.u16(0);
    if (!ascender || !descender || !version) return false;
    // The cap height was added to OS/2 in version 2; for an older table the ascender stands in for
    // it.
    const std::optional<int> capHeight = *version >= 2 ? os2.i16(88) : ascender;
    if (!capHeight) return false;
    metrics.ascender = scaled(*ascender);
    metrics.descender = scaled(*descender);
    metrics.capHeight = scaled(*capHeight);
    metrics.fontBox = scaledBox(fontBox_);
    const Bytes& hmtx = tables_["hmtx"];
    for (int code = 0; code < 256; ++code) {
      const char32_t c = WinAnsiCharacter(static_cast<unsigned char>(code));
      // A code without a character keeps the zero width, box and glyph number it was created with.
      if (c == 0) continue;
      const int g = glyphOf(c);
      font.glyphOfCode_[static_cast<std::size_t>(code)] = g;
      // With 3 advances in the table, glyph 7 takes entry 2, the last.
      const std::size_t entry = static_cast<std::size_t>(std::min(g, advanceCount_ - 1));
      metrics.width[static_cast<std::size_t>(code)] =
          scaled(static_cast<int>(*hmtx.u16(4 * entry)));
      const Bytes outline = glyph(g);
      PdfGlyphBox& box = metrics.box[static_cast<std::size_t>(code)];
      // A blank glyph, such as a space usually is, has no header to read and keeps a zero box.
      // Other outlines start with ten bytes, the contour count and then the box at offset 2.
      if (outline.size() > 0) {
        if (outline.size() < 10 || !readBox(outline, 2, box)) return false;
        box = scaledBox(box);
      }
    }
    return true;
  }

  // Copies the outlines of all glyphs, not just those with a WinAnsi code, since composites may be
  // built from others. One bad component list refuses the font, so the numbers in components_ are
  // valid indexes for program().
  bool readGlyphs(TrueTypeFont& font) const {
    font.glyphs_.resize(static_cast<std::size_t>(glyphCount_));
    font.components_.resize(static_cast<std::size_t>(glyphCount_));
    for (int g = 0; g < glyphCount_; ++g) {
      const Bytes outline = glyph(g);
      font.glyphs_[static_cast<std::size_t>(g)] = outline.data();
      if (!componentsOf(outline, font.components_[static_cast<std::size_t>(g)])) return false;
    }
    return true;
  }

  // The glyphs a composite glyph is made of; none for a simple or blank one.
  bool componentsOf(const Bytes& outline, std::vector<int>& components) const {
    const std::optional<int> contours = outline.i16(0);
    // A negative contour count marks a composite glyph; a blank outline has no count at all.
    if (!contours || *contours >= 0) return true;
    constexpr std::uint32_t kWordArguments = 0x1, kScale = 0x8, kMore = 0x20, kTwoScales = 0x40,
                            kMatrix = 0x80;
    std::size_t at = 10;
    for (;;) {
      const std::optional<std::uint32_t> flags = outline.u16(at);
      const std::optional<std::uint32_t> component = outline.u16(at + 2);
      if (!flags || !component || static_cast<int>(*component) >= glyphCount_) return false;
      components.push_back(static_cast<int>(*component));
      // Steps over flags and glyph number (4 bytes), the two arguments as words or bytes, and then
      // a scale if there is one. Word arguments with a single scale take 4 + 4 + 2 = 10 bytes, so
      // the next component is at 20. Since the offset only grows, a list without an end runs into
      // the end of the outline and is refused.
      at += 4 + ((*flags & kWordArguments) != 0 ? 4 : 2);
      if ((*flags & kScale) != 0) at += 2;
      if ((*flags & kTwoScales) != 0) at += 4;
      if ((*flags & kMatrix) != 0) at += 8;
      if ((*flags & kMore) == 0) return true;
    }
  }

  void keepTables(TrueTypeFont& font) const {
    for (const char* tag : kCopiedTables) {
      if (const auto table = tables_.find(tag); table != tables_.end()) {
        font.tables_[tag] = table->second.data();
      }
    }
    std::string head(tables_.at("head").data());
    // readHead has read the number at 50, so both bytes exist. The change has to agree with
    // program(), which writes loca with 32-bit offsets whatever the file used.
    head[50] = 0;
    head[51] = 1;  // the long loca format
    font.tables_["head"] = std::move(head);
    // post is not among the required tables; one that is absent or too short is simply not
    // embedded.
    if (const auto post = tables_.find("post");
        post != tables_.end() && post->second.has(0, kPostHeader)) {
      std::string header(post->second.data().substr(0, kPostHeader));
      SetU32(header, 0, 0x00030000);
      font.tables_["post"] = std::move(header);
    }
  }

  Bytes file_;
  std::map<std::string, Bytes> tables_;
  int unitsPerEm_ = 0;
  bool longLoca_ = false;
  PdfGlyphBox fontBox_;
  int glyphCount_ = 0;
  int advanceCount_ = 0;
  std::vector<std::size_t> glyphStart_;  // of glyph g in glyf, and the end of the last
  Bytes unicodeMap_;
  std::size_t segmentCount_ = 0;
};

namespace {

// The font file of tables by tag: the table directory, then the tables, with head's
// checkSumAdjustment set for the whole.
std::string Assembled(std::map<std::string, std::string> tables) {
  const auto count = static_cast<std::uint32_t>(tables.size());
  std::uint32_t power = 1, log = 0;
  // Finds the largest power of two not above count, for the directory's search fields. For 12
  // tables power is 8 and log 3, so the fields are 128, 3 and 12 * 16 - 128 = 64.
  while (power * 2 <= count) {
    power *= 2;
    ++log;
  }
  std::string out;
  PutU32(out, 0x00010000);
  PutU16(out, count);
  PutU16(out, power * 16);
  PutU16(out, log);
  PutU16(out, count * 16 - power * 16);
  // The first table follows the directory directly: at 12 + 16 * 12 = 204 for 12 tables.
  std::size_t offset = 12 + 16 * tables.size();
  std::size_t headAt = 0;
  for (auto& [tag, data] : tables) {
    if (tag == "head") {
      // The adjustment must be zero while head's own checksum and that of the whole file are
      // taken.
      SetU32(data, 8, 0);
      headAt = offset;
    }
    out += tag;
    PutU32(out, CheckSum(data));
    PutU32(out, static_cast<std::uint32_t>(offset));
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    // The directory gives the true length, but the next table starts at a whole word: 10 bytes
    // take up 12. The padding in the second loop must round in the same way, or the offsets
    // written here would be wrong.
    offset += (data.size() + 3) / 4 * 4;
  }
  for (const auto& [tag, data] : tables) {
    out += data;
    out.resize((out.size() + 3) / 4 * 4, '\0');
  }
  // With the field still zero, adding the difference brings the sum of the whole file to the
  // constant the format asks for.
  SetU32(out, headAt + 8, 0xB1B0AFBAu - CheckSum(out));
  return out;
}

}  // namespace

std::string TrueTypeFont::program(const std::bitset<256>& codes) const {
  std::vector<bool> used(glyphs_.size());
  // Glyph 0, the missing glyph, is kept even when codes is empty.
  std::vector<int> next = {0};
  for (std::size_t code = 0; code < codes.size(); ++code) {
    if (codes[code]) next.push_back(glyphOfCode_[code]);
  }
  // The glyphs the used ones are made of, and theirs; a glyph is looked at once, so that a
  // damaged font whose composites refer to each other still ends.
  while (!next.empty()) {
    const auto g = static_cast<std::size_t>(next.back());
    next.pop_back();
    if (used[g]) continue;
    used[g] = true;
    next.insert(next.end(), components_[g].begin(), components_[g].end());
  }
  std::string glyf, loca;
  for (std::size_t g = 0; g < glyphs_.size(); ++g) {
    // An unused glyph gets the same start as the one after it, which makes it empty. If glyph 0
    // has 20 bytes, glyph 1 is unused and glyph 2 has 9 bytes, loca becomes 0, 20, 20, 32.
    PutU32(loca, static_cast<std::uint32_t>(glyf.size()));
    if (!used[g]) continue;
    glyf += glyphs_[g];
    glyf.resize((glyf.size() + 3) / 4 * 4, '\0');
  }
  PutU32(loca, static_cast<std::uint32_t>(glyf.size()));
  // Works on a copy, so the font can produce further programs for other codes.
  std::map<std::string, std::string> tables = tables_;
  tables["glyf"] = std::move(glyf);
  tables["loca"] = std::move(loca);
  return Assembled(std::move(tables));
}

std::optional<TrueTypeFont> ReadTrueTypeFont(std::string_view file) {
  return TrueTypeReader(file).read();
}

Status ReadTrueTypeFontFile(const std::filesystem::path& path, TrueTypeFont& font) {
  // Cleared so that an older failure is not reported as the reason; if opening sets no errno, the
  // general wording is used.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return Status::Error("the font " + path.string() + " cannot be read: " +
                         (errno != 0 ? std::strerror(errno) : "the file cannot be opened"));
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::optional<TrueTypeFont> read = ReadTrueTypeFont(bytes);
  if (in.bad() || !read) {
    return Status::Error("the font " + path.string() + " is damaged: it is not a TrueType font");
  }
  // font is assigned only here, so after an error it is as the caller left it.
  font = std::move(*read);
  return Status::Ok();
}

}  // namespace tessaro
