/*
 * Lists the paints numbered above kSymbolCount and words the messages about them; the sheet
 * message extends the sentence from NoSymbolText and stays empty when that is empty.
 */
#include "output/unlabelled_paints.h"

#include "program/symbol_shapes.h"

namespace tessaro {

std::vector<int> UnlabelledPaints(int paintCount) {
  std::vector<int> paints;
  // With paintCount at or below kSymbolCount the loop does not run and the list is empty.
  for (int p = kSymbolCount + 1; p <= paintCount; ++p) paints.push_back(p);
  return paints;
}

std::string NoSymbolText(int paintCount) {
  const int first = kSymbolCount + 1;
  if (paintCount < first) return {};
  if (paintCount == first) return "Paint " + std::to_string(first) + " has no symbol";
  return "Paints " + std::to_string(first) + " to " + std::to_string(paintCount) +
         " have no symbol";
}

std::string UnlabelledSheetMessage(int paintCount) {
  const std::string none = NoSymbolText(paintCount);
  if (none.empty()) return {};
  const bool one = paintCount == kSymbolCount + 1;
  return none + ": " + (one ? "its areas" : "their areas") +
         " on the sheet are left blank; the colour chart lists " + (one ? "it." : "them.");
}

}  // namespace tessaro
