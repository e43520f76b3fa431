/*
 * Compares the files a run would write with the files it reads and returns a message for the first
 * clash. The photos and the program's own files are gathered first; then the paths given by
 * options are looked up, and after them the picture and stipple paths derived from each photo's
 * name. The paths are worked out from the options alone, so the check can run before the
 * conversion.
 */
#include "cli/output_check.h"

#include "imaging/photo_import.h"
#include "output/output_pictures.h"
#include "program/read_files.h"

namespace tessaro {

namespace {

// "<what> <path> is the same file as <read file>; <remedy>".
std::string SameFileMessage(const std::string& what, const std::filesystem::path& path,
                            const std::string& read, const char* remedy) {
  return what + " " + path.string() + " is the same file as " + read + "; " + remedy;
}

}  // namespace

std::string InputReplacedByOutput(const ConvertOptions& options,
                                  const std::vector<std::filesystem::path>& photos) {
  ReadFiles photoFiles;
  for (const std::filesystem::path& photo : photos) {
    photoFiles.add(photo, "the photo " + photo.string());
  }
  // Kept apart from the photos because the stipple file below is compared with the photos alone.
  ReadFiles programFiles;
  programFiles.addProgramFiles(ProgramFolder(options.home));
  // The photos are asked first, so a file in both sets is reported as a photo. Null means that
  // neither set holds the file.
  const auto readFile = [&](const std::filesystem::path& path) {
    const std::string* read = photoFiles.sameFileAs(path);
    return read != nullptr ? read : programFiles.sameFileAs(path);
  };

  const std::pair<const char*, const std::filesystem::path*> named[] = {
      {"--report", &options.report},
      {"--match-chart", &options.matchChart},
      {"--pdf", &options.pdf},
      {"--mix-card", &options.mixCard}};
  for (const auto& [option, path] : named) {
    // An empty path stands for an option that was not given.
    if (path->empty()) continue;
    if (const std::string* read = readFile(*path)) {
      return SameFileMessage(option, *path, *read, "choose another name");
    }
  }

  const std::filesystem::path folder = PicturesFolder(options);
  const int stippleSize = StippleSizeOf(options.level);
  for (const std::filesystem::path& photo : photos) {
    const std::string name = PhotoNameOf(photo.filename().string());
    for (const OutputPicture picture : {OutputPicture::Painting, OutputPicture::Reference,
                                        OutputPicture::Sheet, OutputPicture::Chart}) {
      // This has to be the name the conversion writes; a name built differently here would let a
      // clash go unnoticed.
      const std::filesystem::path path =
          folder / OutputFileName(name, stippleSize, picture, options.format);
      if (const std::string* read = readFile(path)) {
        return SameFileMessage(OutputPictureTitle(picture), path, *read,
                               "choose another --out folder");
      }
    }
    if (!options.saveStipples) continue;
    // The stipple file replaces its own earlier version in Saved Stipples, a folder the program
    // reads; only a photo is kept from being replaced by it.
    const std::filesystem::path stipples =
        StippleFilePath(ProgramFolder(options.home), name, options.level);
    if (const std::string* read = photoFiles.sameFileAs(stipples)) {
      return SameFileMessage("the stipple file", stipples, *read,
                             "convert a copy of the photo kept in another folder");
    }
  }
  return {};
}

}  // namespace tessaro
