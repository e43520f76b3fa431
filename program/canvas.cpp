#include "program/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <vector>

#include "program/processor_share.h"

namespace tessaro {

void Canvas::resize(int width, int height, ColorValue color) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  if (width_ == 0 || height_ == 0) {
    width_ = height_ = 0;
    pixels_.clear();
    pixels_.shrink_to_fit();
    return;
  }
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), color);
}

void Canvas::fill(ColorValue color) { std::fill(pixels_.begin(), pixels_.end(), color); }

void Canvas::copyFrom(const Canvas& source) {
  width_ = source.width_;
  height_ = source.height_;
  pixels_ = source.pixels_;
}

void Canvas::rectangle(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x2 == x1 || y2 == y1) return;
  const int right = x2 - 1;
  const int bottom = y2 - 1;
  if (fillStyle == FillStyle::Solid) {
    for (int y = y1 + 1; y < bottom; ++y) horizontalSpan(x1 + 1, right - 1, y, fillColor);
  }
  horizontalSpan(x1, right, y1, outlineColor);
  if (bottom != y1) horizontalSpan(x1, right, bottom, outlineColor);
  for (int y = y1 + 1; y < bottom; ++y) {
    setPixel(x1, y, outlineColor);
    if (right != x1) setPixel(right, y, outlineColor);
  }
}

void Canvas::ellipse(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x2 == x1 || y2 == y1) return;
  // Each row of the bounding area holds one span of the ellipse. A pixel of the ellipse belongs
  // to the outline when one of its four neighbours lies outside the ellipse.
  const int rows = y2 - y1;
  const double cx = (x1 + x2 - 1) / 2.0;
  const double cy = (y1 + y2 - 1) / 2.0;
  const double rx = (x2 - x1) / 2.0;
  const double ry = rows / 2.0;
  std::vector<int> left(static_cast<std::size_t>(rows));
  std::vector<int> right(left.size());
  for (int row = 0; row < rows; ++row) {
    const double dy = (y1 + row - cy) / ry;
    const double half = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    left[static_cast<std::size_t>(row)] = std::max(x1, static_cast<int>(std::lround(cx - half)));
    right[static_cast<std::size_t>(row)] =
        std::min(x2 - 1, static_cast<int>(std::lround(cx + half)));
  }
  const auto inside = [&](int px, int row) {
    return row >= 0 && row < rows && px >= left[static_cast<std::size_t>(row)] &&
           px <= right[static_cast<std::size_t>(row)];
  };
  for (int row = 0; row < rows; ++row) {
    for (int px = left[static_cast<std::size_t>(row)]; px <= right[static_cast<std::size_t>(row)];
         ++px) {
      const bool edge = !inside(px - 1, row) || !inside(px + 1, row) || !inside(px, row - 1) ||
                        !inside(px, row + 1);
      if (edge) {
        setPixel(px, y1 + row, outlineColor);
      } else if (fillStyle == FillStyle::Solid) {
        setPixel(px, y1 + row, fillColor);
      }
    }
  }
}

namespace {

// What one target pixel covers along one axis: source pixels [first, first + count) with the
// share of the covered length each contributes (summing to 1).
struct AxisSpan {
  int first = 0;
  int count = 0;
  int weightsAt = 0;
};

struct AxisTaps {
  std::vector<AxisSpan> spans;
  std::vector<float> weights;
};

// Box-filter taps for the target pixels [from, to) of an axis of targetSize pixels drawn from
// sourceSize pixels.
AxisTaps BoxTaps(int sourceSize, int targetSize, int from, int to) {
  AxisTaps taps;
  const double scale = static_cast<double>(sourceSize) / targetSize;
  taps.spans.reserve(static_cast<std::size_t>(to - from));
  for (int t = from; t < to; ++t) {
    const double s0 = t * scale;
    const double s1 = s0 + scale;
    AxisSpan span{static_cast<int>(s0), 0, static_cast<int>(taps.weights.size())};
    double total = 0;
    for (int p = span.first; p < sourceSize && p < s1; ++p) {
      const double w = std::min<double>(p + 1, s1) - std::max<double>(p, s0);
      taps.weights.push_back(static_cast<float>(w));
      total += w;
      ++span.count;
    }
    for (int i = 0; i < span.count; ++i) {
      taps.weights[static_cast<std::size_t>(span.weightsAt + i)] /= static_cast<float>(total);
    }
    taps.spans.push_back(span);
  }
  return taps;
}

// The value rounded half away from zero, as std::lround does, within 0..255. For the
// non-negative sums of the filter, adding one half in double precision (exact for any float
// below 2^24) and dropping the fraction is that rounding; negative values end as 0 either way.
// Pictures are filtered on up to kMaxBands threads, one for about every kPixelsPerBand pixels
// read and written, and on no more than the photo's share of the processors.
constexpr std::int64_t kPixelsPerBand = 300000;
constexpr std::int64_t kMaxBands = 4;

int ToComponent(float value) {
  return std::clamp(static_cast<int>(static_cast<double>(value) + 0.5), 0, 255);
}

// The columns of a filter whose target pixels each cover one or two source columns (enlarging,
// or shrinking by less than half), as two taps per pixel, relative to the first source column:
// a pixel of one column gets a second tap of weight 0 on that column. The general loop sums
// 0 + w0 * s0 (+ w1 * s1); the non-negative w0 * s0 plus a zero product is the same float, so
// both give every pixel the same value.
struct TwoTaps {
  bool apply = false;
  std::vector<std::size_t> first;
  std::vector<std::size_t> second;
  std::vector<float> firstWeight;
  std::vector<float> secondWeight;
};

TwoTaps TwoTapsOf(const AxisTaps& columns, int firstSource) {
  TwoTaps two;
  const bool fewTaps = std::all_of(columns.spans.begin(), columns.spans.end(),
                                   [](const AxisSpan& span) { return span.count <= 2; });
  if (!fewTaps) return two;
  two.apply = true;
  for (const AxisSpan& span : columns.spans) {
    const auto at = static_cast<std::size_t>(span.first - firstSource);
    const float* weight = &columns.weights[static_cast<std::size_t>(span.weightsAt)];
    two.first.push_back(at);
    two.firstWeight.push_back(weight[0]);
    two.second.push_back(span.count == 2 ? at + 1 : at);
    two.secondWeight.push_back(span.count == 2 ? weight[1] : 0.0f);
  }
  return two;
}

}  // namespace

void Canvas::drawScaled(const Canvas& picture, int x, int y, int width, int height) {
  if (picture.empty() || width <= 0 || height <= 0) return;
  // The target pixels that land on this canvas.
  const int tx0 = std::max(0, -x);
  const int tx1 = std::min(width, width_ - x);
  const int ty0 = std::max(0, -y);
  const int ty1 = std::min(height, height_ - y);
  if (tx0 >= tx1 || ty0 >= ty1) return;

  if (width == picture.width() && height == picture.height() && drawMode == DrawMode::Copy) {
    for (int ty = ty0; ty < ty1; ++ty) {
      std::copy_n(picture.pixels_.begin() + static_cast<std::ptrdiff_t>(picture.index(tx0, ty)),
                  tx1 - tx0, pixels_.begin() + static_cast<std::ptrdiff_t>(index(x + tx0, y + ty)));
    }
    return;
  }

  // The box filter is separable: each target row first sums its source rows, weighted by the
  // rows' covered shares, then each target pixel sums the covered columns of that row.
  const AxisTaps columns = BoxTaps(picture.width(), width, tx0, tx1);
  const AxisTaps rows = BoxTaps(picture.height(), height, ty0, ty1);
  const AxisSpan& lastColumn = columns.spans.back();
  const int firstSource = columns.spans.front().first;
  const int lastSource = lastColumn.first + lastColumn.count - 1;
  const TwoTaps two = TwoTapsOf(columns, firstSource);
  // The target rows are independent: large pictures are filtered in bands of rows on several
  // threads, each with buffers of its own; every pixel is computed the same way either way.
  const auto filterRows = [&](int firstRow, int endRow) {
    // The components are kept in one array each, so that the compiler can work on several
    // columns at once; every value still takes exactly the same operations in the same order.
    const auto columnCount = static_cast<std::size_t>(lastSource - firstSource + 1);
    std::vector<float> source(3 * columnCount);
    std::vector<float> rowSum(3 * columnCount);
    float* const sourceRed = source.data();
    float* const sourceGreen = sourceRed + columnCount;
    float* const sourceBlue = sourceGreen + columnCount;
    float* const sumRed = rowSum.data();
    float* const sumGreen = sumRed + columnCount;
    float* const sumBlue = sumGreen + columnCount;
    int sourceRow = -1;  // the picture row held in source
    for (int ty = firstRow; ty < endRow; ++ty) {
      std::fill(rowSum.begin(), rowSum.end(), 0.0f);
      const AxisSpan& rowSpan = rows.spans[static_cast<std::size_t>(ty - ty0)];
      for (int i = 0; i < rowSpan.count; ++i) {
        const float wy = rows.weights[static_cast<std::size_t>(rowSpan.weightsAt + i)];
        if (sourceRow != rowSpan.first + i) {
          sourceRow = rowSpan.first + i;
          const ColorValue* pixels = &picture.pixels_[picture.index(firstSource, sourceRow)];
          for (std::size_t c = 0; c < columnCount; ++c) {
            const RgbComponents rgb = GetRgb(pixels[c]);
            sourceRed[c] = static_cast<float>(rgb.red);
            sourceGreen[c] = static_cast<float>(rgb.green);
            sourceBlue[c] = static_cast<float>(rgb.blue);
          }
        }
        for (std::size_t c = 0; c < columnCount; ++c) sumRed[c] += wy * sourceRed[c];
        for (std::size_t c = 0; c < columnCount; ++c) sumGreen[c] += wy * sourceGreen[c];
        for (std::size_t c = 0; c < columnCount; ++c) sumBlue[c] += wy * sourceBlue[c];
      }
      if (two.apply) {
        const std::size_t count = two.first.size();
        ColorValue* const out = &pixels_[index(x + tx0, y + ty)];
        for (std::size_t t = 0; t < count; ++t) {
          const std::size_t a = two.first[t];
          const std::size_t b = two.second[t];
          const float w0 = two.firstWeight[t];
          const float w1 = two.secondWeight[t];
          const float red = w0 * sumRed[a] + w1 * sumRed[b];
          const float green = w0 * sumGreen[a] + w1 * sumGreen[b];
          const float blue = w0 * sumBlue[a] + w1 * sumBlue[b];
          const ColorValue color = RGB(ToComponent(red), ToComponent(green), ToComponent(blue));
          out[t] = drawMode == DrawMode::Xor ? (out[t] ^ color) : color;
        }
        continue;
      }
      for (int tx = tx0; tx < tx1; ++tx) {
        const AxisSpan& span = columns.spans[static_cast<std::size_t>(tx - tx0)];
        const auto at = static_cast<std::size_t>(span.first - firstSource);
        const float* weight = &columns.weights[static_cast<std::size_t>(span.weightsAt)];
        float red = 0, green = 0, blue = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(span.count); ++i) {
          red += weight[i] * sumRed[at + i];
          green += weight[i] * sumGreen[at + i];
          blue += weight[i] * sumBlue[at + i];
        }
        setPixel(x + tx, y + ty, RGB(ToComponent(red), ToComponent(green), ToComponent(blue)));
      }
    }
  };
  const std::int64_t work =
      std::int64_t{tx1 - tx0} * (ty1 - ty0) + std::int64_t{picture.width()} * picture.height();
  const std::int64_t mostBands = std::min<std::int64_t>(kMaxBands, ProcessorsPerPhoto());
  const int bands = static_cast<int>(std::clamp<std::int64_t>(work / kPixelsPerBand, 1, mostBands));
  std::vector<std::future<void>> others;
  const int rowsPerBand = (ty1 - ty0 + bands - 1) / bands;
  for (int from = ty0 + rowsPerBand; from < ty1; from += rowsPerBand) {
    others.push_back(
        std::async(std::launch::async, filterRows, from, std::min(ty1, from + rowsPerBand)));
  }
  filterRows(ty0, std::min(ty1, ty0 + rowsPerBand));
  for (std::future<void>& band : others) band.get();
}

}  // namespace tessaro
