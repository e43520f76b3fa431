// The whole pipeline on real photos: the literal reference procedures, fed the photo as the
// program decodes it onto the work canvas, give the same stipple picture, painting, symbol
// reference painting and paint-by-symbol sheet as the program writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "imaging/photo_decoder.h"
#include "output/output_pictures.h"
#include "output/reference_output.h"
#include "painting/paint_run.h"
#include "painting/reference_paint_run.h"
#include "program/level.h"
#include "stipple/conversion.h"
#include "stipple/reference_conversion.h"
#include "support/address_sanitizer.h"
#include "support/bmp_file.h"
#include "support/delivered_data.h"
#include "support/documented_values.h"
#include "support/stipple_support.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

using testing::BmpFile;
using testing::RecordedProgress;
using testing::TemporaryFolder;

// The screen the work picture is fitted to: small enough that the literal procedures, whose
// work lists are quadratic, finish a photo in about a second.
constexpr ScreenSize kScreen{800, 600};

struct PipelineCase {
  const char* photo;
  int stippleSize;
  bool underSanitizer;  // also run in the sanitizer build
};

std::string CaseName(const ::testing::TestParamInfo<PipelineCase>& info) {
  std::string photo = info.param.photo;
  return photo.substr(0, photo.find('.')) + "_" +
         documented::LevelOfSize(info.param.stippleSize).menuItem;
}

// Where the first pixel differs, or an empty text when the file shows the expected pixels.
template <typename Picture>
std::string FirstDifference(const BmpFile& file, const Picture& expected, int width, int height) {
  if (file.width() != width || file.height() != height) {
    return "size " + std::to_string(file.width()) + " x " + std::to_string(file.height());
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (file.pixel(x, y) != expected.pixel(x, y)) {
        return "pixel " + std::to_string(x) + "," + std::to_string(y);
      }
    }
  }
  return "";
}

class WholePipeline : public ::testing::TestWithParam<PipelineCase> {
 protected:
  // The program data as the start-up and "Load Photo" leave it: the delivered catalogue, paint
  // sets and symbols, the level chosen, the photo on the work canvas.
  ProgramData LoadedPhoto(const std::filesystem::path& photo) {
    ProgramData data;
    data.folder = ProgramFolder(home_.path());
    testing::LoadDeliveredData(data);
    const Level* level = FindLevelOfSize(GetParam().stippleSize);
    data.checkedDifficulty = level->difficulty;
    data.StippleSize = GetParam().stippleSize;
    data.HalfStippleSize = GetParam().stippleSize / 2;
    data.MaxFinalColors = 50;
    SilentProgress progress;
    EXPECT_TRUE(ImportPhoto(data, photo, kScreen, progress).ok());
    return data;
  }

  TemporaryFolder home_;
};

TEST_P(WholePipeline, TheLiteralProceduresGiveTheProgramsPictures) {
  const std::filesystem::path shared = testing::SharedFolder();
  const std::filesystem::path photo = shared / "photos" / GetParam().photo;
  if (shared.empty() || !std::filesystem::exists(photo)) {
    GTEST_SKIP() << "The shared photo " << photo << " is not available";
  }
#ifdef TESSARO_ADDRESS_SANITIZER
  if (!GetParam().underSanitizer) {
    GTEST_SKIP() << "Under the sanitizers the literal procedures run about eight times slower; "
                    "the other photo takes every level through the whole pipeline there";
  }
#endif
  const ProgramData loaded = LoadedPhoto(photo);
  ASSERT_FALSE(HasFailure());
  ASSERT_FALSE(loaded.PaintColors.empty());

  // The program: "Change To Stipples", "Paint It" and the three pictures of "Save Everything".
  ProgramData program = loaded;
  RecordedProgress programCaptions;
  ASSERT_TRUE(ChangeToStipples(program, programCaptions).ok());
  program.WorkFrame.copyFrom(program.StippleFrame);
  PaintStipplePicture(program, programCaptions);
  const std::filesystem::path results = home_ / "Results";
  std::filesystem::create_directories(results);
  ASSERT_TRUE(SavePaintedPicture(program, results).ok());
  ASSERT_TRUE(SaveSymbolReference(program, results, programCaptions).ok());
  ASSERT_TRUE(SavePaintBySymbol(program, results, programCaptions).ok());

  // The literal procedures on the same photo.
  ProgramData literal = loaded;
  RecordedProgress literalCaptions;
  reference::ChangeToStipples(literal, literalCaptions);
  literal.WorkFrame.copyFrom(literal.StippleFrame);
  reference::PaintStipplePicture(literal, literalCaptions);
  const Canvas painting = literal.WorkFrame;
  const cDIBSection symbolReference = reference::SymbolReference(literal, literalCaptions);
  const cDIBSection sheet = reference::PaintBySymbol(literal, literalCaptions);

  EXPECT_EQ(program.PaintColors, literal.PaintColors);
  EXPECT_EQ(program.StippleGrid, literal.StippleGrid);
  EXPECT_EQ(program.CellTotal, literal.CellTotal);
  EXPECT_EQ(program.PixelPaintMap, literal.PixelPaintMap);
  EXPECT_EQ(programCaptions.captions, literalCaptions.captions);
  EXPECT_EQ(FirstDifference(BmpFile(OutputPath(results, program, OutputPicture::Painting)),
                            painting, painting.width(), painting.height()),
            "");
  EXPECT_EQ(FirstDifference(BmpFile(OutputPath(results, program, OutputPicture::Reference)),
                            symbolReference, symbolReference.Width(), symbolReference.Height()),
            "");
  EXPECT_EQ(FirstDifference(BmpFile(OutputPath(results, program, OutputPicture::Sheet)), sheet,
                            sheet.Width(), sheet.Height()),
            "");
}

INSTANTIATE_TEST_SUITE_P(SharedPhotos, WholePipeline,
                         ::testing::Values(PipelineCase{"kodim01.bmp", 8, false},
                                           PipelineCase{"kodim01.bmp", 6, false},
                                           PipelineCase{"kodim01.bmp", 4, false},
                                           PipelineCase{"astronaut.bmp", 8, true},
                                           PipelineCase{"astronaut.bmp", 6, true},
                                           PipelineCase{"astronaut.bmp", 4, true}),
                         CaseName);

}  // namespace
}  // namespace tessaro
