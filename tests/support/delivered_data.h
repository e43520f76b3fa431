#pragma once

#include <gtest/gtest.h>

#include "output/paint_symbols.h"
#include "paints/catalogue.h"
#include "paints/palette_source.h"
#include "program/program_data.h"
#include "support/test_folders.h"

namespace tessaro::testing {

// The catalogue, paint sets, selected paints and symbols as the start-up loads them from the
// delivered data files.
inline void LoadDeliveredData(ProgramData& data) {
  const std::filesystem::path delivered = SourceFolder() / "data";
  EXPECT_TRUE(LoadMasterColors(delivered / "tessaropaint.csv", data).ok());
  BuildPaintSets(data);
  data.PaintColors.clear();
  EXPECT_TRUE(LoadPaintList(delivered / "paintlist.txt", data).ok());
  EXPECT_TRUE(SetupBMPSymbols(delivered / "Symbols.txt", data.symbols).ok());
  if (data.PaintColors.empty()) {
    EXPECT_TRUE(RestorePaintColors(data).ok());
  }
}

}  // namespace tessaro::testing
