#include "paints/template_library.h"

#include <algorithm>
#include <system_error>

#include "paints/field_reader.h"
#include "paints/paint_table.h"
#include "program/atomic_file.h"
#include "program/utf8.h"

namespace tessaro {

namespace fs = std::filesystem;

namespace {

// Template names are file names with ".csv" added; this keeps the file's name, and the atomic
// writer's temporary name beside it, well inside the 255 bytes a file system allows.
constexpr std::size_t kLongestTemplateName = 200;

bool HoldsLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// The ending of a template's file name.
constexpr std::string_view kTemplateEnding = ".csv";

bool IsControlCharacter(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<Utf8Character> character = DecodeUtf8(text, i);
    if (!character) return false;
    i += character->length;
  }
  return true;
}

// The file name for a note: a control character and a byte that is not UTF-8 as \xNN.
std::string ShownFileName(std::string_view fileName) {
  std::string shown;
  for (std::size_t i = 0; i < fileName.size();) {
    const std::optional<Utf8Character> character = DecodeUtf8(fileName, i);
    if (character && !IsControlCharacter(fileName[i])) {
      shown += fileName.substr(i, character->length);
      i += character->length;
      continue;
    }
    constexpr char kHex[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(fileName[i++]);
    shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
  }
  return shown;
}

// What keeps name from being a template's file name, or nothing when it can be one.
std::optional<std::string> TemplateNameFault(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name.front() == '.') return "the name starts with a dot";
  if (HoldsLineBreak(name)) return "the name holds a line break";
  if (std::any_of(name.begin(), name.end(), IsControlCharacter)) {
    return "the name holds a control character";
  }
  if (name.find_first_of("/\\:") != std::string_view::npos) {
    return "the name holds \"/\", \"\\\" or \":\"";
  }
  if (!IsUtf8(name)) return "the name is not UTF-8 text";
  if (name.size() > kLongestTemplateName) {
    return "the name is longer than " + std::to_string(kLongestTemplateName) + " bytes";
  }
  return std::nullopt;
}

Status RefuseName(std::string_view name, const char* reason) {
  std::string text = "\"";
  text += name;
  text += "\" cannot be a template name: ";
  text += reason;
  return Status::Error(text);
}

}  // namespace

fs::path TemplatePath(const ProgramFolder& folder, std::string_view name) {
  return folder.templates() / (std::string(name) + std::string(kTemplateEnding));
}

std::string TemplateFileText(const Palette& paints) {
  std::string text = " ";
  text += std::to_string(paints.count());
  text += " ";
  text += kLineEnd;
  for (int i = 1; i <= paints.count(); ++i) {
    const PaintRecord& paint = paints[i];
    // The components are bytes, and without std::to_string they would be appended as characters:
    // 65 would become the letter A.
    text += std::to_string(paint.Red) + "," + std::to_string(paint.Green) + "," +
            std::to_string(paint.Blue) + "," + QuoteField(paint.Mfg) + "," +
            QuoteField(paint.PartNumber) + "," + QuoteField(paint.ColorName);
    text += kLineEnd;
  }
  return text;
}

Status ReadTemplateFile(const fs::path& path, Palette& paints) {
  std::string contents;
  if (Status read = ReadWholeFile(path, contents); !read) return read;
  FieldReader reader(std::move(contents), path.string());
  Palette read;
  if (Status status = ReadPaintTable(reader, read, PaintsBeyondCount::Ignored); !status) {
    return status;
  }
  paints = std::move(read);
  return Status::Ok();
}

Status WriteTemplateFile(const fs::path& path, const Palette& paints) {
  // The number in the message counts from 1, as in the errors of ReadPaintTable, so both point to
  // the same paint.
  for (int i = 1; i <= paints.count(); ++i) {
    const PaintRecord& paint = paints[i];
    if (HoldsLineBreak(paint.Mfg) || HoldsLineBreak(paint.PartNumber) ||
        HoldsLineBreak(paint.ColorName)) {
      return Status::Error("Cannot write " + path.string() + ": a text of paint " +
                           std::to_string(i) + " holds a line break");
    }
  }
  return WriteFileAtomically(path, TemplateFileText(paints));
}

Status LoadTemplate(const ProgramFolder& folder, const std::string& name, OpenTemplate& open) {
  Palette paints;
  // Reading into a local palette lets name and paints change together. A new name left on the old
  // paints would make the next SaveTemplate write them over another template's file.
  if (Status read = ReadTemplateFile(TemplatePath(folder, name), paints); !read) return read;
  open.TemplateName = name;
  open.TemplatePaints = std::move(paints);
  return Status::Ok();
}

Status SaveTemplate(const ProgramFolder& folder, const OpenTemplate& open) {
  // Has to precede the name check, which would refuse an empty name as an error.
  if (open.TemplateName.empty()) return Status::Ok();
  if (!IsPlainTemplateName(open.TemplateName)) {
    return RefuseName(open.TemplateName, "it is not a plain file name");
  }
  if (Status made = folder.ensureFolder("templates"); !made) return made;
  return WriteTemplateFile(TemplatePath(folder, open.TemplateName), open.TemplatePaints);
}

TemplateListing ListTemplateLibrary(const ProgramFolder& folder) {
  const fs::path templates = folder.templates();
  std::vector<std::string> fileNames;
  std::error_code error;
  for (fs::directory_iterator it(templates, error), end; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string fileName = it->path().filename().string();
    if (fileName.front() != '.' && fileName.ends_with(kTemplateEnding)) {
      fileNames.push_back(std::move(fileName));
    }
  }
  std::sort(fileNames.begin(), fileNames.end());
  TemplateListing listing;
  for (const std::string& fileName : fileNames) {
    std::string name = fileName.substr(0, fileName.size() - kTemplateEnding.size());
    if (const std::optional<std::string> fault = TemplateNameFault(name)) {
      listing.notes.push_back((templates / ShownFileName(fileName)).string() +
                              " is not listed as a template: " + *fault);
    } else {
      listing.names.push_back(std::move(name));
    }
  }
  return listing;
}

Status StartupTemplateListing(const ProgramFolder& folder, TemplateListing& listing) {
  listing = {};
  if (Status made = folder.ensureFolder("templates"); !made) return made;
  listing = ListTemplateLibrary(folder);
  return Status::Ok();
}

bool IsPlainTemplateName(std::string_view name) { return !TemplateNameFault(name); }

std::optional<TemplateRefusal> CheckNewTemplateName(std::string_view name,
                                                    const std::vector<std::string>& listed) {
  if (name.empty())
    return TemplateRefusal{"Please enter a name for your template", "No Name Entered!"};
  if (!IsPlainTemplateName(name)) {
    return TemplateRefusal{
        "A template name becomes a file name in the templates folder. It cannot contain \"/\", "
        "\"\\\" or \":\" or control characters, cannot start with a dot, and can be at most " +
            std::to_string(kLongestTemplateName) + " bytes long.",
        "Invalid Name"};
  }
  // With the placeholder in first place the search is skipped, so its text is not taken for a used
  // name.
  const bool holdsNames = !listed.empty() && listed.front() != kNoTemplates;
  if (holdsNames && std::find(listed.begin(), listed.end(), name) != listed.end()) {
    return TemplateRefusal{"That name is already used!", "Duplicate Name"};
  }
  return std::nullopt;
}

Status CreateTemplate(const ProgramFolder& folder, const std::string& name) {
  if (!IsPlainTemplateName(name)) return RefuseName(name, "it is not a plain file name");
  if (Status made = folder.ensureFolder("templates"); !made) return made;
  const fs::path path = TemplatePath(folder, name);
  std::error_code error;
  // symlink_status looks at the entry itself, so a link whose target is gone still counts as
  // existing. On a file system that ignores case, this also finds a name that differs from a
  // listed one only in case.
  if (fs::exists(fs::symlink_status(path, error))) {
    return Status::Error("Cannot create the template \"" + name + "\": the file " + path.string() +
                         " exists already.");
  }
  // LoadTemplateColors refuses a template in this state as a palette until a paint has been saved
  // in it.
  return WriteTemplateFile(path, Palette());
}

std::optional<TemplateRefusal> CheckTemplateDeletion(int templateFileCount) {
  if (templateFileCount == 1) return TemplateRefusal{"Cannot Delete the LAST Template!", "Tessaro"};
  return std::nullopt;
}

TemplateRefusal DeleteConfirmation(std::string_view name) {
  return {"Are you CERTAIN you want to delete the template " + std::string(name) + "?",
          "Delete Template"};
}

Status DeleteTemplate(const ProgramFolder& folder, const std::string& name) {
  if (!IsPlainTemplateName(name)) return RefuseName(name, "it is not a plain file name");
  const fs::path path = TemplatePath(folder, name);
  std::error_code error;
  // remove returns false without setting an error when the file does not exist, so both results
  // are tested and that case gets its own wording.
  if (!fs::remove(path, error) || error) {
    return Status::Error("Cannot delete the template file " + path.string() + ": " +
                         (error ? error.message() : std::string("there is no such file")));
  }
  return Status::Ok();
}

}  // namespace tessaro
