// Feeds arbitrary bytes to the symbol shape loader. A file that loads gives all fifty symbols
// their characters; one that does not load leaves the symbols as they were and names the file.
#include "fuzz_input.h"
#include "output/paint_symbols.h"

using tessaro::fuzzing::Fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const tessaro::fuzzing::InputFile input(bytes, size);
  tessaro::PaintSymbols symbols;
  symbols.SymbolTable[1].points.push_back({7, 7});
  const tessaro::Status loaded = tessaro::SetupBMPSymbols(input.path(), symbols);
  if (!loaded) {
    if (loaded.message().rfind(input.path().string(), 0) != 0) Fail("the error names no file");
    if (symbols.SymbolTable[1].points.size() != 1 || symbols.PaintSymbolChars[1] != 0) {
      Fail("a failed load changed the symbols");
    }
    return 0;
  }
  for (int i = 1; i <= tessaro::kSymbolCount; ++i) {
    if (symbols.PaintSymbolChars[i] != tessaro::kSymbolCharacters[i])
      Fail("a symbol lacks its character");
  }
  return 0;
}
