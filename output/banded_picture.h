#pragma once

#include <filesystem>
#include <functional>

#include "imaging/dib_section.h"
#include "program/picture_format.h"
#include "program/progress.h"
#include "program/status.h"

namespace tessaro {

// Picture rows a band of the large pictures holds: a multiple of every output scale, so that each
// band starts on a canvas row, and small enough to stay in the processor's cache.
inline constexpr int kBandRows = 96;

// The error for a picture of width x height pixels that no buffer can hold.
Status PictureTooLarge(const std::filesystem::path& path, int width, int height);

// Draws one band of a picture: band is white, as wide as the picture, and starts at picture row
// top. Called on several threads at a time for different bands, so it may only read shared data.
using BandDrawing = std::function<void(cDIBSection& band, int top)>;

// Writes a picture file of width x height pixels in the format, drawn band by band. The bands are
// drawn on worker threads, several at a time, while this thread writes the finished ones in the
// file's order (a BMP stores the bottom rows first, a PNG the top rows) and ticks progress once
// per band; the file is the same for any number of threads. threads 0 draws on as many as the
// photo's processors allow, up to a few, and on this thread alone, band after band, where the
// photo has one processor. beforeReplacing, when given, is called on this thread once every
// band is in the file (or the file could not be made) and before the file takes the picture's
// name: a picture that must appear after others waits there for them.
Status WriteInBands(const std::filesystem::path& path, int width, int height, PictureFormat format,
                    const BandDrawing& draw, Progress& progress, int threads = 0,
                    const std::function<void()>& beforeReplacing = {});

}  // namespace tessaro
