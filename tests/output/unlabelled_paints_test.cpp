/*
 * Checks which paint numbers are left without a symbol once a picture has more than fifty paints,
 * and that the sheet's message about them is empty up to fifty, singular for one paint and plural
 * for several.
 */
#include "output/unlabelled_paints.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

TEST(UnlabelledPaints, AreThePaintsBeyondTheFiftySymbols) {
  EXPECT_TRUE(UnlabelledPaints(0).empty());
  EXPECT_TRUE(UnlabelledPaints(50).empty());
  // The first number past the limit is 51, so 54 paints give four.
  EXPECT_EQ(UnlabelledPaints(51), std::vector<int>{51});
  EXPECT_EQ(UnlabelledPaints(54), (std::vector<int>{51, 52, 53, 54}));
}

TEST(UnlabelledPaints, AreNamedInTheSheetsMessage) {
  const struct {
    int paints;
    const char* message;
  } cases[] = {
      {16, ""},
      {50, ""},
      {51,
       "Paint 51 has no symbol: its areas on the sheet are left blank; the colour chart lists it."},
      {60,
       "Paints 51 to 60 have no symbol: their areas on the sheet are left blank; the colour chart "
       "lists them."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnlabelledSheetMessage(c.paints), c.message) << c.paints;
  }
}

}  // namespace
}  // namespace tessaro
