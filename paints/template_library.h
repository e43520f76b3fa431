#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/paint_record.h"
#include "program/program_folder.h"
#include "program/status.h"

namespace tessaro {

// The template library: one text file per template in the program folder's "templates" folder,
// a template named N being the file "N.csv". A template file holds the paint count with one
// blank before and after the digits, then one line per paint: red, green and blue as plain
// numbers, then manufacturer, part number and colour name in double quotes (a quote inside a
// text doubled). Every line ends with CR LF and nothing follows the last paint line. A new
// template holds the count line " 0 " only.
//
// Every write goes through the atomic writer and waits for the disk: templates are the user's
// own data.

// The entry a template list shows when the library holds no template.
inline constexpr std::string_view kNoTemplates = "No Templates";

// The file of template name.
std::filesystem::path TemplatePath(const ProgramFolder& folder, std::string_view name);

// The text of a template file holding paints (their Tally is not stored).
std::string TemplateFileText(const Palette& paints);

// Reads a template file into paints. A missing file, a bad count, or fewer paints than the count
// announces is refused with a message naming the file (and the line), and paints is unchanged.
// Lines after the announced paints are ignored.
Status ReadTemplateFile(const std::filesystem::path& path, Palette& paints);

// Replaces the template file at path with paints. A text holding a line break cannot be stored
// in the format and is refused; nothing is written then.
Status WriteTemplateFile(const std::filesystem::path& path, const Palette& paints);

// The template open in the Template Shop.
struct OpenTemplate {
  std::string TemplateName;
  Palette TemplatePaints;
  int TemplateCount() const { return TemplatePaints.count(); }
};

// Opens template name: on success the template holds its name and paints; on failure it is
// unchanged and the error names the file.
Status LoadTemplate(const ProgramFolder& folder, const std::string& name, OpenTemplate& open);
// Writes the open template over its file; a template without a name writes nothing.
Status SaveTemplate(const ProgramFolder& folder, const OpenTemplate& open);

// The start-up listing (the Paint Shop's "Templates" and the Template Shop when they open):
// every ordinary file of the templates folder, with the last four characters of its name cut,
// whatever its extension. The folder is created when it is missing. Names are sorted so that
// the order does not depend on the file system. Hidden files (the atomic writer's temporary
// files among them) and names too short to leave a name after the cut are not templates and are
// not listed. An empty list means the lists show kNoTemplates.
Status StartupTemplateListing(const ProgramFolder& folder, std::vector<std::string>& names);
// The refresh listing (after a template was created or deleted): only files whose names end in
// the lower-case letters "csv", again with four characters cut, sorted, hidden files skipped. A
// missing folder lists nothing.
std::vector<std::string> RefreshTemplateListing(const ProgramFolder& folder);

// A refused request: the message box's text and title.
struct TemplateRefusal {
  std::string text;
  std::string title;
};

// The checks of a new template's name against the names the Template Shop lists: an empty name,
// a name that is not a plain file name (a path separator, a drive or parent-folder reference, a
// leading dot, a control character, or too long for a file name), and a name already listed.
// A list that is empty or starts with kNoTemplates holds no names.
std::optional<TemplateRefusal> CheckNewTemplateName(std::string_view name,
                                                    const std::vector<std::string>& listed);
// Whether name can be a template's file name at all.
bool IsPlainTemplateName(std::string_view name);

// Creates template name holding no paints. A file of that name that exists already (perhaps not
// listed) is never overwritten; the error says so.
Status CreateTemplate(const ProgramFolder& folder, const std::string& name);

// The last template cannot be deleted: the refusal when the list shows templateFileCount
// templates, nothing when deleting may go ahead after the confirmation.
std::optional<TemplateRefusal> CheckTemplateDeletion(int templateFileCount);
// The question asked before template name is deleted (answered with OK or Cancel).
TemplateRefusal DeleteConfirmation(std::string_view name);
// Removes the file of template name.
Status DeleteTemplate(const ProgramFolder& folder, const std::string& name);

}  // namespace tessaro
