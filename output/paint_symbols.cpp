/*
 * Parses the symbol shapes record by record into a local table, returning at the first failed
 * read, and moves that table to the caller only once it is complete.
 */
#include "output/paint_symbols.h"

#include <cstdint>
#include <string>
#include <utility>

#include "paints/field_reader.h"

namespace tessaro {

Status SetupBMPSymbols(const std::filesystem::path& path, PaintSymbols& symbols) {
  std::string contents;
  if (Status read = ReadWholeFile(path, contents); !read) return read;
  FieldReader reader(std::move(contents), path.string());

  PaintSymbols loaded;
  for (int i = 1; i <= kSymbolCount; ++i) {
    const std::string symbol = " of symbol " + std::to_string(i);
    std::int16_t count = 0;
    reader.beginRecord();
    if (Status read = reader.readNumber<std::int16_t>(count, "the point count" + symbol, 0);
        !read) {
      return read;
    }
    std::vector<SymbolPoint>& points = loaded.SymbolTable[i].points;
    // The count must be at least 0 here, since the cast would turn -1 into a huge size.
    points.reserve(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) {
      std::int16_t x = 0;
      std::int16_t y = 0;
      const std::string point = " of point " + std::to_string(n) + symbol;
      reader.beginRecord();
      if (Status read = reader.readNumber(x, "the x" + point); !read) return read;
      if (Status read = reader.readNumber(y, "the y" + point); !read) return read;
      // A file point 5,4 is stored as (3, 0); an x below 2 or a y below 4 becomes negative.
      points.push_back({x - 2, y - 4});
    }
  }
  // Slot 0 is left as constructed; index 10, for instance, gets A.
  for (int i = 1; i <= kSymbolCount; ++i) loaded.PaintSymbolChars[i] = kSymbolCharacters[i];
  symbols = std::move(loaded);
  return Status::Ok();
}

}  // namespace tessaro
