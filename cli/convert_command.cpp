#include "cli/convert_command.h"

#include <chrono>
#include <cstdio>
#include <future>
#include <mutex>
#include <system_error>

#include "imaging/photo_decoder.h"
#include "imaging/picture_writer.h"
#include "output/color_chart.h"
#include "output/color_chart_image.h"
#include "output/mixing_card.h"
#include "output/match_chart_pdf.h"
#include "output/output_pictures.h"
#include "output/paint_symbols.h"
#include "output/unlabelled_paints.h"
#include "painting/area_merge.h"
#include "painting/paint_run.h"
#include "paints/catalogue.h"
#include "paints/color_matcher.h"
#include "paints/palette_source.h"
#include "paints/template_library.h"
#include "program/atomic_file.h"
#include "program/level.h"
#include "program/processor_share.h"
#include "program/qt_canvas.h"
#include "stipple/color_difference.h"
#include "stipple/conversion.h"
#include "stipple/perceptual_match.h"
#include "stipple/stipple_file.h"

namespace tessaro {

namespace {

constexpr const char* kNoMixedColours =
    "the painted picture uses no mixed colour, so no mixing card was written";

// Makes the folder a file is to be written into, where it is missing.
PhaseOutcome MakeFolderOf(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path();
  std::error_code error;
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (!error) return PhaseOutcome::Done();
  return {ExitCode::Failure, "Cannot make the folder " + folder.string() + ": " + error.message()};
}

// The report's "recipes": each mixed final colour with its paints and parts, its predicted
// colour, and the owned paint nearest to it by CIEDE2000 (the one the painter would use without
// mixing) with the difference between the two.
std::string RecipesJson(const Palette& finalPaints, const Palette& owned) {
  std::string recipes = "[";
  const PerceptualMatcher nearestOwned(owned);
  for (int i = 1; i <= finalPaints.count(); ++i) {
    const PaintRecord& mix = finalPaints[i];
    if (!mix.mixed()) continue;
    std::string parts = "[";
    for (const MixPart& part : mix.Recipe) {
      parts += std::string(parts.size() > 1 ? ", " : "") + "{\"mfg\": " + JsonString(part.Mfg) +
               ", \"part_number\": " + JsonString(part.PartNumber) +
               ", \"color_name\": " + JsonString(part.ColorName) +
               ", \"parts\": " + std::to_string(part.Parts) + "}";
    }
    const PerceptualMatcher::Match nearest = nearestOwned.nearest(SrgbToLab(mix.color()));
    const PaintRecord& paint = owned[nearest.index];
    char difference[32];
    std::snprintf(difference, sizeof difference, "%.4f", nearest.distance);
    recipes += std::string(recipes.size() > 1 ? "," : "") +
               "\n    {\"index\": " + std::to_string(i) + ", \"paints\": " + parts +
               "], \"rgb\": [" + std::to_string(mix.Red) + ", " + std::to_string(mix.Green) + ", " +
               std::to_string(mix.Blue) +
               "], \"nearest_paint\": {\"mfg\": " + JsonString(paint.Mfg) +
               ", \"part_number\": " + JsonString(paint.PartNumber) +
               ", \"color_name\": " + JsonString(paint.ColorName) +
               "}, \"delta_e00\": " + difference + "}";
  }
  return recipes + (recipes.size() > 1 ? "\n  ]" : "]");
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': quoted += "\\\""; break;
      case '\\': quoted += "\\\\"; break;
      case '\n': quoted += "\\n"; break;
      case '\r': quoted += "\\r"; break;
      case '\t': quoted += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          quoted += escaped;
        } else {
          quoted += c;
        }
    }
  }
  return quoted + "\"";
}

std::string ProgramFolderProblem(const std::filesystem::path& home) {
  std::error_code error;
  if (std::filesystem::is_directory(home, error)) return {};
  if (std::filesystem::exists(home, error)) {
    return "The program folder " + home.string() + " is not a folder.";
  }
  const std::filesystem::path parent = home.parent_path();
  if (!parent.empty() && !std::filesystem::is_directory(parent, error)) {
    return "The program folder " + home.string() + " does not exist, nor does the folder " +
           parent.string() + " it would be made in.";
  }
  return "The program folder " + home.string() + " does not exist.";
}

std::filesystem::path PicturesFolder(const ConvertOptions& options) {
  return options.out.empty() ? ProgramFolder(options.home).results() : options.out;
}

PhaseOutcome PhaseOutcome::FromInput(const Status& status) {
  if (status.ok()) return Done();
  return {ExitCode::BadInput, status.message()};
}

PhaseOutcome PhaseOutcome::FromOther(const Status& status) {
  if (status.ok()) return Done();
  return {ExitCode::Failure, status.message()};
}

ConvertCommand::ConvertCommand(ConvertOptions options, Progress& progress)
    : options_(std::move(options)), progress_(progress) {}

ConvertCommand::~ConvertCommand() {
  tellPaintingWritten();
  if (reference_.valid()) reference_.wait();
}

std::vector<ConvertCommand::Phase> ConvertCommand::phases() const {
  std::vector<Phase> list = {{"setup", &ConvertCommand::setUp, false},
                             {"import", &ConvertCommand::importPhoto, false},
                             {"conversion", &ConvertCommand::changeToStipples, false}};
  // The chart of alternatives is made from the final paints, as the colour matcher shows them.
  if (!options_.matchChart.empty()) {
    list.push_back({"match_chart", &ConvertCommand::saveMatchChart});
  }
  if (options_.saveStipples) list.push_back({"stipple_file", &ConvertCommand::saveStipples});
  // Painted after the stipple file is saved, as the touch-up editor saves it before "Paint It".
  list.push_back({"paint_run", &ConvertCommand::paintIt});
  // The measure costs about as much as the whole conversion, so it is made only when asked for.
  if (options_.fidelity && !options_.report.empty()) {
    list.push_back({"fidelity", &ConvertCommand::measureFidelity});
  }
  list.push_back({"pictures", &ConvertCommand::savePictures});
  if (!options_.pdf.empty()) list.push_back({"pattern_pdf", &ConvertCommand::savePatternPdf});
  if (!options_.mixCard.empty()) list.push_back({"mixing_card", &ConvertCommand::saveMixingCard});
  return list;
}

ExitCode ConvertCommand::run(std::string& message) {
  const std::vector<Phase> list = phases();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].writesOutputs && !outputLock_) lockOutputFolders();
    if (phaseStarted)
      phaseStarted(list[i].name, static_cast<int>(i + 1), static_cast<int>(list.size()));
    const auto start = std::chrono::steady_clock::now();
    const PhaseOutcome outcome = (this->*list[i].run)();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    timings_.emplace_back(list[i].name, took.count());
    if (!outcome.ok()) {
      message = outcome.message;
      return outcome.code;
    }
  }
  if (!options_.report.empty()) {
    const PhaseOutcome written =
        PhaseOutcome::FromOther(WriteFileAtomically(options_.report, reportJson()));
    if (!written.ok()) {
      message = written.message;
      return written.code;
    }
  }
  return ExitCode::Done;
}

namespace {

// The palette as the Paint Shop's mode gives it: a template's paints, or the selected paint sets.
// A paint list made just now selects a set without adding its paints; choosing the settings in
// the menus would rebuild the palette from the selected sets.
PhaseOutcome ChoosePalette(const ConvertOptions& options, ProgramData& data,
                           const std::filesystem::path& paintList) {
  if (!options.templateName.empty()) {
    data.UseTemplateMode = true;
    data.CurrentTemplateName = options.templateName;
    if (Status s = RestorePaintColors(data); !s) {
      const std::string path = TemplatePath(data.folder, options.templateName).string();
      const bool namesFile = s.message().find(path) != std::string::npos;
      return {ExitCode::BadInput,
              namesFile ? s.message() : "Template " + path + ": " + s.message()};
    }
    return PhaseOutcome::Done();
  }
  if (data.PaintColors.empty()) {
    if (Status s = RestorePaintColors(data); !s) return PhaseOutcome::FromInput(s);
  }
  if (data.PaintColors.empty()) {
    return {ExitCode::BadInput,
            paintList.string() +
                ": the selected paint sets hold no paints to match the photo to. Select paint "
                "sets in the desktop program's Paint Shop, or use --template."};
  }
  return PhaseOutcome::Done();
}

}  // namespace

PhaseOutcome SetUpProgramData(const ConvertOptions& options, ProgramData& data) {
  if (std::string problem = ProgramFolderProblem(options.home); !problem.empty()) {
    return {ExitCode::BadInput, std::move(problem)};
  }
  std::error_code error;
  data.folder = ProgramFolder(options.home);
  if (Status s = LoadMasterColors(data.folder.dataFile("tessaropaint.csv"), data); !s) {
    return PhaseOutcome::FromInput(s);
  }
  BuildPaintSets(data);
  data.PaintColors.clear();
  const std::filesystem::path paintList = data.folder.dataFile("paintlist.txt");
  // A missing paint list is made anew; failing to write it is no fault of the input.
  const bool listGiven = std::filesystem::exists(paintList, error);
  if (Status s = LoadPaintList(paintList, data); !s) {
    return listGiven ? PhaseOutcome::FromInput(s) : PhaseOutcome::FromOther(s);
  }
  if (Status s = SetupBMPSymbols(data.folder.dataFile("Symbols.txt"), data.symbols); !s) {
    return PhaseOutcome::FromInput(s);
  }
  data.checkedDifficulty = options.level;
  data.StippleSize = StippleSizeOf(options.level);
  data.HalfStippleSize = data.StippleSize / 2;
  data.MaxFinalColors = options.finalPaints;
  data.checkedFinalPaints = options.finalPaints;
  data.sampleMethod = options.sample;
  data.minimumArea = options.minimumArea;
  data.matchMode = options.match;
  data.mixPaints = options.mix;
  data.pictureFormat = options.format;
  return ChoosePalette(options, data, paintList);
}

PhaseOutcome ConvertCommand::setUp() { return SetUpProgramData(options_, data_); }

PhaseOutcome ConvertCommand::importPhoto() {
  // Loading the font files takes about as long as numbering the sheet; it is done meanwhile.
  chartFonts_ = std::async(BesideWorkLaunch(), LoadChartFonts);
  std::vector<std::string> warnings;
  const Status imported =
      ImportPhoto(data_, options_.photo, options_.screen, progress_, nullptr, &warnings);
  if (warned) {
    for (const std::string& warning : warnings) {
      warned("the photo " + options_.photo.string() + ": " + warning);
    }
  }
  return PhaseOutcome::FromInput(imported);
}

PhaseOutcome ConvertCommand::changeToStipples() {
  ownedPaints_ = data_.PaintColors;
  const PhaseOutcome converted = PhaseOutcome::FromInput(ChangeToStipples(data_, progress_));
  if (const std::string note = SymbolLimitNote(data_); warned && !note.empty()) {
    warned(options_.photo.string() + ": " + note);
  }
  return converted;
}

PhaseOutcome ConvertCommand::paintIt() {
  MergeSmallAreasBeforePainting(data_, progress_);
  startReference();
  PaintStipplePicture(data_, progress_);
  return PhaseOutcome::Done();
}

// The photo's files are written while the folders they go to are locked, so that another program
// writing files of the same names at the same time waits for this one's whole set, or this one
// for its. The folders the program makes are made here already, so that they can be locked; the
// phase that writes into one still says why where it cannot be made.
void ConvertCommand::lockOutputFolders() {
  std::vector<std::filesystem::path> folders = {PicturesFolder(options_)};
  if (options_.saveStipples && data_.folder.ensureFolder("Saved Stipples")) {
    folders.push_back(data_.folder.savedStipples());
  }
  for (const std::filesystem::path& file : {options_.matchChart, options_.pdf, options_.mixCard}) {
    if (!file.empty()) folders.push_back(file.parent_path());
  }
  std::error_code error;
  for (const std::filesystem::path& folder : folders) {
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
  }
  // The report's folder is never made: a report asked for in a missing folder fails.
  if (!options_.report.empty()) folders.push_back(options_.report.parent_path());
  for (std::filesystem::path& folder : folders) {
    if (folder.empty()) folder = ".";
  }
  outputLock_.emplace(folders);
}

// The reference painting shows the final stipples, which the painting leaves as they are (it
// records areas beside them): a worker draws and writes it while the painting runs, where the
// photo has more than one processor. It takes its name after the painted picture, so that "Save
// Everything" still makes the pictures appear in their order.
void ConvertCommand::startReference() {
  const std::filesystem::path folder = PicturesFolder(options_);
  const int width = data_.WorkFrame.width();
  const int height = data_.WorkFrame.height();
  reference_ = std::async(BesideWorkLaunch(), [this, folder, width, height,
                                               paintingWritten = paintingWritten_.get_future()] {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    SilentProgress silent;
    return WriteSymbolReference(data_, width, height,
                                OutputPath(folder, data_, OutputPicture::Reference), silent,
                                [&paintingWritten] { paintingWritten.wait(); });
  });
}

void ConvertCommand::tellPaintingWritten() {
  if (paintingWrittenTold_) return;
  paintingWrittenTold_ = true;
  paintingWritten_.set_value();
}

// Measured on the painted picture before the pictures are drawn from it.
PhaseOutcome ConvertCommand::measureFidelity() {
  fidelity_ = MeasureFidelity(data_);
  return PhaseOutcome::Done();
}

PhaseOutcome ConvertCommand::saveStipples() {
  if (Status s = SaveStipples(data_, data_.PaintColors, data_.StippleGrid); !s) {
    return PhaseOutcome::FromOther(s);
  }
  outputs_.emplace_back("stipples", data_.stippleFilePath());
  return PhaseOutcome::Done();
}

// "Print Color Match Chart" of the colour matcher, saved as a PDF file: every final paint with
// its four alternatives from the selected paint sets.
PhaseOutcome ConvertCommand::saveMatchChart() {
  if (PhaseOutcome made = MakeFolderOf(options_.matchChart); !made.ok()) {
    return made;
  }
  ColorMatcher matcher(data_.PaintColors);
  matcher.LoadSwapColors(data_.MasterColors, SelectedSetNames(data_.PaintSets));
  const std::vector<ChartLine> lines = ColorMatchChart(matcher, data_.PhotoName);
  if (Status s = SaveColorMatchChartPdf(options_.matchChart, lines, lines[1].text); !s) {
    return PhaseOutcome::FromOther(s);
  }
  outputs_.emplace_back("match_chart", options_.matchChart);
  return PhaseOutcome::Done();
}

// "Save Everything" into the output folder: the painted picture, the symbol reference, the colour
// chart and the paint-by-symbol sheet.
PhaseOutcome ConvertCommand::savePictures() {
  const std::filesystem::path folder = PicturesFolder(options_);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    return {ExitCode::Failure,
            "Cannot make the folder " + folder.string() + ": " + error.message()};
  }
  // The chart's text is drawn on a worker while the sheet is numbered; the worker writes it as
  // soon as the reference painting, which comes before it, is written.
  std::once_flag referenceWritten;
  std::promise<void> chartMayAppear;
  const auto tellReferenceWritten = [&] {
    std::call_once(referenceWritten, [&] { chartMayAppear.set_value(); });
  };
  std::future<Status> chart = std::async(
      BesideWorkLaunch(),
      [this, &folder, content = FillColorChart(data_), mayAppear = chartMayAppear.get_future()] {
        if (chartFonts_.valid()) chartFonts_.wait();
        cDIBSection image;
        const bool made = image.copyFromCanvas(CanvasFromImage(RenderColorChart(content)));
        mayAppear.wait();
        const std::filesystem::path path = OutputPath(folder, data_, OutputPicture::Chart);
        if (!made) {
          return Status::Error("Cannot write " + path.string() + ": the picture cannot be made");
        }
        return SavePicture(image, path, data_.pictureFormat);
      });
  // The chart's worker is let go on every way out, also where saving stops early.
  struct ChartRelease {
    const decltype(tellReferenceWritten)& tell;
    ~ChartRelease() { tell(); }
  } const chartRelease{tellReferenceWritten};
  // The reference painting begun while the photo was painted takes its name after the painting.
  std::function<Status()> finishReference;
  if (reference_.valid()) {
    finishReference = [&] {
      tellPaintingWritten();
      Status written = reference_.get();
      tellReferenceWritten();
      return written;
    };
  }
  const auto saveChart = [&] {
    tellReferenceWritten();
    return chart.get();
  };
  const Status saved =
      SaveEverything(data_, folder, progress_, saveChart,
                     {.pixelAreas = &pixelAreas_, .saveReference = finishReference});
  if (!saved) return PhaseOutcome::FromOther(saved);
  const std::pair<const char*, OutputPicture> pictures[] = {{"painting", OutputPicture::Painting},
                                                            {"reference", OutputPicture::Reference},
                                                            {"sheet", OutputPicture::Sheet},
                                                            {"chart", OutputPicture::Chart}};
  for (const auto& [kind, picture] : pictures) {
    outputs_.emplace_back(kind, OutputPath(folder, data_, picture));
  }
  return PhaseOutcome::Done();
}

// "Save Pattern as PDF…": the areas and symbols of the sheet as a print-ready PDF.
PhaseOutcome ConvertCommand::savePatternPdf() {
  if (PhaseOutcome made = MakeFolderOf(options_.pdf); !made.ok()) return made;
  if (Status s = SavePatternPdf(data_, options_.pdf, options_.paper, progress_, &patternPdf_); !s) {
    return PhaseOutcome::FromOther(s);
  }
  outputs_.emplace_back("pdf", options_.pdf);
  // A pattern of mostly single stipples prints as specks a few millimetres wide.
  if (const std::optional<MergeAdvice> advice = AdviseMerge(data_); warned && advice) {
    warned(options_.photo.string() + ": " + MergeAdviceText(*advice) + " (--min-area " +
           std::to_string(kAdvisedMinimumArea) + ")");
  }
  return PhaseOutcome::Done();
}

// The mixing card of the painted picture's mixed colours. A conversion whose final colours are all
// paints from the tube has none to list: the user hears so, and no card is written.
PhaseOutcome ConvertCommand::saveMixingCard() {
  if (MixingCardOf(data_).rows.empty()) {
    if (warned) warned(options_.photo.string() + ": " + kNoMixedColours);
    return PhaseOutcome::Done();
  }
  if (PhaseOutcome made = MakeFolderOf(options_.mixCard); !made.ok()) return made;
  if (Status s = WriteMixingCard(data_, options_.mixCard, options_.paper); !s) {
    return PhaseOutcome::FromOther(s);
  }
  outputs_.emplace_back("mixing_card", options_.mixCard);
  return PhaseOutcome::Done();
}

std::string ConvertCommand::reportJson() const {
  std::string json = "{\n";
  const auto field = [&json](const char* name, const std::string& value) {
    json += "  " + JsonString(name) + ": " + value + ",\n";
  };
  field("photo", JsonString(options_.photo.string()));
  field("level", JsonString(LevelOfSizeOrEasy(data_.StippleSize).cliName));
  field("template",
        options_.templateName.empty() ? std::string("null") : JsonString(options_.templateName));
  field("stipple_size", std::to_string(data_.StippleSize));
  field("work_width", std::to_string(data_.WorkWidth));
  field("work_height", std::to_string(data_.WorkHeight));
  field("grid_columns", std::to_string(data_.GridColumns));
  field("grid_rows", std::to_string(data_.GridRows));
  field("paint_count", std::to_string(data_.PaintColors.count()));
  field("min_area", std::to_string(data_.minimumArea));
  field("areas", std::to_string(data_.CellTotal));
  field("pixel_areas", std::to_string(pixelAreas_));

  const std::vector<std::int32_t> stipples = CountStipples(data_);
  std::string paints = "[";
  for (int i = 1; i <= data_.PaintColors.count(); ++i) {
    const PaintRecord& p = data_.PaintColors[i];
    const std::int32_t tally = stipples[static_cast<std::size_t>(i)];
    paints += std::string(i > 1 ? "," : "") + "\n    {\"index\": " + std::to_string(i) +
              ", \"mfg\": " + JsonString(p.Mfg) + ", \"part_number\": " + JsonString(p.PartNumber) +
              ", \"color_name\": " + JsonString(p.ColorName) + ", \"rgb\": [" +
              std::to_string(p.Red) + ", " + std::to_string(p.Green) + ", " +
              std::to_string(p.Blue) + "], \"stipples\": " + std::to_string(tally) +
              ", \"share\": " +
              JsonString(PercentText(PaintShare(tally, data_.GridColumns, data_.GridRows))) + "}";
  }
  field("paints", paints + (data_.PaintColors.empty() ? "]" : "\n  ]"));
  // The paints without a symbol, whose areas the sheet leaves blank.
  std::string unlabelled = "[";
  for (const int p : UnlabelledPaints(data_.PaintColors.count())) {
    unlabelled += std::string(unlabelled.size() > 1 ? ", " : "") + std::to_string(p);
  }
  field("unlabelled_paints", unlabelled + "]");
  const SymbolLimit& limit = data_.paintsLimitedToSymbols;
  field("paints_limited_to_symbols",
        limit.applied() ? "{\"template_paints\": " + std::to_string(limit.paletteCount) +
                              ", \"matched_paints\": " + std::to_string(limit.matchedCount) +
                              ", \"final_paints\": " + std::to_string(limit.finalCount) + "}"
                        : std::string("null"));
  field("mix", std::to_string(options_.mix));
  field("recipes", RecipesJson(data_.PaintColors, ownedPaints_));

  char difference[96];
  std::snprintf(difference, sizeof difference, "\"mean_delta_e00\": %.4f, \"p95_delta_e00\": %.4f",
                fidelity_.difference.mean, fidelity_.difference.percentile95);
  if (options_.fidelity) {
    field("fidelity",
          std::string("{") + difference + ", \"areas\": " + std::to_string(fidelity_.areas) +
              ", \"one_stipple_areas\": " + std::to_string(fidelity_.oneStippleAreas) + "}");
  }

  if (!options_.pdf.empty()) {
    const PatternLayout& layout = patternPdf_.layout;
    const SymbolPlan& symbols = patternPdf_.symbols;
    char scale[32];
    std::snprintf(scale, sizeof scale, "%.4f", layout.scale);
    field("pattern_pdf",
          "{\"path\": " + JsonString(options_.pdf.string()) +
              ", \"paper\": " + JsonString(PaperName(options_.paper.paper)) +
              ", \"orientation\": " + JsonString(layout.landscape ? "landscape" : "portrait") +
              ", \"pages\": " + std::to_string(patternPdf_.pages) +
              ", \"tile_rows\": " + std::to_string(layout.rows) + ", \"tile_columns\": " +
              std::to_string(layout.columns) + ", \"mm_per_pixel\": " + scale +
              ", \"symbols_at_spot\": " + std::to_string(symbols.atSpot) +
              ", \"symbols_moved\": " + std::to_string(symbols.movedToBest) +
              ", \"areas_listed\": " + std::to_string(symbols.listed.size()) +
              ", \"labels_with_leader\": " + std::to_string(patternPdf_.leaders.size()) +
              ", \"repeats_left_out\": " + std::to_string(symbols.repeatsLeft) + "}");
  }

  std::string outputs = "{";
  for (std::size_t i = 0; i < outputs_.size(); ++i) {
    outputs += std::string(i > 0 ? ", " : "") + JsonString(outputs_[i].first) + ": " +
               JsonString(outputs_[i].second.string());
  }
  field("outputs", outputs + "}");

  std::string timings = "{";
  for (std::size_t i = 0; i < timings_.size(); ++i) {
    char milliseconds[32];
    std::snprintf(milliseconds, sizeof milliseconds, "%.3f", timings_[i].second);
    timings += std::string(i > 0 ? ", " : "") + JsonString(timings_[i].first) + ": " + milliseconds;
  }
  json += "  \"timings_ms\": " + timings + "}\n}\n";
  // Lines end with CR LF like every text file the program writes; no string holds a raw line end.
  std::string text;
  for (const char c : json) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

}  // namespace tessaro
