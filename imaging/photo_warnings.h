#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro {

// What the decoder said about a photo it read, for the standard error stream: one line per
// warning, "PROGRAM: warning: the photo PATH: WARNING", line breaks within a warning made blanks.
// Such warnings (a colour profile it ignored, say) do not stop the import, so the window program
// does not interrupt the user with them.
std::string PhotoWarningLines(std::string_view program, const std::filesystem::path& photo,
                              const std::vector<std::string>& warnings);

}  // namespace tessaro
