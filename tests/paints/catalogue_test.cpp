/*
 * Checks how a catalogue text becomes the master palette, how its paints are grouped into named
 * sets, and how a list of names selects sets and fills the working palette. The steps share one
 * ProgramData and depend on their order: LoadMasterColors fills MasterColors, BuildPaintSets
 * derives PaintSets from it, and LoadPaintList or LoadColors then fills PaintColors. Paints and
 * sets are numbered from 1. Failed loads are held to two promises, a message naming the file and
 * data left as it was. The last two tests do without the fixture: one reads the delivered data
 * files, the other works on a plain vector of sets.
 */
#include "paints/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "paints/field_reader.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

using testing::ReadFile;
using testing::TemporaryFolder;
using testing::WriteFile;

// A catalogue file of the given records ("r,g,b,mfg,part,name" each) behind the count.
std::string Catalogue(const std::vector<std::string>& records) {
  // The count is taken from the records, so it matches them; tests of a wrong count write their
  // text by hand. Fields are not quoted here, so a record whose name holds a comma must bring its
  // own quotes.
  std::string text = std::to_string(records.size()) + "\r\n";
  for (const std::string& record : records) text += record + "\r\n";
  return text;
}

// Slot 0 of PaintSets is a nameless placeholder that PaintSetCount leaves out, hence the loop from
// 1 up to and including the count.
std::vector<std::string> SetNames(const ProgramData& data) {
  std::vector<std::string> names;
  for (int j = 1; j <= data.PaintSetCount(); ++j) names.push_back(data.PaintSets[j].Name);
  return names;
}

// The names come in set order, whatever order the paint list had: a list of A then B gives B, A
// when B comes first in the catalogue.
std::vector<std::string> SelectedNames(const ProgramData& data) {
  std::vector<std::string> names;
  for (int j = 1; j <= data.PaintSetCount(); ++j) {
    if (data.PaintSets[j].Selected) names.push_back(data.PaintSets[j].Name);
  }
  return names;
}

// The part numbers of the palette, which name each test paint uniquely.
std::vector<std::string> PartNumbers(const Palette& palette) {
  // Repeated paints stay in the result, so it shows both the order and how often a set was added.
  std::vector<std::string> parts;
  for (int i = 1; i <= palette.count(); ++i) parts.push_back(palette[i].PartNumber);
  return parts;
}

// GoogleTest builds a new fixture object for each test, so every test begins with a fresh
// ProgramData and its own folder object.
class CatalogueTest : public ::testing::Test {
 protected:
  // Loads the catalogue and builds the paint sets; the paint list is read from "paintlist.txt".
  void load(const std::vector<std::string>& records) {
    WriteFile(catalogue(), Catalogue(records));
    // A failed ASSERT leaves only this helper, not the calling test, which then runs on without
    // paint sets.
    ASSERT_TRUE(LoadMasterColors(catalogue(), data).ok());
    BuildPaintSets(data);
  }
  std::filesystem::path catalogue() const { return folder / "tessaropaint.csv"; }
  std::filesystem::path paintList() const { return folder / "paintlist.txt"; }

  TemporaryFolder folder;
  ProgramData data;
};

TEST_F(CatalogueTest, ReadsTheRecordsInFileOrder) {
  WriteFile(catalogue(),
            "3\r\n"
            "62,56,67,\"Golden, Heavy\",\"1005\",\"Blue\"\r\n"
            "255,0,1,Plain,77,Red Oxide\r\n"
            "0,0,0,\"\",\"\",\"\"\r\n"
            "this line is never read, not even as a number\r\n");
  ASSERT_TRUE(LoadMasterColors(catalogue(), data).ok());
  ASSERT_EQ(data.MasterColors.count(), 3);
  // The comma inside the quotes belongs to the name, and the quotes themselves are dropped; the
  // second record shows that unquoted text is read just as well.
  const PaintRecord first{62, 56, 67, "Golden, Heavy", "1005", "Blue", 0, {}};
  const PaintRecord second{255, 0, 1, "Plain", "77", "Red Oxide", 0, {}};
  EXPECT_EQ(data.MasterColors[1], first);
  EXPECT_EQ(data.MasterColors[2], second);
  // Three zeros and three empty texts equal a default record, the same value that the unused slot
  // 0 holds.
  EXPECT_EQ(data.MasterColors[3], PaintRecord{});
  EXPECT_EQ(data.MasterColors[0], PaintRecord{});
}

TEST_F(CatalogueTest, TextAfterTheLastRecordIsIgnoredUnlessItHoldsFurtherPaints) {
  // A name of exactly the permitted length must load. One more byte makes the line in the cases
  // below no valid paint, so it counts as stray text and not as a paint left out of the count.
  const std::string longest(kLongestField, 'n');
  const struct {
    const char* name;
    std::string after;
  } cases[] = {
      {"nothing", ""},
      {"empty lines", "\r\n\r\n"},
      {"a line of text", "the end\r\n"},
      {"a record short of a field", "4,5,6,\"d\",\"e\"\r\n"},
      {"a record with a colour out of range", "4,5,256,d,e,f\r\n"},
      {"a record whose name is too long", "4,5,6,d,e," + longest + "x\r\n"},
      {"a paint after a line of text", "the end\r\n4,5,6,d,e,f\r\n"},
  };
  for (const auto& c : cases) {
    WriteFile(catalogue(), "1\r\n1,2,3,\"a\",\"b\",\"" + longest + "\"\r\n" + c.after);
    const Status status = LoadMasterColors(catalogue(), data);
    ASSERT_TRUE(status.ok()) << c.name << ": " << status.message();
    // The same data is loaded again for every case, so a count that stays at 1 also shows that a
    // load replaces the master palette and does not append to it.
    ASSERT_EQ(data.MasterColors.count(), 1) << c.name;
    EXPECT_EQ(data.MasterColors[1].ColorName, longest) << c.name;
  }
}

TEST_F(CatalogueTest, MalformedCataloguesAreReportedAndChangeNothing) {
  struct Case {
    const char* name;
    std::string contents;  // empty: no file at all
    std::string message;   // after "<path>, "
  };
  const std::vector<Case> cases = {
      {"count not a number", "many\r\n", "line 1: the paint count is \"many\", not a whole number"},
      {"negative count", "-2\r\n", "line 1: the paint count is -2, outside 0..32767"},
      {"fewer records than announced", "2\r\n1,2,3,\"a\",\"b\",\"c\"\r\n",
       "line 3: the red value of paint 2 of 2 is missing: the file ends early"},
      {"a short last record", "1\r\n1,2,3,\"a\",\"b\"\r\n",
       "line 2: the colour name of paint 1 of 1 is missing: the file ends early"},
      {"a short record before another", "2\r\n1,2,3,\"a\",\"b\"\r\n4,5,6,\"d\",\"e\",\"f\"\r\n",
       "line 2: the colour name of paint 1 of 2 is missing: the line ends after 5 fields"},
      {"colour above 255", "1\r\n1,256,3,\"a\",\"b\",\"c\"\r\n",
       "line 2: the green value of paint 1 of 1 is 256, outside 0..255"},
      {"colour not a number", "1\r\n1,2,x,\"a\",\"b\",\"c\"\r\n",
       "line 2: the blue value of paint 1 of 1 is \"x\", not a whole number"},
      {"a count smaller than its records",
       "1\r\n1,2,3,\"a\",\"b\",\"c\"\r\n4,5,6,\"d\",\"e\",\"f\"\r\n7,8,9,g,h,i\r\n",
       "line 1: the paint count says the file holds 1 paint, but it holds 3: the count leaves out "
       "the paints from line 3 on"},
      {"a count of none before a record", "\r\n0\r\n\r\n1,2,3,a,b,c\r\nnot a paint\r\n",
       "line 2: the paint count says the file holds 0 paints, but it holds 1: the count leaves out "
       "the paints from line 4 on"},
      {"a colour name too long", "1\r\n1,2,3,\"a\",\"b\",\"" + std::string(501, 'c') + "\"\r\n",
       "line 2: the colour name of paint 1 of 1 is 501 bytes long, more than the 500 a text field "
       "may hold"},
      {"a part number too long", "1\r\n1,2,3,a," + std::string(4 << 20, '7') + ",c\r\n",
       "line 2: the part number of paint 1 of 1 is 4194304 bytes long, more than the 500 a text "
       "field may hold"},
  };
  // A palette that already holds a paint reveals a failed load that clears it or leaves some of
  // the new records behind.
  data.MasterColors.append(PaintRecord{1, 2, 3, "Kept", "1", "Kept", 0, {}});
  const Palette before = data.MasterColors;
  for (const Case& c : cases) {
    WriteFile(catalogue(), c.contents);
    const Status status = LoadMasterColors(catalogue(), data);
    EXPECT_EQ(status.message(), catalogue().string() + ", " + c.message) << c.name;
    EXPECT_EQ(data.MasterColors, before) << c.name;
  }
  const Status missing = LoadMasterColors(folder / "absent.csv", data);
  ASSERT_FALSE(missing.ok());
  // Only the path is compared, not the whole text as in the cases above.
  EXPECT_NE(missing.message().find((folder / "absent.csv").string()), std::string::npos);
  EXPECT_EQ(data.MasterColors, before);
}

TEST_F(CatalogueTest, PaintSetsFollowTheFirstOccurrenceOfEachName) {
  // Eight records give six sets: the third joins B and the seventh joins A, while the fifth, sixth
  // and eighth each open a nameless set.
  load({"1,1,1,B,1,x", "2,2,2,A,2,x", "3,3,3,B,3,x", "4,4,4,b,4,x", "5,5,5,,5,x", "6,6,6,,6,x",
        "7,7,7,A,7,x", "8,8,8,,8,x"});
  // B's records are not adjacent, b differs in case, and every empty name is a set of its own.
  EXPECT_EQ(SetNames(data), (std::vector<std::string>{"B", "A", "b", "", "", ""}));
  // Building the sets selects none of them; that is left to the paint list.
  EXPECT_TRUE(SelectedNames(data).empty());
  EXPECT_EQ(data.PaintSets[0].Name, "");
}

TEST_F(CatalogueTest, PaintListSelectsSetsAndBuildsThePaletteInFileOrder) {
  load({"1,1,1,B,b1,x", "2,2,2,A,a1,x", "3,3,3,B,b2,x", "4,4,4,C,c1,x"});
  // This paint must be gone afterwards, since loading a list replaces the palette.
  data.PaintColors.append(PaintRecord{9, 9, 9, "Old", "old", "old", 0, {}});
  // The fourth line ends in a bare line feed and still matches. Being selected is a flag, so the
  // second A adds its paint again but no second set.
  WriteFile(paintList(), "A\r\nnobody\r\nB\r\nA\nA \r\na\r\n");
  ASSERT_TRUE(LoadPaintList(paintList(), data).ok());
  EXPECT_EQ(SelectedNames(data), (std::vector<std::string>{"B", "A"}));
  // A twice (the padded and the lower-case line match nothing), B between, in catalogue order.
  EXPECT_EQ(PartNumbers(data.PaintColors), (std::vector<std::string>{"a1", "b1", "b2", "a1"}));
  EXPECT_EQ(ReadFile(paintList()), "A\r\nnobody\r\nB\r\nA\nA \r\na\r\n");
}

TEST_F(CatalogueTest, AnEmptyLineSelectsEverySetWithoutAName) {
  load({"1,1,1,,e1,x", "2,2,2,A,a1,x", "3,3,3,,e2,x"});
  // The first line is empty but terminated, so it counts as a name. Two nameless sets times two
  // nameless paints give four entries, and A adds the fifth.
  WriteFile(paintList(), "\r\nA\r\n");
  ASSERT_TRUE(LoadPaintList(paintList(), data).ok());
  EXPECT_EQ(SelectedNames(data), (std::vector<std::string>{"", "A", ""}));
  // Each of the two nameless sets adds every nameless paint.
  EXPECT_EQ(PartNumbers(data.PaintColors),
            (std::vector<std::string>{"e1", "e2", "e1", "e2", "a1"}));
}

TEST_F(CatalogueTest, AnEmptyPaintListSelectsNothingAndStaysAsItIs) {
  load({"1,1,1,A,a1,x"});
  WriteFile(paintList(), "");
  ASSERT_TRUE(LoadPaintList(paintList(), data).ok());
  // An existing list without any line is a valid choice of nothing; the first set is the default
  // only when the file is missing.
  EXPECT_TRUE(SelectedNames(data).empty());
  EXPECT_TRUE(data.PaintColors.empty());
  EXPECT_EQ(ReadFile(paintList()), "");
}

TEST_F(CatalogueTest, AMissingPaintListIsCreatedWithTheFirstSet) {
  load({"1,1,1,Second Name,s1,x", "2,2,2,Other,o1,x"});
  data.PaintColors.append(PaintRecord{});
  ASSERT_TRUE(LoadPaintList(paintList(), data).ok());
  EXPECT_EQ(ReadFile(paintList()), "Second Name\r\n");
  EXPECT_EQ(SelectedNames(data), std::vector<std::string>{"Second Name"});
  // The old paint is removed but the newly selected set's paints are not added; LoadColors is the
  // call that builds the palette from the selection.
  EXPECT_TRUE(data.PaintColors.empty());
}

TEST_F(CatalogueTest, AMissingPaintListWithoutAnySetIsCreatedEmpty) {
  // This writes a catalogue with a count of 0, which is valid and yields no sets.
  load({});
  ASSERT_TRUE(LoadPaintList(paintList(), data).ok());
  EXPECT_EQ(ReadFile(paintList()), "");
  EXPECT_EQ(data.PaintSetCount(), 0);
}

TEST_F(CatalogueTest, AnUnwritablePaintListIsReportedAndChangesNothing) {
  load({"1,1,1,A,a1,x"});
  // The list does not exist, so the load tries to create it and fails because its parent folder is
  // missing. The first set must then stay unselected.
  const std::filesystem::path inMissingFolder = folder / "no such folder" / "paintlist.txt";
  const Status status = LoadPaintList(inMissingFolder, data);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.message().find(inMissingFolder.string()), std::string::npos);
  EXPECT_TRUE(SelectedNames(data).empty());
}

TEST_F(CatalogueTest, SavePaintListWritesTheSelectedSetsInSetOrder) {
  load({"1,1,1,A,a1,x", "2,2,2,B,b1,x", "3,3,3,C,c1,x"});
  WriteFile(paintList(), "C\r\nA\r\n");
  ASSERT_TRUE(LoadPaintList(paintList(), data).ok());
  ASSERT_TRUE(SavePaintList(paintList(), data).ok());
  EXPECT_EQ(ReadFile(paintList()), "A\r\nC\r\n");
  // The list read back selects the same sets.
  ProgramData again;
  // The selection lives in PaintSets, so copying only the master paints and building the sets anew
  // starts with nothing selected.
  again.MasterColors = data.MasterColors;
  BuildPaintSets(again);
  ASSERT_TRUE(LoadPaintList(paintList(), again).ok());
  EXPECT_EQ(SelectedNames(again), SelectedNames(data));
}

TEST_F(CatalogueTest, LoadColorsTakesTheSelectedSetsInSetOrder) {
  load({"1,1,1,A,a1,x", "2,2,2,B,b1,x", "3,3,3,A,a2,x", "4,4,4,C,c1,x"});
  WriteFile(paintList(), "C\r\nA\r\n");
  ASSERT_TRUE(LoadPaintList(paintList(), data).ok());
  // Loading the list follows its lines, C before A, whereas LoadColors below follows the sets and
  // replaces this palette with A's paints first.
  EXPECT_EQ(PartNumbers(data.PaintColors), (std::vector<std::string>{"c1", "a1", "a2"}));
  LoadColors(data);
  EXPECT_EQ(PartNumbers(data.PaintColors), (std::vector<std::string>{"a1", "a2", "c1"}));
  for (PaintSet& set : data.PaintSets) set.Selected = false;
  LoadColors(data);
  EXPECT_TRUE(data.PaintColors.empty());
}

TEST_F(CatalogueTest, APaletteNeverGrowsBeyondTheLargestPaintCount) {
  // All records share one name, so each list line adds 200 paints: 163 lines make 32600, and the
  // 164th would make 32800.
  std::vector<std::string> records(200, "1,1,1,A,a,x");
  load(records);
  std::string lines;
  for (int i = 0; i < 200; ++i) lines += "A\r\n";
  WriteFile(paintList(), lines);
  const Status status = LoadPaintList(paintList(), data);
  // 163 lines of 200 paints fit, the 164th would pass 32767.
  EXPECT_EQ(
      status.message(),
      paintList().string() + ", line 164: the selected paint sets hold more than 32767 paints");
  // The earlier lines did match, yet neither their selection nor their paints remain after the
  // failure.
  EXPECT_TRUE(SelectedNames(data).empty());
  EXPECT_TRUE(data.PaintColors.empty());
}

// The delivered paint list selects the two craft acrylic lines, 232 and 132 paints.
TEST(DeliveredPaintFiles, TheDefaultPaintListSelectsTheCraftAcrylics) {
  const std::filesystem::path folder = testing::SourceFolder() / "data";
  ProgramData data;
  ASSERT_TRUE(LoadMasterColors(folder / "tessaropaint.csv", data).ok());
  // Every line after the count is a paint.
  const std::string catalogue = ReadFile(folder / "tessaropaint.csv");
  // One line feed belongs to the count line, hence the minus 1. The sum holds only while the file
  // ends with a line feed and has no empty lines.
  EXPECT_EQ(data.MasterColors.count(), std::count(catalogue.begin(), catalogue.end(), '\n') - 1);
  BuildPaintSets(data);
  EXPECT_GT(data.PaintSetCount(), 1);
  for (int j = 1; j <= data.PaintSetCount(); ++j) EXPECT_FALSE(data.PaintSets[j].Name.empty());
  ASSERT_TRUE(LoadPaintList(folder / "paintlist.txt", data).ok());
  // Sorting a copy keeps the comparison independent of the order of the sets in the catalogue.
  std::vector<std::string> selected = SelectedNames(data);
  std::sort(selected.begin(), selected.end());
  EXPECT_EQ(selected,
            (std::vector<std::string>{"Apple Barrel Acrylic Colors", "FolkArt Acrylic Colors"}));
  // The sum also relies on the list naming each set once, since a repeated line would add its
  // paints again.
  EXPECT_EQ(data.PaintColors.count(), 232 + 132);
}

TEST(PaintSetTransfer, AddsOnceRemovesAndRefusesToRemoveTheLastSet) {
  // The first element is the placeholder at index 0. The last argument of each call below equals
  // the number of sets selected at that moment.
  std::vector<PaintSet> sets = {{}, {"A", true}, {"B", false}, {"C", false}};
  EXPECT_TRUE(TransferPaintSet(sets, SetTransfer::Add, "C", 1));
  EXPECT_TRUE(TransferPaintSet(sets, SetTransfer::Add, "C", 2));
  EXPECT_EQ(SelectedSetNames(sets), (std::vector<std::string>{"A", "C"}));

  EXPECT_TRUE(TransferPaintSet(sets, SetTransfer::Remove, "", 2));  // no entry chosen
  // True means that the request was not refused, not that something changed: a name matching no
  // set also returns true.
  EXPECT_TRUE(TransferPaintSet(sets, SetTransfer::Add, "unknown", 2));
  EXPECT_EQ(SelectedSetNames(sets), (std::vector<std::string>{"A", "C"}));

  EXPECT_TRUE(TransferPaintSet(sets, SetTransfer::Remove, "A", 2));
  EXPECT_EQ(SelectedSetNames(sets), (std::vector<std::string>{"C"}));
  // With one set left the removal is refused and the set stays selected, so the selection cannot
  // be emptied this way.
  EXPECT_FALSE(TransferPaintSet(sets, SetTransfer::Remove, "C", 1));
  EXPECT_EQ(SelectedSetNames(sets), (std::vector<std::string>{"C"}));
}

}  // namespace
}  // namespace tessaro
