// Feeds arbitrary bytes as the paint list to LoadPaintList against the delivered paint sets. A
// list that loads selects only sets it names and fills the palette with their paints; saved and
// loaded again it gives the same selection and the palette that LoadColors builds from it.
#include <string>

#include "fuzz_input.h"
#include "paints/catalogue.h"

namespace {

using tessaro::fuzzing::Fail;

// Every tenth paint of the delivered catalogue: all its paint sets, and small enough that each
// input costs little more than the parsing.
const tessaro::ProgramData& Catalogue() {
  static const tessaro::ProgramData data = [] {
    tessaro::ProgramData delivered;
    if (!tessaro::LoadMasterColors(TESSARO_SOURCE_DIR "/data/tessaropaint.csv", delivered)) {
      Fail("the delivered catalogue does not load");
    }
    tessaro::BuildPaintSets(delivered);
    tessaro::ProgramData sample;
    for (int i = 1; i <= delivered.MasterColors.count(); i += 10) {
      sample.MasterColors.append(delivered.MasterColors[i]);
    }
    tessaro::BuildPaintSets(sample);
    if (sample.PaintSetCount() != delivered.PaintSetCount()) Fail("the sample lacks a paint set");
    return sample;
  }();
  return data;
}

bool SameSelection(const tessaro::ProgramData& a, const tessaro::ProgramData& b) {
  for (int j = 1; j <= a.PaintSetCount(); ++j) {
    if (a.PaintSets[j].Selected != b.PaintSets[j].Selected) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const tessaro::fuzzing::InputFile input(bytes, size);
  tessaro::ProgramData data = Catalogue();
  const tessaro::Status loaded = tessaro::LoadPaintList(input.path(), data);
  if (!loaded) {
    if (loaded.message().rfind(input.path().string(), 0) != 0) Fail("the error names no file");
    if (!SameSelection(data, Catalogue()) || !data.PaintColors.empty()) {
      Fail("a failed load changed the selection");
    }
    return 0;
  }
  for (int i = 1; i <= data.PaintColors.count(); ++i) {
    bool selected = false;
    for (int j = 1; j <= data.PaintSetCount(); ++j) {
      selected |= data.PaintSets[j].Selected && data.PaintSets[j].Name == data.PaintColors[i].Mfg;
    }
    if (!selected) Fail("the palette holds a paint of a set that is not selected");
  }

  const std::filesystem::path saved = tessaro::fuzzing::ScratchFolder() / "paintlist.txt";
  if (!tessaro::SavePaintList(saved, data)) Fail("the paint list cannot be saved");
  tessaro::ProgramData reread = Catalogue();
  if (!tessaro::LoadPaintList(saved, reread)) Fail("a saved paint list does not load");
  if (!SameSelection(reread, data)) Fail("a saved paint list selects other sets");
  tessaro::LoadColors(data);
  if (!(reread.PaintColors == data.PaintColors)) Fail("a saved paint list gives another palette");
  return 0;
}
