#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/photo_geometry.h"
#include "output/pattern_pdf.h"
#include "painting/fidelity.h"
#include "program/folder_lock.h"
#include "program/picture_format.h"
#include "program/program_data.h"
#include "program/progress.h"
#include "program/status.h"

namespace tessaro {

// The text as a JSON string, quoted and escaped.
std::string JsonString(std::string_view text);

// Exit status of the headless program.
enum class ExitCode : int { Done = 0, Failure = 1, Usage = 2, BadInput = 3 };

// What "tessaro-cli convert" is asked to do.
struct ConvertOptions {
  std::filesystem::path photo;
  std::filesystem::path home;  // the program folder
  Difficulty level = Difficulty::Easy;
  int finalPaints = 50;
  SampleMethod sample = SampleMethod::Averaging;
  MatchMode match = MatchMode::Rgb;
  int mix = 0;               // the most owned paints a mixed colour may hold: 2 or 3; 0 mixes none
  std::string templateName;  // the template whose paints are used; empty for the paint sets
  ScreenSize screen{1920, 1080};
  std::filesystem::path out;  // folder for the pictures; empty for the home's "Results"
  bool saveStipples = false;
  int minimumArea = 0;           // areas of fewer stipples are merged before painting; 0 is off
  std::filesystem::path report;  // the JSON summary; empty for none
  bool fidelity = false;         // the report also measures how close the painting is to the photo
  std::filesystem::path matchChart;           // the colour match chart as PDF; empty for none
  PictureFormat format = PictureFormat::Bmp;  // of the four pictures
  std::filesystem::path pdf;                  // the print-ready pattern; empty for none
  std::filesystem::path mixCard;              // the mixing card as PDF; empty for none
  PaperSettings paper;                        // the paper and orientation of both
};

// Why the program folder cannot be used: it is missing (and so is the folder it would be made
// in) or it is no folder. Empty when it is a folder.
std::string ProgramFolderProblem(const std::filesystem::path& home);

// The folder the pictures are written to: --out, else the home's "Results".
std::filesystem::path PicturesFolder(const ConvertOptions& options);

// How a phase ended: done, or failed with an exit status and a message for stderr.
struct PhaseOutcome {
  ExitCode code = ExitCode::Done;
  std::string message;

  static PhaseOutcome Done() { return {}; }
  // Failed on outside input (a data file, the photo): exit status 3.
  static PhaseOutcome FromInput(const Status& status);
  // Failed otherwise (a file that cannot be written): exit status 1.
  static PhaseOutcome FromOther(const Status& status);
  bool ok() const { return code == ExitCode::Done; }
};

// Reads the data files of the home into data and sets it up as the options ask: the level's
// stipple size, the settings, and the palette (the template's paints, or the selected paint sets').
PhaseOutcome SetUpProgramData(const ConvertOptions& options, ProgramData& data);

// The pipeline a user runs with the menus, as a sequence of named phases over one ProgramData:
// each phase is a small function, timed, and the run stops at the first that fails.
class ConvertCommand {
 public:
  // progress receives the captions the phases show.
  ConvertCommand(ConvertOptions options, Progress& progress);
  // Waits for the pictures its workers are still writing.
  ~ConvertCommand();
  ConvertCommand(const ConvertCommand&) = delete;
  ConvertCommand& operator=(const ConvertCommand&) = delete;

  // Runs the phases, then writes the report when asked for; on failure message says why.
  ExitCode run(std::string& message);

  const ProgramData& data() const { return data_; }
  // Milliseconds each phase took, in the order they ran.
  const std::vector<std::pair<std::string, double>>& timings() const { return timings_; }
  // Files written, by kind ("stipples", ...).
  const std::vector<std::pair<std::string, std::filesystem::path>>& outputs() const {
    return outputs_;
  }
  // The JSON summary of the finished run.
  std::string reportJson() const;

  // Called with the phase's name, its position from 1 and the number of phases as each begins.
  std::function<void(const std::string&, int, int)> phaseStarted;
  // Called with each warning the photo's decoder gave about a photo it read, and with the note
  // on a conversion that held its final paints to the symbols there are.
  std::function<void(const std::string&)> warned;

 private:
  struct Phase {
    const char* name;
    PhaseOutcome (ConvertCommand::*run)();
    bool writesOutputs = true;  // writes some of the photo's files, or begins to
  };
  std::vector<Phase> phases() const;

  PhaseOutcome setUp();
  PhaseOutcome importPhoto();
  PhaseOutcome changeToStipples();
  PhaseOutcome paintIt();
  PhaseOutcome measureFidelity();
  PhaseOutcome saveStipples();
  PhaseOutcome saveMatchChart();
  PhaseOutcome savePictures();
  PhaseOutcome savePatternPdf();
  PhaseOutcome saveMixingCard();
  void lockOutputFolders();
  void startReference();
  void tellPaintingWritten();

  ConvertOptions options_;
  Progress& progress_;
  ProgramData data_;
  Palette ownedPaints_;  // the paints the photo was matched to, before the conversion
  std::vector<std::pair<std::string, double>> timings_;
  std::vector<std::pair<std::string, std::filesystem::path>> outputs_;
  std::int32_t pixelAreas_ = 0;   // areas found by the numbering of the sheet
  Fidelity fidelity_;             // of the painted picture, measured for the report
  PatternPdfSummary patternPdf_;  // what the pattern's PDF holds, when one was written
  // The chart's fonts, loaded on a worker while the photo is converted and painted.
  std::future<void> chartFonts_;
  // The symbol reference painting, drawn and written on a worker while the painting runs; it
  // takes its name once the painted picture is written, as told through paintingWritten_.
  std::future<Status> reference_;
  std::promise<void> paintingWritten_;
  bool paintingWrittenTold_ = false;
  // Held from the first phase that writes the photo's files until the command ends, after its
  // workers are done.
  std::optional<FolderLock> outputLock_;
};

}  // namespace tessaro
