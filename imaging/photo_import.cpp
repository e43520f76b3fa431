/*
 * Puts a decoded photo on the program's canvases and records its names, size and proportion.
 * LoadNewPicture makes its checks before it touches the data, so an error leaves the previous
 * picture in place. CaptureFrame keeps the scaled photo, from which RefreshPhotoImage draws
 * WorkFrame.
 */
#include "imaging/photo_import.h"

namespace tessaro {

// Cuts at the first dot, so "beach.old.jpg" gives "beach"; a name without a dot stays whole.
std::string PhotoNameOf(const std::string& fileName) {
  return fileName.substr(0, fileName.find('.'));
}

Status LoadNewPicture(ProgramData& data, const Photo& photo, ScreenSize screen, Progress& progress,
                      PhotoGeometry* geometry) {
  const std::string size = std::to_string(photo.width) + " x " + std::to_string(photo.height);
  if (photo.pixels.empty() || photo.width <= 0 || photo.height <= 0) {
    return Status::Error("The photo " + photo.path.string() + " holds no picture.");
  }
  const PhotoGeometry g = FitPhotoToScreen(photo.width, photo.height, screen, data.StippleSize);
  if (g.WorkWidth == 0 || g.WorkHeight == 0) {
    const char* tooSmall = g.WorkWidth == 0 ? "too narrow for one column" : "too low for one row";
    return Status::Error("The photo " + photo.path.string() + " (" + size + " pixels) is " +
                         tooSmall + " of stipples on this screen.");
  }

  data.CaptureFrame.resize(g.frameWidth, g.frameHeight);
  data.CaptureFrame.drawScaled(photo.pixels, 0, 0, g.frameWidth, g.frameHeight);
  data.WorkFrame.resize(g.frameWidth, g.frameHeight);
  // Needs CaptureFrame already drawn and WorkFrame already resized, as it copies the one onto the
  // other.
  RefreshPhotoImage(data);
  data.BackFrame.resize(g.frameWidth, g.frameHeight);
  data.PixelPaintMap.reallocate(g.frameWidth, g.frameHeight);

  data.PhotoPath = photo.path.string();
  data.PhotoFileName = photo.path.filename().string();
  // Joining an empty name makes the folder end in a separator.
  data.PicturesFolder = (photo.path.parent_path() / "").string();
  data.PhotoName = PhotoNameOf(data.PhotoFileName);
  data.BmpWidth = photo.width;
  data.BmpHeight = photo.height;
  data.PictureIsLandscape = g.landscape;
  data.AspectWidth = g.AspectWidth;
  data.AspectHeight = g.AspectHeight;
  data.WorkWidth = g.WorkWidth;
  data.WorkHeight = g.WorkHeight;
  data.PhotoLoaded = true;
  progress.caption("Tessaro - " + data.PhotoName);
  if (geometry != nullptr) *geometry = g;
  return Status::Ok();
}

void RefreshPhotoImage(ProgramData& data) {
  const Canvas& photo = data.CaptureFrame;
  // Target and source have the same size, so the photo is not scaled a second time.
  data.WorkFrame.drawScaled(photo, 0, 0, photo.width(), photo.height());
}

}  // namespace tessaro
