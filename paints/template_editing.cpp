/*
 * Draws the two palettes of the template editor and records the same geometry as rectangles for
 * testing clicks. Palettes, origins and hits all count from 1, so a slot found by FindSwatch is
 * directly the paint's index. Hits describe one drawing only: once a palette changes it must be
 * drawn again before its hits are used. The remaining functions edit the template's paints and
 * size and draw the photo preview.
 */
#include "paints/template_editing.h"

#include <cmath>

#include "paints/swatch_grid.h"

namespace tessaro {

namespace {

// Rounds to the nearest integer, halves to even (the default floating-point rounding mode).
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// Draws paints as a grid of swatches of edge size on canvas (cleared to black) and records
// where each one lies.
SwatchHits DrawPalette(Canvas& canvas, const Palette& paints, int size) {
  canvas.fill(kBlack);
  const std::vector<SwatchOrigin> origins = SwatchGridOrigins(paints.count(), size, canvas.width());
  SwatchHits hits(origins.size());
  for (int i = 1; i <= paints.count(); ++i) {
    const SwatchOrigin& at = origins[static_cast<std::size_t>(i)];
    DrawSwatch(canvas, at.x, at.y, size, paints[i].color());
    // Neighbouring swatches share an edge coordinate, and contains is strict on both sides, so a
    // point exactly on that line belongs to neither.
    hits[static_cast<std::size_t>(i)] = {at.x, at.y, at.x + size, at.y + size, false};
  }
  return hits;
}

// Whether one of the template's paints is that catalogue paint.
bool HoldsCataloguePaint(const Palette& templatePaints, const PaintRecord& catalogue) {
  for (int k = 1; k <= templatePaints.count(); ++k) {
    if (IsSameCataloguePaint(catalogue, templatePaints[k])) return true;
  }
  return false;
}

// The largest brightness whose marked swatches are outlined in white.
constexpr int kDarkMarkBrightness = 200;

// The preview's fixed sides: a landscape photo is drawn 327 pixels wide in a control twice as
// high as the photo; a portrait one in a control 655 pixels high, the photo half of that.
constexpr int kLandscapePreviewWidth = 327;
constexpr float kLandscapePreviewHeight = 2.0F * kLandscapePreviewWidth;
constexpr int kPortraitPreviewHeight = 655;
constexpr float kPortraitPhotoHeight = kPortraitPreviewHeight / 2.0F;

}  // namespace

bool IsSameCataloguePaint(const PaintRecord& catalogue, const PaintRecord& templatePaint) {
  return catalogue.PartNumber == templatePaint.PartNumber && catalogue.Red == templatePaint.Red &&
         catalogue.Green == templatePaint.Green && catalogue.Blue == templatePaint.Blue &&
         catalogue.Mfg == templatePaint.Mfg;
}

bool HoldsColor(const Palette& paints, const PaintRecord& paint) {
  for (int k = 1; k <= paints.count(); ++k) {
    if (paints[k].color() == paint.color()) return true;
  }
  return false;
}

ColorValue MarkOutlineColor(const PaintRecord& paint) {
  // Dividing by 3.0 keeps the fraction until the rounding: 200, 200, 201 gives 200 and a white
  // outline, 200, 201, 201 gives 201 and a black one.
  const int brightness = RoundHalfEven((paint.Red + paint.Green + paint.Blue) / 3.0);
  return brightness <= kDarkMarkBrightness ? kWhite : kBlack;
}

SwatchHits UpdateMasterColors(Canvas& canvas, const Palette& master, const Palette* openTemplate) {
  const int size =
      FitSwatchSize(kLargestSwatchSize, master.count(), canvas.width(), canvas.height());
  SwatchHits hits = DrawPalette(canvas, master, size);
  if (openTemplate == nullptr) return hits;
  canvas.fillStyle = Canvas::FillStyle::Solid;
  for (int i = 1; i <= master.count(); ++i) {
    const PaintRecord& paint = master[i];
    // Each catalogue entry is tested by itself, so entries that differ only in colour name are all
    // marked.
    if (!HoldsCataloguePaint(*openTemplate, paint)) continue;
    // A reference, so that the mark set below reaches the returned hits, where FindSwatch can skip
    // it.
    SwatchHit& hit = hits[static_cast<std::size_t>(i)];
    canvas.fillColor = paint.color();
    canvas.outlineColor = MarkOutlineColor(paint);
    canvas.rectangle(hit.Left + 2, hit.Top + 2, hit.Right - 2, hit.Bottom - 2);
    hit.InTemplate = true;
  }
  return hits;
}

SwatchHits UpdateTemplateFrame(Canvas& canvas, const Palette& templatePaints) {
  const int size =
      FitSwatchSize(kSwatchSize, templatePaints.count(), canvas.width(), canvas.height());
  return DrawPalette(canvas, templatePaints, size);
}

int FindSwatch(const SwatchHits& hits, double x, double y, bool skipInTemplate) {
  // Slot 0 stays out of the search because 0 is also the answer for a miss.
  for (std::size_t i = 1; i < hits.size(); ++i) {
    if (skipInTemplate && hits[i].InTemplate) continue;
    if (hits[i].contains(x, y)) return static_cast<int>(i);
  }
  return 0;
}

std::optional<TemplateRefusal> AddPhotoPaint(Palette& templatePaints, const PaintRecord& paint) {
  // Colour alone decides here: a paint from another manufacturer with the same colour is refused
  // too, although IsSameCataloguePaint would tell the two apart.
  if (HoldsColor(templatePaints, paint)) {
    return TemplateRefusal{"This Color Is Already In The Template.", "Can't Add"};
  }
  templatePaints.append(paint);
  return std::nullopt;
}

std::optional<TemplateRefusal> RemoveTemplatePaint(Palette& templatePaints, int pick) {
  if (templatePaints.count() == 1) {
    return TemplateRefusal{"Can't delete the last color, Please remove the Template.",
                           "Cannot Delete"};
  }
  // A pick outside the palette, such as the 0 that FindSwatch returns for a miss, removes nothing
  // and gives no refusal.
  if (pick >= 1 && pick <= templatePaints.count()) templatePaints.erase(pick);
  return std::nullopt;
}

PhotoPreviewSize FitPhotoPreview(bool landscape, int aspectWidth, int aspectHeight) {
  // Keeps zero sides out of the divisions below. The height is 654 * 3 / 4 = 490.5, rounded to the
  // even 490, and the zero photo sides make DrawPhotoPreview stop after the background.
  if (aspectWidth <= 0 || aspectHeight <= 0) {
    return {true, kLandscapePreviewWidth, RoundHalfEven(kLandscapePreviewHeight * 3 / 4), 0, 0};
  }
  if (landscape) {
    // A 3:2 photo gives 654 * 2 / 3 = 436 for the control and 218 for the photo.
    const auto height = static_cast<float>(kLandscapePreviewHeight *
                                           (static_cast<double>(aspectHeight) / aspectWidth));
    return {true, kLandscapePreviewWidth, RoundHalfEven(height), kLandscapePreviewWidth,
            RoundHalfEven(height / 2)};
  }
  // A 2:3 photo gives 327.5 * 2 / 3 = 218.33, so the width is 218; the photo height 327.5 rounds
  // to the even 328.
  const auto width =
      static_cast<float>(kPortraitPhotoHeight * (static_cast<double>(aspectWidth) / aspectHeight));
  return {false, RoundHalfEven(width), kPortraitPreviewHeight, RoundHalfEven(width),
          RoundHalfEven(kPortraitPhotoHeight)};
}

void DrawPhotoPreview(Canvas& preview, const Canvas& photo, const PhotoPreviewSize& size,
                      ColorValue background) {
  // Resizing comes before the check for a photo, so that an empty preview still gets its size and
  // background.
  preview.resize(size.width, size.height, background);
  if (photo.empty() || size.photoWidth <= 0 || size.photoHeight <= 0) return;
  preview.drawScaled(photo, 0, 0, size.photoWidth, size.photoHeight);
}

}  // namespace tessaro
