#pragma once

#include <optional>
#include <vector>

#include "paints/template_library.h"
#include "program/canvas.h"
#include "program/paint_record.h"

namespace tessaro {

// The editing behind the Template Shop: its two swatch grids (the catalogue palette with the
// open template's paints marked, and the template palette), the hit test of a click on them, the
// edits of the open template with their refusals, and the photo preview's geometry.

// The catalogue palette's canvas and the swatch edge it starts from: as large as it can be.
inline constexpr int kCataloguePaletteWidth = 513;
inline constexpr int kCataloguePaletteHeight = 265;
inline constexpr int kLargestSwatchSize = 255;
// The template palette's canvas; its swatches start from the Paint Shop's 17 pixels.
inline constexpr int kTemplatePaletteWidth = 521;
inline constexpr int kTemplatePaletteHeight = 81;

// Where one swatch lies on its canvas, Right = Left + edge and Bottom = Top + edge, and whether
// the paint it shows is in the open template (catalogue palette only).
struct SwatchHit {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool InTemplate = false;

  // Strictly inside: a point on the swatch's leftmost column or top row of pixels is outside.
  bool contains(double x, double y) const { return Left < x && x < Right && Top < y && y < Bottom; }
};
// One hit per palette paint, slot 0 unused.
using SwatchHits = std::vector<SwatchHit>;

// Whether a catalogue paint is a template paint: the same part number, colour and manufacturer
// (the colour name may differ).
bool IsSameCataloguePaint(const PaintRecord& catalogue, const PaintRecord& templatePaint);
// Whether some paint of paints has exactly the colour of paint.
bool HoldsColor(const Palette& paints, const PaintRecord& paint);
// The outline of a marked swatch's inner square: white on paints of brightness 200 or less
// ((Red + Green + Blue) / 3 rounded half to even), black on brighter ones.
ColorValue MarkOutlineColor(const PaintRecord& paint);

// Draws the catalogue palette on canvas (cleared to black first): every catalogue paint as a
// swatch, the edge shrunk from 255 until all of them fit. With an open template (not null), a
// catalogue paint that is one of its paints gets an inner square, two pixels in from the edge,
// and its hit is marked InTemplate.
SwatchHits UpdateMasterColors(Canvas& canvas, const Palette& master, const Palette* openTemplate);
// Draws the template palette on canvas (cleared to black first), the edge shrunk from 17.
SwatchHits UpdateTemplateFrame(Canvas& canvas, const Palette& templatePaints);

// The first slot whose swatch strictly contains (x, y), skipping swatches marked InTemplate
// when asked; 0 when there is none.
int FindSwatch(const SwatchHits& hits, double x, double y, bool skipInTemplate);

// Adds a paint matched on the photo to the template, unless a template paint has its colour.
std::optional<TemplateRefusal> AddPhotoPaint(Palette& templatePaints, const PaintRecord& paint);
// Removes template paint pick, unless it is the last paint: a template is deleted instead.
std::optional<TemplateRefusal> RemoveTemplatePaint(Palette& templatePaints, int pick);

// The photo preview: a picture control twice as high as the photo drawn into its top part.
struct PhotoPreviewSize {
  bool landscape = true;
  int width = 0;  // the control
  int height = 0;
  int photoWidth = 0;  // the photo drawn at its top-left corner
  int photoHeight = 0;
};
// Landscape photos are drawn 327 pixels wide, portrait ones 327.5 pixels high (the control 655),
// the other side from the photo's proportion in window units. Without a proportion (no photo
// loaded yet) the preview is a landscape control of 4:3 with no photo in it.
PhotoPreviewSize FitPhotoPreview(bool landscape, int aspectWidth, int aspectHeight);
// The preview's raster: background everywhere, the photo scaled into its part.
void DrawPhotoPreview(Canvas& preview, const Canvas& photo, const PhotoPreviewSize& size,
                      ColorValue background);

}  // namespace tessaro
