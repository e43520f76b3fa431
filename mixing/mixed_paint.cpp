/*
 * Turns a paint into a part of a mix, parts into a paint record, and a record into text. A mixed
 * record's name and part number hold just the colour names and part counts; makers and original
 * part numbers stay in Recipe, where RecipeText finds them.
 */
#include "mixing/mixed_paint.h"

#include <utility>

namespace tessaro {

namespace {

std::string PaintText(const std::string& mfg, const std::string& name, const std::string& part) {
  return mfg + " " + name + " " + part;
}

// Joins the texts that each part gives, in the recipe's order.
template <typename Text>
std::string JoinParts(const std::vector<MixPart>& parts, const char* separator, Text text) {
  std::string joined;
  for (const MixPart& part : parts) {
    // Tests the text so far, not the position: leading parts with empty texts get no separator.
    if (!joined.empty()) joined += separator;
    joined += text(part);
  }
  return joined;
}

}  // namespace

MixPart PartOf(const PaintRecord& paint, int parts) {
  return {paint.Red, paint.Green, paint.Blue, paint.Mfg, paint.PartNumber, paint.ColorName, parts};
}

PaintRecord MixedPaint(std::vector<MixPart> parts, RgbComponents predicted) {
  PaintRecord mixed;
  // The casts keep the low eight bits, so predicted must lie within 0 to 255; 256 would become 0.
  mixed.Red = static_cast<std::uint8_t>(predicted.red);
  mixed.Green = static_cast<std::uint8_t>(predicted.green);
  mixed.Blue = static_cast<std::uint8_t>(predicted.blue);
  mixed.Mfg = "Mix";
  mixed.ColorName = JoinParts(parts, " + ", [](const MixPart& part) { return part.ColorName; });
  mixed.PartNumber =
      JoinParts(parts, ":", [](const MixPart& part) { return std::to_string(part.Parts); });
  // Moved last, as both joins above still read parts.
  mixed.Recipe = std::move(parts);
  return mixed;
}

std::string RecipeText(const PaintRecord& paint) {
  if (!paint.mixed()) return PaintText(paint.Mfg, paint.ColorName, paint.PartNumber);
  return JoinParts(paint.Recipe, " + ", [](const MixPart& part) {
    return std::to_string(part.Parts) + (part.Parts == 1 ? " part " : " parts ") +
           PaintText(part.Mfg, part.ColorName, part.PartNumber);
  });
}

}  // namespace tessaro
