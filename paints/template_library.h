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

// The templates folder as every template list shows it (the Paint Shop's "Templates", the
// Template Shop's list, "tessaro-cli templates"): the names of the ordinary files whose names
// end in ".csv", without that ending, sorted so that the order does not depend on the file
// system. Hidden files (the atomic writer's temporary files among them) are no templates. A
// file whose name cannot be a template name is not listed; its note names the file, a control
// character or a byte that is not UTF-8 shown as \xNN, and what is wrong with the name. An empty
// list means the lists show kNoTemplates.
struct TemplateListing {
  std::vector<std::string> names;
  std::vector<std::string> notes;
};
// A missing folder lists nothing.
TemplateListing ListTemplateLibrary(const ProgramFolder& folder);
// The listing of a template window that opens: a missing folder is created first.
Status StartupTemplateListing(const ProgramFolder& folder, TemplateListing& listing);

// A refused request: the message box's text and title.
struct TemplateRefusal {
  std::string text;
  std::string title;
};

// The checks of a new template's name against the names the Template Shop lists: an empty name,
// a name that is not a plain file name (a path separator, a drive or parent-folder reference, a
// leading dot, a control character, not UTF-8, or too long for a file name), and a name already
// listed.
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
