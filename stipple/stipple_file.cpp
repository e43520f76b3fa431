#include "stipple/stipple_file.h"

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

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

// The later reads rest on the limits checked here: count sizes the palette and caps each stipple's
// paint number, and columns times rows caps each tally.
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
  // Both factors are 16-bit and multiplied as int, so even 32767 x 32767 = 1073676289 fits. On an
  // 80 x 60 grid a count of 4800 passes and 4801 is refused.
  if (count > columns * rows) {
    return reader.error("the palette count " + std::to_string(count) + " is more than the " +
                        std::to_string(columns * rows) + " stipples of the grid");
  }
  // The picture is touched only after all the header's checks, so a refused count allocates no
  // palette.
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
  // The count was itself read as a 16-bit number, so the cast loses nothing. Paint numbers start
  // at 1, as palette positions do.
  const auto lastPaint = static_cast<std::int16_t>(paintCount);
  if (Status s = reader.readNumber<std::int16_t>(stipple.Paint, "the paint" + of, 1, lastPaint);
      !s) {
    return s;
  }
  // The centre follows from the stipple's place, with pixels counted from 1: at stipple size 10
  // and half size 5, column 3 has its centre at 2 * 10 + 1 + 5 = 26. A stored position that
  // differs is refused, which also catches lines that are missing or out of order.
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

// The recipes of the mixed paints follow the last stipple, introduced by this line, so that a
// file without mixes is the same as before and a reader that stops after the stipples still
// loads the picture with the mixes as paints of their own.
constexpr std::string_view kRecipesLine = "Recipes";
constexpr int kFewestMixPaints = 2;
constexpr int kMostMixPaints = 3;
// The parts of one paint in a mix: whole parts, at most the six that a whole recipe holds.
constexpr int kMostParts = 6;

void WriteRecipes(const Palette& paints, std::string& text) {
  int mixed = 0;
  for (int i = 1; i <= paints.count(); ++i) mixed += paints[i].mixed() ? 1 : 0;
  if (mixed == 0) return;
  const auto field = [&text](const std::string& value) {
    text += ',';
    text += value;
  };
  text += QuoteField(kRecipesLine);
  field(std::to_string(mixed));
  text += kLineEnd;
  for (int i = 1; i <= paints.count(); ++i) {
    const std::vector<MixPart>& recipe = paints[i].Recipe;
    if (recipe.empty()) continue;
    text += std::to_string(i);
    field(std::to_string(recipe.size()));
    for (const MixPart& part : recipe) {
      for (const int number : {part.Parts, int{part.Red}, int{part.Green}, int{part.Blue}}) {
        field(std::to_string(number));
      }
      for (const std::string* words : {&part.ColorName, &part.Mfg, &part.PartNumber}) {
        field(QuoteField(*words));
      }
    }
    text += kLineEnd;
  }
}

Status ReadMixPart(FieldReader& reader, const std::string& of, MixPart& part) {
  if (Status s = reader.readNumber(part.Parts, "the parts" + of, 1, kMostParts); !s) return s;
  if (Status s = reader.readNumber(part.Red, "the red value" + of); !s) return s;
  if (Status s = reader.readNumber(part.Green, "the green value" + of); !s) return s;
  if (Status s = reader.readNumber(part.Blue, "the blue value" + of); !s) return s;
  if (Status s = reader.readText(part.ColorName, "the colour name" + of); !s) return s;
  if (Status s = reader.readText(part.Mfg, "the paint set" + of); !s) return s;
  return reader.readText(part.PartNumber, "the part number" + of);
}

// One recipe line: the mixed paint's index, which comes after first - 1 (that of the recipe
// before), the number of paints and each paint with its parts.
Status ReadRecipe(FieldReader& reader, int r, int first, Palette& paints, int& index) {
  const std::string ofRecipe = " of recipe " + std::to_string(r);
  reader.beginRecord();
  if (Status s = reader.readNumber(index, "the paint" + ofRecipe, first, paints.count()); !s) {
    return s;
  }
  int count = 0;
  if (Status s = reader.readNumber(count, "the number of paints" + ofRecipe, kFewestMixPaints,
                                   kMostMixPaints);
      !s) {
    return s;
  }
  std::vector<MixPart> recipe(static_cast<std::size_t>(count));
  for (int j = 0; j < count; ++j) {
    const std::string of =
        " of paint " + std::to_string(j + 1) + " in the recipe of paint " + std::to_string(index);
    if (Status s = ReadMixPart(reader, of, recipe[static_cast<std::size_t>(j)]); !s) return s;
  }
  paints[index].Recipe = std::move(recipe);
  return Status::Ok();
}

// The block of recipes after the stipples: the line "Recipes" with the number of recipes, then
// one line per mixed paint, in the palette's order; nothing may follow it.
Status ReadRecipes(FieldReader& reader, Palette& paints) {
  reader.beginRecord();
  std::string line;
  if (Status s = reader.readText(line, "the line after the last stipple"); !s) return s;
  if (line != kRecipesLine) {
    return reader.error(
        "the line after the last stipple is not the line \"Recipes\" that begins the recipes of "
        "the mixed paints");
  }
  int count = 0;
  if (Status s = reader.readNumber(count, "the number of recipes", 1, paints.count()); !s) {
    return s;
  }
  int index = 0;
  for (int r = 1; r <= count; ++r) {
    if (Status s = ReadRecipe(reader, r, index + 1, paints, index); !s) return s;
  }
  // A last text field cut short still reads; the missing line end shows the cut.
  if (reader.inUnfinishedLastLine()) {
    return reader.error("the file ends early, in the middle of this line");
  }
  if (reader.atEnd()) return Status::Ok();
  std::string more;
  reader.beginRecord();
  if (Status s = reader.readText(more, "the line after the recipes"); !s) return s;
  return reader.error("the file goes on after the " + std::to_string(count) +
                      " recipes that the line \"Recipes\" gives");
}

// The program ends every line it writes with CR LF: a failed read in a last line without one
// is a file that was cut off there.
Status CutOff(const FieldReader& reader, const Status& failed) {
  // A cut can leave a shortened number that fails a range or position check, so the specific
  // message would mislead; in a finished line it is kept.
  if (!reader.inUnfinishedLastLine()) return failed;
  return reader.error("the file ends early, in the middle of this line");
}

}  // namespace

StippleGridShape CurrentGridShape(const ProgramData& data) {
  const int size = data.StippleSize;
  // Without a stipple size there is no grid, and the divisions below would divide by zero.
  if (size <= 0) return {};
  // Whole stipples only: a width of 645 at size 10 gives 64 columns, and the last 5 pixels belong
  // to none.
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
  WriteRecipes(paints, text);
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
  if (!reader.atEnd()) {
    if (Status s = ReadRecipes(reader, read.paints); !s) return CutOff(reader, s);
  }
  picture = std::move(read);
  return Status::Ok();
}

bool StippleFileExists(const ProgramData& data) {
  // With an error code the check reports a file system failure as false instead of throwing.
  std::error_code error;
  return !data.PhotoName.empty() && std::filesystem::is_regular_file(data.stippleFilePath(), error);
}

Status SaveStipples(const ProgramData& data, const Palette& paints, const Grid<StippleCell>& grid) {
  if (Status folder = data.folder.ensureFolder("Saved Stipples"); !folder) return folder;
  // The grid's size comes from data, not from the grid passed in, so that grid must cover
  // GridColumns by GridRows.
  return WriteStippleFile(data.stippleFilePath(), paints, grid, data.GridColumns, data.GridRows,
                          data.MaxFinalColors);
}

Status LoadStipples(ProgramData& data, Progress& progress) {
  StipplePicture picture;
  if (Status read = ReadStippleFile(data.stippleFilePath(), CurrentGridShape(data), picture);
      !read) {
    return read;
  }
  // Copied before the move on the next line empties the picture's palette; both palettes start out
  // equal.
  data.PaintColors = picture.paints;
  data.StipplePaints = std::move(picture.paints);
  data.GridColumns = picture.columns;
  data.GridRows = picture.rows;
  data.MaxFinalColors = picture.maxFinalColors;
  data.StippleGrid = std::move(picture.grid);
  // Sized from the GridColumns and GridRows just set, so it has to follow them; the drawing comes
  // last, when the new grid and paints are in place.
  data.CellGrid.reallocate(data.GridColumns, data.GridRows);
  EraseToColor(data, kBlack);
  DrawStipplePicture(data, progress);
  return Status::Ok();
}

}  // namespace tessaro
