#pragma once

// The conversion run, nearest-paint search and paint reduction as the program's procedures
// describe them, literally: single-precision distances, linear searches, three grid passes per
// removed paint. Slow, and the yardstick for the fast code in stipple/.

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "program/program_data.h"
#include "program/progress.h"
#include "stipple/reference_render.h"

namespace tessaro::reference {

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};

// R = color AND 255, G = floor(color / 256) AND 255, B = floor(color / 65536) AND 255.
inline Rgb SplitColor(ColorValue color) {
  const auto floorDiv = [](std::int64_t value, std::int64_t by) {
    return static_cast<std::int64_t>(std::floor(static_cast<double>(value) / by));
  };
  return {static_cast<int>(color & 255), static_cast<int>(floorDiv(color, 256) & 255),
          static_cast<int>(floorDiv(color, 65536) & 255)};
}

// The position of the nearest paint, ties to the later one, skipping exclude; 0 when none.
inline int ColorMatch(const Palette& palette, Rgb color, int exclude) {
  const float tr = static_cast<float>(color.red);
  const float tg = static_cast<float>(color.green);
  const float tb = static_cast<float>(color.blue);
  float best = std::sqrt(3.0f * 255.0f * 255.0f);
  int bestIndex = 0;
  for (int i = 1; i <= palette.count(); ++i) {
    if (i == exclude) continue;
    const float dr = tr - static_cast<float>(palette[i].Red);
    const float dg = tg - static_cast<float>(palette[i].Green);
    const float db = tb - static_cast<float>(palette[i].Blue);
    const float d = std::sqrt(dr * dr + dg * dg + db * db);
    if (d <= best) {
      best = d;
      bestIndex = i;
    }
  }
  return bestIndex;
}

// The photo colour of the stipple whose block starts at (x, y).
inline Rgb SampleStippleColor(const ProgramData& data, SampleMethod method, int x, int y) {
  const int size = data.StippleSize;
  const int half = data.HalfStippleSize;
  if (method == SampleMethod::Sampling)
    return reference::SplitColor(data.WorkFrame.pixel(x + half, y + half));
  float red = 0, green = 0, blue = 0, count = 0;
  for (int dy = 0; dy <= size - 1; ++dy) {
    for (int dx = 0; dx <= size - 1; ++dx) {
      if (x + dx < data.WorkWidth && y + dy < data.WorkHeight) {
        const Rgb c = reference::SplitColor(data.WorkFrame.pixel(x + dx, y + dy));
        red += static_cast<float>(c.red);
        green += static_cast<float>(c.green);
        blue += static_cast<float>(c.blue);
        count += 1;
      }
    }
  }
  return {static_cast<int>(std::nearbyint(red / count)),
          static_cast<int>(std::nearbyint(green / count)),
          static_cast<int>(std::nearbyint(blue / count))};
}

inline void ReduceColors(ProgramData& data, int max, Progress& progress) {
  while (data.PaintColors.count() > max) {
    std::vector<std::int32_t> counts(static_cast<std::size_t>(data.PaintColors.count()) + 1);
    bool stopped = false;
    for (int row = 1; row <= data.GridRows && !stopped; ++row) {
      for (int column = 1; column <= data.GridColumns && !stopped; ++column) {
        const int p = data.StippleGrid(column, row).Paint;
        if (p == 0)
          stopped = true;
        else
          ++counts[static_cast<std::size_t>(p)];
      }
    }
    int low = 0;
    std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
    for (int i = 1; i <= data.PaintColors.count(); ++i) {
      if (counts[static_cast<std::size_t>(i)] < lowest) {
        lowest = counts[static_cast<std::size_t>(i)];
        low = i;
      }
    }
    const PaintRecord& removed = data.PaintColors[low];
    const int target =
        reference::ColorMatch(data.PaintColors, {removed.Red, removed.Green, removed.Blue}, low);
    for (int row = 1; row <= data.GridRows; ++row) {
      for (int column = 1; column <= data.GridColumns; ++column) {
        auto& paint = data.StippleGrid(column, row).Paint;
        if (paint == low) paint = static_cast<std::int16_t>(target);
      }
    }
    Palette shifted;
    for (int i = 1; i <= data.PaintColors.count(); ++i) {
      if (i != low) shifted.append(data.PaintColors[i]);
    }
    data.PaintColors = shifted;
    for (int row = 1; row <= data.GridRows; ++row) {
      for (int column = 1; column <= data.GridColumns; ++column) {
        auto& paint = data.StippleGrid(column, row).Paint;
        if (paint > low) --paint;
      }
    }
    progress.caption("Number of Paints Reduced to " + std::to_string(data.PaintColors.count()) +
                     " Colors");
  }
}

// The nearest paint of a palette to a sampled colour: its position.
using NearestPaint = std::function<int(const Palette&, Rgb)>;

// ApplyStipples: black blocks with round dots in the colours of the paints met so far, the
// palette replaced by those paints in order of first use, then reduced. Another way of finding
// the nearest paint may stand in for ColorMatch (then there is no reduction).
inline void ApplyStipples(ProgramData& data, Progress& progress, const NearestPaint& nearest = {}) {
  progress.caption(documented::kGettingColors);
  const int size = data.StippleSize;
  const int half = data.HalfStippleSize;
  data.GridColumns = data.WorkWidth / size;
  data.GridRows = data.WorkHeight / size;
  data.StippleGrid.reallocate(data.GridColumns, data.GridRows);
  data.CellGrid.reallocate(data.GridColumns, data.GridRows);
  Palette entries;
  int row = 1;
  for (int y = 1; y <= data.WorkHeight; y += size) {
    int column = 1;
    for (int x = 1; x <= data.WorkWidth; x += size) {
      const Rgb sampled = reference::SampleStippleColor(data, data.sampleMethod, x, y);
      const int index = nearest ? nearest(data.PaintColors, sampled)
                                : reference::ColorMatch(data.PaintColors, sampled, 0);
      const PaintRecord& paint = data.PaintColors[index];
      int entry = 0;
      for (int i = 1; i <= entries.count() && entry == 0; ++i) {
        if (entries[i].Red == paint.Red && entries[i].Green == paint.Green &&
            entries[i].Blue == paint.Blue) {
          entry = i;
        }
      }
      if (entry == 0) {
        PaintRecord added;
        added.Red = paint.Red;
        added.Green = paint.Green;
        added.Blue = paint.Blue;
        added.PartNumber = paint.PartNumber;
        added.ColorName = paint.ColorName;
        added.Mfg = paint.Mfg;
        entries.append(added);
        entry = entries.count();
        progress.caption(entry == 1
                             ? "Found 1 so far."
                             : "Matching Paint Sets to " + std::to_string(entry) + " Colors");
      }
      StippleCell& stipple = data.StippleGrid(column, row);
      stipple.Paint = static_cast<std::int16_t>(entry);
      stipple.X = static_cast<std::int16_t>(x + half);
      stipple.Y = static_cast<std::int16_t>(y + half);
      for (int py = stipple.Y - half; py < stipple.Y + half; ++py) {
        for (int px = stipple.X - half; px < stipple.X + half; ++px) {
          data.WorkFrame.setPixel(px, py, kBlack);
        }
      }
      reference::CaptureStipple(data, stipple.X, stipple.Y, entry, ColorOf(entries[entry]), true,
                                false);
      column += 1;
    }
    row += 1;
  }
  data.ConversionDone = true;
  data.PaintColors = entries;
  if (!data.KeepAllPaints && !nearest) {
    reference::ReduceColors(data, data.MaxFinalColors, progress);
  }
}

// "Change To Stipples" from the photo on the work canvas: the run, then the redraw.
inline void ChangeToStipples(ProgramData& data, Progress& progress,
                             const NearestPaint& nearest = {}) {
  data.ConversionDone = false;
  reference::ApplyStipples(data, progress, nearest);
  reference::DrawStipplePicture(data, progress);
}

}  // namespace tessaro::reference
