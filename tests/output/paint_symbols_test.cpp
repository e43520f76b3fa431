/*
 * Runs SetupBMPSymbols on symbol files and checks the PaintSymbols it fills: a table of point
 * lists and a character per paint number, both used from index 1. Most tests build a file's text
 * with SymbolFile, write it to a temporary folder and load it from there. Failing loads are
 * checked for their exact message and for leaving the target as it was. The last test loads the
 * file in the source folder's data directory instead and checks the shapes themselves.
 */
#include "output/paint_symbols.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_folders.h"

namespace tessaro {
namespace {

using testing::TemporaryFolder;
using testing::WriteFile;

// A symbol file whose symbol 1 has the given points (file coordinates) and every other symbol
// the given count of points at (2, 4).
std::string SymbolFile(const std::string& firstSymbol, int otherCount) {
  // firstSymbol must bring its own count line and end with a line break, or the count of symbol 2
  // would run into its last line.
  std::string text = firstSymbol;
  for (int i = 2; i <= kSymbolCount; ++i) {
    text += std::to_string(otherCount) + "\r\n";
    for (int n = 0; n < otherCount; ++n) text += "2,4\r\n";
  }
  return text;
}

TEST(PaintSymbols, ReadsTheShapesLessTheReferenceOffset) {
  TemporaryFolder folder;
  // The offset (2, 4) is subtracted from each point, so 10,7 becomes (8, 3) and 0,0 becomes (-2,
  // -4). Spaces around numbers and a bare \n among \r\n endings must be accepted too.
  WriteFile(folder / "Symbols.txt", SymbolFile("3\r\n2,4\r\n 10 , 7\n0,0\r\n", 0));
  PaintSymbols symbols;
  ASSERT_TRUE(SetupBMPSymbols(folder / "Symbols.txt", symbols).ok());
  EXPECT_EQ(symbols.SymbolTable[1].points, (std::vector<SymbolPoint>{{0, 0}, {8, 3}, {-2, -4}}));
  for (int i = 2; i <= kSymbolCount; ++i) EXPECT_TRUE(symbols.SymbolTable[i].points.empty()) << i;
  EXPECT_TRUE(symbols.SymbolTable[0].points.empty());
}

TEST(PaintSymbols, AssignsTheCharactersOfThePaintNumbers) {
  TemporaryFolder folder;
  WriteFile(folder / "Symbols.txt", SymbolFile("0\r\n", 1));
  PaintSymbols symbols;
  ASSERT_TRUE(SetupBMPSymbols(folder / "Symbols.txt", symbols).ok());
  const std::string expected = "123456789ABCDEFGHIJKLMN0PRSTUWXYZacdefgkmnrstuwxyz";
  // Entry 0 is skipped, so character n of the text belongs to paint n + 1: the 23 characters up to
  // N put '0' at paint 24.
  EXPECT_EQ(std::string(symbols.PaintSymbolChars.begin() + 1, symbols.PaintSymbolChars.end()),
            expected);
  EXPECT_EQ(symbols.PaintSymbolChars[24], '0');
  EXPECT_EQ(symbols.PaintSymbolChars[25], 'P');
}

TEST(PaintSymbols, BadFilesAreReportedAndChangeNothing) {
  struct Case {
    const char* name;
    std::string contents;
    std::string message;  // after "<path>, "
  };
  const std::vector<Case> cases = {
      {"short file", "1\r\n2,4\r\n2\r\n2,4\r\n",
       "line 5: the x of point 2 of symbol 2 is missing: the file ends early"},
      {"fewer than 50 symbols", SymbolFile("0\r\n", 0).substr(3),
       "line 50: the point count of symbol 50 is missing: the file ends early"},
      {"non-numeric count", "one\r\n",
       "line 1: the point count of symbol 1 is \"one\", not a whole number"},
      {"negative count", "-1\r\n", "line 1: the point count of symbol 1 is -1, outside 0..32767"},
      {"non-numeric point", "1\r\n2,y\r\n",
       "line 2: the y of point 1 of symbol 1 is \"y\", not a whole number"},
  };
  TemporaryFolder folder;
  PaintSymbols symbols;
  // A marker point that no case contains. The same object serves all cases, so a partial load in
  // one of them would show.
  symbols.SymbolTable[1].points = {{7, 7}};
  for (const Case& c : cases) {
    WriteFile(folder / "Symbols.txt", c.contents);
    const Status status = SetupBMPSymbols(folder / "Symbols.txt", symbols);
    EXPECT_EQ(status.message(), (folder / "Symbols.txt").string() + ", " + c.message) << c.name;
    EXPECT_EQ(symbols.SymbolTable[1].points, (std::vector<SymbolPoint>{{7, 7}})) << c.name;
    EXPECT_EQ(symbols.PaintSymbolChars[1], '\0') << c.name;
  }
  const Status missing = SetupBMPSymbols(folder / "absent.txt", symbols);
  EXPECT_NE(missing.message().find((folder / "absent.txt").string()), std::string::npos);
}

// Every symbol of the delivered file lies inside its stipple's square on the sheet at every
// level: file x 0..13 and y 4..16, i.e. offsets x -2..11 and y 0..12.
TEST(PaintSymbols, TheDeliveredShapesFitTheirStipples) {
  PaintSymbols symbols;
  ASSERT_TRUE(SetupBMPSymbols(testing::SourceFolder() / "data" / "Symbols.txt", symbols).ok());
  for (int i = 1; i <= kSymbolCount; ++i) {
    const std::vector<SymbolPoint>& points = symbols.SymbolTable[i].points;
    EXPECT_GE(points.size(), 8u) << "symbol " << i;
    for (const SymbolPoint& point : points) {
      EXPECT_TRUE(point.x >= -2 && point.x <= 11 && point.y >= 0 && point.y <= 12)
          << "symbol " << i << " at " << point.x << "," << point.y;
    }
    // Compares each pair once. Vector equality depends on order, so the same points listed in
    // another order would pass as different.
    for (int j = 1; j < i; ++j) {
      EXPECT_NE(points, symbols.SymbolTable[j].points) << "symbols " << j << " and " << i;
    }
  }
}

}  // namespace
}  // namespace tessaro
