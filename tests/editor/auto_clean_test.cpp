#include "editor/auto_clean.h"

#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace tessaro {
namespace {

using testing::EditorData;

std::vector<std::string> Paints(const EditorModel& editor) {
  std::vector<std::string> rows;
  for (int row = 1; row <= editor.GridRows(); ++row) {
    std::string& line = rows.emplace_back();
    for (int column = 1; column <= editor.GridColumns(); ++column) {
      line += static_cast<char>('0' + editor.EditorPaintGrid(column, row).Paint);
    }
  }
  return rows;
}

TEST(CheckEditorLoner, IgnoresNeighboursInTheLastColumnAndRow) {
  struct Case {
    std::vector<std::string> rows;
    int column, row;
    bool loner;
  };
  const Case cases[] = {
      {{"121", "111", "111"}, 2, 1, true},      // no neighbour of paint 2
      {{"1111", "1221", "1111"}, 2, 2, false},  // the right neighbour shares it
      {{"1112", "1121", "1111"}, 3, 2, true},   // only (4, 1), in the last column, shares it
      {{"1111", "1211", "1211"}, 2, 2, true},   // only (2, 3), in the last row, shares it
      {{"2111", "1211", "1111"}, 2, 2, false},  // the upper left one shares it
      {{"1111", "1111", "1112"}, 4, 3, true},   // the last stipple sees only its inner ones
      {{"1111", "1121", "1112"}, 4, 3, false},
      {{"1111", "1111", "1221"}, 2, 3, false},  // in the last row the right neighbour counts
      {{"1111", "1112", "1112", "1111"}, 4, 2, false},  // in the last column the one below counts
  };
  for (const Case& c : cases) {
    ProgramData data = EditorData(8, c.rows);
    const EditorModel editor(data);
    const int paint = editor.EditorPaintGrid(c.column, c.row).Paint;
    EXPECT_EQ(CheckEditorLoner(editor, c.column, c.row, paint), c.loner)
        << c.rows[0] << "/" << c.rows[1] << "/" << c.rows[2] << " at " << c.column << ", " << c.row;
  }
}

TEST(FindMajorityPaint, CountsTheBlockWithinStrictLimitsAndTheFirstMetWinsATie) {
  struct Case {
    std::vector<std::string> rows;
    int column, row;
    int count, paint;
  };
  const Case cases[] = {
      {{"3471", "4531", "8961", "1111"}, 2, 2, 2, 3},  // 3 and 4 twice each: 3 is met first
      {{"4371", "3541", "8961", "1111"}, 2, 2, 2, 4},
      {{"11111", "12221", "12321", "12221", "11111"}, 3, 3, 8, 2},
      // At (4, 4) only the stipples with column and row below 5 take part: 1 and 2 twice each.
      {{"11111", "11111", "11122", "11125", "11122"}, 4, 4, 2, 1},
      {{"12"}, 1, 1, 0, 0},  // one row: no stipple takes part
  };
  for (const Case& c : cases) {
    ProgramData data = EditorData(8, c.rows);
    const EditorModel editor(data);
    const MajorityPaint majority = FindMajorityPaint(editor, c.column, c.row);
    EXPECT_EQ(majority.count, c.count) << c.rows[0] << " at " << c.column << ", " << c.row;
    EXPECT_EQ(majority.paint, c.paint) << c.rows[0] << " at " << c.column << ", " << c.row;
  }
}

TEST(CleanLoners, AtThresholdEightOnlyFullySurroundedInnerStipplesChange) {
  ProgramData data = EditorData(8, {"21111", "11111", "11311", "11111", "11114"});
  EditorModel editor(data);
  int passes = 0;
  const std::vector<PaintChange> changes = CleanLoners(editor, [&] { ++passes; });
  EXPECT_EQ(passes, 4);
  EXPECT_EQ(Paints(editor),
            (std::vector<std::string>{"21111", "11111", "11111", "11111", "11114"}));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].column, 3);
  EXPECT_EQ(changes[0].row, 3);
  EXPECT_EQ(changes[0].oldPaint, 3);
  EXPECT_EQ(changes[0].newPaint, 1);
}

TEST(CleanLoners, LaterPassesSeeEarlierChanges) {
  ProgramData data = EditorData(8, {"111111", "111111", "115611", "111711", "111111", "111111"});
  data.AutoCleanThreshold = 3;
  EditorModel editor(data);
  std::vector<std::vector<std::string>> afterEachPass;
  CleanLoners(editor, [&] { afterEachPass.push_back(Paints(editor)); });
  ASSERT_EQ(afterEachPass.size(), 4u);
  EXPECT_EQ(afterEachPass[0][2], "111611");  // pass 1 (odd rows, odd columns): (3, 3)
  EXPECT_EQ(afterEachPass[1][2], "111111");  // pass 2 (odd rows, even columns): (4, 3)
  EXPECT_EQ(afterEachPass[2][3], "111711");  // (4, 4) waits for pass 4
  EXPECT_EQ(afterEachPass[3][3], "111111");
}

TEST(CleanLoners, AStippleThatStopsBeingSingleIsLeftAlone) {
  // Threshold 2. (4, 3) of paint 6 is single, with paint 1 twice around it; but pass 1 first
  // repaints (3, 3) with 6, the majority of its block, and (4, 3) then keeps its paint.
  ProgramData data = EditorData(8, {"77777", "76117", "76567", "76347", "77777"});
  data.AutoCleanThreshold = 2;
  EditorModel editor(data);
  CleanLoners(editor, [] {});
  EXPECT_EQ(Paints(editor),
            (std::vector<std::string>{"77777", "76117", "76667", "76667", "77777"}));
}

TEST(CleanLoners, RunningTwiceCleansStipplesTheFirstRunMadeSingle) {
  // (5, 3) in the last column is not single while (4, 3) shares its paint; (4, 3) is, since a
  // stipple in the last column never counts as a neighbour. The first run repaints (4, 3)
  // after visiting (5, 3); the second run then repaints (5, 3).
  ProgramData data = EditorData(8, {"11111", "11111", "11122", "11111", "11111"});
  data.AutoCleanThreshold = 3;
  EditorModel editor(data);
  const std::vector<PaintChange> first = CleanLoners(editor, [] {});
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].column, 4);
  const std::vector<PaintChange> second = CleanLoners(editor, [] {});
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].column, 5);
  EXPECT_EQ(Paints(editor)[2], "11111");
}

TEST(CleanLoners, AOneRowGridNeverChanges) {
  ProgramData data = EditorData(8, {"1213121"});
  data.AutoCleanThreshold = 2;
  EditorModel editor(data);
  EXPECT_TRUE(CleanLoners(editor, [] {}).empty());
  EXPECT_EQ(Paints(editor)[0], "1213121");
}

}  // namespace
}  // namespace tessaro
