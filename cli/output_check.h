#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/convert_command.h"

namespace tessaro {

// Why the run would write over one of its photos or a file the program reads from the home:
// the message for the first file to be written (--report, --match-chart, --pdf, each photo's
// four pictures and, with --save-stipples, its stipple file) that is the same file as one of
// them, compared by device and inode; empty when none is. Only files that exist are compared,
// so nothing is written and no conversion runs before the answer.
std::string InputReplacedByOutput(const ConvertOptions& options,
                                  const std::vector<std::filesystem::path>& photos);

}  // namespace tessaro
