#pragma once

#include "paints/field_reader.h"
#include "program/paint_record.h"
#include "program/status.h"

namespace tessaro {

// Reads the body shared by the catalogue and the template files: the paint count, then that
// many records of red, green, blue, manufacturer, part number and colour name. Whatever follows
// the last record is not read. On failure paints is unchanged and the error names the file, the
// line and the field.
Status ReadPaintTable(FieldReader& reader, Palette& paints);

}  // namespace tessaro
