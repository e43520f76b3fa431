/*
 * Predicts the colour of a mix from two or three colours and their parts. RunMix first checks the
 * form of the colours and parts, which needs no file, and reports a mistake there as a usage
 * error. If a paint was named it then loads the catalogue, turns the colours into red, green and
 * blue in the order given and passes them with the parts to PredictMix. The string line carries
 * either the result or the message, so the exit code tells which it is.
 */
#include "cli/mix_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <regex>

#include "mixing/pigment_mix.h"
#include "paints/catalogue.h"
#include "stipple/color_difference.h"

namespace tessaro {

namespace {

// The two-digit pattern in ParseParts enforces this limit and the message quotes the constant, so
// a new limit has to change both.
constexpr int kMostParts = 99;

std::optional<RgbComponents> ParseHexColor(const std::string& text) {
  static const std::regex hex("#([0-9a-fA-F]{2})([0-9a-fA-F]{2})([0-9a-fA-F]{2})");
  std::smatch match;
  if (!std::regex_match(text, match, hex)) return std::nullopt;
  // Group 0 is the whole match, so the components are groups 1 to 3: "#ff8000" gives 255, 128, 0.
  const auto component = [&](int i) { return std::stoi(match[i].str(), nullptr, 16); };
  return RgbComponents{component(1), component(2), component(3)};
}

// "2:1" or "2:1:1", count numbers of 1 to kMostParts; empty gives one part each.
std::optional<std::vector<int>> ParseParts(const std::string& text, std::size_t count) {
  if (text.empty()) return std::vector<int>(count, 1);
  static const std::regex number("[0-9]{1,2}");
  std::vector<int> parts;
  std::size_t start = 0;
  while (true) {
    // Without a further colon find gives npos, which min turns into the end of the text. "2:1"
    // gives "2" with end 1, then "1" with end 3, the size, which ends the loop.
    const std::size_t end = std::min(text.find(':', start), text.size());
    const std::string piece = text.substr(start, end - start);
    // The pattern is tested first, so stoi never sees an empty piece such as the one after "2:".
    // "0" fits the pattern and is refused by the second test.
    if (!std::regex_match(piece, number) || std::stoi(piece) < 1) return std::nullopt;
    parts.push_back(std::stoi(piece));
    if (end == text.size()) break;
    start = end + 1;
  }
  if (parts.size() != count) return std::nullopt;
  return parts;
}

// The catalogue paint "MAKER:PART": maker and part number split at the last colon.
const PaintRecord* FindPaint(const Palette& catalogue, const std::string& name) {
  const std::size_t colon = name.rfind(':');
  const std::string maker = name.substr(0, colon);
  const std::string part = name.substr(colon + 1);
  // The palette counts from 1. The pointer returned lies in the catalogue, which must outlive it.
  for (int i = 1; i <= catalogue.count(); ++i) {
    if (catalogue[i].Mfg == maker && catalogue[i].PartNumber == part) return &catalogue[i];
  }
  return nullptr;
}

// Both sides of the last colon must hold something: ":12" and "A:" are refused.
bool NamesPaint(const std::string& color) {
  const std::size_t colon = color.rfind(':');
  return colon != std::string::npos && colon > 0 && colon + 1 < color.size();
}

// The value to one decimal, never "-0.0".
double Tenths(double value) {
  // For -0.04 this rounds -0.4 to -0.0, which equals 0, so the next line returns a plain 0.
  const double rounded = std::round(value * 10) / 10;
  return rounded == 0 ? 0 : rounded;
}

std::string DescribeColor(RgbComponents color) {
  const LabColor lab = SrgbToLab(color);
  char line[96];
  std::snprintf(line, sizeof line, "#%02x%02x%02x  L* %.1f  a* %.1f  b* %.1f", color.red,
                color.green, color.blue, Tenths(lab.L), Tenths(lab.a), Tenths(lab.b));
  return line;
}

}  // namespace

ExitCode RunMix(const MixRequest& request, std::string& line) {
  const std::vector<std::string>& colors = request.colors;
  if (colors.size() < 2 || colors.size() > 3) {
    line = "mix needs two or three colours";
    return ExitCode::Usage;
  }
  bool paintNamed = false;
  for (const std::string& color : colors) {
    if (ParseHexColor(color)) continue;
    if (!NamesPaint(color)) {
      line = "'" + color + "' is neither a colour #rrggbb nor a catalogue paint MAKER:PART";
      return ExitCode::Usage;
    }
    paintNamed = true;
  }
  const std::optional<std::vector<int>> parts = ParseParts(request.parts, colors.size());
  if (!parts) {
    line = "--parts must give the parts of each of the " + std::to_string(colors.size()) +
           " colours, whole numbers from 1 to " + std::to_string(kMostParts) + " joined by ':'";
    return ExitCode::Usage;
  }
  ProgramData data;
  const std::filesystem::path catalogue = ProgramFolder(request.home).dataFile("tessaropaint.csv");
  if (paintNamed) {
    if (std::string problem = ProgramFolderProblem(request.home); !problem.empty()) {
      line = std::move(problem);
      return ExitCode::BadInput;
    }
    if (const Status loaded = LoadMasterColors(catalogue, data); !loaded) {
      line = loaded.message();
      return ExitCode::BadInput;
    }
  }
  std::vector<RgbComponents> mixed;
  for (const std::string& color : colors) {
    if (const std::optional<RgbComponents> hex = ParseHexColor(color)) {
      mixed.push_back(*hex);
      continue;
    }
    const PaintRecord* paint = FindPaint(data.MasterColors, color);
    if (paint == nullptr) {
      line = catalogue.string() + ": the catalogue holds no paint " + color;
      return ExitCode::BadInput;
    }
    mixed.push_back(GetRgb(paint->color()));
  }
  line = DescribeColor(PredictMix(mixed, *parts));
  return ExitCode::Done;
}

}  // namespace tessaro
