#include "paints/template_editing.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaro {
namespace {

PaintRecord Paint(int red, int green, int blue, std::string mfg, std::string part,
                  std::string name = "Colour") {
  PaintRecord paint;
  paint.Red = static_cast<std::uint8_t>(red);
  paint.Green = static_cast<std::uint8_t>(green);
  paint.Blue = static_cast<std::uint8_t>(blue);
  paint.Mfg = std::move(mfg);
  paint.PartNumber = std::move(part);
  paint.ColorName = std::move(name);
  return paint;
}

// count paints of distinct colours in one set, parts "P1", "P2", ...
Palette Catalogue(int count) {
  Palette paints;
  for (int i = 1; i <= count; ++i) {
    std::string part = "P";
    part += std::to_string(i);
    paints.append(Paint(i % 256, (7 * i) % 256, 90, "Set", part));
  }
  return paints;
}

// The edge of the swatches drawn: the first swatch's outline runs along its top row until the
// fill begins again at the next swatch's outline.
int DrawnEdge(const SwatchHits& hits) { return hits[1].Right - hits[1].Left; }

TEST(TemplateEditing, CatalogueSwatchesStartAt255AndShrinkUntilTheCatalogueFits) {
  // On 513 x 265: one paint keeps 255 (2 x 1 swatches fit). 100 paints: at 35 the columns and
  // rows (14.66 -> 15, 7.57 -> 8) cover 120, but 8 rows of 35 are 280 pixels, so the edge
  // shrinks to 33 (264). 1401 paints (the delivered catalogue): at 10, 51 x 26 (26.5 rounds to
  // even) are 1326, at 9, 57 x 29 = 1653, 261 pixels high.
  const struct { int count, edge; } cases[] = {{1, 255}, {100, 33}, {1401, 9}};
  for (const auto& c : cases) {
    Canvas canvas(kCataloguePaletteWidth, kCataloguePaletteHeight);
    const SwatchHits hits = UpdateMasterColors(canvas, Catalogue(c.count), nullptr);
    ASSERT_EQ(hits.size(), static_cast<std::size_t>(c.count) + 1);
    EXPECT_EQ(DrawnEdge(hits), c.edge) << c.count;
  }
}

TEST(TemplateEditing, TemplateSwatchesStartAt17) {
  // On 521 x 81 the first edge is 17: 31 columns x 5 rows cover up to 155 paints, but 5 rows of
  // 17 are 85 pixels, so the edge is 16 whatever the count up to there. 200 paints: at 14,
  // 37 x 6 = 222 cover them, and 6 rows of 14 (84) shrink it to 13.
  const struct { int count, edge; } cases[] = {{1, 16}, {155, 16}, {200, 13}};
  for (const auto& c : cases) {
    Canvas canvas(kTemplatePaletteWidth, kTemplatePaletteHeight);
    const SwatchHits hits = UpdateTemplateFrame(canvas, Catalogue(c.count));
    EXPECT_EQ(DrawnEdge(hits), c.edge) << c.count;
  }
  Canvas canvas(kTemplatePaletteWidth, kTemplatePaletteHeight, kWhite);
  EXPECT_EQ(UpdateTemplateFrame(canvas, Palette()).size(), 1U);
  EXPECT_EQ(canvas.pixel(0, 0), kBlack) << "a template without paints shows a black palette";
}

TEST(TemplateEditing, SwatchesLieRowByRowAndAreHitOnlyStrictlyInside) {
  // 100 paints: edges of 33, 15 in a row (a 16th would reach 528 > 513).
  Canvas canvas(kCataloguePaletteWidth, kCataloguePaletteHeight);
  const Palette master = Catalogue(100);
  const SwatchHits hits = UpdateMasterColors(canvas, master, nullptr);
  const struct {
    int paint, left, top;
  } places[] = {{1, 0, 0}, {2, 33, 0}, {15, 462, 0}, {16, 0, 33}, {100, 297, 198}};
  for (const auto& p : places) {
    SCOPED_TRACE(p.paint);
    const SwatchHit& hit = hits[static_cast<std::size_t>(p.paint)];
    EXPECT_EQ(hit.Left, p.left);
    EXPECT_EQ(hit.Top, p.top);
    EXPECT_EQ(hit.Right, p.left + 33);
    EXPECT_EQ(hit.Bottom, p.top + 33);
    EXPECT_EQ(canvas.pixel(p.left, p.top), kWhite);
    EXPECT_EQ(canvas.pixel(p.left + 1, p.top + 1), master[p.paint].color());
    EXPECT_EQ(FindSwatch(hits, p.left + 1, p.top + 1, true), p.paint);
    // The leftmost column and the top row belong to no swatch, not even the neighbour's.
    EXPECT_EQ(FindSwatch(hits, p.left, p.top + 5, true), 0);
    EXPECT_EQ(FindSwatch(hits, p.left + 5, p.top, true), 0);
    EXPECT_EQ(FindSwatch(hits, p.left + 32.5, p.top + 32.5, true), p.paint);
  }
  EXPECT_EQ(FindSwatch(hits, 400, 250, true), 0) << "below the last swatch";
  EXPECT_EQ(canvas.pixel(400, 250), kBlack);
}

TEST(TemplateEditing, TemplatePaintsAreMarkedByPartColourAndMaker) {
  Palette master;
  master.append(Paint(10, 20, 30, "Set", "A1", "Navy"));      // in the template, other name
  master.append(Paint(10, 20, 30, "Set", "A2", "Navy 2"));    // same colour, other part
  master.append(Paint(10, 20, 30, "Other", "A1", "Navy"));    // same part, other maker
  master.append(Paint(200, 200, 201, "Set", "B1", "Pale"));   // (601 / 3 = 200.3) dark mark
  master.append(Paint(200, 201, 201, "Set", "B2", "Paler"));  // (602 / 3 = 200.7) light mark
  Palette kit;
  kit.append(Paint(10, 20, 30, "Set", "A1", "Dark Blue"));
  kit.append(Paint(200, 200, 201, "Set", "B1"));
  kit.append(Paint(200, 201, 201, "Set", "B2"));

  Canvas canvas(kCataloguePaletteWidth, kCataloguePaletteHeight);
  const SwatchHits hits = UpdateMasterColors(canvas, master, &kit);
  const struct {
    int paint;
    bool marked;
    ColorValue mark;
  } cases[] = {
      {1, true, kWhite}, {2, false, 0}, {3, false, 0}, {4, true, kWhite}, {5, true, kBlack}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paint);
    const SwatchHit& hit = hits[static_cast<std::size_t>(c.paint)];
    const ColorValue fill = master[c.paint].color();
    EXPECT_EQ(hit.InTemplate, c.marked);
    EXPECT_EQ(canvas.pixel(hit.Left + 1, hit.Top + 1), fill);
    // The inner square's outline runs two pixels in, from Left + 2 to Right - 3.
    EXPECT_EQ(canvas.pixel(hit.Left + 2, hit.Top + 2), c.marked ? c.mark : fill);
    EXPECT_EQ(canvas.pixel(hit.Right - 3, hit.Bottom - 3), c.marked ? c.mark : fill);
    EXPECT_EQ(canvas.pixel(hit.Left + 3, hit.Top + 3), fill);
    // A marked paint cannot be picked from the catalogue.
    EXPECT_EQ(FindSwatch(hits, hit.Left + 5, hit.Top + 5, true), c.marked ? 0 : c.paint);
    EXPECT_EQ(FindSwatch(hits, hit.Left + 5, hit.Top + 5, false), c.paint);
  }

  // Without an open template nothing is marked.
  const SwatchHits closed = UpdateMasterColors(canvas, master, nullptr);
  EXPECT_FALSE(closed[1].InTemplate);
  EXPECT_EQ(canvas.pixel(closed[1].Left + 2, closed[1].Top + 2), master[1].color());
}

TEST(TemplateEditing, APhotoPaintIsRefusedWhenItsColourIsInTheTemplate) {
  Palette kit;
  kit.append(Paint(10, 20, 30, "Set", "A1"));
  // Another part number of the same colour counts as the same colour here.
  const std::optional<TemplateRefusal> refused = AddPhotoPaint(kit, Paint(10, 20, 30, "Set", "A2"));
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->text, "This Color Is Already In The Template.");
  EXPECT_EQ(refused->title, "Can't Add");
  EXPECT_EQ(kit.count(), 1);

  EXPECT_FALSE(AddPhotoPaint(kit, Paint(10, 20, 31, "Set", "A3")).has_value());
  ASSERT_EQ(kit.count(), 2);
  EXPECT_EQ(kit[2].PartNumber, "A3");
}

TEST(TemplateEditing, RemovingMovesTheLaterPaintsDownButNeverRemovesTheLast) {
  Palette kit;
  for (const char* part : {"A", "B", "C"}) kit.append(Paint(1, 2, 3, "Set", part));
  EXPECT_FALSE(RemoveTemplatePaint(kit, 2).has_value());
  ASSERT_EQ(kit.count(), 2);
  EXPECT_EQ(kit[1].PartNumber, "A");
  EXPECT_EQ(kit[2].PartNumber, "C");
  EXPECT_FALSE(RemoveTemplatePaint(kit, 1).has_value());

  const std::optional<TemplateRefusal> refused = RemoveTemplatePaint(kit, 1);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->text, "Can't delete the last color, Please remove the Template.");
  EXPECT_EQ(refused->title, "Cannot Delete");
  ASSERT_EQ(kit.count(), 1);
  EXPECT_EQ(kit[1].PartNumber, "C");
}

TEST(TemplateEditing, ThePreviewIsTwiceAsHighAsThePhotoDrawnInIt) {
  // A 640 x 480 photo has the proportion 43 x 32 in window units. Landscape: 654 x 32 / 43 =
  // 486.70, the photo half of it (243.35). Portrait 480 x 640: 327.5 x 32 / 43 = 243.72 wide,
  // the photo 327.5 high, rounded half to even to 328. Square photos are landscape. Without a
  // photo the preview is an empty 4:3 landscape control (654 x 3 / 4 = 490.5 rounds to 490).
  const struct {
    bool landscape;
    int aspectWidth, aspectHeight;
    PhotoPreviewSize size;
  } cases[] = {
      {true, 43, 32, {true, 327, 487, 327, 243}},
      {false, 32, 43, {false, 244, 655, 244, 328}},
      {true, 43, 43, {true, 327, 654, 327, 327}},
      {false, 0, 0, {true, 327, 490, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.aspectWidth);
    const PhotoPreviewSize size = FitPhotoPreview(c.landscape, c.aspectWidth, c.aspectHeight);
    EXPECT_EQ(size.landscape, c.size.landscape);
    EXPECT_EQ(size.width, c.size.width);
    EXPECT_EQ(size.height, c.size.height);
    EXPECT_EQ(size.photoWidth, c.size.photoWidth);
    EXPECT_EQ(size.photoHeight, c.size.photoHeight);
  }
}

TEST(TemplateEditing, ThePreviewShowsThePhotoAboveItsBackground) {
  const ColorValue background = RGB(240, 240, 240);
  Canvas photo(640, 480, RGB(12, 34, 56));
  Canvas preview;
  const PhotoPreviewSize size = FitPhotoPreview(true, 43, 32);
  DrawPhotoPreview(preview, photo, size, background);
  EXPECT_EQ(preview.width(), 327);
  EXPECT_EQ(preview.height(), 487);
  EXPECT_EQ(preview.pixel(0, 0), RGB(12, 34, 56));
  EXPECT_EQ(preview.pixel(326, 242), RGB(12, 34, 56));
  EXPECT_EQ(preview.pixel(0, 243), background);
  EXPECT_EQ(preview.pixel(326, 486), background);

  DrawPhotoPreview(preview, Canvas(), FitPhotoPreview(true, 0, 0), background);
  EXPECT_EQ(preview.height(), 490);
  EXPECT_EQ(preview.pixel(100, 100), background);
}

}  // namespace
}  // namespace tessaro
