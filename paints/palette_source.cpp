/*
 * Fills the selectable palette from a template file or through LoadColors, depending on the mode.
 * The template path empties the palette, then checks the name, the file, its contents and the
 * paint count in that order. Palette and final paint maximum are set only when all of these pass.
 */
#include "paints/palette_source.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "paints/catalogue.h"
#include "paints/template_library.h"

namespace tessaro {

int SetMaxFinalColors(int count, int checkedFinalPaints) {
  return std::max(checkedFinalPaints, count);
}

Status LoadTemplateColors(ProgramData& data, const std::string& name) {
  data.PaintColors.clear();
  if (!IsPlainTemplateName(name)) {
    return Status::Error("\"" + name + "\" is not the name of a template in " +
                         data.folder.templates().string() + ".");
  }
  const std::filesystem::path path = TemplatePath(data.folder, name);
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    return Status::Error("There is no template \"" + name + "\": the file " + path.string() +
                         " does not exist.");
  }
  Palette paints;
  if (Status read = ReadTemplateFile(path, paints); !read) return read;
  if (paints.empty()) return Status::Error("The Selected Template Has NO Paints Assigned!");
  // The count has to be taken before the move below, which may leave paints without its records.
  data.MaxFinalColors = SetMaxFinalColors(paints.count(), data.checkedFinalPaints);
  data.PaintColors = std::move(paints);
  return Status::Ok();
}

Status RestorePaintColors(ProgramData& data) {
  if (data.UseTemplateMode) return LoadTemplateColors(data, data.CurrentTemplateName);
  LoadColors(data);
  return Status::Ok();
}

}  // namespace tessaro
