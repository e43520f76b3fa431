#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cli/convert_command.h"
#include "mixing/paint_suggestion.h"

namespace tessaro {

// The most paints "suggest-paints --count" takes.
inline constexpr int kMostSuggestedPaints = 100;

// What "tessaro-cli suggest-paints" is asked to do.
struct SuggestOptions {
  std::vector<std::filesystem::path> photos;
  std::filesystem::path home;  // the program folder
  Difficulty level = Difficulty::Easy;
  ScreenSize screen{1920, 1080};
  int count = 12;      // paints to choose
  int mostPaints = 1;  // paints a mix may hold: 1 (no mixing), 2 or 3
  std::string templateName;
};

// Picks options.count paints of the selected paint sets for the photos (SuggestPaints over the
// stipple colours each photo gets when it is imported as for a conversion, at the level's stipple
// size) and writes them as a new template options.templateName. A name taken already is refused
// before any photo is read. On failure message says why.
ExitCode SuggestPaintsForPhotos(const SuggestOptions& options, PaintSuggestion& suggestion,
                                std::string& message,
                                const std::function<void(const std::string&)>& warned);

}  // namespace tessaro
