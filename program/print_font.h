#pragma once

#include <QFont>
#include <QStringList>

namespace tessaro {

// The sans-serif font of printed and PDF pages, at a size in points: Liberation Sans where it is
// installed, else a metric-compatible or plain sans-serif font.
QFont PrintFont(double points, bool bold = false);

}  // namespace tessaro
