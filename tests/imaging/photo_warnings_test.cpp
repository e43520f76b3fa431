/*
 * Checks the text built from a photo's warnings: no warnings give an empty text, and each line
 * break character becomes one space, so \r\n leaves two.
 */
#include "imaging/photo_warnings.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

TEST(PhotoWarningLines, PutsEachWarningOnALineOfItsOwnNamingThePhoto) {
  EXPECT_EQ(PhotoWarningLines("tessaro", "/p/a.png", {}), "");
  EXPECT_EQ(PhotoWarningLines("tessaro", "/p/a.png",
                              {"iCCP: known incorrect sRGB profile", "two\nlines\r\nhere"}),
            "tessaro: warning: the photo /p/a.png: iCCP: known incorrect sRGB profile\n"
            "tessaro: warning: the photo /p/a.png: two lines  here\n");
}

}  // namespace
}  // namespace tessaro
