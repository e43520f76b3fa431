/*
 * Chooses paints that suit a set of photos and stores them as a new template. The photos are
 * imported one after another into the same ProgramData, so the stipple colours of each are sampled
 * before the next import. SuggestPaints then gets one list of colours for each photo, and its
 * choice is written out last, so a photo that fails to import leaves no template behind.
 */
#include "cli/suggest_command.h"

#include <system_error>

#include "imaging/photo_decoder.h"
#include "paints/template_library.h"
#include "stipple/conversion.h"
#include "stipple/worker_threads.h"

namespace tessaro {

namespace {

// A template of that name is listed, or a file of its name lies in the templates folder.
bool TemplateExists(const ProgramFolder& folder, const std::string& name) {
  // symlink_status looks at the entry itself, so a link whose target is gone still counts as
  // taken. With the error code a path that cannot be examined does not throw.
  std::error_code error;
  return std::filesystem::exists(
      std::filesystem::symlink_status(TemplatePath(folder, name), error));
}

Palette PaintsOf(const PaintSuggestion& suggestion) {
  Palette paints;
  for (const SuggestedPaint& suggested : suggestion.paints) paints.append(suggested.paint);
  return paints;
}

}  // namespace

// warned is called without a test, so it must hold a function.
ExitCode SuggestPaintsForPhotos(const SuggestOptions& options, PaintSuggestion& suggestion,
                                std::string& message,
                                const std::function<void(const std::string&)>& warned) {
  ConvertOptions setup;
  setup.home = options.home;
  setup.level = options.level;
  ProgramData data;
  if (const PhaseOutcome ready = SetUpProgramData(setup, data); !ready.ok()) {
    message = ready.message;
    return ready.code;
  }
  if (TemplateExists(data.folder, options.templateName)) {
    message = "the template \"" + options.templateName + "\" exists already (" +
              TemplatePath(data.folder, options.templateName).string() + "); choose another --name";
    return ExitCode::Usage;
  }
  WorkerPool& pool = WorkerPool::ofThisThread();
  std::vector<std::vector<ColorValue>> stippleColors;
  SilentProgress silent;
  for (const std::filesystem::path& photo : options.photos) {
    std::vector<std::string> warnings;
    const Status imported = ImportPhoto(data, photo, options.screen, silent, nullptr, &warnings);
    // Passed on before the result is checked, so that the warnings of a photo that fails are
    // reported too.
    for (const std::string& warning : warnings)
      warned("the photo " + photo.string() + ": " + warning);
    if (!imported) {
      message = imported.message();
      return ExitCode::BadInput;
    }
    stippleColors.push_back(SampleEveryStipple(data, data.sampleMethod, pool));
  }
  suggestion =
      SuggestPaints(data.PaintColors, stippleColors, options.count, options.mostPaints, pool);
  const Status written = CreateTemplate(data.folder, options.templateName);
  // A failed CreateTemplate is carried over into filled without writing, so one test below reports
  // either failure.
  const Status filled = written ? WriteTemplateFile(TemplatePath(data.folder, options.templateName),
                                                    PaintsOf(suggestion))
                                : written;
  if (!filled) {
    message = filled.message();
    return ExitCode::Failure;
  }
  return ExitCode::Done;
}

}  // namespace tessaro
