/*
 * Runs the template functions against real files in a temporary folder and checks both the bytes
 * on disk and the values handed back. The fixture points a ProgramFolder at that folder, and its
 * templates live in a "templates" subfolder that does not exist until a test or the library
 * creates it. Files in the program's own format come from SaveTemplate or CreateTemplate, while
 * foreign or broken ones are written raw and then given to LoadTemplate or the listing functions.
 * Checks on names and on deletion counts need no files and work on plain values.
 */
#include "paints/template_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/test_folders.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TemporaryFolder;
using testing::WriteFile;

// The colour parts are narrowed to a byte, so an argument of 256 would wrap to 0. Out-of-range
// values are therefore tested through raw file text instead.
PaintRecord Paint(int r, int g, int b, std::string mfg, std::string part, std::string name) {
  PaintRecord paint;
  paint.Red = static_cast<std::uint8_t>(r);
  paint.Green = static_cast<std::uint8_t>(g);
  paint.Blue = static_cast<std::uint8_t>(b);
  paint.Mfg = std::move(mfg);
  paint.PartNumber = std::move(part);
  paint.ColorName = std::move(name);
  return paint;
}

// The texts cover what the CSV quoting must survive: a comma inside a name, double quotes inside
// two fields and an empty part number. Palette indexes start at 1, so paints[2] is the Vallejo
// paint.
Palette ThreePaints() {
  Palette paints;
  paints.append(Paint(62, 56, 67, "Golden", "1005", "Anthraquinone Blue"));
  paints.append(Paint(255, 0, 7, "Vallejo", "70.947", "Red, Deep"));
  paints.append(Paint(0, 128, 255, "Kit \"Mini\"", "", "Sky 12\" Blue"));
  return paints;
}

class TemplateLibraryTest : public ::testing::Test {
 protected:
  // Only builds the path. Some tests depend on the folder still being absent, so creating it is
  // left to makeTemplates.
  fs::path templates() const { return home.path() / "templates"; }
  void makeTemplates() { fs::create_directories(templates()); }
  // Writes the bytes as given, without SaveTemplate, so a test can set up files that SaveTemplate
  // would not produce.
  void writeTemplate(const std::string& fileName, const std::string& contents) {
    makeTemplates();
    WriteFile(templates() / fileName, contents);
  }

  // Must stay declared before folder: members are initialised in declaration order, and folder's
  // initialiser reads home.path().
  TemporaryFolder home;
  ProgramFolder folder{home.path()};
};

TEST_F(TemplateLibraryTest, WritesTheCountLineAndOneQuotedLinePerPaint) {
  OpenTemplate open{"Kit", ThreePaints()};
  ASSERT_TRUE(SaveTemplate(folder, open).ok());
  // Compared byte for byte: a space on both sides of the count, CRLF line ends, bare numbers, and
  // texts in quotes even when empty. A quote inside a text is doubled, so Kit "Mini" becomes "Kit
  // ""Mini""".
  EXPECT_EQ(ReadFile(templates() / "Kit.csv"),
            " 3 \r\n"
            "62,56,67,\"Golden\",\"1005\",\"Anthraquinone Blue\"\r\n"
            "255,0,7,\"Vallejo\",\"70.947\",\"Red, Deep\"\r\n"
            "0,128,255,\"Kit \"\"Mini\"\"\",\"\",\"Sky 12\"\" Blue\"\r\n");
}

TEST_F(TemplateLibraryTest, WrittenTemplatesReadBackUnchanged) {
  Palette paints = ThreePaints();
  paints[1].Tally = 99;  // not stored
  OpenTemplate saved{"Kit", paints};
  ASSERT_TRUE(SaveTemplate(folder, saved).ok());

  OpenTemplate loaded;
  ASSERT_TRUE(LoadTemplate(folder, "Kit", loaded).ok());
  // The file carries no tally, so the expected paint goes back to 0 before the palettes are
  // compared.
  paints[1].Tally = 0;
  EXPECT_EQ(loaded.TemplateName, "Kit");
  EXPECT_EQ(loaded.TemplateCount(), 3);
  EXPECT_EQ(loaded.TemplatePaints, paints);
}

TEST_F(TemplateLibraryTest, SavingWithoutANameWritesNothing) {
  // An empty name counts as success, not as an error, and not even the templates folder is
  // created.
  ASSERT_TRUE(SaveTemplate(folder, OpenTemplate{"", ThreePaints()}).ok());
  EXPECT_FALSE(fs::exists(templates()));
}

TEST_F(TemplateLibraryTest, ReadsFilesOfOtherWritersAndIgnoresWhatFollowsTheCount) {
  // Bare LF line ends, blanks around numbers and unquoted texts are all accepted. The count of 2
  // ends the reading, so neither the third paint nor the unreadable last line causes a refusal.
  writeTemplate("Old.csv",
                "2\n"
                "  1, 2 ,3,Plain Mfg,P1,Plain Name\n"
                "4,5,6,\"M\",\"P2\",\"N\"\n"
                "7,8,9,\"Extra\",\"P3\",\"Ignored\"\n"
                "not even a paint\n");
  OpenTemplate open;
  ASSERT_TRUE(LoadTemplate(folder, "Old", open).ok());
  Palette expected;
  expected.append(Paint(1, 2, 3, "Plain Mfg", "P1", "Plain Name"));
  expected.append(Paint(4, 5, 6, "M", "P2", "N"));
  EXPECT_EQ(open.TemplatePaints, expected);
}

TEST_F(TemplateLibraryTest, MalformedTemplatesAreRefusedWithFileAndLineAndChangeNothing) {
  struct Case {
    std::string contents;
    std::string message;  // what the refusal says after the file name
  };
  const std::string tooLong = " bytes long, more than the 500 a text field may hold";
  const Case cases[] = {
      {" 3 \r\n1,2,3,\"a\",\"b\",\"c\"\r\n4,5,6,\"d\",\"e\",\"f\"\r\n",
       ", line 4: the red value of paint 3 of 3 is missing: the file ends early"},
      {" 2 \r\n1,2,3,\"a\",\"b\",\"c\"\r\n4,5,6,\"d\"",
       ", line 3: the part number of paint 2 of 2 is missing: the file ends early"},
      {" x \r\n", ", line 1: the paint count is \"x\", not a whole number"},
      {" -1 \r\n", ", line 1: the paint count is -1, outside 0..32767"},
      {" 1 \r\n1,256,3,\"a\",\"b\",\"c\"\r\n",
       ", line 2: the green value of paint 1 of 1 is 256, outside 0..255"},
      {"", ", line 1: the paint count is missing: the file ends early"},
      {" 1 \r\n1,2,3,\"a\",\"b\",\"" + std::string(501, 'n') + "\"\r\n",
       ", line 2: the colour name of paint 1 of 1 is 501" + tooLong},
      {" 2 \r\n1,2,3,a,b,c\r\n4,5,6," + std::string(1 << 20, 'm') + ",b,c\r\n",
       ", line 3: the manufacturer of paint 2 of 2 is 1048576" + tooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    writeTemplate("Bad.csv", c.contents);
    // Filled beforehand so that a load which fails halfway, after good paints were already read,
    // would show up as a changed name or palette.
    OpenTemplate open{"Kept", ThreePaints()};
    const Status loaded = LoadTemplate(folder, "Bad", open);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.message(), (templates() / "Bad.csv").string() + c.message);
    EXPECT_EQ(open.TemplateName, "Kept");
    EXPECT_EQ(open.TemplatePaints, ThreePaints());
  }
}

TEST_F(TemplateLibraryTest, AMissingTemplateIsRefusedNamingItsFile) {
  makeTemplates();
  OpenTemplate open;
  const Status loaded = LoadTemplate(folder, "Gone", open);
  ASSERT_FALSE(loaded.ok());
  // Looks only for the path, leaving the rest of the wording open.
  EXPECT_NE(loaded.message().find((templates() / "Gone.csv").string()), std::string::npos);
}

TEST_F(TemplateLibraryTest, ALineBreakInATextIsRefusedAndTheOldFileKept) {
  ASSERT_TRUE(SaveTemplate(folder, OpenTemplate{"Kit", ThreePaints()}).ok());
  const std::string before = ReadFile(templates() / "Kit.csv");
  Palette broken = ThreePaints();
  // The broken text sits in the second paint, after one that could be written. The refusal must
  // still leave the earlier file byte for byte as it was.
  broken[2].ColorName = "Two\nLines";
  EXPECT_FALSE(SaveTemplate(folder, OpenTemplate{"Kit", broken}).ok());
  EXPECT_EQ(ReadFile(templates() / "Kit.csv"), before);
}

TEST_F(TemplateLibraryTest, StartUpListingCreatesAMissingFolderAndListsNothing) {
  // Starts with stale entries to show that the listing is replaced, not appended to.
  TemplateListing listing{{"stale"}, {"stale"}};
  ASSERT_TRUE(StartupTemplateListing(folder, listing).ok());
  EXPECT_TRUE(fs::is_directory(templates()));
  EXPECT_TRUE(listing.names.empty());
  EXPECT_TRUE(listing.notes.empty());
}

TEST_F(TemplateLibraryTest, EveryListingListsTheCsvFilesWhoseNamesCanBeTemplateNames) {
  struct Case {
    std::string fileName;
    std::optional<std::string> listedAs;
    std::string note;  // after the templates folder; empty when the file is passed over silently
  };
  const std::string longest(200, 'y');
  const std::string tooLong(201, 'x');
  const std::string skipped = " is not listed as a template: the name ";
  // The ending must be exactly ".csv" in lower case, dot included, and names starting with a dot
  // are skipped without a note. The 200-byte limit applies to the name without its ending. Notes
  // show control characters and invalid bytes as \x and two hex digits, so a note stays on one
  // line. These file names need a file system that allows line breaks, backslashes and arbitrary
  // bytes.
  const std::vector<Case> cases = {
      {"Kit.csv", "Kit", ""},
      {"Zebra.csv", "Zebra", ""},
      {"Ärger.csv", "Ärger", ""},
      {longest + ".csv", longest, ""},
      {"notes.txt", std::nullopt, ""},
      {"Base.CSV", std::nullopt, ""},
      {"abcsv", std::nullopt, ""},
      {"abcd", std::nullopt, ""},
      {".Kit.csv.a1B2c3", std::nullopt, ""},
      {".hidden.csv", std::nullopt, ""},
      {"Two\nLines.csv", std::nullopt, "Two\\x0ALines.csv" + skipped + "holds a line break"},
      {"Tab\tbed.csv", std::nullopt, "Tab\\x09bed.csv" + skipped + "holds a control character"},
      {"bad\xFF.csv", std::nullopt, "bad\\xFF.csv" + skipped + "is not UTF-8 text"},
      {"back\\slash.csv", std::nullopt,
       "back\\slash.csv" + skipped + "holds \"/\", \"\\\" or \":\""},
      {tooLong + ".csv", std::nullopt, tooLong + ".csv" + skipped + "is longer than 200 bytes"},
  };
  std::vector<std::string> names;
  std::vector<std::string> notes;
  for (const Case& c : cases) {
    // A count of 0 makes each file a valid empty template, which the loading loop at the end
    // needs.
    writeTemplate(c.fileName, " 0 \r\n");
    if (c.listedAs) names.push_back(*c.listedAs);
    if (!c.note.empty()) notes.push_back((templates() / c.note).string());
  }
  // A folder is passed over silently even with a fitting name, so it adds nothing to the expected
  // lists.
  fs::create_directory(templates() / "folder.csv");
  // std::string compares bytes as unsigned values, so "Ärger" sorts after "Zebra" and after the
  // name of 200 y's. The listing has to return its names in this order.
  std::sort(names.begin(), names.end());
  std::sort(notes.begin(), notes.end());

  TemplateListing startUp;
  ASSERT_TRUE(StartupTemplateListing(folder, startUp).ok());
  TemplateListing later = ListTemplateLibrary(folder);
  for (const TemplateListing* listing : {&startUp, &later}) {
    EXPECT_EQ(listing->names, names);
    // The order of the notes is not fixed, so a sorted copy is compared.
    std::vector<std::string> sortedNotes = listing->notes;
    std::sort(sortedNotes.begin(), sortedNotes.end());
    EXPECT_EQ(sortedNotes, notes);
  }
  // Every listed name opens as a template.
  for (const std::string& name : later.names) {
    OpenTemplate open;
    EXPECT_TRUE(LoadTemplate(folder, name, open).ok()) << name;
  }
}

TEST_F(TemplateLibraryTest, ListingAMissingFolderListsNothing) {
  // Unlike the listing at start-up, this one leaves a missing folder missing.
  const TemplateListing listing = ListTemplateLibrary(folder);
  EXPECT_TRUE(listing.names.empty());
  EXPECT_TRUE(listing.notes.empty());
  EXPECT_FALSE(fs::exists(templates()));
}

TEST(TemplateNameTest, NewNamesAreCheckedInOrder) {
  const std::vector<std::string> listed{"Kit", "Base"};
  const std::string invalid = "Invalid Name";
  struct Case {
    std::string name;
    std::vector<std::string> listed;
    std::string title;  // empty: accepted
  };
  // An empty name is reported as such even when nothing is listed. Duplicates are matched by case,
  // so "kit" may stand beside "Kit". Blanks, brackets and letters beyond ASCII are accepted, and
  // the limit of 200 bytes matches the one for listed files.
  const Case cases[] = {
      {"", listed, "No Name Entered!"},
      {"", {}, "No Name Entered!"},
      {"Kit", listed, "Duplicate Name"},
      {"kit", listed, ""},
      {"Kit", {"No Templates"}, ""},
      {"Kit", {}, ""},
      {"My Kit 2 (Ölfarben)", listed, ""},
      {"../Kit", listed, invalid},
      {"a/b", listed, invalid},
      {"a\\b", listed, invalid},
      {"C:Kit", listed, invalid},
      {"..", listed, invalid},
      {".hidden", listed, invalid},
      {"tab\there", listed, invalid},
      {std::string(200, 'k'), listed, ""},
      {std::string(201, 'k'), listed, invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<TemplateRefusal> refusal = CheckNewTemplateName(c.name, c.listed);
    EXPECT_EQ(refusal ? refusal->title : "", c.title);
  }
  // The loop compares titles only; the texts of two refusals are checked here.
  EXPECT_EQ(CheckNewTemplateName("", listed)->text, "Please enter a name for your template");
  EXPECT_EQ(CheckNewTemplateName("Kit", listed)->text, "That name is already used!");
}

TEST_F(TemplateLibraryTest, CreatingWritesAnEmptyTemplateAndNeverOverwrites) {
  ASSERT_TRUE(CreateTemplate(folder, "Kit").ok());
  EXPECT_EQ(ReadFile(templates() / "Kit.csv"), " 0 \r\n");
  OpenTemplate open;
  ASSERT_TRUE(LoadTemplate(folder, "Kit", open).ok());
  EXPECT_EQ(open.TemplateCount(), 0);

  ASSERT_TRUE(SaveTemplate(folder, OpenTemplate{"Kit", ThreePaints()}).ok());
  const std::string saved = ReadFile(templates() / "Kit.csv");
  // The second creation must fail and leave the three saved paints in place, not reset the file to
  // a count of 0.
  EXPECT_FALSE(CreateTemplate(folder, "Kit").ok());
  EXPECT_EQ(ReadFile(templates() / "Kit.csv"), saved);

  // Taken as a path, this name would lead out of the templates folder into its parent, which is
  // where the next line looks.
  EXPECT_FALSE(CreateTemplate(folder, "../Escaped").ok());
  EXPECT_FALSE(fs::exists(home.path() / "Escaped.csv"));
}

TEST_F(TemplateLibraryTest, DeletingRemovesTheFileButNeverTheLastTemplate) {
  // The rule about the last template lives in this check, which takes the number of templates.
  // DeleteTemplate does not apply it: below it removes the only template there is, so callers have
  // to ask here first.
  const std::optional<TemplateRefusal> last = CheckTemplateDeletion(1);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->text, "Cannot Delete the LAST Template!");
  EXPECT_EQ(last->title, "Tessaro");
  EXPECT_FALSE(CheckTemplateDeletion(2).has_value());

  // The question uses the same pair of text and title as a refusal, although nothing is refused.
  const TemplateRefusal question = DeleteConfirmation("Kit");
  EXPECT_EQ(question.text, "Are you CERTAIN you want to delete the template Kit?");
  EXPECT_EQ(question.title, "Delete Template");

  ASSERT_TRUE(CreateTemplate(folder, "Kit").ok());
  ASSERT_TRUE(DeleteTemplate(folder, "Kit").ok());
  EXPECT_FALSE(fs::exists(templates() / "Kit.csv"));
  // Deleting a template whose file is already gone is a failure, not a silent success.
  EXPECT_FALSE(DeleteTemplate(folder, "Kit").ok());
  EXPECT_FALSE(DeleteTemplate(folder, "../Data").ok());
}

}  // namespace
}  // namespace tessaro
