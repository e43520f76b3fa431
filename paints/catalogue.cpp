/*
 * Loads the paint catalogue, derives the selectable paint sets from it and builds the working
 * palette from the selected sets. LoadMasterColors has to come first and BuildPaintSets second,
 * because LoadPaintList and LoadColors look up set names in the catalogue and rely on the entries
 * of PaintSets. The two file loaders work on local copies and store them in ProgramData only after
 * success. Slot 0 of PaintSets is a placeholder, so the loops over sets start at 1.
 */
#include "paints/catalogue.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "paints/field_reader.h"
#include "paints/paint_table.h"
#include "program/atomic_file.h"

namespace tessaro {

namespace {

// Appends a copy of every catalogue paint of the set name, in catalogue order; false when the
// palette would grow beyond kMaxPaints.
bool AppendPaintsOf(const std::string& name, const Palette& catalogue, Palette& palette) {
  for (int k = 1; k <= catalogue.count(); ++k) {
    if (catalogue[k].Mfg != name) continue;
    // The test comes before the append, so exactly kMaxPaints paints still fit; false means one
    // more match was waiting, and palette keeps what was added up to then.
    if (palette.count() == kMaxPaints) return false;
    palette.append(catalogue[k]);
  }
  return true;
}

// The lines of a text file without their line ends (CR LF or LF); a last line without a line
// end counts, an empty rest after the last line end does not.
std::vector<std::string_view> SplitLines(std::string_view text) {
  // The views point into the caller's text, which has to outlive them. For example, "A\r\nB" gives
  // "A" and "B", and an empty text gives no lines.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

Status WritePaintList(const std::filesystem::path& path, const std::vector<PaintSet>& sets) {
  std::string contents;
  for (std::size_t j = 1; j < sets.size(); ++j) {
    if (!sets[j].Selected) continue;
    contents += sets[j].Name;
    contents += kLineEnd;
  }
  return WriteFileAtomically(path, contents);
}

}  // namespace

Status LoadMasterColors(const std::filesystem::path& path, ProgramData& data) {
  std::string contents;
  if (Status read = ReadWholeFile(path, contents); !read) return read;
  FieldReader reader(std::move(contents), path.string());

  Palette catalogue;
  if (Status read = ReadPaintTable(reader, catalogue, PaintsBeyondCount::Refused); !read) {
    return read;
  }
  // PaintSets still describes the former catalogue after this move, so BuildPaintSets has to
  // follow.
  data.MasterColors = std::move(catalogue);
  return Status::Ok();
}

void BuildPaintSets(ProgramData& data) {
  data.PaintSets.assign(1, PaintSet{});
  // The views refer to the Mfg strings in MasterColors, which stay put because the loop changes
  // only PaintSets.
  std::unordered_set<std::string_view> known;
  const Palette& catalogue = data.MasterColors;
  for (int i = 1; i <= catalogue.count(); ++i) {
    const std::string& name = catalogue[i].Mfg;
    // An empty name never counts as found, so each such record gets a set of its own.
    if (!name.empty() && !known.insert(name).second) continue;
    data.PaintSets.push_back(PaintSet{name, false});
  }
}

Status LoadPaintList(const std::filesystem::path& path, ProgramData& data) {
  std::error_code error;
  // Only a definite absence creates the list; when the check itself fails, ReadWholeFile below
  // gets to report the reason.
  if (!std::filesystem::exists(path, error) && !error) {
    std::vector<PaintSet> sets = data.PaintSets;
    if (sets.size() > 1) sets[1].Selected = true;
    // Written before data changes, so a failed write leaves the selection and the palette as they
    // were.
    if (Status saved = WritePaintList(path, sets); !saved) return saved;
    data.PaintSets = std::move(sets);
    data.PaintColors.clear();
    return Status::Ok();
  }

  std::string contents;
  if (Status read = ReadWholeFile(path, contents); !read) return read;
  std::vector<PaintSet> sets = data.PaintSets;
  Palette palette;
  int lineNumber = 0;
  for (const std::string_view line : SplitLines(contents)) {
    ++lineNumber;
    for (std::size_t j = 1; j < sets.size(); ++j) {
      // A line that names no known set is passed over without an error.
      if (sets[j].Name != line) continue;
      sets[j].Selected = true;
      if (!AppendPaintsOf(sets[j].Name, data.MasterColors, palette)) {
        return Status::Error(path.string() + ", line " + std::to_string(lineNumber) +
                             ": the selected paint sets hold more than " +
                             std::to_string(kMaxPaints) + " paints");
      }
    }
  }
  data.PaintSets = std::move(sets);
  data.PaintColors = std::move(palette);
  return Status::Ok();
}

Status SavePaintList(const std::filesystem::path& path, const ProgramData& data) {
  return WritePaintList(path, data.PaintSets);
}

void LoadColors(ProgramData& data) {
  data.PaintColors.clear();
  for (std::size_t j = 1; j < data.PaintSets.size(); ++j) {
    if (!data.PaintSets[j].Selected) continue;
    // A full palette ends the rebuild and keeps the paints appended so far.
    if (!AppendPaintsOf(data.PaintSets[j].Name, data.MasterColors, data.PaintColors)) return;
  }
}

bool TransferPaintSet(std::vector<PaintSet>& paintSets, SetTransfer transfer,
                      const std::string& name, int listedSelected) {
  // This comes before the name test, so with a single listed entry a removal is refused even for
  // an empty name.
  if (transfer == SetTransfer::Remove && listedSelected == 1) return false;
  if (name.empty()) return true;
  for (std::size_t j = 1; j < paintSets.size(); ++j) {
    if (paintSets[j].Name == name) {
      paintSets[j].Selected = transfer == SetTransfer::Add;
      break;
    }
  }
  return true;
}

std::vector<std::string> SelectedSetNames(const std::vector<PaintSet>& paintSets) {
  std::vector<std::string> names;
  for (std::size_t j = 1; j < paintSets.size(); ++j) {
    if (paintSets[j].Selected) names.push_back(paintSets[j].Name);
  }
  return names;
}

}  // namespace tessaro
