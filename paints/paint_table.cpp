#include "paints/paint_table.h"

#include <cstdint>
#include <string>
#include <utility>

namespace tessaro {

namespace {

// Reads one paint record; paint names it in error messages, e.g. " of paint 3 of 5".
Status ReadPaintRecord(FieldReader& reader, PaintRecord& record, const std::string& paint) {
  reader.beginRecord();
  for (auto [component, name] : {std::pair{&record.Red, "the red value"},
                                 {&record.Green, "the green value"},
                                 {&record.Blue, "the blue value"}}) {
    if (Status read = reader.readNumber<std::uint8_t>(*component, name + paint); !read) {
      return read;
    }
  }
  for (auto [text, name] : {std::pair{&record.Mfg, "the manufacturer"},
                            {&record.PartNumber, "the part number"},
                            {&record.ColorName, "the colour name"}}) {
    if (Status read = reader.readText(*text, name + paint); !read) return read;
  }
  return Status::Ok();
}

std::string Paints(int count) {
  return std::to_string(count) + (count == 1 ? " paint" : " paints");
}

// Reads on after the announced paints: an error when further lines read as whole paint records,
// counting them up to the first that does not.
Status RefusePaintsBeyond(FieldReader& reader, int count, int countLine) {
  PaintRecord further;
  int extra = 0;
  int firstLine = 0;
  while (ReadPaintRecord(reader, further, "")) {
    // A record's fields stand on one line, so the line of its last field is its own.
    if (++extra == 1) firstLine = reader.line();
  }
  if (extra == 0) return Status::Ok();
  return reader.errorOnLine(countLine, "the paint count says the file holds " + Paints(count) +
                                           ", but it holds " + std::to_string(count + extra) +
                                           ": the count leaves out the paints from line " +
                                           std::to_string(firstLine) + " on");
}

}  // namespace

Status ReadPaintTable(FieldReader& reader, Palette& paints, PaintsBeyondCount beyond) {
  std::int16_t count = 0;
  reader.beginRecord();
  if (Status read = reader.readNumber<std::int16_t>(count, "the paint count", 0); !read) {
    return read;
  }
  const int countLine = reader.line();
  Palette table;
  table.reallocate(count);
  for (int i = 1; i <= count; ++i) {
    const std::string paint = " of paint " + std::to_string(i) + " of " + std::to_string(count);
    if (Status read = ReadPaintRecord(reader, table[i], paint); !read) return read;
  }
  if (beyond == PaintsBeyondCount::Refused) {
    if (Status refused = RefusePaintsBeyond(reader, count, countLine); !refused) return refused;
  }
  paints = std::move(table);
  return Status::Ok();
}

}  // namespace tessaro
