/*
 * Follows a decoded photo into the program's data: its names and folder, the fitted sizes and the
 * canvases it is drawn on. LoadNewPicture does this in one call and must either complete it or
 * leave the earlier photo in place. RefreshPhotoImage can redraw the photo later, once one has
 * been loaded. The two-coloured photos make it possible to tell from a few pixels whether the
 * drawing was scaled and placed correctly.
 */
#include "imaging/photo_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/stipple_support.h"

namespace tessaro {
namespace {

using testing::RecordedProgress;

// A photo whose left half is red and right half blue.
Photo TwoColourPhoto(const char* path, int width, int height) {
  Photo photo{path, Canvas(width, height, RGB(200, 0, 0)), width, height};
  for (int y = 0; y < height; ++y) {
    for (int x = width / 2; x < width; ++x) photo.pixels.setPixel(x, y, RGB(0, 0, 200));
  }
  return photo;
}

// The name stops at the first dot, not at the extension, so a file name that begins with a dot
// gives an empty name.
TEST(PhotoNameOf, EndsAtTheFirstDot) {
  EXPECT_EQ(PhotoNameOf("my.photo.bmp"), "my");
  EXPECT_EQ(PhotoNameOf("plain.bmp"), "plain");
  EXPECT_EQ(PhotoNameOf("no extension"), "no extension");
  EXPECT_EQ(PhotoNameOf(".hidden.bmp"), "");
}

TEST(LoadNewPicture, SizesTheCanvasesAndRecordsThePickedPhoto) {
  ProgramData data;
  RecordedProgress progress;
  PhotoGeometry geometry;
  const Photo photo = TwoColourPhoto("/somewhere/else/my.photo.bmp", 640, 480);
  ASSERT_TRUE(LoadNewPicture(data, photo, {1024, 768}, progress, &geometry).ok());

  EXPECT_EQ(data.WorkWidth, 848);
  EXPECT_EQ(data.WorkHeight, 632);
  for (const Canvas* canvas : {&data.WorkFrame, &data.CaptureFrame, &data.BackFrame}) {
    EXPECT_EQ(canvas->width(), 851);
    EXPECT_EQ(canvas->height(), 633);
  }
  // The map's limits equal the canvas size itself, 851 and 633, not the last pixel index.
  EXPECT_EQ(data.PixelPaintMap.maxColumn(), 851);
  EXPECT_EQ(data.PixelPaintMap.maxRow(), 633);
  EXPECT_EQ(geometry.windowWidth, 866);

  EXPECT_EQ(data.PhotoPath, "/somewhere/else/my.photo.bmp");
  EXPECT_EQ(data.PhotoFileName, "my.photo.bmp");
  // The folder keeps its closing slash, so folder and file name joined together give the path
  // again.
  EXPECT_EQ(data.PicturesFolder, "/somewhere/else/");
  EXPECT_EQ(data.PhotoName, "my");
  EXPECT_EQ(data.BmpWidth, 640);
  EXPECT_EQ(data.BmpHeight, 480);
  EXPECT_TRUE(data.PictureIsLandscape);
  // The proportion in window units: 640 / 15 = 42.67 and 480 / 15 = 32.
  EXPECT_EQ(data.AspectWidth, 43);
  EXPECT_EQ(data.AspectHeight, 32);
  EXPECT_TRUE(data.PhotoLoaded);
  EXPECT_EQ(progress.captions, std::vector<std::string>{"Tessaro - my"});

  // The photo is drawn scaled to the whole canvas, its halves where they belong.
  EXPECT_EQ(data.WorkFrame, data.CaptureFrame);
  // The colours meet at photo column 320 of 640, which lies near 320 * 851 / 640 = 425.5 on the
  // canvas. Columns 420 and 430 therefore fall on either side of the edge, with room for blending
  // when scaling.
  EXPECT_EQ(data.WorkFrame.pixel(0, 0), RGB(200, 0, 0));
  EXPECT_EQ(data.WorkFrame.pixel(420, 300), RGB(200, 0, 0));
  EXPECT_EQ(data.WorkFrame.pixel(430, 300), RGB(0, 0, 200));
  EXPECT_EQ(data.WorkFrame.pixel(850, 632), RGB(0, 0, 200));
}

TEST(LoadNewPicture, RefusesAPhotoWithoutRoomForStipplesAndChangesNothing) {
  ProgramData data;
  SilentProgress progress;
  ASSERT_TRUE(
      LoadNewPicture(data, TwoColourPhoto("/p/first.bmp", 64, 48), {1920, 1080}, progress).ok());
  // A copy of the first photo's canvas, to compare with after each refused load.
  const Canvas work = data.WorkFrame;

  const Photo broken[] = {TwoColourPhoto("/p/strip.bmp", 2000, 10),
                          Photo{"/p/empty.bmp", Canvas(), 0, 0}};
  for (const Photo& photo : broken) {
    const Status status = LoadNewPicture(data, photo, {1920, 1080}, progress);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find(photo.path.string()), std::string::npos) << status.message();
    EXPECT_EQ(data.PhotoName, "first");
    EXPECT_EQ(data.WorkFrame, work);
    // The first photo's height: 64 x 48 rounds to 4 : 3 in units of 15 pixels, and 960 * 3 / 4 =
    // 720.
    EXPECT_EQ(data.WorkHeight, 720);
  }
}

TEST(LoadNewPicture, SaysWhetherThePhotoIsTooNarrowOrTooLow) {
  ProgramData data;
  // The size is set here because the result depends on it: 2000 x 10 rounds to 133 : 1, so a width
  // of 960 leaves a height of 7.2, less than one stipple of 8. Turned upright, the same happens to
  // the width.
  data.StippleSize = 8;
  SilentProgress progress;
  const struct {
    int width, height;
    const char* says;
  } cases[] = {{2000, 10, "is too low for one row of stipples"},
               {10, 2000, "is too narrow for one column of stipples"}};
  for (const auto& c : cases) {
    const Status status = LoadNewPicture(data, TwoColourPhoto("/p/thin.bmp", c.width, c.height),
                                         {1920, 1080}, progress);
    EXPECT_NE(status.message().find(c.says), std::string::npos) << status.message();
  }
}

TEST(RefreshPhotoImage, DrawsThePhotoOverWhateverTheCanvasShowed) {
  ProgramData data;
  SilentProgress progress;
  ASSERT_TRUE(
      LoadNewPicture(data, TwoColourPhoto("/p/a.bmp", 300, 200), {1920, 1080}, progress).ok());
  // Only the work canvas is blackened; the capture canvas keeps the drawn photo and serves as the
  // reference.
  data.WorkFrame.fill(kBlack);
  RefreshPhotoImage(data);
  EXPECT_EQ(data.WorkFrame, data.CaptureFrame);
}

}  // namespace
}  // namespace tessaro
