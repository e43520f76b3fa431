#include "stipple/stipple_file.h"

#include <string>
#include <system_error>

#include "paints/field_reader.h"
#include "program/atomic_file.h"
#include "stipple/stipple_render.h"

namespace tessaro {

namespace {

// The fewest final paints the "Final Paints" menu gives.
constexpr std::int16_t kFewestFinalPaints = 16;

std::string Size(int columns, int rows) {
  return std::to_string(columns) + " x " + std::to_string(rows);
}

Status ReadHeader(FieldReader& reader, const StippleGridShape& shape, StipplePicture& picture) {
  std::int16_t count = 0, columns = 0, rows = 0, maxFinal = 0;
  reader.beginRecord();
  // The palette may hold as many paints as the grid has stipples (checked below), also beyond the
  // 50 that have symbols: such a file still loads, and its further paints have no symbol. The
  // final paint count is at least the menu's 16, and a template of more paints raises it to its
  // paint count.
  if (Status s = reader.readNumber<std::int16_t>(count, "the palette count", 1); !s) return s;
  if (Status s = reader.readNumber(columns, "the number of stipple columns"); !s) return s;
  if (Status s = reader.readNumber(rows, "the number of stipple rows"); !s) return s;
  if (Status s =
          reader.readNumber<std::int16_t>(maxFinal, "the final paint count", kFewestFinalPaints);
      !s) {
    return s;
  }
  if (columns != shape.columns || rows != shape.rows) {
    return reader.error("the file holds " + Size(columns, rows) + " stipples, but the photo has " +
                        Size(shape.columns, shape.rows) + " at this difficulty");
  }
  if (count > columns * rows) {
    return reader.error("the palette count " + std::to_string(count) + " is more than the " +
                        std::to_string(columns * rows) + " stipples of the grid");
  }
  picture.paints.reallocate(count);
  picture.columns = columns;
  picture.rows = rows;
  picture.maxFinalColors = maxFinal;
  return Status::Ok();
}

Status ReadPaint(FieldReader& reader, int i, std::int32_t stipples, PaintRecord& paint) {
  const std::string of = " of paint " + std::to_string(i);
  reader.beginRecord();
  if (Status s = reader.readNumber(paint.Red, "the red value" + of); !s) return s;
  if (Status s = reader.readNumber(paint.Green, "the green value" + of); !s) return s;
  if (Status s = reader.readNumber(paint.Blue, "the blue value" + of); !s) return s;
  if (Status s = reader.readText(paint.ColorName, "the colour name" + of); !s) return s;
  // A tally is a count of the grid's stipples.
  if (Status s = reader.readNumber(paint.Tally, "the tally" + of, 0, stipples); !s) return s;
  if (Status s = reader.readText(paint.Mfg, "the paint set" + of); !s) return s;
  return reader.readText(paint.PartNumber, "the part number" + of);
}

Status ReadStipple(FieldReader& reader, const StippleGridShape& shape, int paintCount, int column,
                   int row, StippleCell& stipple) {
  const std::string of =
      " of the stipple in column " + std::to_string(column) + ", row " + std::to_string(row);
  reader.beginRecord();
  if (Status s = reader.readNumber(stipple.Cell, "the area number" + of, 0); !s) return s;
  const auto lastPaint = static_cast<std::int16_t>(paintCount);
  if (Status s = reader.readNumber<std::int16_t>(stipple.Paint, "the paint" + of, 1, lastPaint);
      !s) {
    return s;
  }
  const int centres[2] = {(column - 1) * shape.stippleSize + 1 + shape.halfStippleSize,
                          (row - 1) * shape.stippleSize + 1 + shape.halfStippleSize};
  std::int16_t* positions[2] = {&stipple.X, &stipple.Y};
  const char* names[2] = {"the x position", "the y position"};
  for (int axis = 0; axis < 2; ++axis) {
    if (Status s = reader.readNumber(*positions[axis], names[axis] + of); !s) return s;
    if (*positions[axis] != centres[axis]) {
      return reader.error(names[axis] + of + " is " + std::to_string(*positions[axis]) +
                          ", but that stipple's centre is at " + std::to_string(centres[axis]));
    }
  }
  return Status::Ok();
}

// The program ends every line it writes with CR LF: a failed read in a last line without one
// is a file that was cut off there.
Status CutOff(const FieldReader& reader, const Status& failed) {
  if (!reader.inUnfinishedLastLine()) return failed;
  return reader.error("the file ends early, in the middle of this line");
}

}  // namespace

StippleGridShape CurrentGridShape(const ProgramData& data) {
  const int size = data.StippleSize;
  if (size <= 0) return {};
  return {data.WorkWidth / size, data.WorkHeight / size, size, data.HalfStippleSize};
}

Status WriteStippleFile(const std::filesystem::path& path, const Palette& paints,
                        const Grid<StippleCell>& grid, int columns, int rows, int maxFinalColors) {
  std::string text;
  text.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) * 20 + 4096);
  const auto number = [&text](long long value, std::string_view end) {
    text += std::to_string(value);
    text += end;
  };
  number(paints.count(), ",");
  number(columns, ",");
  number(rows, ",");
  number(maxFinalColors, kLineEnd);
  for (int i = 1; i <= paints.count(); ++i) {
    const PaintRecord& p = paints[i];
    number(p.Red, ",");
    number(p.Green, ",");
    number(p.Blue, ",");
    text += QuoteField(p.ColorName) + ",";
    number(p.Tally, ",");
    text += QuoteField(p.Mfg) + "," + QuoteField(p.PartNumber);
    text += kLineEnd;
  }
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const StippleCell& s = grid(column, row);
      number(s.Cell, ",");
      number(s.Paint, ",");
      number(s.X, ",");
      number(s.Y, kLineEnd);
    }
  }
  return WriteFileAtomically(path, text);
}

Status ReadStippleFile(const std::filesystem::path& path, const StippleGridShape& shape,
                       StipplePicture& picture) {
  std::string contents;
  if (Status read = ReadWholeFile(path, contents); !read) return read;
  FieldReader reader(std::move(contents), path.string());

  StipplePicture read;
  if (Status s = ReadHeader(reader, shape, read); !s) return CutOff(reader, s);
  for (int i = 1; i <= read.paints.count(); ++i) {
    if (Status s = ReadPaint(reader, i, read.columns * read.rows, read.paints[i]); !s) {
      return CutOff(reader, s);
    }
  }
  read.grid.reallocate(read.columns, read.rows);
  for (int row = 1; row <= read.rows; ++row) {
    for (int column = 1; column <= read.columns; ++column) {
      if (Status s =
              ReadStipple(reader, shape, read.paints.count(), column, row, read.grid(column, row));
          !s) {
        return CutOff(reader, s);
      }
    }
  }
  picture = std::move(read);
  return Status::Ok();
}

bool StippleFileExists(const ProgramData& data) {
  std::error_code error;
  return !data.PhotoName.empty() && std::filesystem::is_regular_file(data.stippleFilePath(), error);
}

Status SaveStipples(const ProgramData& data, const Palette& paints, const Grid<StippleCell>& grid) {
  if (Status folder = data.folder.ensureFolder("Saved Stipples"); !folder) return folder;
  return WriteStippleFile(data.stippleFilePath(), paints, grid, data.GridColumns, data.GridRows,
                          data.MaxFinalColors);
}

Status LoadStipples(ProgramData& data, Progress& progress) {
  StipplePicture picture;
  if (Status read = ReadStippleFile(data.stippleFilePath(), CurrentGridShape(data), picture);
      !read) {
    return read;
  }
  data.PaintColors = picture.paints;
  data.StipplePaints = std::move(picture.paints);
  data.GridColumns = picture.columns;
  data.GridRows = picture.rows;
  data.MaxFinalColors = picture.maxFinalColors;
  data.StippleGrid = std::move(picture.grid);
  data.CellGrid.reallocate(data.GridColumns, data.GridRows);
  EraseToColor(data, kBlack);
  DrawStipplePicture(data, progress);
  return Status::Ok();
}

}  // namespace tessaro
