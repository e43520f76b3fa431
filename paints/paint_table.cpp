/*
 * Fills a local palette record by record and moves it out after the last field, which is what lets
 * an early return leave the caller's palette alone.
 */
#include "paints/paint_table.h"

#include <cstdint>
#include <string>
#include <utility>

namespace tessaro {

Status ReadPaintTable(FieldReader& reader, Palette& paints) {
  std::int16_t count = 0;
  reader.beginRecord();
  if (Status read = reader.readNumber<std::int16_t>(count, "the paint count", 0); !read) {
    return read;
  }
  Palette table;
  // Paints are numbered from 1 to count, so the palette gets its size before the loop writes
  // through table[i].
  table.reallocate(count);
  for (int i = 1; i <= count; ++i) {
    const std::string paint = " of paint " + std::to_string(i) + " of " + std::to_string(count);
    PaintRecord& record = table[i];
    reader.beginRecord();
    // The order of the pairs is the order of the fields in the file; swapping two would exchange
    // colour components without an error.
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
  }
  paints = std::move(table);
  return Status::Ok();
}

}  // namespace tessaro
