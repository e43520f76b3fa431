#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/convert_command.h"

namespace tessaro {

// What "tessaro-cli mix" is asked to do.
struct MixRequest {
  // Two or three colours, each "#rrggbb" or a catalogue paint "MAKER:PART".
  std::vector<std::string> colors;
  std::string parts;           // "2:1" or "2:1:1", one for each colour; empty for one part each
  std::filesystem::path home;  // the program folder, whose catalogue names the paints
};

// The predicted colour of the mix: on success the line to print, "#rrggbb  L* 55.2  a* -25.1
// b* 38.0" (CIELAB as the program measures colour differences), else the message. A wrong number
// of colours or parts, or a colour that is neither form, is a usage error; a paint the catalogue
// does not hold, or a catalogue that cannot be read, is bad input. The catalogue is read only
// when a paint is named.
ExitCode RunMix(const MixRequest& request, std::string& line);

}  // namespace tessaro
