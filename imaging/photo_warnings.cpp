/*
 * Builds the decoder's warnings into one string, which is empty when there are none.
 */
#include "imaging/photo_warnings.h"

#include <algorithm>

namespace tessaro {

std::string PhotoWarningLines(std::string_view program, const std::filesystem::path& photo,
                              const std::vector<std::string>& warnings) {
  std::string lines;
  for (std::string warning : warnings) {
    // The loop works on its own copy, so the caller's text stays as it was; "\r\n" becomes two
    // blanks.
    std::replace_if(
        warning.begin(), warning.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    lines +=
        std::string(program) + ": warning: the photo " + photo.string() + ": " + warning + "\n";
  }
  return lines;
}

}  // namespace tessaro
