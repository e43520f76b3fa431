// The pictures of "Save Everything" as PNG: a real conversion of a made-up photo at each level,
// saved once as BMP and once as PNG, decodes with Qt's own decoders to the same pixels; the
// pictures of few colours are palette files; the PNG files carry the BMP names with ".PNG" in
// place of ".BMP".
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <filesystem>
#include <string>

#include "imaging/photo_import.h"
#include "output/color_chart.h"
#include "output/color_chart_image.h"
#include "output/output_pictures.h"
#include "painting/paint_run.h"
#include "program/level.h"
#include "stipple/conversion.h"
#include "support/delivered_data.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

using testing::TemporaryFolder;

namespace fs = std::filesystem;

// A photo with smooth colour, a disc and stripes, so that the pictures have areas of many sizes.
Photo MadeUpPhoto() {
  Photo photo;
  photo.path = "Harbour.bmp";
  photo.width = 200;
  photo.height = 140;
  photo.pixels.resize(photo.width, photo.height);
  for (int y = 0; y < photo.height; ++y) {
    for (int x = 0; x < photo.width; ++x) {
      const bool boat = (x - 130) * (x - 130) + (y - 80) * (y - 80) < 700;
      const bool stripe = (x / 9 + y / 13) % 5 == 0;
      photo.pixels.setPixel(x, y,
                            boat     ? RGB(200, 40, 30)
                            : stripe ? RGB(250, 250, 240)
                                     : RGB(x, 120 + y / 2, 255 - x));
    }
  }
  return photo;
}

// The made-up photo painted at the level, as "Paint It" leaves it.
ProgramData PaintedAt(const Level& level, const fs::path& home) {
  ProgramData data;
  data.folder = ProgramFolder(home);
  testing::LoadDeliveredData(data);
  data.checkedDifficulty = level.difficulty;
  data.StippleSize = level.stippleSize;
  data.HalfStippleSize = level.stippleSize / 2;
  data.PhotoName = "Harbour";
  SilentProgress silent;
  EXPECT_TRUE(LoadNewPicture(data, MadeUpPhoto(), ScreenSize{640, 480}, silent).ok());
  EXPECT_TRUE(ChangeToStipples(data, silent).ok());
  data.WorkFrame.copyFrom(data.StippleFrame);
  PaintStipplePicture(data, silent);
  return data;
}

Status SaveEverythingAs(ProgramData& data, PictureFormat format, const fs::path& folder) {
  data.pictureFormat = format;
  fs::create_directories(folder);
  SilentProgress silent;
  return SaveEverything(data, folder, silent, [&] {
    return SaveColorChartImage(FillColorChart(data), OutputPath(folder, data, OutputPicture::Chart),
                               format);
  });
}

QImage Decoded(const fs::path& path, const char* format) {
  return QImage(QString::fromStdString(path.string()), format)
      .convertToFormat(QImage::Format_RGB32);
}

bool IsPaletteFile(const fs::path& path) {
  return QImage(QString::fromStdString(path.string()), "PNG").format() == QImage::Format_Indexed8;
}

// The chart's text is drawn with the fonts of the GUI layer, which need its application object.
void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "png_pictures_media_test";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() == nullptr) new QGuiApplication(argc, argv);
}

class PngPictures : public ::testing::TestWithParam<Level> {
 protected:
  void SetUp() override { EnsureGuiApplication(); }
};

TEST_P(PngPictures, DecodeToTheSamePixelsAsTheBitmaps) {
  const TemporaryFolder home;
  ProgramData data = PaintedAt(GetParam(), home.path());
  ASSERT_FALSE(::testing::Test::HasFailure());
  ASSERT_TRUE(SaveEverythingAs(data, PictureFormat::Bmp, home / "bmp").ok());
  ASSERT_TRUE(SaveEverythingAs(data, PictureFormat::Png, home / "png").ok());

  const std::string level = GetParam().fileWord;
  const std::pair<OutputPicture, std::string> pictures[] = {
      {OutputPicture::Painting, "Harbour  " + level + " Painting"},
      {OutputPicture::Reference, "Harbour " + level + " Symbol Reference"},
      {OutputPicture::Sheet, "Harbour " + level + " PBS"},
      {OutputPicture::Chart, "Harbour  " + level + " Color Chart"}};
  for (const auto& [picture, name] : pictures) {
    const QImage bitmap = Decoded(home / "bmp" / (name + ".BMP"), "BMP");
    const QImage png = Decoded(home / "png" / (name + ".PNG"), "PNG");
    ASSERT_FALSE(bitmap.isNull()) << name;
    ASSERT_FALSE(png.isNull()) << name;
    EXPECT_EQ(png.size(), bitmap.size()) << name;
    EXPECT_TRUE(png == bitmap) << name;
    EXPECT_LT(fs::file_size(home / "png" / (name + ".PNG")),
              fs::file_size(home / "bmp" / (name + ".BMP")))
        << name;
    // The painting, the reference and the sheet hold at most the paints and four more colours.
    if (picture != OutputPicture::Chart) {
      EXPECT_TRUE(IsPaletteFile(home / "png" / (name + ".PNG"))) << name;
    }
  }
  // Only the four pictures, nothing half-written beside them.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(home / "png")) ++files;
  EXPECT_EQ(files, 4);
}

INSTANTIATE_TEST_SUITE_P(Levels, PngPictures, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<Level>& info) {
                           return std::string(info.param.fileWord);
                         });

}  // namespace
}  // namespace tessaro
