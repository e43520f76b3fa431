// Feeds arbitrary bytes to the TrueType reader. A font it reads gives a cut-down program for every
// code that reads again as a font with the same widths; nothing is read outside the bytes.
#include <bitset>
#include <string_view>

#include "fuzz_input.h"
#include "output/true_type_font.h"

using tessaro::fuzzing::Fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::optional<tessaro::TrueTypeFont> font =
      tessaro::ReadTrueTypeFont(std::string_view(reinterpret_cast<const char*>(bytes), size));
  if (!font) return 0;
  std::bitset<256> every;
  every.set();
  const std::optional<tessaro::TrueTypeFont> cut = tessaro::ReadTrueTypeFont(font->program(every));
  if (!cut) Fail("the cut-down program is not a font");
  if (cut->metrics().width != font->metrics().width) Fail("the cut-down program changed a width");
  return 0;
}
