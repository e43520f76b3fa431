/*
 * Checks the template files from writing to deletion: their exact text, reading them back, the two
 * folder listings, the rules for new names, and creating and deleting. The fixture points a
 * ProgramFolder at a temporary home whose templates folder does not exist at first, so a test can
 * also see who creates it. Paints go through OpenTemplate in both directions, and most refusals
 * are followed by a look at the disk or at the object to show that nothing changed.
 */
#include "paints/template_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_folders.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TemporaryFolder;
using testing::WriteFile;

// Takes the colours as int for short calls; the casts keep only the low 8 bits, so values have to
// lie in 0..255. Tally keeps its default.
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

// The texts cover what quoting has to survive: a comma inside a name, quotes inside a maker and a
// name, and an empty part number. The colours include both ends of the range, 0 and 255.
Palette ThreePaints() {
  Palette paints;
  paints.append(Paint(62, 56, 67, "Golden", "1005", "Anthraquinone Blue"));
  paints.append(Paint(255, 0, 7, "Vallejo", "70.947", "Red, Deep"));
  paints.append(Paint(0, 128, 255, "Kit \"Mini\"", "", "Sky 12\" Blue"));
  return paints;
}

// Members are initialised in the order of their declaration, so home has to stay above folder,
// which takes its path.
class TemplateLibraryTest : public ::testing::Test {
 protected:
  fs::path templates() const { return home.path() / "templates"; }
  void makeTemplates() { fs::create_directories(templates()); }
  void writeTemplate(const std::string& fileName, const std::string& contents) {
    makeTemplates();
    WriteFile(templates() / fileName, contents);
  }

  TemporaryFolder home;
  ProgramFolder folder{home.path()};
};

TEST_F(TemplateLibraryTest, WritesTheCountLineAndOneQuotedLinePerPaint) {
  OpenTemplate open{"Kit", ThreePaints()};
  // The templates folder has not been made here, so this save also shows that SaveTemplate creates
  // it.
  ASSERT_TRUE(SaveTemplate(folder, open).ok());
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
  // The file has no field for the tally, so the expected paint goes back to 0 before the whole
  // palettes are compared.
  paints[1].Tally = 0;
  EXPECT_EQ(loaded.TemplateName, "Kit");
  EXPECT_EQ(loaded.TemplateCount(), 3);
  EXPECT_EQ(loaded.TemplatePaints, paints);
}

TEST_F(TemplateLibraryTest, SavingWithoutANameWritesNothing) {
  // An empty name counts as success, not as an error, and not even the folder is created.
  ASSERT_TRUE(SaveTemplate(folder, OpenTemplate{"", ThreePaints()}).ok());
  EXPECT_FALSE(fs::exists(templates()));
}

TEST_F(TemplateLibraryTest, ReadsFilesOfOtherWritersAndIgnoresWhatFollowsTheCount) {
  // Bare line feeds, blanks around numbers and texts without quotes are accepted. The count of 2
  // ends the reading, so the third paint and the last line, which could not be parsed, do no harm.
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
    const char* contents;
    const char* message;  // what the refusal says after the file name
  };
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    writeTemplate("Bad.csv", c.contents);
    // The target is filled beforehand, so a load that stored the name or some paints before
    // failing would show.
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
  EXPECT_NE(loaded.message().find((templates() / "Gone.csv").string()), std::string::npos);
}

TEST_F(TemplateLibraryTest, ALineBreakInATextIsRefusedAndTheOldFileKept) {
  ASSERT_TRUE(SaveTemplate(folder, OpenTemplate{"Kit", ThreePaints()}).ok());
  const std::string before = ReadFile(templates() / "Kit.csv");
  Palette broken = ThreePaints();
  // Each paint takes one line of the file, so a text with a line break cannot be stored. The
  // refusal has to come before the existing file is touched.
  broken[2].ColorName = "Two\nLines";
  EXPECT_FALSE(SaveTemplate(folder, OpenTemplate{"Kit", broken}).ok());
  EXPECT_EQ(ReadFile(templates() / "Kit.csv"), before);
}

TEST_F(TemplateLibraryTest, StartUpListingCreatesAMissingFolderAndListsNothing) {
  // The old entry shows that the listing replaces the contents of the vector instead of adding to
  // them.
  std::vector<std::string> names{"stale"};
  ASSERT_TRUE(StartupTemplateListing(folder, names).ok());
  EXPECT_TRUE(fs::is_directory(templates()));
  EXPECT_TRUE(names.empty());
}

TEST_F(TemplateLibraryTest, StartUpListsEveryFileAndRefreshOnlyLowerCaseCsv) {
  for (const char* name :
       {"notes.txt", "Kit.csv", "Base.CSV", "abcd", ".Kit.csv.a1B2c3", "Zebra.csv", "Ärger.csv"}) {
    writeTemplate(name, " 0 \r\n");
  }
  // A folder is no template even when its name ends in .csv, so neither listing may contain it.
  fs::create_directory(templates() / "folder.csv");

  std::vector<std::string> startUp;
  ASSERT_TRUE(StartupTemplateListing(folder, startUp).ok());
  // The extension is dropped whatever it is, which turns "notes.txt" into "notes"; "abcd" and the
  // name starting with a dot are left out. The order goes by bytes: capitals, then small letters,
  // then the "Ä", whose UTF-8 bytes are larger than those of ASCII.
  EXPECT_EQ(startUp, (std::vector<std::string>{"Base", "Kit", "Zebra", "notes", "Ärger"}));
  EXPECT_EQ(RefreshTemplateListing(folder), (std::vector<std::string>{"Kit", "Zebra", "Ärger"}));
}

TEST_F(TemplateLibraryTest, RefreshOfAMissingFolderListsNothing) {
  // Unlike the listing at start-up, a refresh does not create the folder.
  EXPECT_TRUE(RefreshTemplateListing(folder).empty());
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
  // An empty name is reported first, whatever is listed. Duplicates are compared with case, so
  // "kit" passes beside "Kit". Path separators, a colon, a leading dot and control characters are
  // invalid, other UTF-8 letters are not, and the longest name has 200 characters.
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
  // The template now holds three paints, so a second creation that replaced it with " 0 " would
  // lose them; it has to fail instead.
  EXPECT_FALSE(CreateTemplate(folder, "Kit").ok());
  EXPECT_EQ(ReadFile(templates() / "Kit.csv"), saved);

  // From the templates folder this name would lead one level up into home, which is why the next
  // line looks there.
  EXPECT_FALSE(CreateTemplate(folder, "../Escaped").ok());
  EXPECT_FALSE(fs::exists(home.path() / "Escaped.csv"));
}

TEST_F(TemplateLibraryTest, DeletingRemovesTheFileButNeverTheLastTemplate) {
  const std::optional<TemplateRefusal> last = CheckTemplateDeletion(1);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->text, "Cannot Delete the LAST Template!");
  EXPECT_EQ(last->title, "Tessaro");
  EXPECT_FALSE(CheckTemplateDeletion(2).has_value());

  const TemplateRefusal question = DeleteConfirmation("Kit");
  EXPECT_EQ(question.text, "Are you CERTAIN you want to delete the template Kit?");
  EXPECT_EQ(question.title, "Delete Template");

  ASSERT_TRUE(CreateTemplate(folder, "Kit").ok());
  // "Kit" is the only template here and is still deleted: DeleteTemplate does not count. Keeping
  // the last one is up to the caller, through CheckTemplateDeletion.
  ASSERT_TRUE(DeleteTemplate(folder, "Kit").ok());
  EXPECT_FALSE(fs::exists(templates() / "Kit.csv"));
  EXPECT_FALSE(DeleteTemplate(folder, "Kit").ok());
  EXPECT_FALSE(DeleteTemplate(folder, "../Data").ok());
}

}  // namespace
}  // namespace tessaro
