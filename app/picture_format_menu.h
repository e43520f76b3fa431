#pragma once

#include "program/picture_format.h"

class QMenu;

namespace tessaro {

// Adds the submenu "Picture Format" to menu: "BMP" and "PNG", exactly one of them checked.
// format starts as the user's stored choice (BMP when none was stored); choosing an item sets
// format, which every save command then writes in, and stores it for the next start.
QMenu* AddPictureFormatMenu(QMenu* menu, PictureFormat& format);

}  // namespace tessaro
