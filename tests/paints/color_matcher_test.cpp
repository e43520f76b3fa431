// The colour matcher without its window: the swatch layout, the chained candidate search with
// its exclusions and tie rule, the exchange, the printed line list, the paint-set moves and the
// auto template.
#include "paints/color_matcher.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_folders.h"

namespace tessaro {

namespace {

// Builds one catalogue entry. Each component must lie in 0..255, since the cast to eight bits
// would wrap a larger value: 256 would become 0. When part is left out the part number equals the
// name, so paints with different names differ in both fields.
PaintRecord Paint(int r, int g, int b, const std::string& mfg, const std::string& name,
                  const std::string& part = "") {
  PaintRecord paint;
  paint.Red = static_cast<std::uint8_t>(r);
  paint.Green = static_cast<std::uint8_t>(g);
  paint.Blue = static_cast<std::uint8_t>(b);
  paint.Mfg = mfg;
  paint.ColorName = name;
  paint.PartNumber = part.empty() ? name : part;
  return paint;
}

// The returned palette counts from slot 1: the first paint listed is palette[1], which is how the
// tests below index it.
Palette Paints(std::initializer_list<PaintRecord> paints) {
  Palette palette;
  for (const PaintRecord& paint : paints) palette.append(paint);
  return palette;
}

// A matcher examining current paint slot of current, with the candidates of master's set "A".
ColorMatcher Examine(const Palette& current, const Palette& master, int slot) {
  // The candidates are loaded before the paint is selected, because selecting works on them: it
  // takes the nearest one out and fills the match rows from the rest.
  ColorMatcher matcher(current);
  matcher.LoadSwapColors(master, {"A"});
  matcher.SelectPaint(slot);
  return matcher;
}

// Turns the match rows into names. MatchSlot gives a slot in SwapColors, not a slot in the current
// palette. Use it only where at least one candidate was loaded, because MatchSlot answers 0 when
// there is none and candidates start at slot 1.
std::vector<std::string> RowNames(const ColorMatcher& matcher) {
  std::vector<std::string> names;
  for (int row = 1; row <= kMatchRows; ++row) {
    names.push_back(matcher.SwapColors()[matcher.MatchSlot(row)].ColorName);
  }
  return names;
}

// These five differ in red alone, so the distance between two of them follows directly from their
// red values and the expected order can be worked out by hand.
const PaintRecord kP1 = Paint(100, 100, 100, "A", "P1");
const PaintRecord kP2 = Paint(110, 100, 100, "A", "P2");  // 10 from P1
const PaintRecord kP3 = Paint(125, 100, 100, "A", "P3");  // 15 from P2, 25 from P1
const PaintRecord kP4 = Paint(145, 100, 100, "A", "P4");  // 20 from P3, 45 from P1
// P5 lies on the other side of P1, which is what tells a chained search from a fixed one: from P1
// it beats P4 (30 against 45), but from P3 it loses to P4 (55 against 20). Changing these reds
// changes the expected rows in several tests.
const PaintRecord kP5 = Paint(70, 100, 100, "A", "P5");   // 30 from P1, 75 from P4

}  // namespace

// The counts 68 and 69 stand on either side of the step from 17 to 16 pixels, and 80 and 81 on
// either side of the step from 16 to 15.
TEST(SwatchLayout, KeepsSeventeenPixelsUpTo68PaintsAndShrinksBeyond) {
  struct Case {
    int count;
    int size;
  } cases[] = {{1, 17}, {16, 17}, {68, 17}, {69, 16}, {80, 16}, {81, 15}, {100, 14}};
  for (const Case& c : cases) {
    const SwatchLayout layout = LayOutSwatches(c.count);
    EXPECT_EQ(layout.size, c.size) << c.count << " paints";
    EXPECT_EQ(layout.spots.size(), static_cast<std::size_t>(c.count)) << c.count << " paints";
  }
}

// Spots are {x, y} and counted from 0, unlike palette slots. Both x and y advance by the swatch
// size.
TEST(SwatchLayout, FirstRowHoldsOneMoreSwatchAndTheRestFormsARowOfItsOwn) {
  // 68 paints: 37 columns and 2 rows; the first row holds Am(0) and 37 more, the last of which
  // starts at x = 637 and passes the frame's right edge (641).
  const SwatchLayout full = LayOutSwatches(68);
  using Spot = std::array<int, 2>;
  EXPECT_EQ(full.spots[0], (Spot{8, 16}));
  EXPECT_EQ(full.spots[1], (Spot{25, 16}));
  // 8 + 37 * 17 = 637. The next swatch wraps to x = 8, one swatch height further down (16 + 17 =
  // 33).
  EXPECT_EQ(full.spots[37], (Spot{637, 16}));
  EXPECT_EQ(full.spots[38], (Spot{8, 33}));
  // The second row starts with spot 38, so spot 67 is 29 swatches along: 8 + 29 * 17 = 501.
  EXPECT_EQ(full.spots[67], (Spot{501, 33}));

  // 100 paints: 14 pixels, 45 columns and 2 rows hold Am(0)..Am(90); Am(91)..Am(99) form a
  // third row from x = 8.
  const SwatchLayout more = LayOutSwatches(100);
  // The first row takes 46 swatches (0 to 45) and the second 45 (46 to 90), which leaves nine for
  // the third. Spot 45 stands at 8 + 45 * 14 = 638.
  EXPECT_EQ(more.spots[45], (Spot{638, 16}));
  EXPECT_EQ(more.spots[46], (Spot{8, 30}));
  EXPECT_EQ(more.spots[90], (Spot{624, 30}));
  EXPECT_EQ(more.spots[91], (Spot{8, 44}));
  EXPECT_EQ(more.spots[99], (Spot{120, 44}));
}

// The two extremes: an empty palette gives an empty layout, and for 32767 paints the size stops at
// one pixel instead of reaching 0, with a spot still laid out for each paint.
TEST(SwatchLayout, NoPaintsAndHugePalettesStayInRange) {
  EXPECT_TRUE(LayOutSwatches(0).spots.empty());
  const SwatchLayout huge = LayOutSwatches(32767);
  EXPECT_EQ(huge.size, 1);
  EXPECT_EQ(huge.spots.size(), 32767u);
}

TEST(SwatchLayout, TooltipNamesNumberMakerAndColour) {
  EXPECT_EQ(SwatchTooltip(3, Paint(1, 2, 3, "Golden", "Red", "1001")), "3. Golden: Red (1001)");
}

// Selecting P1 first takes P1 itself out, as it is at distance 0. The chain then runs P1 to P2
// (10), P2 to P3 (15), P3 to P4 (20), and ends at P5, the only one left.
TEST(ColorMatcher, EachRowSearchesFromTheColourFoundLast) {
  const ColorMatcher matcher = Examine(Paints({kP1}), Paints({kP1, kP2, kP3, kP4, kP5}), 1);
  // Searching from P1 every time would give P2, P3, P5, P4.
  EXPECT_EQ(RowNames(matcher), (std::vector<std::string>{"P2", "P3", "P4", "P5"}));
  EXPECT_EQ(matcher.MatchColor(4).red, 70);
  EXPECT_EQ(matcher.SelectedSlot(), 1);
}

// The exclusion goes by distance, not by identity, so a paint missing from the candidates costs
// its closest neighbour a place. Three candidates then remain for four rows, and the last row
// repeats P5.
TEST(ColorMatcher, TheNearestCandidateIsExcludedEvenWhenItIsNotThePaint) {
  // P1 is not among the candidates: P2, nearest to P1, is taken out first.
  const ColorMatcher matcher = Examine(Paints({kP1}), Paints({kP2, kP3, kP4, kP5}), 1);
  EXPECT_EQ(RowNames(matcher), (std::vector<std::string>{"P3", "P4", "P5", "P5"}));
}

// With P1 taken out, P2 and P3 fill rows 1 and 2. Rows 3 and 4 find nothing new and keep slot and
// colour of row 2, so a row is never left empty once one candidate was found.
TEST(ColorMatcher, FewerCandidatesThanRowsRepeatTheLastOneFound) {
  const ColorMatcher matcher = Examine(Paints({kP1}), Paints({kP1, kP2, kP3}), 1);
  EXPECT_EQ(RowNames(matcher), (std::vector<std::string>{"P2", "P3", "P3", "P3"}));
  EXPECT_EQ(matcher.MatchSlot(3), matcher.MatchSlot(2));
  EXPECT_EQ(matcher.MatchColor(4).red, 125);
}

// Both paints are 10 away from P1, so only their order in the catalogue decides. Swapping them
// swaps the winner, which pins down that an equal distance replaces the earlier find.
TEST(ColorMatcher, TiesGoToTheLaterCandidate) {
  const PaintRecord above = Paint(110, 100, 100, "A", "above");
  const PaintRecord below = Paint(90, 100, 100, "A", "below");
  struct Case {
    Palette master;
    const char* first;
  } cases[] = {{Paints({kP1, above, below}), "below"}, {Paints({kP1, below, above}), "above"}};
  for (const Case& c : cases) {
    const ColorMatcher matcher = Examine(Paints({kP1}), c.master, 1);
    EXPECT_EQ(RowNames(matcher)[0], c.first);
  }
}

// ColorMatch takes the colour to search from and overwrites it, together with index, by what it
// finds. On failure both must keep their values, because the repeated rows of a short candidate
// list depend on it.
TEST(ColorMatcher, SearchSkipsExcludedCandidatesAndKeepsValuesWhenNoneIsLeft) {
  ColorMatcher matcher(Paints({kP1}));
  matcher.LoadSwapColors(Paints({kP2}), {"A"});
  RgbComponents color{0, 0, 0};
  int index = 7;
  // No paint is selected yet, so nothing is excluded and P2 in slot 1 can be found.
  EXPECT_TRUE(matcher.ColorMatch(color, index));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(color.red, 110);

  matcher.SelectPaint(1);  // excludes P2, the only candidate
  color = {1, 2, 3};
  index = 5;
  EXPECT_FALSE(matcher.ColorMatch(color, index));
  EXPECT_EQ(index, 5);
  EXPECT_EQ(color.red, 1);
  EXPECT_EQ(color.blue, 3);
}

// The catalogue holds only set A while set B is asked for, so the candidate list is empty. Slot 0
// then marks a row without a candidate, and Exchange must leave the palette alone.
TEST(ColorMatcher, WithoutCandidatesNoRowCanBeExchanged) {
  ColorMatcher matcher(Paints({kP1}));
  matcher.LoadSwapColors(Paints({kP2}), {"B"});
  matcher.SelectPaint(1);
  for (int row = 1; row <= kMatchRows; ++row) EXPECT_EQ(matcher.MatchSlot(row), 0);
  EXPECT_EQ(matcher.Exchange(1), ColorMatcher::ExchangeResult::NoCandidate);
  EXPECT_EQ(matcher.CurrentColors(), Paints({kP1}));
}

// The order of the set names comes first, the catalogue order second, and sets not listed, here C,
// are left out. Since ties go to the later candidate, this order can also affect which paint is
// matched.
TEST(ColorMatcher, CandidatesFollowTheListedSetsThenTheCatalogue) {
  const Palette master = Paints({Paint(1, 0, 0, "A", "a1"), Paint(2, 0, 0, "B", "b1"),
                                 Paint(3, 0, 0, "A", "a2"), Paint(4, 0, 0, "C", "c1")});
  ColorMatcher matcher(Palette{});
  matcher.LoadSwapColors(master, {"B", "A"});
  ASSERT_EQ(matcher.SwapCount(), 3);
  EXPECT_EQ(matcher.SwapColors()[1].ColorName, "b1");
  EXPECT_EQ(matcher.SwapColors()[2].ColorName, "a1");
  EXPECT_EQ(matcher.SwapColors()[3].ColorName, "a2");
}

// An exchange writes to the selected slot and does not search again. Row 3 therefore still means
// P4, although slot 2 holds P2 by then.
TEST(ColorMatcher, ExchangingTwiceReplacesTheSamePaintAndTheLastWins) {
  const Palette current = Paints({Paint(0, 0, 0, "X", "black"), kP1, Paint(255, 0, 0, "X", "red")});
  ColorMatcher matcher = Examine(current, Paints({kP1, kP2, kP3, kP4, kP5}), 2);
  ASSERT_EQ(matcher.Exchange(1), ColorMatcher::ExchangeResult::Exchanged);
  EXPECT_EQ(matcher.CurrentColors()[2].ColorName, "P2");
  ASSERT_EQ(matcher.Exchange(3), ColorMatcher::ExchangeResult::Exchanged);
  EXPECT_EQ(matcher.CurrentColors()[2].ColorName, "P4");
  EXPECT_EQ(matcher.CurrentColors()[2].PartNumber, "P4");
  EXPECT_EQ(matcher.CurrentColors()[2].Red, 145);
  EXPECT_EQ(matcher.CurrentColors()[1], current[1]);
  EXPECT_EQ(matcher.CurrentColors()[3], current[3]);
  // The rows stay as they were.
  EXPECT_EQ(RowNames(matcher), (std::vector<std::string>{"P2", "P3", "P4", "P5"}));
}

// A candidate the palette holds, as another paint or as the selected one, is refused; its
// colour alone does not count.
TEST(ColorMatcher, RefusesACandidateThePaletteAlreadyHolds) {
  const PaintRecord sameColour = Paint(145, 100, 100, "B", "P4 too");
  const Palette current = Paints({kP1, kP3, sameColour});
  ColorMatcher matcher = Examine(current, Paints({kP1, kP2, kP3, kP4, kP5}), 1);
  ASSERT_EQ(RowNames(matcher), (std::vector<std::string>{"P2", "P3", "P4", "P5"}));
  // The steps share one matcher and build on each other, so their order matters: row 1 is accepted
  // the first time and refused the second, because P2 is in the palette by then.
  struct Step {
    int row;
    ColorMatcher::ExchangeResult result;
    const char* selectedAfter;
  } steps[] = {
      {2, ColorMatcher::ExchangeResult::AlreadyInPalette, "P1"},  // P3 is paint 2
      {1, ColorMatcher::ExchangeResult::Exchanged, "P2"},
      {1, ColorMatcher::ExchangeResult::AlreadyInPalette, "P2"},  // now the selected paint
      {3, ColorMatcher::ExchangeResult::Exchanged, "P4"},         // paint 3 only shares its colour
  };
  for (const Step& step : steps) {
    const Palette before = matcher.CurrentColors();
    EXPECT_EQ(matcher.Exchange(step.row), step.result) << "row " << step.row;
    EXPECT_EQ(matcher.CurrentColors()[1].ColorName, step.selectedAfter) << "row " << step.row;
    if (step.result != ColorMatcher::ExchangeResult::Exchanged) {
      EXPECT_EQ(matcher.CurrentColors(), before) << "row " << step.row;
    }
  }
  EXPECT_EQ(matcher.CurrentColors()[2], kP3);
  EXPECT_EQ(matcher.CurrentColors()[3], sameColour);
  EXPECT_EQ(
      AlreadyInPaletteText(Paint(146, 144, 122, "FolkArt Acrylic Colors", "Light Gray", "424")),
      "FolkArt Acrylic Colors Light Gray 424 is already in the palette.");
}

// The comparison covers the number of paints as well as the paints themselves: P1 alone is a
// shorter palette, and P1 with P3 differs in its second paint.
TEST(ColorMatcher, KnowsThePaletteItWasMadeFor) {
  Palette palette = Paints({kP1, kP2});
  ColorMatcher matcher(palette);
  palette[1].Tally = 9;  // work values do not count
  EXPECT_TRUE(matcher.IsBasedOn(palette));
  EXPECT_FALSE(matcher.IsBasedOn(Paints({kP1})));
  EXPECT_FALSE(matcher.IsBasedOn(Paints({kP1, kP3})));
  matcher.Rebase(Paints({kP3}));
  EXPECT_TRUE(matcher.IsBasedOn(Paints({kP3})));
}

// The chart selects each paint in turn by itself, so no SelectPaint call is needed beforehand;
// afterwards the matcher's selection has changed.
TEST(ColorMatchChart, ListsEveryPaintWithItsFourCandidatesInOrder) {
  const Palette master =
      Paints({Paint(100, 100, 100, "A", "P1", "101"), Paint(110, 100, 100, "A", "P2", "102"),
              Paint(125, 100, 100, "A", "P3", "103")});
  ColorMatcher matcher(Paints({master[1], master[3]}));
  matcher.LoadSwapColors(master, {"A"});
  const std::vector<ChartLine> lines = ColorMatchChart(matcher, "beach");
  const std::vector<std::string> expected = {
      " ", "All Color Matches for beach", " ",
      // P1: P1 itself is excluded, then P2 and P3; rows 3 and 4 repeat P3.
      "A P1 101", " ", "     A P2 102", "     A P3 103", "     A P3 103", "     A P3 103", " ", " ",
      // P3: P3 is excluded, then P2 (nearest to P3), then P1 (nearest to P2).
      "A P3 103", " ", "     A P2 102", "     A P1 101", "     A P1 101", "     A P1 101", " ",
      " "};
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].text, expected[i]) << i;
  EXPECT_EQ(lines[3].kind, ChartLine::Kind::Paint);
  EXPECT_EQ(lines[3].swatch, RGB(100, 100, 100));
  EXPECT_EQ(lines[5].kind, ChartLine::Kind::Candidate);
  EXPECT_EQ(lines[5].swatch, RGB(110, 100, 100));
  EXPECT_FALSE(lines[4].swatch.has_value());
  // The last paint stays the one examined.
  EXPECT_EQ(matcher.SelectedSlot(), 2);
}

// The three heading lines are followed by eight per paint: the paint, a blank, four candidates and
// two blanks. That makes 3 + 16 * 8 = 131.
TEST(ColorMatchChart, SixteenPaintsGiveThreePlusEightLinesEach) {
  Palette master;
  for (int i = 0; i < 20; ++i) {
    std::string name = "p";
    name += std::to_string(i);
    master.append(Paint(10 * i, 5 * i, 0, "A", name));
  }
  Palette current;
  for (int i = 1; i <= 16; ++i) current.append(master[i]);
  ColorMatcher matcher(current);
  matcher.LoadSwapColors(master, {"A"});
  EXPECT_EQ(ColorMatchChart(matcher, "x").size(), 3u + 16u * 8u);
}

TEST(AutoTemplate, IsNamedAfterThePhotoAndReplacesTheOldOne) {
  testing::TemporaryFolder home;
  const ProgramFolder folder(home.path());
  EXPECT_EQ(AutoTemplateName("beach"), "beach Auto Template");
  EXPECT_EQ(TemplateAddedText("beach Auto Template"),
            "The Template 'beach Auto Template' has been added to the template library for "
            "future use.");

  std::filesystem::create_directories(home / "templates");
  const std::filesystem::path file = home / "templates" / "beach Auto Template.csv";
  // An older template with one paint is in place, so the later comparison shows that its content
  // is replaced and not appended to.
  testing::WriteFile(file, " 1 \r\n1,2,3,\"Old\",\"1\",\"Old\"\r\n");
  Palette paints = Paints({Paint(250, 10, 20, "Kit, \"Studio\"", "Red", "K1"),
                           Paint(10, 250, 20, "Kit", "Green", "K2")});
  paints[1].Tally = 4;
  ASSERT_TRUE(SendColorsToTemplate(folder, "beach", paints).ok());
  // The first line holds the number of paints between blanks. Then come red, green, blue, maker,
  // part number and colour name, with quotes inside a text doubled. Tally is not written.
  EXPECT_EQ(testing::ReadFile(file),
            " 2 \r\n"
            "250,10,20,\"Kit, \"\"Studio\"\"\",\"K1\",\"Red\"\r\n"
            "10,250,20,\"Kit\",\"K2\",\"Green\"\r\n");
}

// The photo name becomes part of a file name, so a name starting with a dot is refused with a
// failed status.
TEST(AutoTemplate, APhotoNameThatIsNoPlainFileNameWritesNothing) {
  testing::TemporaryFolder home;
  const Status written = SendColorsToTemplate(ProgramFolder(home.path()), ".hidden", Paints({kP1}));
  EXPECT_FALSE(written.ok());
  EXPECT_FALSE(std::filesystem::exists(home / "templates" / ".hidden Auto Template.csv"));
}

}  // namespace tessaro
