// Feeds arbitrary bytes to the template reader. A template that loads must survive being
// written by the program and read again unchanged; one that does not load must leave the paints
// as they were and name the file in its message.
#include <string>

#include "fuzz_input.h"
#include "paints/template_library.h"

namespace {

using tessaro::fuzzing::Fail;
using tessaro::fuzzing::InputFile;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const InputFile input(bytes, size);
  tessaro::Palette paints;
  paints.append(tessaro::PaintRecord{1, 2, 3, "Kept", "K", "Kept", 0, {}});
  const tessaro::Palette before = paints;
  const tessaro::Status loaded = tessaro::ReadTemplateFile(input.path(), paints);
  if (!loaded) {
    if (loaded.message().find(input.path().string()) == std::string::npos) {
      Fail("the error names no file");
    }
    if (!(paints == before)) Fail("a failed load changed the paints");
    return 0;
  }
  const std::string rewritten = tessaro::TemplateFileText(paints);
  const InputFile again(reinterpret_cast<const std::uint8_t*>(rewritten.data()), rewritten.size());
  tessaro::Palette reread;
  if (!tessaro::ReadTemplateFile(again.path(), reread)) Fail("a written template does not load");
  if (!(reread == paints)) Fail("a written template reads differently");
  return 0;
}
