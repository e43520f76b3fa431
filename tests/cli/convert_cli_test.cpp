// Runs the built tessaro-cli as a user would and checks its exit status, messages and report.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

#include "support/bmp_file.h"
#include "support/bmp_fixture.h"
#include "support/child_process.h"
#include "support/cli_run.h"
#include "support/file_size_limit.h"
#include "support/json_reader.h"
#include "support/pdf_pages.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

using testing::JsonValue;
using testing::ReadFile;
using testing::SourceFolder;
using testing::TemporaryFolder;
using testing::WriteFile;

// Runs tessaro-cli where no file may grow by a byte, as on a full disk: every write fails, and
// so it does for root too.
testing::ProgramResult RunCliOnAFullDisk(const std::vector<std::string>& arguments) {
  // The limit is a named local, so it is still in place while the program runs in the next
  // statement, and it ends when this function returns. An unnamed temporary would be destroyed at
  // its own semicolon, and the program would then run with no limit.
  const testing::FileSizeLimit noNewBytes(0);
  return testing::RunProgram(std::filesystem::path(TESSARO_BUILD_DIR) / "tessaro-cli", arguments,
                             std::chrono::seconds(60));
}

// A program folder with the delivered catalogue and paint list.
class ConvertCli : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test and calls this first, so a test may
  // overwrite, damage or remove what lies in Data without disturbing another test. There is no
  // templates folder yet: a test that uses templates has to create it before writing one.
  void SetUp() override {
    std::filesystem::create_directories(home / "Data");
    for (const char* name : {"tessaropaint.csv", "paintlist.txt", "Symbols.txt"}) {
      std::filesystem::copy_file(SourceFolder() / "data" / name, home / "Data" / name);
    }
  }

  // Converts one photo against the fixture's home, with the extra options placed after the photo
  // and --home. Tests that pass several photos, a folder, another home or no home at all build
  // their own argument list and call RunCli directly.
  CliRun convert(const std::filesystem::path& photo, std::vector<std::string> options = {}) {
    std::vector<std::string> arguments = {"convert", photo.string(), "--home", home.path()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return RunCli(scratch, arguments);
  }

  // The program reads Data and templates below this folder, and writes to Results and Saved
  // Stipples in it when no --out is given or when --save-stipples is.
  TemporaryFolder home;
  // Holds what is the user's own in a run: photos, reports, PDF files and --out folders. It is
  // apart from the home, so a test can look for stray files in either one.
  TemporaryFolder scratch;
};

// The integer after "name": in a JSON text, or -1.
int JsonNumber(const std::string& json, const std::string& name) {
  // The match refers to positions inside json, so json has to outlive it. It does here, being the
  // caller's string.
  std::smatch match;
  // The opening quote is part of the pattern, so asking for "areas" does not stop at "pixel_areas"
  // or "one_stipple_areas". The first match in the text wins, whichever object it stands in, and a
  // decimal such as 12.5 would come back as 12. Because -1 stands for a missing name, a member
  // whose value is really -1 cannot be told from one that is absent.
  if (!std::regex_search(json, match, std::regex("\"" + name + "\": (-?[0-9]+)"))) return -1;
  return std::stoi(match[1]);
}

// The report file read as JSON; nothing, with a failure naming the fault, when it is no JSON.
std::optional<JsonValue> ReadReport(const std::filesystem::path& report) {
  const std::string json = ReadFile(report);
  std::string error;
  std::optional<JsonValue> read = testing::ReadJson(json, error);
  // ADD_FAILURE marks the test as failed but lets it run on, so a caller has to check the optional
  // with an ASSERT before it looks inside. The whole text is printed because the parser's message
  // alone does not show what the program wrote.
  if (!read) ADD_FAILURE() << report << " is no JSON: " << error << "\n" << json;
  return read;
}

// The entries of a batch's report, {"photos": [...]} and nothing else; none when it is not so.
std::vector<JsonValue> BatchEntries(const JsonValue& report) {
  // The pointer leads into report, so the items are returned as a copy that stays valid when the
  // caller's report is gone.
  const JsonValue* photos = report.find("photos");
  // The null test stands before the look at kind, since || stops at the first true operand.
  // Exactly one member is accepted, so a report that gained a second member beside "photos" fails
  // here as well.
  if (report.members.size() != 1 || photos == nullptr || photos->kind != JsonValue::Kind::Array) {
    ADD_FAILURE() << "the batch report is no {\"photos\": [...]}";
    return {};
  }
  return photos->items;
}

// The text of an entry's string member; "" when there is none.
std::string TextOf(const JsonValue& entry, const std::string& name) {
  const JsonValue* member = entry.find(name);
  // A missing member, a member of another kind and an empty string all give "". Where that
  // difference matters, a test has to look the member up itself, as the tests do for "recipes" and
  // "nearest_paint".
  return member != nullptr && member->kind == JsonValue::Kind::String ? member->text : "";
}

// The photo each entry of a batch's report names, in the report's order.
std::vector<std::string> ReportedPhotos(const std::vector<JsonValue>& entries) {
  std::vector<std::string> photos;
  // An entry without a photo still adds an "" to the list, so the positions stay those of the
  // entries and a comparison with the expected paths shows which entry is at fault.
  for (const JsonValue& entry : entries) photos.push_back(TextOf(entry, "photo"));
  return photos;
}

// Help and version are asked for without any home, so both have to work before a program folder is
// looked for. The help text is only searched for a few phrases and may grow freely, while the
// version line is compared whole, its line end included.
TEST_F(ConvertCli, ShowsHelpAndVersion) {
  const CliRun help = RunCli(scratch, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("convert PHOTO"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--save-stipples"), std::string::npos);
  EXPECT_NE(help.out.find("mix COLOR COLOR [COLOR]"), std::string::npos);
  EXPECT_NE(help.out.find("--parts <A:B[:C]>"), std::string::npos);
  const CliRun version = RunCli(scratch, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("tessaro-cli ") + TESSARO_VERSION + "\n");
}

TEST_F(ConvertCli, ShowsTheVersionWithoutTheDisplayPlatformUnlessQtOptionsAreGiven) {
  struct Case {
    const char* environment;
    std::vector<std::string> arguments;
  };
  // A platform that does not exist would stop the GUI application from starting; a Qt option
  // is read once that application has started.
  const Case cases[] = {
      {"QT_QPA_PLATFORM=no-such-platform ", {"--version"}},
      {"QT_QPA_PLATFORM=no-such-platform ", {"-v"}},
      {"", {"-platform", "offscreen", "--version"}},
  };
  // The first two cases must succeed although the named platform cannot be loaded. The third goes
  // the other way: -platform is an option of Qt itself, so the program has to let Qt take it out
  // of the arguments before it reads --version.
  for (const Case& c : cases) {
    const CliRun version = RunCli(scratch, c.arguments, c.environment);
    EXPECT_EQ(version.exitCode, 0) << c.arguments.front() << version.err;
    EXPECT_EQ(version.out, std::string("tessaro-cli ") + TESSARO_VERSION + "\n");
  }
}

// Status 2 stands for a command line that makes no sense, as against 3 for input that cannot be
// used and 1 for a run that fails for another reason, such as a failed write. Scripts can tell the
// three apart, so moving an error from one status to another changes the behaviour seen from
// outside.
TEST_F(ConvertCli, RefusesWrongUsageWithStatusTwo) {
  // None of the named photos is made by this test, so a program that opened the photo before
  // checking its options would end with status 3 and fail here. Several cases are wrong only in
  // combination: --mix 2 with --match rgb, --mix-card without --mix, and --pdf or --mix-card with
  // two photos, where one file name would have to serve both.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"paint", "x.bmp"},
      {"convert"},
      {"convert", "a.bmp", "b.bmp", "--jobs", "0"},
      {"convert", "a.bmp", "--jobs", ""},
      {"convert", "a.bmp", "--jobs", "many"},
      {"convert", "a.bmp", "--level", "extreme"},
      {"convert", "a.bmp", "--paints", "17"},
      {"convert", "a.bmp", "--sample", "median"},
      {"convert", "a.bmp", "--match", "lab"},
      {"convert", "a.bmp", "--mix", "4"},
      {"convert", "a.bmp", "--mix", ""},
      {"convert", "a.bmp", "--mix", "1"},
      {"convert", "a.bmp", "--mix", "2", "--match", "rgb"},
      {"convert", "a.bmp", "--mix-card", "card.pdf"},
      {"convert", "a.bmp", "b.bmp", "--mix", "2", "--mix-card", "card.pdf"},
      {"convert", "a.bmp", "--screen", "wide"},
      {"convert", "a.bmp", "--template", "../Data/tessaropaint"},
      {"templates", "extra"},
      {"convert", "a.bmp", "--no-such-option"},
      {"convert", "a.bmp", "--min-area", "many"},
      {"convert", "a.bmp", "--min-area", "-1"},
      {"convert", "a.bmp", "--min-area", "65"},
      {"convert", "a.bmp", "--format", "gif"},
      {"convert", "a.bmp", "--format", ""},
      {"convert", "-name.bmp"},
      {"convert", "a.bmp", "--pdf", "a.pdf", "--paper", "a5"},
      {"convert", "a.bmp", "--pdf", "a.pdf", "--orientation", "sideways"},
      {"convert", "a.bmp", "--pdf", "a.pdf", "--pdf-labels", "letters"},
      {"convert", "a.bmp", "b.bmp", "--pdf", "a.pdf"},
  };
  for (const auto& arguments : cases) {
    const CliRun run = RunCli(scratch, arguments);
    EXPECT_EQ(run.exitCode, 2) << ::testing::PrintToString(arguments) << run.err;
    // The prefix shows that the program itself wrote the message. A crash or a shell error could
    // also give a non-zero status, but not this text.
    EXPECT_NE(run.err.find("tessaro-cli: "), std::string::npos) << run.err;
  }
  // A name that begins with a dash is not spelt out as letters of unknown options.
  const CliRun dashed = RunCli(scratch, {"convert", "-name.bmp"});
  EXPECT_NE(dashed.err.find("write ./-name.bmp or put -- before it"), std::string::npos)
      << dashed.err;
  EXPECT_EQ(dashed.err.find("Unknown options"), std::string::npos) << dashed.err;
  // After a bare -- the same name counts as a photo. Status 3 instead of 2 proves it: the command
  // line was accepted and the run failed only because the file does not exist.
  const CliRun separated = RunCli(scratch, {"convert", "--", "-name.bmp"});
  EXPECT_EQ(separated.exitCode, 3) << separated.err;
  EXPECT_NE(separated.err.find("-name.bmp cannot be used: there is no such file"),
            std::string::npos)
      << separated.err;
}

// Covers both kinds of input, first the photo and then the paint catalogue. The catalogue comes
// last because it is overwritten with a faulty one, after which no conversion with this home could
// succeed.
TEST_F(ConvertCli, RefusesBadInputWithStatusThreeNamingTheFile) {
  const std::string bmp = testing::MakeBmp(Canvas(40, 30, kWhite));
  std::string zero = bmp;
  // Only the size in the header is set to zero while the pixel bytes stay, so the file is refused
  // for what the header claims and not for being too short.
  testing::SetBmpHeaderSize(zero, 0, 0);
  const struct {
    const char* name;
    std::string bytes;
  } photos[] = {{"garbage.bmp", "not a picture at all"},
                {"truncated.bmp", bmp.substr(0, 100)},
                {"zero.bmp", zero},
                {"empty.png", ""}};
  for (const auto& photo : photos) {
    const auto path = scratch / photo.name;
    WriteFile(path, photo.bytes);
    const CliRun run = convert(path);
    EXPECT_EQ(run.exitCode, 3) << photo.name;
    // The full path is looked for, not just the file name, so a user who converts photos from
    // several folders can tell which one is meant.
    EXPECT_NE(run.err.find(path.string()), std::string::npos) << run.err;
  }
  const CliRun missing = convert(scratch / "missing.bmp");
  EXPECT_EQ(missing.exitCode, 3);
  EXPECT_NE(missing.err.find("missing.bmp"), std::string::npos) << missing.err;

  WriteFile(scratch / "fine.bmp", bmp);
  // The count promises three paints and one row follows. The photo is a sound one, so the failure
  // can only come from the catalogue.
  WriteFile(home / "Data" / "tessaropaint.csv", "3\r\n1,2,3,\"A\",\"1\",\"One\"\r\n");
  const CliRun badCatalogue = convert(scratch / "fine.bmp");
  EXPECT_EQ(badCatalogue.exitCode, 3);
  EXPECT_NE(badCatalogue.err.find("tessaropaint.csv, line"), std::string::npos) << badCatalogue.err;
}

TEST_F(ConvertCli, RefusesACatalogueCountTooSmallAndOverlongTextsNamingTheFile) {
  WriteFile(scratch / "fine.bmp", testing::MakeBmp(Canvas(40, 30, kWhite)));
  const std::string delivered = ReadFile(SourceFolder() / "data" / "tessaropaint.csv");
  // Cuts off the count line and keeps the rows, so that a case can put a wrong count in front of
  // the delivered paints. If there were no line break, find would give npos, and npos + 1 is 0, so
  // the whole text would be kept.
  const std::string rows = delivered.substr(delivered.find('\n') + 1);
  const std::string tooLong = " bytes long, more than the 500 a text field may hold";
  const struct {
    const char* file;  // under the home
    std::string contents;
    const char* templateName;  // --template, or nullptr for the paint sets
    std::string said;          // after the file's path
  } cases[] = {
      {"Data/tessaropaint.csv", "5\r\n" + rows, nullptr,
       ", line 1: the paint count says the file holds 5 paints, but it holds 1401: the count "
       "leaves out the paints from line 7 on"},
      {"Data/tessaropaint.csv", "1\r\n1,2,3,\"A\",\"1\",\"" + std::string(600, 'x') + "\"\r\n",
       nullptr, ", line 2: the colour name of paint 1 of 1 is 600" + tooLong},
      {"templates/Long.csv", " 1 \r\n1,2,3,\"A\",\"1\",\"" + std::string(1 << 20, 'x') + "\"\r\n",
       "Long", ", line 2: the colour name of paint 1 of 1 is 1048576" + tooLong},
  };
  std::filesystem::create_directories(home / "templates");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    WriteFile(home / c.file, c.contents);
    std::vector<std::string> options;
    if (c.templateName != nullptr) options = {"--template", c.templateName};
    const CliRun run = convert(scratch / "fine.bmp", options);
    EXPECT_EQ(run.exitCode, 3) << run.err;
    // The whole of stderr is compared, so a second message, or a field of a megabyte copied into
    // the text, would fail the test too.
    EXPECT_EQ(run.err, "tessaro-cli: " + (home / c.file).string() + c.said + "\n");
    // Puts the delivered catalogue back after each case. The template case depends on it: with the
    // previous case's catalogue still in place, the run could fail on that file instead of on the
    // template.
    WriteFile(home / "Data" / "tessaropaint.csv", delivered);
  }
}

// Each line the program writes to stderr is its own, not a library's.
void ExpectOnlyOwnLines(const std::string& err) {
  // Walks the text line by line and compares the first 13 characters, the length of "tessaro-cli:
  // ", with the prefix. An empty text passes, so a caller that expects a message has to check for
  // it separately, as the cut-off photo test does.
  std::size_t start = 0;
  while (start < err.size()) {
    const std::size_t end = err.find('\n', start);
    EXPECT_EQ(err.compare(start, 13, "tessaro-cli: "), 0) << err;
    // A last line without a line break has been checked by now. Without this exit, npos + 1 would
    // wrap round to 0 and the loop would start again from the beginning for ever.
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

// Image libraries often decode a cut-off file partly and print warnings of their own. Here such a
// file has to be refused outright, with only the program's own lines on stderr, and not even the
// --out folder may be created.
TEST_F(ConvertCli, RefusesCutOffPhotosAndWritesNothing) {
  const auto photos = testing::SharedFolder() / "photos";
  if (testing::SharedFolder().empty() ||
      !std::filesystem::exists(photos / "jpeg" / "kodim23.jpg")) {
    GTEST_SKIP() << "The shared photos are not available";
  }
  const std::string jpeg = ReadFile(photos / "jpeg" / "kodim23.jpg");
  const std::string png = ReadFile(photos / "png" / "kodim23.png");
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"cut at 623 bytes.jpg", jpeg.substr(0, 623)},
               {"cut in half.jpg", jpeg.substr(0, jpeg.size() / 2)},
               {"cut at ninety percent.jpg", jpeg.substr(0, jpeg.size() * 9 / 10)},
               {"cut in half.png", png.substr(0, png.size() / 2)}};
  const auto out = scratch / "out";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(scratch / c.name, c.bytes);
    const CliRun run = convert(scratch / c.name, {"--out", out.string()});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_NE(run.err.find((scratch / c.name).string()), std::string::npos) << run.err;
    ExpectOnlyOwnLines(run.err);
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  WriteFile(scratch / "whole.jpg", jpeg);
  // The uncut photo converts into the same folder, which shows that the refusals above come from
  // the missing bytes and not from the photo, the home or the --out path.
  EXPECT_EQ(convert(scratch / "whole.jpg", {"--out", out.string()}).exitCode, 0);
}

TEST_F(ConvertCli, SaysWhatIsWrongWithTheGivenPaths) {
  // Opening a pipe to read waits until somebody opens it to write, and nobody does here. The
  // program therefore has to look at the kind of file before it opens it, or this run would hang
  // instead of ending with a message.
  ASSERT_EQ(::mkfifo((scratch / "pipe.bmp").c_str(), 0600), 0);
  const CliRun pipe = convert(scratch / "pipe.bmp");
  EXPECT_EQ(pipe.exitCode, 3);
  EXPECT_NE(pipe.err.find("pipe.bmp cannot be used: it is not a file"), std::string::npos)
      << pipe.err;

  // A misspelt home is not made with all the folders above it.
  WriteFile(scratch / "dots.bmp", testing::MakeBmp(Canvas(64, 48, RGB(90, 140, 200))));
  const auto misspelt = scratch / "Hoem" / "tessaro";
  const CliRun run =
      RunCli(scratch, {"convert", (scratch / "dots.bmp").string(), "--home", misspelt.string()});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find(misspelt.string() + " does not exist"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(scratch / "Hoem"));
}

TEST_F(ConvertCli, SaysSoWhenTheHomeIsAFile) {
  WriteFile(scratch / "dots.bmp", testing::MakeBmp(Canvas(64, 48, RGB(90, 140, 200))));
  const auto file = home / "Data" / "paintlist.txt";
  // Both commands that take a home are tried, since each has to notice that the path is a file.
  // The file used is a real one inside the home, so "does not exist" would be the wrong message.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"convert", (scratch / "dots.bmp").string(), "--home", file},
        std::vector<std::string>{"templates", "--home", file}}) {
    const CliRun run = RunCli(scratch, arguments);
    EXPECT_EQ(run.exitCode, 3) << arguments[0];
    EXPECT_NE(run.err.find("The program folder " + file.string() + " is not a folder."),
              std::string::npos)
        << run.err;
  }
}

// An output named like one of the run's photos or a file the program reads, in whatever
// spelling, is refused before anything is converted: the input stays as it was and nothing is
// written.
TEST_F(ConvertCli, RefusesToWriteOverThePhotoOrAFileItReads) {
  // The photo's bytes are kept in memory, so that layOut can write them back however badly an
  // earlier case may have gone.
  const std::string photoBytes = testing::MakeBmp(Canvas(48, 32, RGB(200, 40, 30)));
  const auto photo = scratch / "p.bmp";
  const auto hardLink = scratch / "hard link.bmp";
  const auto linkedFolder = scratch / "again";
  const auto catalogue = home / "Data" / "tessaropaint.csv";
  const auto greys = home / "templates" / "Greys.csv";
  // The link is named .json and leads to a .csv template. The path given to --report therefore
  // looks like a fresh report and turns out to be a template only when the link is followed.
  const auto greysLink = scratch / "greys.json";
  // A folder of photos with the pictures of an earlier run beside them.
  const auto album = scratch / "album";
  // A photo kept where another photo's stipple file goes.
  const auto kept = home / "Saved Stipples" / "p-Easy.stp";
  // Lays the files out afresh, so that each case finds them as the first did.
  const auto layOut = [&] {
    // remove_all takes away a symbolic link itself and does not follow it. That matters for
    // linkedFolder, which points back at the scratch folder holding all the other files. The
    // Results folder is removed as well, so that its absence after a run means that this run wrote
    // no picture.
    for (const auto& made : {photo, hardLink, linkedFolder, greysLink, album, home / "Results",
                             home / "templates", kept.parent_path()}) {
      std::filesystem::remove_all(made);
    }
    WriteFile(photo, photoBytes);
    // The order counts: the photo has to exist before it can get a second name, and the templates
    // folder and Greys.csv are made before the link that leads to the template.
    std::filesystem::create_hard_link(photo, hardLink);
    std::filesystem::create_directory_symlink(scratch.path(), linkedFolder);
    std::filesystem::copy_file(SourceFolder() / "data" / "tessaropaint.csv", catalogue,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directory(home / "templates");
    WriteFile(greys, " 0 \r\n");
    std::filesystem::create_symlink(greys, greysLink);
    std::filesystem::create_directory(album);
    WriteFile(album / "a.bmp", photoBytes);
    // With two blanks after the "a", this is exactly the name the program gives to the painting of
    // a.bmp at the default level Easy. Converting the album into itself would therefore overwrite
    // one of its own photos.
    WriteFile(album / "a  Easy Painting.BMP", photoBytes);
    std::filesystem::create_directory(kept.parent_path());
    // The picture has the ending .stp, which is no photo ending, but it is named on the command
    // line and not found in a folder. It lies where the stipple file of p.bmp at level Easy goes.
    WriteFile(kept, photoBytes);
  };

  // Builds the words the message uses for a photo. The catalogue and the template are described by
  // other words, which their cases spell out themselves.
  const auto asPhoto = [](const std::filesystem::path& path) {
    return "the photo " + path.string();
  };
  // output and input differ where one file has two names. For the hard link and the linked folder,
  // the message has to show the path the user typed and then the photo it would destroy. Comparing
  // the path texts would not find these, since the texts differ while the file is the same.
  const struct {
    const char* name;
    std::vector<std::string> photos;
    std::vector<std::string> options;
    std::filesystem::path output;  // as the message spells it
    std::filesystem::path input;   // the file that would be replaced
    std::string read;              // what the message calls it
  } cases[] = {
      {"pdf over the photo", {photo}, {"--pdf", photo}, photo, photo, asPhoto(photo)},
      {"report over the photo", {photo}, {"--report", photo}, photo, photo, asPhoto(photo)},
      {"pdf over the catalogue",
       {photo},
       {"--pdf", catalogue},
       catalogue,
       catalogue,
       "the data file " + catalogue.string()},
      {"chart over a hard link of the photo",
       {photo},
       {"--match-chart", hardLink},
       hardLink,
       photo,
       asPhoto(photo)},
      {"pdf through a linked folder",
       {photo},
       {"--pdf", linkedFolder / "p.bmp"},
       linkedFolder / "p.bmp",
       photo,
       asPhoto(photo)},
      {"mixing card over the photo",
       {photo},
       {"--mix", "2", "--mix-card", photo},
       photo,
       photo,
       asPhoto(photo)},
      {"report through a link to a template",
       {photo},
       {"--report", greysLink},
       greysLink,
       greys,
       "the template " + greys.string()},
      {"painting over a photo of the batch",
       {album},
       {"--out", album},
       album / "a  Easy Painting.BMP",
       album / "a  Easy Painting.BMP",
       asPhoto(album / "a  Easy Painting.BMP")},
      {"stipple file over a photo of the batch",
       {photo, kept},
       {"--save-stipples"},
       kept,
       kept,
       asPhoto(kept)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    layOut();
    std::vector<std::string> arguments = {"convert"};
    arguments.insert(arguments.end(), c.photos.begin(), c.photos.end());
    arguments.insert(arguments.end(), {"--home", home.path()});
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    // Read after layOut and before the run, and through the input's own name, so the comparison
    // below notices a change made through the hard link or through either symbolic link.
    const std::string inputBytes = ReadFile(c.input);
    const CliRun run = RunCli(scratch, arguments);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find(c.output.string() + " is the same file as " + c.read + "; "),
              std::string::npos)
        << run.err;
    // EXPECT_TRUE around == keeps GoogleTest from printing two binary files when the comparison
    // fails.
    EXPECT_TRUE(ReadFile(c.input) == inputBytes);
    EXPECT_FALSE(std::filesystem::exists(home / "Results"));
    // layOut puts two files into the album and one beside the kept photo. More would mean that the
    // run wrote something before it refused, and fewer that it removed something.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(album), {}), 2);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kept.parent_path()), {}), 1);
  }
}

// Status 1 and not 3 is the point: the photo, the catalogue and the rest of the home are sound,
// and what fails is a write.
TEST_F(ConvertCli, APaintListThatCannotBeMadeIsNoFaultOfTheInput) {
  // A home that takes no new file (as a read-only one): the missing paint list cannot be made.
  std::filesystem::remove(home / "Data" / "paintlist.txt");
  WriteFile(scratch / "dots.bmp", testing::MakeBmp(Canvas(64, 48, RGB(90, 140, 200))));
  const testing::ProgramResult result =
      RunCliOnAFullDisk({"convert", (scratch / "dots.bmp").string(), "--home", home.path()});
  EXPECT_EQ(result.exitCode, 1) << result.describe() << result.errorOutput;
  EXPECT_NE(result.errorOutput.find("paintlist.txt"), std::string::npos) << result.errorOutput;
}

// A home without "Data" that takes no new file: the delivered data cannot be copied into it,
// which is what the user hears of, as a failed write, not that the catalogue cannot be read.
TEST_F(ConvertCli, SaysWhyTheDeliveredDataCannotBeCopiedIntoTheHome) {
  std::filesystem::remove_all(home / "Data");
  WriteFile(scratch / "dots.bmp", testing::MakeBmp(Canvas(64, 48, RGB(90, 140, 200))));
  const testing::ProgramResult result =
      RunCliOnAFullDisk({"convert", (scratch / "dots.bmp").string(), "--home", home.path()});
  EXPECT_EQ(result.exitCode, 1) << result.describe() << result.errorOutput;
  // EFBIG is the error the system gives when a write would pass the file size limit. Its text is
  // taken from the C++ library instead of being written out, so the test does not depend on the
  // system's wording. The comparison covers all of stderr, so no later complaint about a catalogue
  // that cannot be read may follow.
  EXPECT_EQ(result.errorOutput, "tessaro-cli: Cannot copy the delivered data into " +
                                    home.path().string() + ": " +
                                    std::generic_category().message(EFBIG) + "\n");
}

TEST_F(ConvertCli, SaysSoWhenTheCurrentFolderIsGone) {
  const auto gone = scratch / "gone";
  std::filesystem::create_directory(gone);
  // The shell enters the folder, removes it under itself and then starts the program there.
  // Joining the steps with && keeps the program from running in an ordinary folder if one of them
  // fails. Both the photo and the home are given as relative paths, which mean nothing without a
  // current folder.
  const std::string command =
      "cd " + Quoted(gone.string()) + " && rmdir " + Quoted(gone.string()) + " && " +
      Quoted((std::filesystem::path(TESSARO_BUILD_DIR) / "tessaro-cli").string()) +
      " convert photo.bmp --home home 2>" + Quoted((scratch / "err.txt").string());
  const int status = std::system(command.c_str());
  // WEXITSTATUS has a meaning only when the shell ended by itself, so that is asserted first.
  // Status 1 could also come from a failed rmdir, which is why the message is checked too.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(ReadFile(scratch / "err.txt").find("the current folder no longer exists"),
            std::string::npos)
      << ReadFile(scratch / "err.txt");
}

TEST_F(ConvertCli, ConvertsAPhotoAndReportsTheResult) {
  // Three bands of colour; at Medium on a 1024 x 768 screen the work picture is 846 x 630.
  Canvas picture(640, 480, RGB(200, 30, 30));
  // Rows 0 to 159 keep the red of the canvas, rows 160 to 319 become green and rows 320 to 479
  // white.
  for (int y = 160; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) picture.setPixel(x, y, y < 320 ? RGB(30, 160, 40) : kWhite);
  }
  // The name holds two dots on purpose. The pictures and the stipple file expected below are
  // called "bands", so the name is cut at its first dot and not at its last.
  WriteFile(scratch / "bands.photo.bmp", testing::MakeBmp(picture));
  const auto report = scratch / "report.json";
  const CliRun run = convert(scratch / "bands.photo.bmp",
                             {"--level", "medium", "--paints", "16", "--screen", "1024x768",
                              "--report", report.string(), "--fidelity", "--save-stipples"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");  // no progress when stderr is no terminal

  const std::string json = ReadFile(report);
  // Read as JSON: one entry for each paint, their stipples the grid's.
  const std::optional<JsonValue> parsed = ReadReport(report);
  ASSERT_TRUE(parsed.has_value());
  const JsonValue* paintEntries = parsed->find("paints");
  ASSERT_NE(paintEntries, nullptr);
  // Compares two independent readings of the report: the length of the parsed list and the number
  // found in the text.
  ASSERT_EQ(static_cast<int>(paintEntries->items.size()), JsonNumber(json, "paint_count"));
  double stipplesListed = 0;
  for (const JsonValue& paint : paintEntries->items) {
    const JsonValue* count = paint.find("stipples");
    ASSERT_NE(count, nullptr);
    stipplesListed += count->number;
  }
  // The work picture of 846 x 630 in stipples of 6 pixels gives 846 / 6 = 141 columns and 630 / 6
  // = 105 rows, so 14805 stipples. The sum is a double because JSON numbers are read as such;
  // whole numbers of this size are exact in it.
  EXPECT_EQ(stipplesListed, 141 * 105);
  EXPECT_EQ(JsonNumber(json, "stipple_size"), 6);
  EXPECT_EQ(JsonNumber(json, "work_width"), 846);
  EXPECT_EQ(JsonNumber(json, "work_height"), 630);
  EXPECT_EQ(JsonNumber(json, "grid_columns"), 141);
  EXPECT_EQ(JsonNumber(json, "grid_rows"), 105);
  EXPECT_NE(json.find("\"level\": \"medium\""), std::string::npos);
  const int paintCount = JsonNumber(json, "paint_count");
  EXPECT_GE(paintCount, 3);
  EXPECT_LE(paintCount, 16);
  // Every stipple belongs to one of the listed paints.
  int stipples = 0;
  const std::regex paint("\"stipples\": ([0-9]+)");
  // Sums the same member a second time from the raw text, wherever it stands. Together with the
  // sum over the parsed list, this shows that no stipple count is given outside the paints.
  for (auto it = std::sregex_iterator(json.begin(), json.end(), paint);
       it != std::sregex_iterator(); ++it) {
    stipples += std::stoi((*it)[1]);
  }
  EXPECT_EQ(stipples, 141 * 105);
  EXPECT_NE(json.find("\"timings_ms\": {\"setup\": "), std::string::npos) << json;
  EXPECT_GT(JsonNumber(json, "pixel_areas"), 0);
  // The painted bands match the photo's colours closely; the areas agree with the paint run's.
  std::smatch fidelity;
  ASSERT_TRUE(std::regex_search(
      json, fidelity,
      std::regex("\"fidelity\": \\{\"mean_delta_e00\": ([0-9.]+), \"p95_delta_e00\": "
                 "([0-9.]+), \"areas\": ([0-9]+), \"one_stipple_areas\": ([0-9]+)\\}")))
      << json;
  EXPECT_LT(std::stod(fidelity[1]), 10.0);
  // The mean below the 95th percentile is a property of this picture, not a law: a few very large
  // differences can lift a mean above it. Keep that in mind when changing the bands.
  EXPECT_LE(std::stod(fidelity[1]), std::stod(fidelity[2]));
  EXPECT_EQ(std::stoi(fidelity[3]), JsonNumber(json, "areas"));
  EXPECT_LE(std::stoi(fidelity[4]), std::stoi(fidelity[3]));
  EXPECT_TRUE(std::regex_search(json, std::regex("\"stipples\": [0-9]+, \"share\": \"[0-9.]+%\"")))
      << json;
  // The four pictures of "Save Everything" in the home's results folder, listed by kind.
  const std::pair<const char*, const char*> pictures[] = {
      {"painting", "bands  Medium Painting.BMP"},
      {"reference", "bands Medium Symbol Reference.BMP"},
      {"sheet", "bands Medium PBS.BMP"},
      {"chart", "bands  Medium Color Chart.BMP"}};
  for (const auto& [kind, name] : pictures) {
    const auto path = home / "Results" / name;
    EXPECT_TRUE(std::filesystem::exists(path)) << name;
    // Each path is looked for together with its kind, so two pictures entered under each other's
    // kind would fail although all four files exist.
    EXPECT_NE(json.find(std::string("\"") + kind + "\": \"" + path.string() + "\""),
              std::string::npos)
        << kind;
  }

  const auto stippleFile = home / "Saved Stipples" / "bands-Medium.stp";
  const std::string saved = ReadFile(stippleFile);
  // The first line of the stipple file repeats the paint count of the report and the size of the
  // grid. It ends in CR LF, and cutting there leaves just the header to compare.
  EXPECT_EQ(saved.substr(0, saved.find("\r\n")), std::to_string(paintCount) + ",141,105,16");
  EXPECT_NE(json.find(stippleFile.string()), std::string::npos);
}

// Blocks of random colour, so that the stipple picture has many areas of one or two stipples.
Canvas Noise() {
  Canvas picture(240, 160, kWhite);
  // The fixed seed gives the same picture in every run of one build. The standard fixes the
  // numbers of mt19937 but not how uniform_int_distribution uses them, so another standard library
  // may give other colours. Tests should therefore compare runs with one another and not expect
  // exact area counts.
  std::mt19937 random(15);
  std::uniform_int_distribution<int> level(0, 255);
  // Blocks of 4 x 4 pixels on 240 x 160 make 60 x 40 = 2400 blocks, with neighbours that hardly
  // ever share a colour. Both sides have to stay multiples of 4, or the inner loops would set
  // pixels outside the canvas.
  for (int by = 0; by < 160; by += 4) {
    for (int bx = 0; bx < 240; bx += 4) {
      const ColorValue color = RGB(level(random), level(random), level(random));
      for (int y = by; y < by + 4; ++y) {
        for (int x = bx; x < bx + 4; ++x) picture.setPixel(x, y, color);
      }
    }
  }
  return picture;
}

TEST_F(ConvertCli, MergesSmallAreasOnlyWhenAskedAndOtherwiseWritesTheSamePictures) {
  WriteFile(scratch / "noise.bmp", testing::MakeBmp(Noise()));
  // Each run gets a folder and a report of its own name, so the pictures of all three runs lie
  // side by side for the comparison at the end.
  const auto runWith = [&](const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> options = {"--level",  "hard",
                                        "--screen", "320x240",
                                        "--out",    (scratch / name).string(),
                                        "--report", (scratch / (name + ".json")).string()};
    options.insert(options.end(), extra.begin(), extra.end());
    const CliRun run = convert(scratch / "noise.bmp", options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ReadFile(scratch / (name + ".json"));
  };
  const std::string plain = runWith("plain", {});
  const std::string off = runWith("off", {"--min-area", "0"});
  const std::string merged = runWith("merged", {"--min-area", "3"});
  EXPECT_EQ(JsonNumber(plain, "min_area"), 0);
  EXPECT_EQ(plain.find("\"fidelity\""), std::string::npos);  // measured only when asked for
  EXPECT_EQ(JsonNumber(merged, "min_area"), 3);
  // An explicit 0 has to mean the same as leaving the option out. The report says so here, and the
  // loop below checks it on the bytes of the pictures.
  EXPECT_EQ(JsonNumber(off, "areas"), JsonNumber(plain, "areas"));
  EXPECT_LT(JsonNumber(merged, "areas"), JsonNumber(plain, "areas") / 2);
  for (const char* name : {"noise  Difficult Painting.BMP", "noise Difficult Symbol Reference.BMP",
                           "noise Difficult PBS.BMP", "noise  Difficult Color Chart.BMP"}) {
    const std::string plainPicture = ReadFile(scratch / "plain" / name);
    // Guards the comparisons that follow: if both files were missing or empty, they could
    // otherwise pass as equal.
    EXPECT_FALSE(plainPicture.empty()) << name;
    EXPECT_TRUE(plainPicture == ReadFile(scratch / "off" / name)) << name;
    EXPECT_FALSE(plainPicture == ReadFile(scratch / "merged" / name)) << name;
  }
}

// A template of count greys step, 2 step, 3 step, ... named "Grey n".
std::string GreyTemplate(int count, int step = 10) {
  std::string text = " ";
  text += std::to_string(count);
  text += " \r\n";
  for (int n = 1; n <= count; ++n) {
    const std::string level = std::to_string(step * n);
    text += level + "," + level + "," + level + ",\"Kit\",\"G" + std::to_string(n) + "\",\"Grey " +
            std::to_string(n) + "\"\r\n";
  }
  return text;
}

TEST_F(ConvertCli, ConvertsWithATemplateKeepingAtLeastItsPaintCount) {
  // Twenty bands, one of each grey of the template: all twenty are matched, and the final count
  // is the template's 20 although --paints asks for 16.
  Canvas picture(400, 80);
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 400; ++x) {
      // Whole-number division gives 20 columns to a band: x from 0 to 19 gives level 10, and x
      // from 380 to 399 gives 200. These are the levels of Grey 1 to Grey 20 in GreyTemplate(20).
      const int level = 10 * (x / 20 + 1);
      picture.setPixel(x, y, RGB(level, level, level));
    }
  }
  WriteFile(scratch / "greys.bmp", testing::MakeBmp(picture));
  std::filesystem::create_directories(home / "templates");
  WriteFile(home / "templates" / "Greys.csv", GreyTemplate(20));
  const auto report = scratch / "report.json";
  const CliRun run = convert(scratch / "greys.bmp", {"--template", "Greys", "--paints", "16",
                                                     "--report", report.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string json = ReadFile(report);
  EXPECT_NE(json.find("\"template\": \"Greys\""), std::string::npos) << json;
  EXPECT_EQ(JsonNumber(json, "paint_count"), 20);
  const std::regex kitPaint("\"mfg\": \"Kit\"");
  // Counts the paints by their maker. Every row of GreyTemplate has the maker "Kit", so 20 hits
  // among 20 paints mean that none came from the paint sets.
  const std::ptrdiff_t kitPaints = std::distance(
      std::sregex_iterator(json.begin(), json.end(), kitPaint), std::sregex_iterator());
  EXPECT_EQ(kitPaints, 20);

  // Without the template the same run draws on the paint sets and keeps 16.
  ASSERT_EQ(
      convert(scratch / "greys.bmp", {"--paints", "16", "--report", report.string()}).exitCode, 0);
  const std::string sets = ReadFile(report);
  EXPECT_NE(sets.find("\"template\": null"), std::string::npos);
  EXPECT_LE(JsonNumber(sets, "paint_count"), 16);
}

TEST_F(ConvertCli, MixingReportsTheRecipeOfEveryMixedColour) {
  // Bands of yellow, green and blue, with a template of a yellow and a blue paint only.
  const ColorValue bands[] = {RGB(235, 200, 20), RGB(40, 120, 70), RGB(20, 50, 150)};
  Canvas picture(240, 80);
  for (int y = 0; y < 80; ++y) {
    // x / 80 runs from 0 to 2 over the 240 columns, so widening the canvas without adding a colour
    // would read past the end of bands.
    for (int x = 0; x < 240; ++x) picture.setPixel(x, y, bands[x / 80]);
  }
  WriteFile(scratch / "bands.bmp", testing::MakeBmp(picture));
  std::filesystem::create_directories(home / "templates");
  WriteFile(home / "templates" / "Two.csv",
            " 2 \r\n240,200,10,\"Kit\",\"Y1\",\"Yellow\"\r\n15,45,160,\"Kit\",\"B2\",\"Blue\"\r\n");
  const auto report = scratch / "report.json";
  // All runs write to one report path, each replacing the last. The report is parsed at once and
  // returned as a value, so the result of the first run remains usable after the second.
  const auto reportOf = [&](std::vector<std::string> options) {
    options.insert(options.end(), {"--template", "Two", "--report", report.string()});
    const CliRun run = convert(scratch / "bands.bmp", options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ReadReport(report);
  };

  const std::optional<JsonValue> mixed = reportOf({"--mix", "2"});
  ASSERT_TRUE(mixed);
  ASSERT_NE(mixed->find("mix"), nullptr);
  EXPECT_EQ(mixed->find("mix")->number, 2);
  const JsonValue* recipes = mixed->find("recipes");
  const JsonValue* paints = mixed->find("paints");
  ASSERT_NE(recipes, nullptr);
  ASSERT_NE(paints, nullptr);
  // Without this, a run that mixed nothing would pass: the loop over the recipes would have no
  // rounds and both counts below would be 0.
  ASSERT_FALSE(recipes->items.empty());
  int mixedPaints = 0;
  // The comparison gives true or false, which adds 1 or 0. The maker "Mix" is how the report marks
  // a paint that has to be mixed, and each of these needs one recipe.
  for (const JsonValue& paint : paints->items) mixedPaints += TextOf(paint, "mfg") == "Mix";
  EXPECT_EQ(static_cast<int>(recipes->items.size()), mixedPaints);
  for (const JsonValue& recipe : recipes->items) {
    ASSERT_NE(recipe.find("index"), nullptr);
    const auto index = static_cast<std::size_t>(recipe.find("index")->number);
    // A recipe's index counts from 1, so index 1 means paints->items[0]. Both bounds are asserted
    // before the subtraction, because an index of 0 would otherwise wrap round to a huge position.
    ASSERT_GE(index, 1u);
    ASSERT_LE(index, paints->items.size());
    const JsonValue& paint = paints->items[index - 1];
    EXPECT_EQ(TextOf(paint, "mfg"), "Mix");
    // The recipe's colour is the paint's, and its paints are the template's yellow and blue.
    ASSERT_NE(recipe.find("rgb"), nullptr);
    ASSERT_NE(paint.find("rgb"), nullptr);
    for (std::size_t c = 0; c < 3; ++c) {
      // at() throws if a colour has fewer than three parts, and GoogleTest reports that as a
      // failure, where [] would read past the end of the list.
      EXPECT_EQ(recipe.find("rgb")->items.at(c).number, paint.find("rgb")->items.at(c).number);
    }
    ASSERT_NE(recipe.find("paints"), nullptr);
    const std::vector<JsonValue>& parts = recipe.find("paints")->items;
    // With --mix 2 and two paints in the template, the one possible recipe is yellow with blue.
    // They are expected in the order of the template, yellow first.
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(TextOf(parts[0], "mfg"), "Kit");
    EXPECT_EQ(TextOf(parts[0], "part_number"), "Y1");
    EXPECT_EQ(TextOf(parts[0], "color_name"), "Yellow");
    EXPECT_EQ(TextOf(parts[1], "part_number"), "B2");
    EXPECT_EQ(TextOf(parts[1], "color_name"), "Blue");
    for (const JsonValue& part : parts) {
      ASSERT_NE(part.find("parts"), nullptr);
      EXPECT_GE(part.find("parts")->number, 1);
      EXPECT_LE(part.find("parts")->number, 5);
    }
    // The owned paint it stands in for, and how far it is from it: a green mix is far from both
    // the yellow and the blue paint.
    ASSERT_NE(recipe.find("nearest_paint"), nullptr);
    const std::string nearest = TextOf(*recipe.find("nearest_paint"), "part_number");
    // Either paint is accepted. Which one lies nearer to the mixed green depends on the colour
    // formula and is not what this test is about.
    EXPECT_TRUE(nearest == "Y1" || nearest == "B2") << nearest;
    ASSERT_NE(recipe.find("delta_e00"), nullptr);
    EXPECT_GT(recipe.find("delta_e00")->number, 5);
  }

  // Without --mix the same photo is painted with the two paints alone and no recipe.
  const std::optional<JsonValue> plain = reportOf({"--match", "perceptual"});
  ASSERT_TRUE(plain);
  ASSERT_NE(plain->find("mix"), nullptr);
  EXPECT_EQ(plain->find("mix")->number, 0);
  ASSERT_NE(plain->find("recipes"), nullptr);
  // The member stays in the report as an empty array when nothing is mixed, so a reader of the
  // report can go through "recipes" without first asking whether it exists.
  EXPECT_EQ(plain->find("recipes")->kind, JsonValue::Kind::Array);
  EXPECT_TRUE(plain->find("recipes")->items.empty());
  ASSERT_NE(plain->find("paints"), nullptr);
  EXPECT_EQ(plain->find("paints")->items.size(), 2u);
}

TEST_F(ConvertCli, WritesTheMixingCardOfTheMixedColoursAndSaysWhenThereAreNone) {
  std::filesystem::create_directories(home / "templates");
  WriteFile(home / "templates" / "Two.csv",
            " 2 \r\n240,200,10,\"Kit\",\"Y1\",\"Yellow\"\r\n15,45,160,\"Kit\",\"B2\",\"Blue\"\r\n");
  // The cards folder does not exist, so this also checks that the program makes the missing folder
  // for the card.
  const auto card = scratch / "cards" / "card.pdf";
  // Writes a photo of two halves, split at column 80, and converts it with the two-paint template.
  // Photo and card keep the same paths from call to call, so the second call replaces the first
  // photo.
  const auto cardOf = [&](const ColorValue left, const ColorValue right) {
    Canvas picture(160, 80);
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 160; ++x) picture.setPixel(x, y, x < 80 ? left : right);
    }
    WriteFile(scratch / "photo.bmp", testing::MakeBmp(picture));
    return convert(scratch / "photo.bmp",
                   {"--template", "Two", "--mix", "2", "--mix-card", card.string()});
  };

  // A green between the yellow and the blue paint is mixed: the card lists its recipe.
  const CliRun mixed = cardOf(RGB(240, 200, 10), RGB(40, 120, 70));
  ASSERT_EQ(mixed.exitCode, 0) << mixed.err;
  std::string error;
  const std::vector<testing::PdfPage> pages = testing::ReadPdfPages(testing::ReadFile(card), error);
  // Stops here if the PDF cannot be read, because front() of an empty list is undefined.
  ASSERT_FALSE(pages.empty()) << error;
  std::string text;
  for (const testing::PdfTextRun& run : pages.front().texts) text += run.text + "\n";
  EXPECT_NE(text.find("Mixing card"), std::string::npos) << text;
  EXPECT_NE(text.find("Kit Yellow Y1"), std::string::npos) << text;
  EXPECT_NE(text.find("Kit Blue B2"), std::string::npos) << text;

  // Paints from the tube alone: no card, and the user is told why.
  std::filesystem::remove(card);
  // Both halves are exactly the colours of the two template paints, so no mix can match better
  // than a paint used alone. That is no failure: the status stays 0 and a warning explains the
  // missing card.
  const CliRun unmixed = cardOf(RGB(240, 200, 10), RGB(15, 45, 160));
  EXPECT_EQ(unmixed.exitCode, 0) << unmixed.err;
  EXPECT_FALSE(std::filesystem::exists(card));
  EXPECT_NE(unmixed.err.find("tessaro-cli: warning: " + (scratch / "photo.bmp").string() +
                             ": the painted picture uses no mixed colour, so no mixing card "
                             "was written"),
            std::string::npos)
      << unmixed.err;
}

// Bands of count greys of a template, 20 pixels wide, so that every grey is matched.
Canvas GreyBands(int count, int step) {
  Canvas picture(20 * count, 80);
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 20 * count; ++x) {
      // Has to follow the same rule as GreyTemplate, level n being step * n. With a step of 4, the
      // first band is 4 and the 55th, columns 1080 to 1099, is 220. If the steps differ, the photo
      // no longer holds every grey of the template.
      const int level = step * (x / 20 + 1);
      picture.setPixel(x, y, RGB(level, level, level));
    }
  }
  return picture;
}

TEST_F(ConvertCli, HoldsATemplateOfMorePaintsThanSymbolsToTheSymbolsAndSaysSo) {
  std::filesystem::create_directories(home / "templates");
  // With 55 paints this template goes past the 50 that the symbols allow, while the 20 of the next
  // one stay below. The cases need both sides of that limit.
  WriteFile(home / "templates" / "Greys.csv", GreyTemplate(55, 4));
  WriteFile(home / "templates" / "Few.csv", GreyTemplate(20, 4));
  const auto report = scratch / "report.json";
  const auto photo = scratch / "greys.bmp";
  // Only the path of the photo is needed for the text, so it can be built before the photo is
  // written. It names the Greys template, which is the only one here that is cut down.
  const std::string note = "tessaro-cli: warning: " + photo.string() +
                           ": The template Greys holds 55 paints and the photo matched 55 of "
                           "them; the pattern uses the 50 that the symbols allow.\n";
  struct Case {
    const char* name;
    int templatePaints;
    const char* match;
    int paintCount;
    const char* limited;
  };
  const Case cases[] = {
      {"Greys", 55, "rgb", 50,
       "\"paints_limited_to_symbols\": {\"template_paints\": 55, \"matched_paints\": 55, "
       "\"final_paints\": 50}"},
      {"Greys", 55, "perceptual", 50,
       "\"paints_limited_to_symbols\": {\"template_paints\": 55, \"matched_paints\": 55, "
       "\"final_paints\": 50}"},
      {"Few", 20, "rgb", 20, "\"paints_limited_to_symbols\": null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.match);
    // The photo is made anew for each case with as many bands as the template has paints, so that
    // all of them are matched before any limit applies.
    WriteFile(photo, testing::MakeBmp(GreyBands(c.templatePaints, 4)));
    const CliRun run = convert(photo, {"--template", c.name, "--match", c.match, "--report",
                                       report.string(), "--save-stipples"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The warning is expected exactly when paints were left out. For the small template stderr has
    // to be empty, so a warning given without cause fails as well.
    EXPECT_EQ(run.err, c.paintCount < c.templatePaints ? note : "");
    const std::string json = ReadFile(report);
    EXPECT_EQ(JsonNumber(json, "paint_count"), c.paintCount);
    // Every final paint has a symbol, so the sheet labels every area.
    EXPECT_NE(json.find("\"unlabelled_paints\": []"), std::string::npos) << json;
    EXPECT_NE(json.find(c.limited), std::string::npos) << json;
  }
}

TEST_F(ConvertCli, RefusesUnusableTemplatesWithStatusThreeNamingTheFile) {
  WriteFile(scratch / "dots.bmp", testing::MakeBmp(Canvas(64, 48, RGB(90, 140, 200))));
  std::filesystem::create_directories(home / "templates");
  WriteFile(home / "templates" / "Empty.csv", " 0 \r\n");
  WriteFile(home / "templates" / "Short.csv", GreyTemplate(3).substr(0, 40));
  const std::pair<const char*, const char*> cases[] = {
      {"Missing", "Missing.csv"},
      {"Empty", "NO Paints Assigned"},
      {"Short", "Short.csv, line 3"},
  };
  for (const auto& [name, said] : cases) {
    const CliRun run = convert(scratch / "dots.bmp", {"--template", name});
    EXPECT_EQ(run.exitCode, 3) << name;
    EXPECT_NE(run.err.find((home / "templates" / (std::string(name) + ".csv")).string()),
              std::string::npos)
        << run.err;
    // The path alone would not show that the right fault was found, so each case also looks for
    // its own words: the missing file's name, the note on a template without paints, or the line
    // number.
    EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
  }
  // The picture is looked for where a conversion without --out would put it. A run that fell back
  // on the paint sets after the template failed would leave it there.
  EXPECT_FALSE(std::filesystem::exists(home / "Results" / "dots Easy PBS.BMP"));
}

TEST_F(ConvertCli, ListsTheTemplatesByName) {
  // The fixture has no templates folder at this point. That has to give an empty list, without an
  // error text among the names on stdout.
  EXPECT_EQ(RunCli(scratch, {"templates", "--home", home.path()}).out, "");
  std::filesystem::create_directories(home / "templates");
  // Made with Zinc before Autumn, so the expected list also proves that the names are sorted.
  // notes.txt, Old.CSV and Kitcsv lack the exact ending ".csv" and are passed over without a word.
  // The last two have the ending but a control character in the name, which would spoil a list of
  // one name per line.
  for (const char* name : {"Zinc.csv", "Autumn.csv", "notes.txt", "Old.CSV", "Kitcsv",
                           "Two\nLines.csv", "Bell\a.csv"}) {
    WriteFile(home / "templates" / name, " 0 \r\n");
  }
  const CliRun run = RunCli(scratch, {"templates", "--home", home.path()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Autumn\nZinc\n");
  // The names that cannot be listed are named on stderr, one line each.
  const std::string templates = (home / "templates").string();
  // The characters that cannot be printed appear as \x07 and \x0A, so each warning stays on one
  // line although the name itself holds a line break.
  EXPECT_EQ(run.err, "tessaro-cli: warning: " + templates +
                         "/Bell\\x07.csv is not listed as a template: the name holds a control "
                         "character\n"
                         "tessaro-cli: warning: " +
                         templates +
                         "/Two\\x0ALines.csv is not listed as a template: the name holds a line "
                         "break\n");
}

TEST_F(ConvertCli, PrintsThePredictedColourOfAMixOfColoursOrCataloguePaints) {
  // Puts "mix" in front and --home at the end, so the cases hold nothing but colours and --parts.
  // The home is passed even for plain colours, where the catalogue is not needed.
  const auto mix = [this](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "mix");
    arguments.insert(arguments.end(), {"--home", home.path()});
    return RunCli(scratch, arguments);
  };
  // A grey mixed with itself stays that grey: sRGB 128 is linear 0.2158605, so L* is
  // 116 * 0.2158605^(1/3) - 16 = 53.585, and a grey has no a* or b*.
  const CliRun grey = mix({"#808080", "#808080"});
  EXPECT_EQ(grey.exitCode, 0) << grey.err;
  EXPECT_EQ(grey.out, "#808080  L* 53.6  a* 0.0  b* 0.0\n");
  EXPECT_EQ(grey.err, "");

  // A catalogue paint is the colour the catalogue lists for it (FolkArt Yellow Light 918 is
  // 243,224,8, Ultramarine Blue 484 is 59,73,120), the parts default to one each, and only the
  // parts' shares count.
  const CliRun byHex = mix({"#F3E008", "#3b4978", "--parts", "2:1"});
  EXPECT_EQ(byHex.exitCode, 0) << byHex.err;
  // Checks the form only: a lower-case #rrggbb and three values with one decimal, joined by two
  // blanks. The exact colour is left open, since the cases below compare with this output instead
  // of with fixed numbers.
  EXPECT_TRUE(std::regex_match(
      byHex.out, std::regex("#[0-9a-f]{6}  L\\* [0-9]+\\.[0-9]  a\\* -?[0-9]+\\.[0-9]  "
                            "b\\* -?[0-9]+\\.[0-9]\n")))
      << byHex.out;
  const std::vector<std::vector<std::string>> sameMixes = {
      {"FolkArt Acrylic Colors:918", "FolkArt Acrylic Colors:484", "--parts", "2:1"},
      {"#f3e008", "FolkArt Acrylic Colors:484", "--parts", "4:2"},
      {"#3b4978", "#f3e008", "--parts", "1:2"},
  };
  // All of these name the same mix in another way. 4:2 is the same share as 2:1, and the last case
  // swaps both the colours and their parts, so the order of the colours must not matter. The hex
  // digits are given in capitals above and in small letters here.
  for (const auto& arguments : sameMixes) {
    const CliRun run = mix(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, byHex.out) << arguments[0];
  }
  EXPECT_EQ(mix({"#f3e008", "#3b4978"}).out, mix({"#f3e008", "#3b4978", "--parts", "1:1"}).out);
  // Makes sure that --parts has an effect at all. If it were ignored, every equality above would
  // still hold.
  EXPECT_NE(mix({"#f3e008", "#3b4978"}).out, byHex.out);
  const CliRun three = mix({"#f3e008", "#3b4978", "#ffffff", "--parts", "2:1:1"});
  EXPECT_EQ(three.exitCode, 0) << three.err;
  EXPECT_NE(three.out, byHex.out);

  const struct {
    std::vector<std::string> arguments;
    int exitCode;
    std::string said;
  } refused[] = {
      {{"#f3e008"}, 2, "tessaro-cli: mix needs two or three colours\n"},
      {{"#f3e008", "#3b4978", "#ffffff", "#000000"},
       2,
       "tessaro-cli: mix needs two or three colours\n"},
      {{"#f3e00", "#3b4978"},
       2,
       "tessaro-cli: '#f3e00' is neither a colour #rrggbb nor a catalogue paint MAKER:PART\n"},
      {{"yellow", "#3b4978"},
       2,
       "tessaro-cli: 'yellow' is neither a colour #rrggbb nor a catalogue paint MAKER:PART\n"},
      {{"#f3e008", "#3b4978", "--parts", "2:1:1"},
       2,
       "tessaro-cli: --parts must give the parts of each of the 2 colours, whole numbers from 1 "
       "to 99 joined by ':'\n"},
      {{"#f3e008", "#3b4978", "--parts", "0:1"}, 2, "tessaro-cli: --parts must give"},
      {{"#f3e008", "#3b4978", "--parts", "1:100"}, 2, "tessaro-cli: --parts must give"},
      {{"#f3e008", "#3b4978", "#ffffff", "--parts", "2:1"}, 2, "tessaro-cli: --parts must give"},
      {{"#f3e008", "#3b4978", "--parts", "2:"}, 2, "tessaro-cli: --parts must give"},
      {{"FolkArt Acrylic Colors:9999", "#3b4978"},
       3,
       "tessaro-cli: " + (home / "Data" / "tessaropaint.csv").string() +
           ": the catalogue holds no paint FolkArt Acrylic Colors:9999\n"},
  };
  // The wrong arguments end with status 2. The paint that is well written but not in the catalogue
  // ends with 3, since only the data file can settle that.
  for (const auto& c : refused) {
    const CliRun run = mix(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.said;
    // Only the start of stderr is compared, as long as the expected text. Cases that spell out the
    // full line check it to its end, while the others, such as parts of 0 or 100 outside 1 to 99,
    // check just how it begins.
    EXPECT_EQ(run.err.substr(0, c.said.size()), c.said);
    EXPECT_EQ(run.out, "");
  }

  // The paints are those of the home's catalogue; a catalogue that cannot be read is bad input,
  // but colours alone need no catalogue.
  WriteFile(home / "Data" / "tessaropaint.csv",
            "1\r\n128,128,128,\"Grey: Works\",\"7\",\"Mid\"\r\n");
  // The maker's name contains a colon of its own, so "Grey: Works:7" must be divided at the last
  // colon, into the maker "Grey: Works" and the part 7. The paint is 128,128,128, the same as
  // #808080, so the output has to equal the grey one.
  EXPECT_EQ(mix({"Grey: Works:7", "#808080"}).out, grey.out);
  WriteFile(home / "Data" / "tessaropaint.csv", "3\r\n1,2,3\r\n");
  const CliRun badCatalogue = mix({"Grey: Works:7", "#808080"});
  EXPECT_EQ(badCatalogue.exitCode, 3);
  EXPECT_NE(badCatalogue.err.find("tessaropaint.csv, line"), std::string::npos) << badCatalogue.err;
  // The catalogue is still broken at this point, so success here shows that it is not read when
  // only colours are given.
  EXPECT_EQ(mix({"#808080", "#808080"}).out, grey.out);
}

TEST_F(ConvertCli, WritesThePicturesIntoTheOutFolderOrSaysWhyItCannot) {
  WriteFile(scratch / "dots.bmp", testing::MakeBmp(Canvas(64, 48, RGB(90, 140, 200))));
  // Neither patterns nor the dots folder inside it exists yet, so the program has to make both.
  const auto out = scratch / "patterns" / "dots";
  ASSERT_EQ(convert(scratch / "dots.bmp", {"--out", out.string()}).exitCode, 0);
  for (const char* name : {"dots  Easy Painting.BMP", "dots Easy Symbol Reference.BMP",
                           "dots Easy PBS.BMP", "dots  Easy Color Chart.BMP"}) {
    EXPECT_TRUE(std::filesystem::exists(out / name)) << name;
  }

  // A file stands where the folder should be made. The photo is sound and the command line is
  // correct, so this is a failed write with status 1.
  WriteFile(scratch / "taken", "a file where the folder should be");
  const CliRun blocked = convert(scratch / "dots.bmp", {"--out", (scratch / "taken").string()});
  EXPECT_EQ(blocked.exitCode, 1);
  EXPECT_NE(blocked.err.find((scratch / "taken").string()), std::string::npos) << blocked.err;
}

// A file marked read-only is left as it is, even by an administrator: the run fails, naming it.
TEST_F(ConvertCli, LeavesAReadOnlyFileAsItIsAndSaysSo) {
  WriteFile(scratch / "dots.bmp", testing::MakeBmp(Canvas(64, 48, RGB(90, 140, 200))));
  const auto pdf = scratch / "ro.pdf";
  WriteFile(pdf, "kept pattern");
  // The mode is changed only after the contents are written, since the test itself could not write
  // the file afterwards without special rights.
  std::filesystem::permissions(pdf, std::filesystem::perms::owner_read |
                                        std::filesystem::perms::group_read |
                                        std::filesystem::perms::others_read);
  const CliRun run = convert(scratch / "dots.bmp", {"--pdf", pdf.string()});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(
      run.err.find("Cannot write " + pdf.string() + ": the file is read-only (Permission denied)"),
      std::string::npos)
      << run.err;
  // The contents are checked besides the message, because a program that writes a new file and
  // renames it over the old one can replace a read-only file: renaming depends on the rights of
  // the folder, not of the file.
  EXPECT_TRUE(ReadFile(pdf) == "kept pattern") << "the read-only file was replaced";
}

TEST_F(ConvertCli, WritesTheColorMatchChartAsPdf) {
  // With one paint set selected every alternative comes from it.
  WriteFile(home / "Data" / "paintlist.txt", "Golden Heavy Body Acrylics\r\n");
  WriteFile(scratch / "dots.bmp", testing::MakeBmp(Canvas(64, 48, RGB(90, 140, 200))));
  const auto chart = scratch / "charts" / "dots matches.pdf";
  const auto report = scratch / "report.json";
  const CliRun run =
      convert(scratch / "dots.bmp", {"--match-chart", chart.string(), "--report", report.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string json = ReadFile(report);
  EXPECT_NE(json.find("\"match_chart\": \"" + chart.string() + "\""), std::string::npos) << json;

  // Read back with poppler's pdftotext (tools/setup.sh installs poppler-utils).
  const auto text = scratch / "chart.txt";
  ASSERT_EQ(
      std::system(("pdftotext " + Quoted(chart.string()) + " " + Quoted(text.string())).c_str()), 0)
      << "pdftotext is missing or failed: run tools/setup.sh";
  std::vector<std::string> lines;
  std::istringstream read(ReadFile(text));
  for (std::string line; std::getline(read, line);) {
    // pdftotext puts a form feed at the end of each page and may leave blank lines between texts.
    // Lines of nothing but these are dropped, so that the count below is of printed lines only.
    if (line.find_first_not_of(" \f") != std::string::npos) lines.push_back(line);
  }
  // The photo holds one colour: the title, its paint and the paint's four alternatives.
  ASSERT_EQ(lines.size(), 6u) << ReadFile(text);
  EXPECT_EQ(lines[0], "All Color Matches for dots");
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // rfind with position 0 can only match at the very start, so this asks whether the line begins
    // with the paint set's name.
    EXPECT_EQ(lines[i].rfind("Golden Heavy Body Acrylics ", 0), 0u) << lines[i];
  }
}

TEST_F(ConvertCli, WritesThePicturesAsPngOnlyWhenAsked) {
  WriteFile(scratch / "sea.bmp", testing::MakeBmp(Canvas(96, 64, RGB(40, 90, 200))));
  WriteFile(scratch / "sand.bmp", testing::MakeBmp(Canvas(64, 96, RGB(220, 200, 150))));
  // Stands in the same order as the names built below. The loop over the four pictures takes kind
  // and name by the same index, so the two lists have to be changed together.
  const char* const kinds[] = {"painting", "reference", "sheet", "chart"};
  // The pictures' names by kind, for the level's word and the file name ending.
  const auto names = [](const std::string& photo, const std::string& level,
                        const std::string& suffix) {
    // The painting and the chart have two blanks after the photo's name, the other two have one.
    // The level appears by its word and not its option, so --level hard gives "Difficult".
    return std::vector<std::string>{photo + "  " + level + " Painting" + suffix,
                                    photo + " " + level + " Symbol Reference" + suffix,
                                    photo + " " + level + " PBS" + suffix,
                                    photo + "  " + level + " Color Chart" + suffix};
  };
  // Lists everything in the folder, sorted, because a directory iterator gives no fixed order.
  // Comparing whole lists also finds files that should not be there, such as BMP pictures beside
  // the PNG ones.
  const auto contents = [](const std::filesystem::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    return files;
  };
  const auto sorted = [](std::vector<std::string> files) {
    std::sort(files.begin(), files.end());
    return files;
  };

  // One photo: the four pictures as PNG, named so in the report.
  const auto report = scratch / "report.json";
  const auto png = scratch / "png";
  const CliRun one = convert(scratch / "sea.bmp", {"--level", "hard", "--format", "png", "--out",
                                                   png.string(), "--report", report.string()});
  ASSERT_EQ(one.exitCode, 0) << one.err;
  const std::vector<std::string> expected = names("sea", "Difficult", ".PNG");
  EXPECT_EQ(contents(png), sorted(expected));
  const std::string json = ReadFile(report);
  for (int i = 0; i < 4; ++i) {
    const auto path = png / expected[static_cast<std::size_t>(i)];
    // The first eight bytes are the signature that every PNG file starts with, so a BMP picture
    // saved under a .PNG name would be found out.
    EXPECT_EQ(ReadFile(path).substr(0, 8), "\x89PNG\r\n\x1a\n") << path;
    EXPECT_NE(json.find(std::string("\"") + kinds[i] + "\": \"" + path.string() + "\""),
              std::string::npos)
        << kinds[i] << json;
  }

  // Without the option, and with --format bmp, the pictures are the BMP files.
  for (const std::vector<std::string>& chosen :
       {std::vector<std::string>{}, std::vector<std::string>{"--format", "bmp"}}) {
    // The folder is named after the number of options, so it is bmp0 for the first case and bmp2
    // for the second, and neither sees the files of the other.
    const auto bmp = scratch / ("bmp" + std::to_string(chosen.size()));
    std::vector<std::string> options = {"--level", "hard", "--out", bmp.string()};
    options.insert(options.end(), chosen.begin(), chosen.end());
    ASSERT_EQ(convert(scratch / "sea.bmp", options).exitCode, 0);
    const std::vector<std::string> bitmaps = names("sea", "Difficult", ".BMP");
    EXPECT_EQ(contents(bmp), sorted(bitmaps)) << ::testing::PrintToString(chosen);
    // "BM" opens a BMP file. One picture is enough here, the sheet at index 2, since the names of
    // all four are compared above.
    EXPECT_EQ(ReadFile(bmp / bitmaps[2]).substr(0, 2), "BM");
  }

  // A batch: every photo's pictures as PNG.
  const auto batch = scratch / "batch";
  const CliRun both =
      RunCli(scratch, {"convert", (scratch / "sea.bmp").string(), (scratch / "sand.bmp").string(),
                       "--home", home.path(), "--format", "png", "--out", batch.string()});
  ASSERT_EQ(both.exitCode, 0) << both.err;
  // No --level is given in the batch, so the names carry "Easy", the default. Two photos give
  // eight files.
  std::vector<std::string> all = names("sea", "Easy", ".PNG");
  for (const std::string& name : names("sand", "Easy", ".PNG")) all.push_back(name);
  EXPECT_EQ(contents(batch), sorted(all));
}

TEST_F(ConvertCli, WritesThePatternAsPdfOnTheChosenPaper) {
  // Two colours side by side: two areas, each with its symbol.
  Canvas photo(64, 48, RGB(200, 40, 40));
  for (int y = 0; y < 48; ++y) {
    // Recolours columns 32 to 63 and leaves the left half red. Each half is one area, which is why
    // nothing has to be moved, listed or suggested later on.
    for (int x = 32; x < 64; ++x) photo.setPixel(x, y, RGB(30, 60, 190));
  }
  WriteFile(scratch / "halves.bmp", testing::MakeBmp(photo));
  const auto pdf = scratch / "prints" / "halves pattern.pdf";
  const auto report = scratch / "report.json";
  const CliRun run =
      convert(scratch / "halves.bmp", {"--pdf", pdf.string(), "--paper", "letter", "--orientation",
                                       "portrait", "--report", report.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string json = ReadFile(report);
  EXPECT_NE(json.find("\"pdf\": \"" + pdf.string() + "\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"paper\": \"letter\", \"orientation\": \"portrait\""), std::string::npos)
      << json;
  // Both halves are roomy: every symbol stays where the numbering put it.
  EXPECT_NE(json.find("\"symbols_moved\": 0, \"areas_listed\": 0,"), std::string::npos) << json;

  // Read back with poppler's pdfinfo (tools/setup.sh installs poppler-utils): US letter upright,
  // the pattern, the legend and the painted picture.
  const auto info = scratch / "info.txt";
  ASSERT_EQ(
      std::system(("pdfinfo " + Quoted(pdf.string()) + " > " + Quoted(info.string())).c_str()), 0)
      << "pdfinfo is missing or failed: run tools/setup.sh";
  const std::string details = ReadFile(info);
  // US letter is 8.5 x 11 inches, and at 72 points to the inch that is 612 x 792. The photo is
  // wider than high, so an upright page shows that --orientation was obeyed and not chosen from
  // the picture.
  EXPECT_NE(details.find("Page size:       612 x 792 pts (letter)"), std::string::npos) << details;
  EXPECT_NE(details.find("Pages:           3"), std::string::npos) << details;
  EXPECT_NE(json.find("\"pages\": 3,"), std::string::npos) << json;

  // The legend on page 2 names both paints the report lists.
  const auto text = scratch / "legend.txt";
  ASSERT_EQ(
      std::system(
          ("pdftotext -f 2 -l 2 " + Quoted(pdf.string()) + " " + Quoted(text.string())).c_str()),
      0);
  const std::string legend = ReadFile(text);
  int named = 0;
  for (std::size_t at = json.find("\"color_name\": \""); at != std::string::npos;
       at = json.find("\"color_name\": \"", at + 1)) {
    // The text searched for, from the opening quote of color_name to the opening quote of its
    // value, is 15 characters long, so begin is the first character of the name. The name ends at
    // the next quote.
    const std::size_t begin = at + 15;
    const std::string name = json.substr(begin, json.find('"', begin) - begin);
    EXPECT_NE(legend.find(name), std::string::npos) << name << "\n" << legend;
    ++named;
  }
  // Two colours have to give two names. The count also keeps the loop from passing unnoticed when
  // the report holds no name in this form.
  EXPECT_EQ(named, 2) << json;
  // Two large areas: nothing to suggest.
  EXPECT_EQ(run.err.find("single stipples"), std::string::npos) << run.err;
}

// With the PDF of a picture of mostly single stipples, one line on stderr suggests the merge and
// what it would remove; with the merge asked for, there is nothing to suggest.
TEST_F(ConvertCli, SuggestsTheMergeWhenThePatternIsMostlySpecks) {
  WriteFile(scratch / "noise.bmp", testing::MakeBmp(Noise()));
  const auto pdf = (scratch / "noise.pdf").string();
  const CliRun plain =
      convert(scratch / "noise.bmp", {"--level", "hard", "--screen", "320x240", "--pdf", pdf});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  // regex_match has to cover all of stderr, so the pattern allows exactly one line and nothing
  // before or after it. The numbers are left open because they depend on the random picture.
  const std::regex note(
      "tessaro-cli: warning: [^\\n]*noise\\.bmp: [0-9]+ of the [0-9]+ areas "
      "\\([0-9]+ %\\) are single stipples; \"Merge Areas Smaller Than 3\" "
      "would leave [0-9]+ areas?, [0-9]+ fewer\\. \\(--min-area 3\\)\n");
  EXPECT_TRUE(std::regex_match(plain.err, note)) << plain.err;
  const CliRun merged = convert(scratch / "noise.bmp", {"--level", "hard", "--screen", "320x240",
                                                        "--min-area", "3", "--pdf", pdf});
  ASSERT_EQ(merged.exitCode, 0) << merged.err;
  EXPECT_EQ(merged.err, "");
}

TEST_F(ConvertCli, ConvertsABatchAndNamesTheFailedPhotoWithoutStoppingTheOthers) {
  WriteFile(scratch / "good.bmp", testing::MakeBmp(Canvas(64, 48, RGB(90, 140, 200))));
  WriteFile(scratch / "broken.jpg", "no picture at all");
  const auto out = scratch / "patterns";
  const auto report = scratch / "batch.json";
  // The broken photo is given first, so the good one can only be converted if the batch goes on
  // after a failure.
  const CliRun run = RunCli(
      scratch, {"convert", (scratch / "broken.jpg").string(), (scratch / "good.bmp").string(),
                "--home", home.path(), "--out", out.string(), "--report", report.string()});
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_NE(run.err.find((scratch / "broken.jpg").string()), std::string::npos) << run.err;
  // The photo that worked is not mentioned on stderr, so a user sees only what needs attention.
  EXPECT_EQ(run.err.find("good.bmp"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("1 of 2 photos failed"), std::string::npos) << run.err;
  for (const char* name : {"good  Easy Painting.BMP", "good Easy Symbol Reference.BMP",
                           "good Easy PBS.BMP", "good  Easy Color Chart.BMP"}) {
    EXPECT_TRUE(std::filesystem::exists(out / name)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(out / "broken  Easy Painting.BMP"));

  // One entry per photo, in the order given: the failed one with its status and message, the
  // converted one with its summary.
  const std::optional<JsonValue> parsed = ReadReport(report);
  ASSERT_TRUE(parsed.has_value());
  const std::vector<JsonValue> entries = BatchEntries(*parsed);
  const std::vector<std::string> given = {(scratch / "broken.jpg").string(),
                                          (scratch / "good.bmp").string()};
  ASSERT_EQ(ReportedPhotos(entries), given);
  const JsonValue& failed = entries[0];
  // A failed entry holds photo, exit_status and error, and no half-filled summary. The position of
  // exit_status is checked as well, so the order in which the members are written is fixed.
  ASSERT_EQ(failed.members.size(), 3u);
  EXPECT_EQ(failed.members[1].first, "exit_status");
  EXPECT_EQ(failed.members[1].second.number, 3);
  EXPECT_NE(TextOf(failed, "error").find(given[0]), std::string::npos);
  const JsonValue* width = entries[1].find("work_width");
  ASSERT_NE(width, nullptr);
  EXPECT_GT(width->number, 0);
  const JsonValue* paints = entries[1].find("paints");
  ASSERT_NE(paints, nullptr);
  EXPECT_EQ(paints->kind, JsonValue::Kind::Array);
  // Looks at the raw bytes, because parsing hides the layout: the report begins with its brace on
  // a line of its own, ended by CR LF.
  EXPECT_EQ(ReadFile(report).rfind("{\r\n  \"photos\": [", 0), 0u);
}

// What a folder holds under a photo's name but cannot be read, a link that leads nowhere or a
// pipe, is named as a failed photo; a folder is no photo.
TEST_F(ConvertCli, NamesALinkInAFolderThatLeadsNowhereAsAFailedPhoto) {
  const auto album = scratch / "album";
  // A folder whose name looks like a photo. It must be passed over without a message and must not
  // be counted.
  std::filesystem::create_directories(album / "older.bmp");
  WriteFile(album / "good.bmp", testing::MakeBmp(Canvas(48, 48, RGB(200, 30, 30))));
  // The target moved.png is not made anywhere, so the link leads nowhere. The message has to name
  // this target, which tells the user what is missing.
  std::filesystem::create_symlink(scratch / "moved.png", album / "gone.png");
  ASSERT_EQ(::mkfifo((album / "pipe.jpg").c_str(), 0600), 0);
  const auto report = scratch / "batch.json";
  const CliRun run =
      RunCli(scratch, {"convert", album.string(), "--home", home.path(), "--out",
                       (scratch / "patterns").string(), "--report", report.string()});
  EXPECT_EQ(run.exitCode, 3) << run.err;
  const std::string message = "The photo " + (album / "gone.png").string() +
                              " cannot be used: it is a link to " +
                              (scratch / "moved.png").string() + ", which does not exist.";
  EXPECT_NE(run.err.find("tessaro-cli: " + message + "\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find((album / "pipe.jpg").string() + " cannot be used: it is not a file"),
            std::string::npos)
      << run.err;
  // Three entries count as photos: good.bmp, the dead link and the pipe. The folder older.bmp is
  // left out, or this would read "of 4".
  EXPECT_NE(run.err.find("2 of 3 photos failed"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("older.bmp"), std::string::npos) << run.err;
  EXPECT_NE(ReadFile(report).find("{\"photo\": \"" + (album / "gone.png").string() +
                                  "\", \"exit_status\": 3, \"error\": \"" + message + "\"}"),
            std::string::npos)
      << ReadFile(report);
}

// On a full disk every picture fails to be written, which is no fault of the photos: the
// batch's status tells that from photos that cannot be used.
TEST_F(ConvertCli, ABatchTellsFailedWritesFromBadInputInItsExitStatus) {
  WriteFile(scratch / "one.bmp", testing::MakeBmp(Canvas(48, 48, RGB(200, 30, 30))));
  WriteFile(scratch / "two.bmp", testing::MakeBmp(Canvas(48, 48, RGB(30, 200, 30))));
  WriteFile(scratch / "broken.jpg", "no picture at all");
  // A failed write weighs more than bad input. One photo that cannot be written makes the status 1
  // even beside a broken one, and 3 is left for a batch where the photos alone are at fault.
  const struct {
    const char* what;
    std::vector<std::string> photos;
    int exitCode;
  } cases[] = {{"every photo fails to be written", {"one.bmp", "two.bmp"}, 1},
               {"a photo is bad and another fails to be written", {"broken.jpg", "one.bmp"}, 1},
               {"every photo is bad", {"broken.jpg", "missing.png"}, 3}};
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"convert", "--home", home.path(), "--out",
                                          (scratch / "patterns").string()};
    for (const std::string& photo : c.photos) arguments.push_back((scratch / photo).string());
    const testing::ProgramResult run = RunCliOnAFullDisk(arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.describe() << "\n"
                                        << run.errorOutput;
    // Every photo has to be named, whichever way it failed, so the status does not have to carry
    // that detail.
    for (const std::string& photo : c.photos) {
      EXPECT_NE(run.errorOutput.find(photo), std::string::npos) << c.what << run.errorOutput;
    }
    EXPECT_NE(run.errorOutput.find("2 of 2 photos failed"), std::string::npos)
        << c.what << run.errorOutput;
  }
}

TEST_F(ConvertCli, ConvertsTheFolderGivenButNotTwoPhotosOfOneName) {
  const auto album = scratch / "album";
  std::filesystem::create_directory(album);
  WriteFile(album / "one.bmp", testing::MakeBmp(Canvas(48, 48, RGB(200, 30, 30))));
  // The ending in capitals has to count as a photo too, unlike the .CSV of a template, which is
  // not listed.
  WriteFile(album / "two.BMP", testing::MakeBmp(Canvas(48, 48, RGB(30, 200, 30))));
  WriteFile(album / "notes.txt", "not a photo");
  // This file is no picture, yet the message expected below is the one on the shared name. The
  // check is on the names, and the photo given later is the one refused.
  WriteFile(scratch / "one.png", "a later photo of the same name");
  const auto out = scratch / "patterns";
  const CliRun run = RunCli(scratch, {"convert", album.string(), (scratch / "one.png").string(),
                                      "--home", home.path(), "--out", out.string(), "--jobs", "2"});
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_NE(run.err.find((scratch / "one.png").string() + " is not converted"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("notes.txt"), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::exists(out / "one Easy PBS.BMP"));
  EXPECT_TRUE(std::filesystem::exists(out / "two Easy PBS.BMP"));
  // Two converted photos with four pictures each make 8 files. A picture from one.png would
  // replace one of these rather than add to them, so this count alone does not prove the refusal;
  // the message checked above does.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), {}), 8);

  std::filesystem::create_directory(scratch / "empty");
  const CliRun emptyFolder =
      RunCli(scratch, {"convert", (scratch / "empty").string(), "--home", home.path()});
  EXPECT_EQ(emptyFolder.exitCode, 3) << emptyFolder.err;
  EXPECT_NE(emptyFolder.err.find("no BMP, PNG or JPEG photo in " + (scratch / "empty").string()),
            std::string::npos)
      << emptyFolder.err;
}

// A folder's photos are converted, and reported, in the order of their names, whatever order the
// folder lists them in; so of two photos of one name the later by name is the one refused.
TEST_F(ConvertCli, TakesTheFolderGivenInTheOrderOfItsNames) {
  const auto album = scratch / "album";
  std::filesystem::create_directory(album);
  // Written neither in the order of their names nor in its reverse, so that no listing by age
  // comes out in that order by chance. All but one are no pictures, which fail at once.
  const std::vector<std::string> written = {
      "larch.bmp", "fir.png", "aspen.jpeg", "yew.bmp",   "cedar.jpg", "oak.png",  "birch.bmp",
      "maple.bmp", "fir.bmp", "elm.png",    "alder.bmp", "hazel.jpg", "beech.png"};
  for (const std::string& name : written) {
    // maple.bmp is the one real picture. It takes longer than the others, which fail at once, so
    // with three jobs the photos do not finish in the order they were started, and a report
    // written in order of finishing would show it.
    WriteFile(album / name, name == "maple.bmp" ? testing::MakeBmp(Canvas(32, 24, kWhite))
                                                : std::string("no picture"));
  }
  const auto report = scratch / "album.json";
  const CliRun run =
      RunCli(scratch, {"convert", album.string(), "--home", home.path(), "--out",
                       (scratch / "out").string(), "--report", report.string(), "--jobs", "3"});
  EXPECT_EQ(run.exitCode, 3) << run.err;

  const std::vector<std::string> byName = {
      "alder.bmp", "aspen.jpeg", "beech.png", "birch.bmp", "cedar.jpg", "elm.png", "fir.bmp",
      "fir.png",   "hazel.jpg",  "larch.bmp", "maple.bmp", "oak.png",   "yew.bmp"};
  std::vector<std::string> expected;
  for (const std::string& name : byName) expected.push_back((album / name).string());
  const std::optional<JsonValue> parsed = ReadReport(report);
  ASSERT_TRUE(parsed.has_value());
  const std::vector<JsonValue> entries = BatchEntries(*parsed);
  ASSERT_EQ(ReportedPhotos(entries), expected);
  // Entry 7 is fir.png and entry 6 is fir.bmp, counted from 0 in the sorted list. fir.png is
  // refused although fir.bmp fails as well and writes nothing, so the refusal rests on the names
  // alone and does not depend on which job ends first.
  EXPECT_EQ(TextOf(entries[7], "error"),
            "The photo " + expected[7] + " is not converted: its pictures would replace those of " +
                expected[6] + ", which has the same name.");
  EXPECT_NE(TextOf(entries[6], "error").find("cannot be"), std::string::npos)
      << TextOf(entries[6], "error");
  EXPECT_NE(entries[10].find("work_width"), nullptr);  // maple.bmp, the one picture
}

// Photos converted side by side share the processors, each with fewer threads of its own than a
// photo converted alone: their pictures are the same to the byte.
TEST_F(ConvertCli, ABatchOnSeveralJobsWritesThePicturesOfOnePhotoAtATime) {
  const auto album = scratch / "album";
  std::filesystem::create_directory(album);
  const std::vector<std::string> names = {"dawn", "noon", "dusk"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    Canvas photo(160, 120);
    for (int y = 0; y < photo.height(); ++y) {
      for (int x = 0; x < photo.width(); ++x) {
        photo.setPixel(x, y,
                       RGB((x * 3 + 70 * static_cast<int>(i)) % 256, (y * 5 + x) % 256,
                           (x * y / 7 + 40 * static_cast<int>(i)) % 256));
      }
    }
    WriteFile(album / (names[i] + ".bmp"), testing::MakeBmp(photo));
  }
  const auto together = scratch / "together";
  const auto report = scratch / "together.json";
  const CliRun batch =
      RunCli(scratch, {"convert", album.string(), "--home", home.path(), "--out", together.string(),
                       "--jobs", "3", "--report", report.string()});
  ASSERT_EQ(batch.exitCode, 0) << batch.err;
  // Apart from the runs one by one: each painted picture is as large as its report says, and
  // holds nothing but the reported paints and the black between them.
  const std::optional<JsonValue> parsed = ReadReport(report);
  ASSERT_TRUE(parsed.has_value());
  const std::vector<JsonValue> entries = BatchEntries(*parsed);
  const std::vector<std::string> byName = {"dawn", "dusk", "noon"};
  ASSERT_EQ(entries.size(), byName.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(TextOf(entries[i], "photo"), (album / (byName[i] + ".bmp")).string());
    const JsonValue* width = entries[i].find("work_width");
    const JsonValue* height = entries[i].find("work_height");
    const JsonValue* paints = entries[i].find("paints");
    ASSERT_TRUE(width != nullptr && height != nullptr && paints != nullptr);
    // Black is allowed beside the paints for what lies between the stipples. Any other colour in
    // the painting means that a pixel was left unpainted or that the report leaves out a paint.
    std::set<ColorValue> allowed = {kBlack};
    for (const JsonValue& paint : paints->items) {
      ASSERT_NE(paint.find("rgb"), nullptr);
      const std::vector<JsonValue>& rgb = paint.find("rgb")->items;
      ASSERT_EQ(rgb.size(), 3u);
      allowed.insert(RGB(static_cast<int>(rgb[0].number), static_cast<int>(rgb[1].number),
                         static_cast<int>(rgb[2].number)));
    }
    const testing::BmpFile painting(together / (byName[i] + "  Easy Painting.BMP"));
    // ASSERT is used for the sizes and the pixels, so that a wrong picture stops at its first
    // fault instead of printing one failure for each pixel.
    ASSERT_EQ(painting.width(), static_cast<int>(width->number)) << byName[i];
    ASSERT_EQ(painting.height(), static_cast<int>(height->number)) << byName[i];
    for (int y = 0; y < painting.height(); ++y) {
      for (int x = 0; x < painting.width(); ++x) {
        ASSERT_EQ(allowed.count(painting.pixel(x, y)), 1u) << byName[i] << " " << x << "," << y;
      }
    }
  }
  const auto alone = scratch / "alone";
  for (const std::string& name : names) {
    // Without --jobs and with a single photo, each run has the program to itself. All three write
    // into one folder, which then holds what the batch should have produced.
    const CliRun run = convert(album / (name + ".bmp"), {"--out", alone.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(alone)) {
    const auto name = entry.path().filename();
    EXPECT_EQ(ReadFile(together / name), ReadFile(entry.path())) << name;
    ++pictures;
  }
  // Three photos with four pictures each make 12. The loop goes over the folder of the single
  // runs, so without this count an empty folder would pass with nothing compared.
  EXPECT_EQ(pictures, 4 * static_cast<int>(names.size()));
}

// The files one conversion leaves in the folders it writes to, by name, each with its bytes; the
// report, whose timings differ from run to run, by the photo it names.
using FileSet = std::map<std::string, std::string>;

// All folders go into one map with the bare file name as the key, so two files of one name in
// different folders would hide one another. The names used here do not clash: the stipple file
// ends in .stp.
FileSet FilesIn(const std::vector<std::filesystem::path>& folders) {
  FileSet files;
  for (const std::filesystem::path& folder : folders) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      std::string contents = ReadFile(entry.path());
      std::smatch photo;
      if (entry.path().extension() == ".json" &&
          std::regex_search(contents, photo, std::regex("\"photo\": (\"[^\"]*\")"))) {
        // photo[1] points into contents, but it is first turned into a string of its own and only
        // then assigned, so the text is not overwritten while it is being read. The quotes round
        // the path are kept on both sides of the later comparison.
        contents = photo[1];
      }
      files[name] = std::move(contents);
    }
  }
  return files;
}

// Which of the photos' sets each file left belongs to, for a failure message.
std::string SetsOfTheFiles(const FileSet& left, const FileSet (&alone)[2]) {
  std::string told;
  for (const auto& [name, contents] : left) {
    const auto inSet = [&](const FileSet& set) {
      const auto found = set.find(name);
      return found != set.end() && found->second == contents;
    };
    const char* set = "neither";
    // The first set is asked first, so a file with the same bytes in both sets is told as "first".
    // Such a file says nothing about mixing; look at those marked "second" or "neither".
    if (inSet(alone[0])) {
      set = "first";
    } else if (inSet(alone[1])) {
      set = "second";
    }
    told += "\n  " + name + ": " + set;
  }
  return told;
}

// Programs converting two photos of the same name into one folder at the same time each write
// their whole set, waiting for the other's: the folders end up holding all of one photo's files,
// the same to the byte as that photo converted alone, and nothing else; every program succeeds.
TEST_F(ConvertCli, ProgramsConvertingPhotosOfOneNameAtOnceLeaveOnePhotosWholeSet) {
  const auto shared = testing::SharedFolder() / "photos";
  if (testing::SharedFolder().empty() || !std::filesystem::exists(shared / "coffee.bmp")) {
    GTEST_SKIP() << "The shared photos are not available";
  }
  // Both photos have the same file name in different folders, so their outputs get the same names.
  // Their full paths differ, and that is what tells the two reports apart in FilesIn.
  const std::filesystem::path photos[] = {scratch / "first" / "photo.bmp",
                                          scratch / "second" / "photo.bmp"};
  const char* const copied[] = {"chelsea.bmp", "coffee.bmp"};
  for (int i = 0; i < 2; ++i) {
    std::filesystem::create_directory(photos[i].parent_path());
    std::filesystem::copy_file(shared / copied[i], photos[i]);
  }
  const auto out = scratch / "out";
  const auto stipples = home / "Saved Stipples";
  // Both the PDF and the report go into the --out folder, so the whole set is found in two
  // folders, that one and Saved Stipples. The comparison by bytes works only as long as nothing in
  // the PDF changes from run to run, such as a time.
  const auto convertInto = [&](const std::filesystem::path& photo) {
    return testing::RunProgram(
        std::filesystem::path(TESSARO_BUILD_DIR) / "tessaro-cli",
        {"convert", photo.string(), "--home", home.path().string(), "--out", out.string(),
         "--save-stipples", "--pdf", (out / "photo.pdf").string(), "--report",
         (out / "photo.json").string()},
        std::chrono::seconds(60));
  };
  // Needed before every run whose files are compared. Files left from the run before would
  // otherwise fill in for ones that the next run failed to write.
  const auto startAfresh = [&] {
    std::filesystem::remove_all(out);
    std::filesystem::remove_all(stipples);
  };
  FileSet alone[2];
  for (int i = 0; i < 2; ++i) {
    startAfresh();
    const testing::ProgramResult run = convertInto(photos[i]);
    ASSERT_EQ(run.exitCode, 0) << run.describe() << run.errorOutput;
    alone[i] = FilesIn({out, stipples});
  }
  // Four pictures, the PDF, the report and the stipple file make 7. This confirms that the sets
  // are complete before anything is compared with them.
  ASSERT_EQ(alone[0].size(), 7u) << SetsOfTheFiles(alone[0], alone);

  // Four programs at once, in rounds: enough for the sets to have mixed nearly every time when
  // nothing made the programs wait for each other.
  constexpr int kRounds = 6;
  constexpr int kPrograms = 4;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    startAfresh();
    // The list gets its full length before the threads start, so each one writes to an element of
    // its own and nothing is moved in memory while they run.
    std::vector<testing::ProgramResult> results(kPrograms);
    {
      // A jthread waits for its thread when it is destroyed, so the closing brace of this block is
      // where all four programs are waited for. Without the block, the results and folders would
      // be read while programs were still writing.
      std::vector<std::jthread> programs;
      for (int p = 0; p < kPrograms; ++p) {
        // p is captured by value because the loop goes on changing it while the threads start. p %
        // 2 gives each photo to two of the four programs, so a set can also meet another copy of
        // itself.
        programs.emplace_back([&, p] { results[p] = convertInto(photos[p % 2]); });
      }
    }
    for (const testing::ProgramResult& result : results) {
      EXPECT_EQ(result.exitCode, 0) << result.describe() << result.errorOutput;
    }
    const FileSet left = FilesIn({out, stipples});
    EXPECT_TRUE(left == alone[0] || left == alone[1]) << SetsOfTheFiles(left, alone);
  }
}

TEST_F(ConvertCli, ConvertsASharedPhotoAtHard) {
  const auto photo = testing::SharedFolder() / "photos" / "kodim23.bmp";
  if (testing::SharedFolder().empty() || !std::filesystem::exists(photo)) {
    GTEST_SKIP() << "The shared photos are not available";
  }
  const auto report = scratch / "report.json";
  const CliRun run = convert(photo, {"--level", "hard", "--report", report.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string json = ReadFile(report);
  EXPECT_EQ(JsonNumber(json, "work_width"), 960);
  EXPECT_EQ(JsonNumber(json, "work_height"), 640);
  // A width of 960 in stipples of 4 pixels is 240 columns. A missing member would give -1 * 4 = -4
  // and fail as well.
  EXPECT_EQ(JsonNumber(json, "grid_columns") * 4, 960);
  EXPECT_EQ(JsonNumber(json, "paint_count"), 50);
}

// Read back from the written pattern: kodim04 at Medium listed many areas on one paper and none
// on the next before labels went beside their areas, and the Hard pictures listed up to 276 on
// A4. Now at most 1 % of the areas are listed, and a larger paper never lists more.
TEST_F(ConvertCli, ListsFewAreasOnEveryPaperOfTheSharedPhotos) {
  if (testing::SharedFolder().empty()) GTEST_SKIP() << "The shared photos are not available";
  const struct {
    const char* photo;
    const char* level;
    std::vector<const char*> papers;  // from the smallest
  } cases[] = {{"kodim04", "medium", {"a4", "a3", "a2"}},
               {"kodim03", "hard", {"a4"}},
               {"coffee", "hard", {"a4"}}};
  for (const auto& c : cases) {
    const auto photo = testing::SharedFolder() / "photos" / (std::string(c.photo) + ".bmp");
    // Skipping leaves the whole test, so the first photo that is missing also ends the cases after
    // it.
    if (!std::filesystem::exists(photo)) GTEST_SKIP() << photo << " is not available";
    // Starts at the largest possible value, so the first paper of each photo has nothing to stay
    // below. It is set anew for each photo, as counts of different photos cannot be compared.
    std::size_t previous = SIZE_MAX;
    for (const char* paper : c.papers) {
      const auto pdf = scratch / "pattern.pdf";
      const auto report = scratch / "pattern.json";
      const CliRun run = convert(photo, {"--level", c.level, "--paper", paper, "--pdf",
                                         pdf.string(), "--report", report.string()});
      ASSERT_EQ(run.exitCode, 0) << run.err;
      std::string error;
      const std::vector<testing::PdfPage> pages =
          testing::ReadPdfPages(testing::ReadFile(pdf), error);
      ASSERT_FALSE(pages.empty()) << error;
      // The rows are counted in the PDF as written, not taken from the report, so a report that
      // gave too small a number would not help the program through this test.
      const std::size_t listed = testing::ListedAreaRows(pages);
      const int areas = JsonNumber(ReadFile(report), "areas");
      ASSERT_GT(areas, 0);
      // Multiplying keeps this in whole numbers. With 250 areas, 2 listed ones give 200 and pass,
      // while 3 give 300 and fail. Below 100 areas, none may be listed.
      EXPECT_LE(listed * 100, static_cast<std::size_t>(areas)) << c.photo << " " << paper;
      // The papers have to stand from small to large for this to make sense. For a new case with
      // several papers, keep that order.
      EXPECT_LE(listed, previous) << c.photo << " " << paper;
      previous = listed;
    }
  }
}

}  // namespace
}  // namespace tessaro
