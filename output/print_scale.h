#pragma once

#include "output/pattern_layout.h"
#include "output/pdf_writer.h"

namespace tessaro {

// What lets the painter check that a pattern page printed at its true size: a bar of whole
// centimetres in the bottom margin of every picture page and, on the first page, the request to
// print at actual size. Both keep clear of the picture and at least kPrintableEdgeMm from the
// paper's edges, which most home printers cannot print.

// Nothing is drawn nearer than this to an edge of the paper.
inline constexpr double kPrintableEdgeMm = 5;
inline constexpr int kScaleBarCentimetres = 5;

// The bar, centred in the bottom margin, with a tick at every centimetre and its length ("5 cm")
// after it.
void DrawScaleBar(PdfContent& content, SizeMm page);
// "Print at actual size (100 %)" at the left of the bottom margin.
void DrawActualSizeNote(PdfContent& content);

}  // namespace tessaro
