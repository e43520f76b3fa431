#pragma once

#include "paints/field_reader.h"
#include "program/paint_record.h"
#include "program/status.h"

namespace tessaro {

// What a paint table does with whole paint records that follow the last one its count announces.
enum class PaintsBeyondCount {
  Ignored,  // whatever follows is not read
  Refused,  // a count too small for the paints that follow is an error; other text is ignored
};

// Reads the body shared by the catalogue and the template files: the paint count, then that
// many records of red, green, blue, manufacturer, part number and colour name. On failure paints
// is unchanged and the error names the file, the line and the field.
Status ReadPaintTable(FieldReader& reader, Palette& paints, PaintsBeyondCount beyond);

}  // namespace tessaro
