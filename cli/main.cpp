// tessaro-cli: the pipeline of the desktop program without its windows.
#include <unistd.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/batch_convert.h"
#include "cli/convert_command.h"
#include "cli/mix_command.h"
#include "cli/output_check.h"
#include "cli/suggest_command.h"
#include "imaging/decoder_messages.h"
#include "painting/area_merge.h"
#include "paints/template_library.h"
#include "program/atomic_file.h"
#include "program/level.h"
#include "program/memory_reuse.h"
#include "program/processor_share.h"
#include "program/program_folder.h"

namespace tessaro {

namespace {

// Shows the running phase and its latest caption on one terminal line, at most every 100 ms.
class TerminalProgress final : public Progress {
 public:
  // The base interface has no such method, so main wires it to the command's phaseStarted
  // callback. A new phase is drawn at once, past the 100 ms limit, and its text stays in phase_ as
  // the prefix of the captions that follow.
  void phase(const std::string& name, int number, int count) {
    // Two ints of at most 11 characters each, the four fixed characters and the terminating zero
    // come to 27 bytes, so 32 hold every counter. Phase 2 of 5 gives "[2/5] " before the name.
    char counter[32];
    std::snprintf(counter, sizeof counter, "[%d/%d] ", number, count);
    phase_ = counter + name;
    show(phase_, true);
  }
  // Captions may come far faster than a terminal can usefully show them. One that arrives within
  // 100 ms of the last drawn line is dropped, not queued, so the line can lag behind the work a
  // little.
  void caption(const std::string& text) override { show(phase_ + ": " + text, false); }
  void tick() override {}
  // Erases the progress line so that whatever is printed next starts on a clean row. When nothing
  // was drawn it writes nothing, which keeps escape codes out of the output.
  void finish() {
    if (shown_) std::fputs("\r\033[K", stderr);
  }

 private:
  void show(const std::string& line, bool now) {
    // The clock is invalid until its first start, so the first line is shown whatever now says.
    // After that only lines drawn restart it: with captions at 0, 60 and 120 ms, the first and the
    // third appear.
    if (!now && clock_.isValid() && clock_.elapsed() < 100) return;
    clock_.start();
    // The carriage return goes back to the first column and the escape sequence clears to the end
    // of the row, so a short line leaves no tail of a longer one. No newline is written, hence the
    // explicit flush.
    std::fprintf(stderr, "\r\033[K%s", line.c_str());
    std::fflush(stderr);
    shown_ = true;
  }

  // The counter and name of the running phase, for example "[1/4] " followed by the name.
  std::string phase_;
  QElapsedTimer clock_;
  // Set once a line has been drawn; finish() depends on it.
  bool shown_ = false;
};

// Prints the message and hands back the exit status, so that callers can end with "return
// Fail(...)". Only usage errors add the pointer to --help, since the other failures do not come
// from how the command was typed.
int Fail(ExitCode code, const std::string& message) {
  std::fprintf(stderr, "tessaro-cli: %s\n", message.c_str());
  if (code == ExitCode::Usage) std::fputs("Try 'tessaro-cli --help'.\n", stderr);
  return static_cast<int>(code);
}

// Compares with the cliName of each entry of kLevels, exactly and with regard to case. No match
// gives nullopt, which callers turn into a usage error.
std::optional<Difficulty> ParseLevel(const QString& text) {
  for (const Level& level : kLevels) {
    if (text == QLatin1String(level.cliName)) return level.difficulty;
  }
  return std::nullopt;
}

// Takes WIDTHxHEIGHT with a lower-case x and nothing around it. The pattern allows at most five
// digits a side, so toInt() cannot overflow; the range is then checked on the numbers. "1920x1080"
// passes, "199x500" fits the pattern but fails the range, and "1920 x 1080" fails the pattern.
std::optional<ScreenSize> ParseScreen(const QString& text) {
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("^(\\d{3,5})x(\\d{3,5})$")).match(text);
  if (!match.hasMatch()) return std::nullopt;
  const ScreenSize size{match.captured(1).toInt(), match.captured(2).toInt()};
  if (size.width < 200 || size.height < 200 || size.width > 20000 || size.height > 20000) {
    return std::nullopt;
  }
  return size;
}

// The hint for a photo name that the parser took for a row of one-letter options.
std::string DashedNameHint(const QStringList& arguments) {
  // The program's own name in front is skipped, and the search stops at "--", because everything
  // after that is a name already and cannot have been taken for options.
  for (const QString& argument : arguments.mid(1)) {
    if (argument == QStringLiteral("--")) break;
    // A dash with one letter, as in "-h", is an ordinary short option and gets no hint.
    // "-beach.jpg" is longer and has a single dash, so the advice becomes "./-beach.jpg" or "--"
    // before it.
    if (argument.size() > 2 && argument.startsWith('-') &&
        !argument.startsWith(QStringLiteral("--"))) {
      const std::string name = argument.toStdString();
      return "unknown option '" + name + "'; to name a photo that begins with a dash, write ./" +
             name + " or put -- before it";
    }
  }
  return {};
}

// True when relative paths can be resolved: the current folder still exists.
bool CurrentFolderExists() {
  // The overload with an error code reports a deleted folder through error and an empty path,
  // where the other overload would throw.
  std::error_code error;
  return !std::filesystem::current_path(error).empty() && !error;
}

// What is wrong with the first relative path of paths when the current folder no longer exists;
// empty when every path can be resolved.
std::string LostRelativePath(const std::vector<std::filesystem::path>& paths) {
  for (const std::filesystem::path& path : paths) {
    // An empty path stands for an option that was not given and is passed over. The file system is
    // asked only when a relative path turns up, so a run with full paths alone works even from a
    // deleted folder.
    if (!path.empty() && path.is_relative() && !CurrentFolderExists()) {
      return "the current folder no longer exists, so " + path.string() +
             " names nothing; change to an existing folder or give full paths";
    }
  }
  return {};
}

// The --jobs value given.
std::optional<int> ParseJobs(const QString& text) {
  bool number = false;
  // toInt() clears the flag for empty text, for text that is no number and for a number too large
  // for an int, so all of these are refused together with values outside 1 to 1024.
  const int jobs = text.toInt(&number);
  if (!number || jobs < 1 || jobs > 1024) return std::nullopt;
  return jobs;
}

// Several photos, or a folder of them, are converted as a batch.
bool IsBatch(const std::vector<std::filesystem::path>& arguments) {
  std::error_code error;
  // The list must not be empty, since front() is read; main makes sure of that by asking for a
  // PHOTO first. A path that does not exist sets error and counts as no folder, so it goes the way
  // of a single photo. A folder is a batch even if it holds one photo.
  return arguments.size() > 1 || std::filesystem::is_directory(arguments.front(), error);
}

// A warning of the photo decoder, or the note on final paints held to the symbols. Photos of a
// batch are decoded on several threads, and the decoder takes over the error stream while it
// decodes, so the warning waits for its turn.
void PrintWarning(const std::string& warning) {
  // Held until the function returns, so the line cannot be mixed with those of other threads. Code
  // that already holds this lock should not call here without checking that it may be taken twice.
  const auto lock = LockErrorStream();
  std::fprintf(stderr, "tessaro-cli: warning: %s\n", warning.c_str());
}

// Converts the photos of a batch, naming each failed photo on stderr as it ends, and writes the
// batch's report. On a terminal the count of photos done shows meanwhile.
int RunBatch(const ConvertOptions& options, std::vector<std::filesystem::path> photos, int jobs) {
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  // Read before the list is moved into the batch on the next line; afterwards photos no longer has
  // a dependable size.
  const int total = static_cast<int>(photos.size());
  BatchConvert batch(options, std::move(photos), jobs);
  // Both callbacks have to be in place before run(), which is what calls them.
  batch.warned = PrintWarning;
  // The captures are copies, so the callback depends on no local variable of this function. It
  // first clears the count left by the previous photo, then prints a failure as a line of its own,
  // then draws the new count below it.
  batch.photoEnded = [terminal, total](const BatchEntry& entry, int ended) {
    const auto lock = LockErrorStream();
    if (terminal) std::fputs("\r\033[K", stderr);
    if (entry.code != ExitCode::Done) {
      // Most messages name the photo already; the others get its name in front.
      const std::string photo = entry.photo.string();
      const bool named = entry.message.find(photo) != std::string::npos;
      // With photo "a.jpg", a message that contains "a.jpg" is printed as it is, while "no space
      // left" becomes "a.jpg: no space left". The joined temporary string lives until the end of
      // the call, so its c_str() stays valid.
      std::fprintf(stderr, "tessaro-cli: %s%s\n", named ? "" : (photo + ": ").c_str(),
                   entry.message.c_str());
    }
    // No newline ends this line, so the next photo's end or the erasing after run() can overwrite
    // it. Without a terminal no count is written and a log holds only the failures and warnings.
    if (terminal) std::fprintf(stderr, "[%d/%d] %s", ended, total, entry.photo.string().c_str());
    std::fflush(stderr);
  };
  const ExitCode code = batch.run();
  if (terminal) std::fputs("\r\033[K", stderr);
  // The report is written even when photos failed, as that is when it is needed most. If the
  // writing itself fails, the exit status is Failure, whatever the batch returned.
  if (!options.report.empty()) {
    if (Status written = WriteFileAtomically(options.report, batch.reportJson()); !written) {
      return Fail(ExitCode::Failure, written.message());
    }
  }
  if (code != ExitCode::Done) {
    std::fprintf(stderr, "tessaro-cli: %d of %d photos failed\n", batch.failures(), total);
  }
  return static_cast<int>(code);
}

// Qt's own notes (a missing runtime folder, colour profiles of photos) are no business of the
// user's; the program's messages go to stderr directly. Only Qt's errors are passed on.
void PassOnQtErrors(QtMsgType type, const QMessageLogContext&, const QString& message) {
  // Debug, info and warning messages are dropped here. After a fatal message Qt ends the program
  // as soon as the handler returns, so this line is the user's only explanation.
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "tessaro-cli: %s\n", message.toLocal8Bit().constData());
  }
}

int PrintVersion() {
  std::printf("tessaro-cli %s\n", TESSARO_VERSION);
  return 0;
}

// The program's arguments as QCoreApplication::arguments() gives them, before it is made.
QStringList ArgumentsOf(int argc, char* argv[]) {
  QStringList arguments;
  // argv is in the encoding of the locale, hence fromLocal8Bit. The program's name stays in front
  // because QCommandLineParser::parse() skips the first entry.
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  return arguments;
}

// "tessaro-cli templates": the names --template accepts, as the template lists of the windows
// show them; a file passed over is named on stderr.
int ListTemplates(const std::filesystem::path& home) {
  // Checked before listing so that an unusable home ends with the status for bad input and not
  // with an empty list that looks like success.
  if (const std::string problem = ProgramFolderProblem(home); !problem.empty()) {
    return Fail(ExitCode::BadInput, problem);
  }
  const TemplateListing listing = ListTemplateLibrary(ProgramFolder(home));
  // Notes go to stderr and names to stdout, so the output can be piped as a plain list. Notes
  // alone do not change the exit status.
  for (const std::string& note : listing.notes) PrintWarning(note);
  for (const std::string& name : listing.names) std::printf("%s\n", name.c_str());
  return 0;
}

// The options "suggest-paints" reads.
struct SuggestOptionNames {
  // The members are references to options that are local to main, so an object of this type must
  // not outlive them. All have the same type and main fills them by position: a changed order here
  // still compiles but swaps the options.
  const QCommandLineOption& home;
  const QCommandLineOption& level;
  const QCommandLineOption& screen;
  const QCommandLineOption& count;
  const QCommandLineOption& mix;
  const QCommandLineOption& name;
};

// "tessaro-cli suggest-paints": the chosen paints, one line each, then the mean difference left.
int SuggestPaintsCommand(const QCommandLineParser& parser, const QStringList& arguments,
                         const SuggestOptionNames& names) {
  // The first argument is the command itself, so two are needed before there is a photo. All
  // checks of the command line come before the home is resolved, so a mistyped option is reported
  // without touching it.
  if (arguments.size() < 2) return Fail(ExitCode::Usage, "suggest-paints needs a PHOTO");
  SuggestOptions options;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    options.photos.emplace_back(arguments[i].toStdString());
  }
  bool countIsNumber = false;
  // The flag tells a mistyped number from a real one, as toInt() returns 0 for both "abc" and "0".
  // Without --count the option's default of 12 is read here.
  options.count = parser.value(names.count).toInt(&countIsNumber);
  if (!countIsNumber || options.count < 1 || options.count > kMostSuggestedPaints) {
    return Fail(ExitCode::Usage,
                "--count must be a whole number from 1 to " + std::to_string(kMostSuggestedPaints));
  }
  // Left out, --mix keeps the default of mostPaints in SuggestOptions. The text is compared before
  // it is converted, so toInt() can only give 2 or 3.
  if (parser.isSet(names.mix)) {
    if (parser.value(names.mix) != QStringLiteral("2") &&
        parser.value(names.mix) != QStringLiteral("3")) {
      return Fail(ExitCode::Usage, "--mix must be 2 or 3");
    }
    options.mostPaints = parser.value(names.mix).toInt();
  }
  // Asked separately so that a forgotten --name gets its own message and not the one about paths.
  if (!parser.isSet(names.name)) {
    return Fail(ExitCode::Usage, "suggest-paints needs --name, the name of the new template");
  }
  options.templateName = parser.value(names.name).toStdString();
  if (!IsPlainTemplateName(options.templateName)) {
    return Fail(ExitCode::Usage,
                "--name takes the name of a new template in the home's templates folder, not a "
                "path");
  }
  const std::optional<Difficulty> chosenLevel = ParseLevel(parser.value(names.level));
  if (!chosenLevel) return Fail(ExitCode::Usage, "--level must be easy, medium or hard");
  options.level = *chosenLevel;
  const std::optional<ScreenSize> chosenScreen = ParseScreen(parser.value(names.screen));
  if (!chosenScreen) {
    return Fail(ExitCode::Usage, "--screen must be WIDTHxHEIGHT, each 200 to 20000 pixels");
  }
  options.screen = *chosenScreen;
  const std::filesystem::path requestedHome = parser.value(names.home).toStdString();
  // The home is checked along with the photos because it may be relative too. Without --home it is
  // empty and LostRelativePath passes over it.
  std::vector<std::filesystem::path> paths = options.photos;
  paths.push_back(requestedHome);
  if (const std::string lost = LostRelativePath(paths); !lost.empty()) {
    return Fail(ExitCode::Failure, lost);
  }
  const ResolvedHome resolved =
      ResolveProgramHome(QCoreApplication::applicationDirPath().toStdString(), requestedHome);
  // The resolved home carries the outcome of its data delivery; a failure there ends the command
  // before any photo is read.
  if (!resolved.deliveredData) return Fail(ExitCode::Failure, resolved.deliveredData.message());
  options.home = resolved.folder;
  PaintSuggestion suggestion;
  std::string message;
  // On success suggestion holds the result; on any other code message holds the reason, and
  // nothing has been printed to stdout yet.
  const ExitCode code = SuggestPaintsForPhotos(options, suggestion, message, PrintWarning);
  if (code != ExitCode::Done) return Fail(code, message);
  for (const SuggestedPaint& suggested : suggestion.paints) {
    std::printf("%s\n", SuggestionLine(suggested).c_str());
  }
  std::printf("mean CIEDE2000 %.2f\n", suggestion.meanDeltaE);
  return 0;
}

}  // namespace

}  // namespace tessaro

int main(int argc, char* argv[]) {
  using namespace tessaro;
  // A batch's photos, one after the other on each job, use buffers of the same sizes.
  KeepFreedMemory();
  // Drawing text into pictures needs a GUI application, but no display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Installed before the GUI application is made, since its construction can already bring up
  // notes such as the one on the missing runtime folder.
  qInstallMessageHandler(PassOnQtErrors);
  QCoreApplication::setApplicationName(QStringLiteral("tessaro-cli"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TESSARO_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Turns a photograph into a paint-by-number pattern, as the desktop program does.\n\n"
      "Commands:\n"
      "  convert PHOTO...   load each photo (or each photo in a folder) and change it to "
      "stipples\n"
      "  templates          list the templates of the home, one name a line\n"
      "  mix COLOR COLOR [COLOR]\n"
      "                     print the predicted colour of a mix (in --parts) as #rrggbb and "
      "CIELAB; a COLOR is '#rrggbb' or a catalogue paint MAKER:PART, as \"FolkArt Acrylic "
      "Colors:901\"\n"
      "  suggest-paints PHOTO...  choose --count paints of the selected paint sets that, with "
      "their mixes when --mix is given, come nearest to the photos' colours, write them as the "
      "new template --name and print each paint on a line: the share of the photos' stipples "
      "it serves alone, the share it serves in mixes, and its name\n\n"
      "Exit status: 0 done, 2 usage error, 3 bad input (a data file, the photo or a paint the "
      "catalogue does not hold; with several "
      "photos: each photo that failed was bad input), 1 any other failure (with several photos: "
      "a photo failed otherwise, as when its pictures could not be written)."));
  // This and the version option are kept because parse() merely records them; main has to look for
  // them and act itself.
  const QCommandLineOption helpOption = parser.addHelpOption();
  const QCommandLineOption versionOption = parser.addVersionOption();
  const QCommandLineOption home(
      QStringLiteral("home"),
      QStringLiteral("Program folder whose Data is read (default: the program's own)."),
      QStringLiteral("DIR"));
  // With a default, value() returns "easy" when the option is left out, so the same check serves
  // both cases. The other options that have a default work alike.
  const QCommandLineOption level(QStringLiteral("level"),
                                 QStringLiteral("Difficulty: easy, medium or hard (default easy)."),
                                 QStringLiteral("LEVEL"), QStringLiteral("easy"));
  const QCommandLineOption paints(QStringLiteral("paints"),
                                  QStringLiteral("Final paints: 16, 32, 40 or 50 (default 50)."),
                                  QStringLiteral("N"), QStringLiteral("50"));
  const QCommandLineOption sample(
      QStringLiteral("sample"),
      QStringLiteral("Colour sample method: average or center (default average)."),
      QStringLiteral("METHOD"), QStringLiteral("average"));
  const QCommandLineOption match(
      QStringLiteral("match"),
      QStringLiteral("Paint matching: rgb (RGB distance, least-used paints removed) or "
                     "perceptual (CIEDE2000, paints removed by least added colour error); "
                     "default rgb."),
      QStringLiteral("MODE"), QStringLiteral("rgb"));
  // Has no default, so isSet() tells whether mixes were asked for. Both convert and suggest-paints
  // read it.
  const QCommandLineOption mix(
      QStringLiteral("mix"),
      QStringLiteral("convert: also match the photo to mixes of 2 or 3 of the owned paints (the "
                     "selected paint sets or the template) in whole parts, predicted by "
                     "Kubelka-Munk; implies --match perceptual. Of more than 24 owned paints (12 "
                     "with 3) the mixes are made of those nearest to the most stipples. "
                     "suggest-paints: let the chosen paints also serve in mixes of two (2) or of "
                     "two and three (3) paints; without it, single paints only."),
      QStringLiteral("N"));
  const QCommandLineOption templateName(
      QStringLiteral("template"),
      QStringLiteral("Use the paints of a template instead of the selected paint sets."),
      QStringLiteral("NAME"));
  const QCommandLineOption screen(
      QStringLiteral("screen"),
      QStringLiteral("Screen size the work picture is fitted to (default 1920x1080)."),
      QStringLiteral("WxH"), QStringLiteral("1920x1080"));
  const QCommandLineOption out(QStringLiteral("out"),
                               QStringLiteral("Folder for the pictures (default: the home's "
                                              "Results)."),
                               QStringLiteral("DIR"));
  const QCommandLineOption saveStipples(
      QStringLiteral("save-stipples"),
      QStringLiteral("Also write the stipple file to the home's Saved Stipples."));
  const QCommandLineOption report(QStringLiteral("report"),
                                  QStringLiteral("Write a JSON summary of the run to FILE."),
                                  QStringLiteral("FILE"));
  const QCommandLineOption fidelity(
      QStringLiteral("fidelity"),
      QStringLiteral("Also measure, for the report, how close the painted picture is to the "
                     "photo (CIEDE2000) and how many areas are single stipples."));
  const QCommandLineOption matchChart(
      QStringLiteral("match-chart"),
      QStringLiteral("Write the colour match chart (every final paint with four alternatives "
                     "from the selected paint sets) to FILE as PDF."),
      QStringLiteral("FILE"));
  const QCommandLineOption pdf(
      QStringLiteral("pdf"),
      QStringLiteral("Also write the pattern, ready to print, to FILE as PDF: outlines and "
                     "symbols at paper size, tiled over several pages where one would print them "
                     "too small, with the paints' legend and the painted picture."),
      QStringLiteral("FILE"));
  const QCommandLineOption mixCard(
      QStringLiteral("mix-card"),
      QStringLiteral("With --mix, also write the mixing card to FILE as PDF: every mixed colour's "
                     "predicted swatch beside an empty box for a test dab, with its recipe and "
                     "share, at true size."),
      QStringLiteral("FILE"));
  const QCommandLineOption paper(
      QStringLiteral("paper"),
      QStringLiteral("Paper of the PDF and the mixing card: a4, letter, a3 or a2 (default a4)."),
      QStringLiteral("SIZE"), QStringLiteral("a4"));
  const QCommandLineOption orientation(
      QStringLiteral("orientation"),
      QStringLiteral("Orientation of the PDF's pages: auto (the picture's), portrait or landscape "
                     "(default auto)."),
      QStringLiteral("WAY"), QStringLiteral("auto"));
  const QCommandLineOption pdfLabels(
      QStringLiteral("pdf-labels"),
      QStringLiteral("What labels the areas in the PDF: numbers (the paints' numbers, the "
                     "default) or symbols (those of the paint-by-symbol sheet)."),
      QStringLiteral("KIND"), QStringLiteral("numbers"));
  // Has no default text because the number of processors is found only at run time.
  const QCommandLineOption jobs(
      QStringLiteral("jobs"),
      QStringLiteral("Photos converted at a time when several are given, and the processors "
                     "they use together (default: the number of processors)."),
      QStringLiteral("N"));
  const QCommandLineOption minArea(
      QStringLiteral("min-area"),
      QStringLiteral("Before painting, merge areas of fewer than N stipples into a touching area "
                     "(0, the default, is off)."),
      QStringLiteral("N"), QStringLiteral("0"));
  const QCommandLineOption format(
      QStringLiteral("format"),
      QStringLiteral("Format of the four pictures: bmp or png (same pixels, smaller files); "
                     "default bmp."),
      QStringLiteral("FORMAT"), QStringLiteral("bmp"));
  const QCommandLineOption parts(
      QStringLiteral("parts"),
      QStringLiteral("Parts of each colour of a mix, as 2:1 or 2:1:1 (default one each)."),
      QStringLiteral("A:B[:C]"));
  const QCommandLineOption count(
      QStringLiteral("count"),
      QStringLiteral("suggest-paints: how many paints to choose, 1 to 100 (default 12)."),
      QStringLiteral("N"), QStringLiteral("12"));
  const QCommandLineOption name(
      QStringLiteral("name"),
      QStringLiteral("suggest-paints: the name of the new template the paints are written to."),
      QStringLiteral("NAME"));
  // One set of options serves all commands, and each command reads the ones it needs. An option
  // declared above but missing from this list would be refused as unknown.
  parser.addOptions({home,    level, paints,       sample,    match,    mix,        templateName,
                     screen,  out,   saveStipples, report,    fidelity, matchChart, pdf,
                     mixCard, paper, orientation,  pdfLabels, jobs,     minArea,    format,
                     parts,   count, name});
  parser.addPositionalArgument(QStringLiteral("command"),
                               QStringLiteral("convert, templates, mix or suggest-paints"));
  parser.addPositionalArgument(QStringLiteral("photo"),
                               QStringLiteral("Photos (BMP, PNG or JPEG) or folders of photos."),
                               QStringLiteral("PHOTO..."));

  // The version needs neither the display platform nor the fonts that the GUI application loads.
  // Its options of Qt's own, which only that application takes out of the arguments, make the
  // first reading fail, and the arguments are then read again once it is made.
  if (parser.parse(ArgumentsOf(argc, argv)) && parser.isSet(versionOption)) return PrintVersion();
  // Takes Qt's own options out of the arguments. It also has to exist before the commands run,
  // because applicationDirPath(), from which the home is resolved, needs an application object.
  QGuiApplication application(argc, argv);
  // parse() only reports failure, whereas process() would print and exit by itself; this way
  // errors get the program's own wording and exit status.
  if (!parser.parse(QCoreApplication::arguments())) {
    const std::string hint = DashedNameHint(QCoreApplication::arguments());
    return Fail(ExitCode::Usage, hint.empty() ? parser.errorText().toStdString() : hint);
  }
  // Help is answered before the command is looked at, so "tessaro-cli --help" works with no
  // command given.
  if (parser.isSet(helpOption)) {
    std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
    return 0;
  }
  // Reached when the first reading failed, as with "-platform offscreen --version": Qt's option is
  // gone by now and the version can be seen.
  if (parser.isSet(versionOption)) return PrintVersion();

  const QStringList arguments = parser.positionalArguments();
  if (arguments.isEmpty()) return Fail(ExitCode::Usage, "no command given");
  if (arguments.first() == QStringLiteral("templates")) {
    if (arguments.size() != 1) return Fail(ExitCode::Usage, "templates takes no arguments");
    // Listing the templates reads no data file, so a home that could not take the delivered
    // data still lists them.
    return ListTemplates(ResolveProgramHome(QCoreApplication::applicationDirPath().toStdString(),
                                            parser.value(home).toStdString())
                             .folder);
  }
  if (arguments.first() == QStringLiteral("mix")) {
    MixRequest request;
    // The number of colours is not checked here; whatever was given goes on to RunMix together
    // with the parts, which are empty without --parts.
    for (const QString& color : arguments.mid(1)) request.colors.push_back(color.toStdString());
    request.parts = parser.value(parts).toStdString();
    request.home = ResolveProgramHome(QCoreApplication::applicationDirPath().toStdString(),
                                      parser.value(home).toStdString())
                       .folder;
    // Serves both outcomes: the predicted colour for stdout when the code is Done, otherwise the
    // error message for Fail.
    std::string line;
    if (const ExitCode code = RunMix(request, line); code != ExitCode::Done) {
      return Fail(code, line);
    }
    std::printf("%s\n", line.c_str());
    return 0;
  }
  if (arguments.first() == QStringLiteral("suggest-paints")) {
    // The order must match the members of SuggestOptionNames. The braces make a temporary that
    // lasts for the whole call.
    return SuggestPaintsCommand(parser, arguments, {home, level, screen, count, mix, name});
  }
  // Every other command has returned by now, so everything below belongs to convert.
  if (arguments.first() != QStringLiteral("convert")) {
    return Fail(ExitCode::Usage, "unknown command '" + arguments.first().toStdString() + "'");
  }
  if (arguments.size() < 2) return Fail(ExitCode::Usage, "convert needs a PHOTO");

  ConvertOptions options;
  options.photo = arguments[1].toStdString();  // the photo when only one is given
  const std::optional<Difficulty> chosenLevel = ParseLevel(parser.value(level));
  if (!chosenLevel) return Fail(ExitCode::Usage, "--level must be easy, medium or hard");
  options.level = *chosenLevel;
  // Text that is no number becomes 0, which is none of the four counts allowed, so this needs no
  // separate flag.
  options.finalPaints = parser.value(paints).toInt();
  if (options.finalPaints != 16 && options.finalPaints != 32 && options.finalPaints != 40 &&
      options.finalPaints != 50) {
    return Fail(ExitCode::Usage, "--paints must be 16, 32, 40 or 50");
  }
  if (parser.value(sample) != QStringLiteral("average") &&
      parser.value(sample) != QStringLiteral("center")) {
    return Fail(ExitCode::Usage, "--sample must be average or center");
  }
  // The value is known to be one of the two words, so whatever is not "center" is "average". The
  // choices of match and format are made in the same two steps.
  options.sample = parser.value(sample) == QStringLiteral("center") ? SampleMethod::Sampling
                                                                    : SampleMethod::Averaging;
  if (parser.value(match) != QStringLiteral("rgb") &&
      parser.value(match) != QStringLiteral("perceptual")) {
    return Fail(ExitCode::Usage, "--match must be rgb or perceptual");
  }
  options.match =
      parser.value(match) == QStringLiteral("perceptual") ? MatchMode::Perceptual : MatchMode::Rgb;
  if (parser.isSet(mix)) {
    if (parser.value(mix) != QStringLiteral("2") && parser.value(mix) != QStringLiteral("3")) {
      return Fail(ExitCode::Usage, "--mix must be 2 or 3");
    }
    // isSet() is needed because "rgb" is also the default: "--mix 2" alone is accepted and
    // switched to perceptual, while "--mix 2 --match rgb" contradicts itself and is refused.
    if (parser.isSet(match) && options.match == MatchMode::Rgb) {
      return Fail(ExitCode::Usage,
                  "--mix chooses mixes by CIEDE2000 and needs --match perceptual, not rgb");
    }
    options.mix = parser.value(mix).toInt();
    // Has to come after match was read above, which would otherwise put the default rgb back.
    options.match = MatchMode::Perceptual;
  }
  if (parser.isSet(templateName)) {
    options.templateName = parser.value(templateName).toStdString();
    if (!IsPlainTemplateName(options.templateName)) {
      return Fail(ExitCode::Usage,
                  "--template takes the name of a template in the home's templates folder, "
                  "not a path");
    }
  }
  const std::optional<ScreenSize> chosenScreen = ParseScreen(parser.value(screen));
  if (!chosenScreen) {
    return Fail(ExitCode::Usage, "--screen must be WIDTHxHEIGHT, each 200 to 20000 pixels");
  }
  options.screen = *chosenScreen;
  bool minAreaIsNumber = false;
  // Here 0 is a valid value that means off, so the flag is needed to keep "abc", which also
  // converts to 0, from passing as off.
  options.minimumArea = parser.value(minArea).toInt(&minAreaIsNumber);
  if (!minAreaIsNumber || options.minimumArea < 0 || options.minimumArea > kLargestMinimumArea) {
    return Fail(ExitCode::Usage, "--min-area must be a whole number from 0 (off) to " +
                                     std::to_string(kLargestMinimumArea));
  }
  if (parser.value(format) != QStringLiteral("bmp") &&
      parser.value(format) != QStringLiteral("png")) {
    return Fail(ExitCode::Usage, "--format must be bmp or png");
  }
  options.format =
      parser.value(format) == QStringLiteral("png") ? PictureFormat::Png : PictureFormat::Bmp;
  // Options without a default give an empty string when left out, and an empty path means not
  // given in the checks further down. An empty out stands for the home's Results folder.
  options.out = parser.value(out).toStdString();
  options.saveStipples = parser.isSet(saveStipples);
  options.fidelity = parser.isSet(fidelity);
  options.report = parser.value(report).toStdString();
  options.matchChart = parser.value(matchChart).toStdString();
  options.pdf = parser.value(pdf).toStdString();
  options.mixCard = parser.value(mixCard).toStdString();
  // A mix of 0 means that --mix was not given, as the check above lets only 2 or 3 through.
  // Without mixes the card would have nothing to list.
  if (!options.mixCard.empty() && options.mix == 0) {
    return Fail(ExitCode::Usage, "--mix-card lists the mixed colours of a conversion with --mix");
  }
  const std::optional<Paper> chosenPaper = PaperNamed(parser.value(paper).toStdString());
  if (!chosenPaper) return Fail(ExitCode::Usage, "--paper must be a4, letter, a3 or a2");
  options.paper.paper = *chosenPaper;
  const std::optional<PaperOrientation> chosenOrientation =
      OrientationNamed(parser.value(orientation).toStdString());
  if (!chosenOrientation) {
    return Fail(ExitCode::Usage, "--orientation must be auto, portrait or landscape");
  }
  options.paper.orientation = *chosenOrientation;
  const std::optional<PatternLabels> chosenLabels =
      PatternLabelsNamed(parser.value(pdfLabels).toStdString());
  if (!chosenLabels) return Fail(ExitCode::Usage, "--pdf-labels must be numbers or symbols");
  options.paper.labels = *chosenLabels;
  const std::filesystem::path requestedHome = parser.value(home).toStdString();
  // Outputs are checked as well as the photo, so a relative name that cannot be resolved ends the
  // run before a conversion is spent on it.
  if (const std::string lost =
          LostRelativePath({options.photo, options.out, options.report, options.matchChart,
                            options.pdf, options.mixCard, requestedHome});
      !lost.empty()) {
    return Fail(ExitCode::Failure, lost);
  }
  const ResolvedHome resolved =
      ResolveProgramHome(QCoreApplication::applicationDirPath().toStdString(), requestedHome);
  if (!resolved.deliveredData) return Fail(ExitCode::Failure, resolved.deliveredData.message());
  options.home = resolved.folder;
  // Without --jobs, as many photos as there are processors.
  const std::optional<int> chosenJobs =
      parser.isSet(jobs) ? ParseJobs(parser.value(jobs)) : AvailableProcessors();
  if (!chosenJobs) return Fail(ExitCode::Usage, "--jobs must be a whole number from 1 to 1024");

  std::vector<std::filesystem::path> photos;
  // Starts at 1 to skip the command word. At least one photo is there, which IsBatch relies on.
  for (qsizetype i = 1; i < arguments.size(); ++i) photos.emplace_back(arguments[i].toStdString());
  if (IsBatch(photos)) {
    // Each of these options names one file, which the photos of a batch would have to share. They
    // are refused here, before folders are searched.
    if (!options.matchChart.empty()) {
      return Fail(ExitCode::Usage, "--match-chart is made for one photo, not for a batch");
    }
    if (!options.pdf.empty()) {
      return Fail(ExitCode::Usage,
                  "--pdf names the PDF of one photo; convert the photos of a batch one by one "
                  "to print their patterns");
    }
    if (!options.mixCard.empty()) {
      return Fail(ExitCode::Usage, "--mix-card is made for one photo, not for a batch");
    }
    // From here on the list holds the photos to convert, which can differ from the arguments: a
    // folder given by name stands for the photos in it.
    std::vector<std::filesystem::path> batch = BatchPhotos(photos);
    if (batch.empty()) {
      std::string given;
      // Each name brings its own space, so the arguments "a" and "b" end the message with "photo
      // in a b".
      for (const std::filesystem::path& photo : photos) given += " " + photo.string();
      return Fail(ExitCode::BadInput, "no BMP, PNG or JPEG photo in" + given);
    }
    // Tested on the expanded list and before the first photo is converted, because an output
    // written over a photo could not be undone. Any text returned refuses the whole batch.
    if (const std::string replaced = InputReplacedByOutput(options, batch); !replaced.empty()) {
      return Fail(ExitCode::Usage, replaced);
    }
    return RunBatch(options, std::move(batch), *chosenJobs);
  }

  // The same test as for a batch, with the one photo as the list.
  if (const std::string replaced = InputReplacedByOutput(options, {options.photo});
      !replaced.empty()) {
    return Fail(ExitCode::Usage, replaced);
  }
  // A single photo uses as many processors as there are jobs: "--jobs 1" keeps it on one.
  const ProcessorShare share(1, *chosenJobs);
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  // Both progress objects are declared before the command that is given one of them, so they are
  // destroyed after it.
  TerminalProgress terminalProgress;
  SilentProgress silent;
  // The cast gives both branches the common type Progress; the two classes are otherwise unrelated
  // and the conditional would not compile. Without a terminal the silent one keeps escape codes
  // out of logs.
  ConvertCommand command(options, terminal ? static_cast<Progress&>(terminalProgress) : silent);
  if (terminal) {
    // Capturing by reference is sound as terminalProgress outlives command. The callback is needed
    // because phases are not part of the Progress interface.
    command.phaseStarted = [&terminalProgress](const std::string& name, int number, int count) {
      terminalProgress.phase(name, number, count);
    };
  }
  command.warned = PrintWarning;
  std::string message;
  const ExitCode code = command.run(message);
  // Must come before Fail, or the error message would be appended to the last progress line.
  if (terminal) terminalProgress.finish();
  if (code != ExitCode::Done) return Fail(code, message);
  return 0;
}
