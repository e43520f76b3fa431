// Feeds arbitrary bytes to the catalogue loader and through it to the field reader. A catalogue
// that loads must survive being written in the program's own layout (numbers plain, texts
// quoted) and read again unchanged; one that does not load must leave the data as it was and
// name the file in its message.
#include <set>
#include <string>

#include "fuzz_input.h"
#include "paints/catalogue.h"
#include "paints/field_reader.h"

namespace {

using tessaro::fuzzing::Fail;
using tessaro::fuzzing::InputFile;

std::string CatalogueText(const tessaro::Palette& paints) {
  std::string text = std::to_string(paints.count()) + std::string(tessaro::kLineEnd);
  for (int i = 1; i <= paints.count(); ++i) {
    const tessaro::PaintRecord& paint = paints[i];
    text += std::to_string(paint.Red) + "," + std::to_string(paint.Green) + "," +
            std::to_string(paint.Blue) + "," + tessaro::QuoteField(paint.Mfg) + "," +
            tessaro::QuoteField(paint.PartNumber) + "," + tessaro::QuoteField(paint.ColorName);
    text += tessaro::kLineEnd;
  }
  return text;
}

void CheckPaintSets(const tessaro::ProgramData& data) {
  std::set<std::string> names;
  for (int j = 1; j <= data.PaintSetCount(); ++j) {
    const std::string& name = data.PaintSets[j].Name;
    if (data.PaintSets[j].Selected) Fail("a new paint set is selected");
    if (!name.empty() && !names.insert(name).second) Fail("a paint set is listed twice");
  }
  if (data.PaintSetCount() > data.MasterColors.count()) Fail("more paint sets than paints");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const InputFile input(bytes, size);
  tessaro::ProgramData data;
  const tessaro::Status loaded = tessaro::LoadMasterColors(input.path(), data);
  if (!loaded) {
    if (loaded.message().rfind(input.path().string(), 0) != 0) Fail("the error names no file");
    if (!data.MasterColors.empty()) Fail("a failed load changed the catalogue");
    return 0;
  }
  tessaro::BuildPaintSets(data);
  CheckPaintSets(data);

  const std::string rewritten = CatalogueText(data.MasterColors);
  const InputFile again(reinterpret_cast<const std::uint8_t*>(rewritten.data()), rewritten.size());
  tessaro::ProgramData reread;
  if (!tessaro::LoadMasterColors(again.path(), reread)) Fail("a written catalogue does not load");
  if (!(reread.MasterColors == data.MasterColors)) Fail("a written catalogue reads differently");
  return 0;
}
