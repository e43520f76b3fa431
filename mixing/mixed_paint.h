#pragma once

#include <string>
#include <vector>

#include "program/color.h"
#include "program/paint_record.h"

namespace tessaro {

// The paint as one part of a mix.
MixPart PartOf(const PaintRecord& paint, int parts);

// The palette entry of a colour mixed from parts (two or three paints), predicted to look like
// predicted. Its maker is "Mix", its name the paints' names joined by " + " and its part number
// the parts ("2:1"), so that every list of paints shows it in a few words; RecipeText gives the
// whole recipe.
PaintRecord MixedPaint(std::vector<MixPart> parts, RgbComponents predicted);

// How to mix the colour: "2 parts FolkArt Acrylic Colors Barn Wood 936 + 1 part FolkArt Acrylic
// Colors Wicker White 901"; for a paint that is not mixed, the paint itself ("Mfg ColorName
// PartNumber").
std::string RecipeText(const PaintRecord& paint);

}  // namespace tessaro
