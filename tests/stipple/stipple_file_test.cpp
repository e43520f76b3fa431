/*
 * Round-trip and refusal tests for the stipple file, run on a 3 x 2 grid small enough to write out
 * every byte by hand. The builders make a loaded photo, the same photo with mixed paints, or the
 * text of a whole file. Tests save through the program, compare or alter the text on disk, and
 * read it back, either with LoadStipples into a ProgramData or with ReadStippleFile into a
 * separate StipplePicture. Line numbers matter throughout: 1 is the header, then come the palette,
 * the stipples and, for mixes, the recipes.
 */
#include "stipple/stipple_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mixing/mixed_paint.h"
#include "support/stipple_support.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

using testing::ReadFile;
using testing::TemporaryFolder;
using testing::WriteFile;

// The maker's text holds a comma and quotes, so each record written from here needs quoting and
// doubled quotes. The part number follows the red value: red 10 gives "P-10".
PaintRecord Paint(int r, int g, int b, const std::string& name, int tally) {
  PaintRecord paint = testing::MakePaint(r, g, b, name);
  paint.Mfg = "Set, \"Pro\"";
  paint.PartNumber = "P-" + std::to_string(r);
  paint.Tally = tally;
  return paint;
}

// A loaded 3 x 2 stipple photo at Medium (stipple size 6) in a program folder.
ProgramData MediumPhoto(const std::filesystem::path& home) {
  ProgramData data;
  data.folder = ProgramFolder(home);
  data.checkedDifficulty = Difficulty::Medium;
  data.StippleSize = 6;
  data.HalfStippleSize = 3;
  data.WorkWidth = 18;
  data.WorkHeight = 12;
  // One more than 18 x 12 each way, because the dots use pixels 1..18 and 1..12; row 0 and column
  // 0 stay outside them.
  data.WorkFrame.resize(19, 13, kWhite);
  data.PixelPaintMap.reallocate(19, 13);
  data.PhotoName = "my";
  data.PhotoLoaded = true;
  data.GridColumns = 3;
  data.GridRows = 2;
  data.MaxFinalColors = 40;
  data.StippleGrid.reallocate(3, 2);
  for (int row = 1; row <= 2; ++row) {
    for (int column = 1; column <= 3; ++column) {
      StippleCell& s = data.StippleGrid(column, row);
      // A checkerboard of paints 1 and 2: the first row gets 1, 2, 1 and the second 2, 1, 2.
      s.Paint = static_cast<std::int16_t>(1 + (column + row) % 2);
      // Centres lie at 4, 10 and 16. With half size 3 the first block covers columns 1..6 and the
      // last 13..18, so the blocks fill the work area exactly.
      s.X = static_cast<std::int16_t>((column - 1) * 6 + 4);
      s.Y = static_cast<std::int16_t>((row - 1) * 6 + 4);
      // Above 32767 on purpose: an area number squeezed into a signed 16-bit value on the way
      // would not come back the same.
      s.Cell = 40000 + column;
    }
  }
  // The palette counts from 1, so this is paint 1 and the next one paint 2, as the stipples refer
  // to them.
  data.PaintColors.append(Paint(10, 20, 30, "Deep \"Sea\" Blue", 0));
  data.PaintColors.append(Paint(200, 100, 0, "Orange", 3));
  return data;
}

// With no difficulty checked, the name is the one for Hard, whose word in file names is
// "Difficult".
TEST(StippleFile, IsNamedAfterThePhotoAndTheDifficulty) {
  ProgramData data;
  data.folder = ProgramFolder("/home/tessaro");
  data.PhotoName = "my";
  for (auto [difficulty, word] : {std::pair{Difficulty::Easy, "my-Easy.stp"},
                                  {Difficulty::Medium, "my-Medium.stp"},
                                  {Difficulty::Hard, "my-Difficult.stp"},
                                  {Difficulty::None, "my-Difficult.stp"}}) {
    data.checkedDifficulty = difficulty;
    EXPECT_EQ(data.stippleFilePath(), "/home/tessaro/Saved Stipples/" + std::string(word));
  }
}

TEST(StippleFile, SavesAndLoadsTheSamePictureWithCrLfLines) {
  TemporaryFolder home;
  ProgramData saved = MediumPhoto(home.path());
  EXPECT_FALSE(StippleFileExists(saved));
  ASSERT_TRUE(SaveStipples(saved, saved.PaintColors, saved.StippleGrid).ok());
  EXPECT_TRUE(StippleFileExists(saved));

  const std::string text = ReadFile(home / "Saved Stipples" / "my-Medium.stp");
  // Searching again from just past the first line end finds the second, so this cuts out the first
  // two lines. The header holds palette count, columns, rows and final paint count; a paint line
  // holds red, green, blue, name, tally, maker and part number.
  EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2),
            "2,3,2,40\r\n10,20,30,\"Deep \"\"Sea\"\" Blue\",0,\"Set, \"\"Pro\"\"\",\"P-10\"\r\n");
  // Seventeen characters are the 13 of the last stipple line plus the line ends before and after
  // it, which shows that the file closes with a line end.
  EXPECT_EQ(text.substr(text.size() - 17), "\r\n40003,2,16,10\r\n");

  // The palette is emptied and the final count set to 16, so that the saved values found below
  // must come from the file.
  ProgramData loaded = MediumPhoto(home.path());
  loaded.PaintColors.clear();
  loaded.StippleGrid.reallocate(3, 2);
  loaded.MaxFinalColors = 16;
  SilentProgress progress;
  ASSERT_TRUE(LoadStipples(loaded, progress).ok());
  EXPECT_EQ(loaded.PaintColors, saved.PaintColors);
  EXPECT_EQ(loaded.StipplePaints, saved.PaintColors);
  EXPECT_EQ(loaded.StippleGrid, saved.StippleGrid);
  EXPECT_EQ(loaded.MaxFinalColors, 40);
  // MediumPhoto never sizes this grid, so its three columns are the work of the load.
  EXPECT_EQ(loaded.CellGrid.maxColumn(), 3);
  // The canvas was made black and the stipples drawn: the corners of a block at size 6 stay
  // black, row 0 too.
  EXPECT_EQ(loaded.WorkFrame.pixel(0, 0), kBlack);
  EXPECT_EQ(loaded.WorkFrame.pixel(1, 1), kBlack);
  // The centre of the first stipple, in the colour of paint 1.
  EXPECT_EQ(loaded.WorkFrame.pixel(4, 4), RGB(10, 20, 30));
  EXPECT_EQ(loaded.StippleFrame, loaded.WorkFrame);
}

TEST(StippleFile, ReadsLfLinesAsWell) {
  TemporaryFolder home;
  ProgramData data = MediumPhoto(home.path());
  ASSERT_TRUE(SaveStipples(data, data.PaintColors, data.StippleGrid).ok());
  const auto path = home / "Saved Stipples" / "my-Medium.stp";
  std::string text = ReadFile(path);
  // No text field holds a carriage return, so only the line ends change.
  std::erase(text, '\r');
  WriteFile(path, text);
  StipplePicture picture;
  ASSERT_TRUE(ReadStippleFile(path, CurrentGridShape(data), picture).ok());
  EXPECT_EQ(picture.grid, data.StippleGrid);
}

// One valid file is spoiled in one place per case. The same data serves all cases, so a refused
// load that altered it would show at once and in the cases after it.
TEST(StippleFile, RefusesFilesThatDoNotFitNamingTheLineAndChangesNothing) {
  TemporaryFolder home;
  ProgramData data = MediumPhoto(home.path());
  ASSERT_TRUE(SaveStipples(data, data.PaintColors, data.StippleGrid).ok());
  const auto path = home / "Saved Stipples" / "my-Medium.stp";
  const std::string good = ReadFile(path);
  const auto replaceLine = [&](int line, const std::string& with) {
    std::size_t start = 0;
    for (int i = 1; i < line; ++i) start = good.find("\r\n", start) + 2;
    return good.substr(0, start) + with + good.substr(good.find("\r\n", start));
  };
  const struct {
    const char* name;
    std::string contents;
    int line;
    const char* problem;
  } cases[] = {
      {"grid of another size", replaceLine(1, "2,4,2,40"), 1, "4 x 2"},
      {"palette beyond the grid", replaceLine(1, "7,3,2,40"), 1, "more than the 6 stipples"},
      {"no palette", replaceLine(1, "0,3,2,40"), 1, "palette count"},
      {"malformed count", replaceLine(1, "2,3,two,40"), 1, "not a whole number"},
      {"colour out of range", replaceLine(3, "256,100,0,\"Orange\",1,\"S\",\"P\""), 3, "red"},
      {"paint 0", replaceLine(4, "40001,0,4,4"), 4, "paint"},
      {"paint beyond the palette", replaceLine(5, "40002,3,10,4"), 5, "paint"},
      {"centre elsewhere", replaceLine(6, "40003,1,15,4"), 6, "x position"},
      {"cut short", good.substr(0, good.rfind("40003")), 9, "missing"},
      // Counts no menu or template gives.
      {"final count below every menu", replaceLine(1, "2,3,2,8"), 1, "is 8, outside 16..32767"},
      {"final count beyond 16 bits", replaceLine(1, "2,3,2,32768"), 1,
       "the final paint count is 32768, outside 16..32767"},
      {"negative tally", replaceLine(3, "200,100,0,\"Orange\",-7,\"S\",\"P\""), 3,
       "the tally of paint 2 is -7, outside 0..6"},
      // Reported on the line that is short, not with the first field of the next.
      {"record without its last field", replaceLine(3, "200,100,0,\"Orange\",3,\"S\""), 3,
       "the part number of paint 2 is missing: the line ends after 6 fields"},
      {"cut within the last line", good.substr(0, good.size() - 3), 9,
       "the file ends early, in the middle of this line"},
      {"cut after a comma", good.substr(0, good.rfind(',') + 1), 9,
       "the file ends early, in the middle of this line"},
  };
  const ProgramData before = MediumPhoto(home.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(path, c.contents);
    SilentProgress progress;
    const Status status = LoadStipples(data, progress);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find(path.string() + ", line " + std::to_string(c.line)),
              std::string::npos)
        << status.message();
    EXPECT_NE(status.message().find(c.problem), std::string::npos) << status.message();
    EXPECT_EQ(data.PaintColors, before.PaintColors);
    EXPECT_EQ(data.StippleGrid, before.StippleGrid);
    // Only the cases with final counts 8 and 32768 could change this; the other headers also say
    // 40.
    EXPECT_EQ(data.MaxFinalColors, 40);
    // The most telling check: the canvas starts white and a load that goes ahead makes it black
    // before drawing.
    EXPECT_EQ(data.WorkFrame, before.WorkFrame);
  }
}

// A palette without mixes is written as it always was: no line after the last stipple.
TEST(StippleFile, WritesAPaletteWithoutMixesAsBefore) {
  TemporaryFolder home;
  const ProgramData data = MediumPhoto(home.path());
  ASSERT_TRUE(SaveStipples(data, data.PaintColors, data.StippleGrid).ok());
  // Compares the whole file, so a recipe block or even an empty line after the last stipple fails.
  // Stipples run row by row, each as area number, paint, x and y.
  EXPECT_EQ(ReadFile(home / "Saved Stipples" / "my-Medium.stp"),
            "2,3,2,40\r\n"
            "10,20,30,\"Deep \"\"Sea\"\" Blue\",0,\"Set, \"\"Pro\"\"\",\"P-10\"\r\n"
            "200,100,0,\"Orange\",3,\"Set, \"\"Pro\"\"\",\"P-200\"\r\n"
            "40001,1,4,4\r\n40002,2,10,4\r\n40003,1,16,4\r\n"
            "40001,2,4,10\r\n40002,1,10,10\r\n40003,2,16,10\r\n");
}

// MediumPhoto with a two-paint mix as paint 1 and a three-paint mix as paint 3, whose parts carry
// quotes and commas in their texts.
ProgramData MixedPhoto(const std::filesystem::path& home) {
  // The palette becomes mix, plain paint, mix, so the recipes must name their paints: those of 1
  // and 3 follow each other.
  ProgramData data = MediumPhoto(home);
  const PaintRecord wood = Paint(120, 90, 70, "Barn Wood", 0);
  const PaintRecord white = Paint(250, 250, 245, "Wicker \"White\"", 0);
  const PaintRecord blue = Paint(0, 40, 160, "Blue, Deep", 0);
  data.PaintColors[1] = MixedPaint({PartOf(wood, 2), PartOf(white, 1)}, {160, 130, 110});
  // Set after the assignment above, which replaces the whole record.
  data.PaintColors[1].Tally = 3;
  data.PaintColors.append(
      MixedPaint({PartOf(wood, 1), PartOf(white, 4), PartOf(blue, 1)}, {190, 190, 200}));
  return data;
}

TEST(StippleFile, KeepsTheRecipesOfMixedPaintsAfterTheStipples) {
  TemporaryFolder home;
  const ProgramData saved = MixedPhoto(home.path());
  ASSERT_TRUE(SaveStipples(saved, saved.PaintColors, saved.StippleGrid).ok());
  const std::string text = ReadFile(home / "Saved Stipples" / "my-Medium.stp");
  const std::string stipples = "40003,2,16,10\r\n";
  ASSERT_NE(text.find(stipples), std::string::npos);
  // A recipe line gives the paint's position and its number of paints, then for each the parts,
  // colour, name, maker and part number. "3,3,1,120" starts paint 3, mixed from three paints, with
  // one part of the first. The parts carry no tally.
  EXPECT_EQ(text.substr(text.find(stipples) + stipples.size()),
            "\"Recipes\",2\r\n"
            "1,2,2,120,90,70,\"Barn Wood\",\"Set, \"\"Pro\"\"\",\"P-120\","
            "1,250,250,245,\"Wicker \"\"White\"\"\",\"Set, \"\"Pro\"\"\",\"P-250\"\r\n"
            "3,3,1,120,90,70,\"Barn Wood\",\"Set, \"\"Pro\"\"\",\"P-120\","
            "4,250,250,245,\"Wicker \"\"White\"\"\",\"Set, \"\"Pro\"\"\",\"P-250\","
            "1,0,40,160,\"Blue, Deep\",\"Set, \"\"Pro\"\"\",\"P-0\"\r\n");

  ProgramData loaded = MediumPhoto(home.path());
  loaded.PaintColors.clear();
  SilentProgress progress;
  ASSERT_TRUE(LoadStipples(loaded, progress).ok());
  EXPECT_EQ(loaded.PaintColors, saved.PaintColors);
  EXPECT_EQ(loaded.PaintColors[3].Recipe.size(), 3u);
  // Paint 2 has no recipe line and so stays a plain paint.
  EXPECT_FALSE(loaded.PaintColors[2].mixed());
  EXPECT_EQ(loaded.StippleGrid, saved.StippleGrid);
}

TEST(StippleFile, RefusesMalformedRecipesNamingTheLine) {
  TemporaryFolder home;
  const ProgramData data = MediumPhoto(home.path());
  ASSERT_TRUE(SaveStipples(data, data.PaintColors, data.StippleGrid).ok());
  const auto path = home / "Saved Stipples" / "my-Medium.stp";
  // Lines 1 to 9 are the header, the two paints and the six stipples.
  const std::string picture = ReadFile(path);
  const std::string part = "\"Wood\",\"Set\",\"W1\"";
  // The cases cut this text at fixed places, so its layout must stay. Dropping 1, 3, 5 or 9
  // characters removes "1", "1,2", "1,2,2" or "1,2,2,120"; the last ",1," is the parts count of
  // the second paint.
  const std::string mix = "1,2,2,120,90,70," + part + ",1,250,250,245," + part;
  const struct {
    const char* name;
    std::string block;
    int line;
    const char* problem;
  } cases[] = {
      {"another line after the stipples", "\"Recipe\",1\r\n" + mix + "\r\n", 10, "\"Recipes\""},
      {"a stray number after the stipples", "7\r\n", 10, "\"Recipes\""},
      {"no recipes", "\"Recipes\",0\r\n", 10, "the number of recipes is 0, outside 1..2"},
      {"more recipes than paints", "\"Recipes\",3\r\n", 10, "outside 1..2"},
      {"recipes fewer than counted", "\"Recipes\",2\r\n" + mix + "\r\n", 12,
       "the paint of recipe 2 is missing: the file ends early"},
      {"paint beyond the palette", "\"Recipes\",1\r\n3" + mix.substr(1) + "\r\n", 11,
       "the paint of recipe 1 is 3, outside 1..2"},
      {"one paint twice", "\"Recipes\",2\r\n" + mix + "\r\n" + mix + "\r\n", 12,
       "the paint of recipe 2 is 1, outside 2..2"},
      {"a mix of one paint", "\"Recipes\",1\r\n1,1,2,120,90,70," + part + "\r\n", 11,
       "the number of paints of recipe 1 is 1, outside 2..3"},
      {"a mix of four paints", "\"Recipes\",1\r\n1,4" + mix.substr(3) + "\r\n", 11, "outside 2..3"},
      {"no parts", "\"Recipes\",1\r\n1,2,0" + mix.substr(5) + "\r\n", 11,
       "the parts of paint 1 in the recipe of paint 1 is 0, outside 1..6"},
      {"too many parts",
       "\"Recipes\",1\r\n" + mix.substr(0, mix.rfind(",1,")) + ",7" +
           mix.substr(mix.rfind(",1,") + 2) + "\r\n",
       11, "the parts of paint 2 in the recipe of paint 1 is 7"},
      {"colour out of range", "\"Recipes\",1\r\n1,2,2,256" + mix.substr(9) + "\r\n", 11,
       "the red value of paint 1 in the recipe of paint 1 is 256"},
      {"recipe without its last paint's part number",
       "\"Recipes\",1\r\n" + mix.substr(0, mix.rfind(',')) + "\r\n", 11,
       "the part number of paint 2 in the recipe of paint 1 is missing"},
      {"a line after the recipes", "\"Recipes\",1\r\n" + mix + "\r\n1,2\r\n", 12,
       "the file goes on after the 1 recipes"},
      {"cut within the last text", "\"Recipes\",1\r\n" + mix.substr(0, mix.size() - 2), 11,
       "the file ends early, in the middle of this line"},
      {"cut within the recipe", "\"Recipes\",1\r\n" + mix.substr(0, mix.size() - 3), 11,
       "the file ends early, in the middle of this line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(path, picture + c.block);
    StipplePicture read;
    const Status status = ReadStippleFile(path, CurrentGridShape(data), read);
    ASSERT_FALSE(status.ok());
    // The colon closes the number, so a longer line number cannot match.
    EXPECT_NE(status.message().find(path.string() + ", line " + std::to_string(c.line) + ": "),
              std::string::npos)
        << status.message();
    EXPECT_NE(status.message().find(c.problem), std::string::npos) << status.message();
    // The palette lines before the block are sound, yet none of them may reach the caller's
    // picture when the read fails.
    EXPECT_TRUE(read.paints.empty());
  }
}

// A stipple file for the 3 x 2 grid at Medium: the header, palette lines of grey paints 1..n and
// the grid lines, stipple k (row-major) with area number areas[k] and paint paints[k].
std::string StippleFileText(const std::string& header, int paletteLines,
                            const std::vector<int>& areas, const std::vector<int>& paints) {
  std::string text = header + "\r\n";
  // Paint 2 becomes 20,20,20,"Grey 2",0,"Set","G2". The number of lines should agree with the
  // palette count in the header, or the reader takes the wrong lines for stipples.
  for (int i = 1; i <= paletteLines; ++i) {
    text += std::to_string(10 * i) + "," + std::to_string(10 * i) + "," + std::to_string(10 * i) +
            ",\"Grey " + std::to_string(i) + "\",0,\"Set\",\"G" + std::to_string(i) + "\"\r\n";
  }
  // k counts from 0: k = 4 is column 1 of row 1, giving the centre 10,10. Both vectors need six
  // entries.
  for (int k = 0; k < 6; ++k) {
    text += std::to_string(areas[k]) + "," + std::to_string(paints[k]) + "," +
            std::to_string(4 + 6 * (k % 3)) + "," + std::to_string(4 + 6 * (k / 3)) + "\r\n";
  }
  return text;
}

// Each limit of the reader, just inside (read) and just outside (refused): the palette may hold
// as many paints as the grid has stipples, the paints run from 1 to the palette count, the final
// paint count from 16 to the largest 16-bit value, the area numbers from 0.
TEST(StippleFile, ReadsEveryValueUpToItsLimitAndRefusesTheNextOne) {
  // Serves as area numbers and, in the one-paint cases, as paints too.
  const std::vector<int> ones(6, 1);
  const std::vector<int> sixPaints = {1, 2, 3, 4, 5, 6};
  const struct {
    const char* name;
    std::string contents;
    bool read;
  } cases[] = {
      {"palette of the grid's size", StippleFileText("6,3,2,40", 6, ones, sixPaints), true},
      {"palette beyond the grid's size", StippleFileText("7,3,2,40", 7, ones, sixPaints), false},
      {"paint of the last position", StippleFileText("2,3,2,40", 2, ones, {1, 2, 2, 1, 1, 2}),
       true},
      {"paint beyond the last position", StippleFileText("2,3,2,40", 2, ones, {1, 2, 3, 1, 1, 2}),
       false},
      {"one palette paint", StippleFileText("1,3,2,40", 1, ones, ones), true},
      {"final paint count 16", StippleFileText("1,3,2,16", 1, ones, ones), true},
      {"final paint count 15", StippleFileText("1,3,2,15", 1, ones, ones), false},
      // A template of more paints than the menu offers raises the final count to its size.
      {"final paint count 999", StippleFileText("1,3,2,999", 1, ones, ones), true},
      {"final paint count 32767", StippleFileText("1,3,2,32767", 1, ones, ones), true},
      {"area number 0", StippleFileText("1,3,2,40", 1, {0, 0, 0, 0, 0, 0}, ones), true},
      {"area number -1", StippleFileText("1,3,2,40", 1, {1, 1, -1, 1, 1, 1}, ones), false},
  };
  TemporaryFolder home;
  const ProgramData data = MediumPhoto(home.path());
  const auto path = home / "my-Medium.stp";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(path, c.contents);
    StipplePicture picture;
    const Status status = ReadStippleFile(path, CurrentGridShape(data), picture);
    EXPECT_EQ(status.ok(), c.read) << status.message();
  }
}

TEST(StippleFile, AFileOfOneDifficultyIsNotReadForAnother) {
  TemporaryFolder home;
  ProgramData data = MediumPhoto(home.path());
  ASSERT_TRUE(SaveStipples(data, data.PaintColors, data.StippleGrid).ok());
  data.checkedDifficulty = Difficulty::Easy;
  EXPECT_FALSE(StippleFileExists(data));
  SilentProgress progress;
  EXPECT_FALSE(LoadStipples(data, progress).ok());
}

}  // namespace
}  // namespace tessaro
