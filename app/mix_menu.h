#pragma once

#include <functional>

class QMenu;

namespace tessaro {

// Adds the submenu "Mix From My Paints" to menu: "Off", "2 Paints" and "3 Paints", exactly one of
// them checked. mixPaints starts as the user's stored choice (off when none was stored);
// choosing an item sets it to 0, 2 or 3, which the next conversion mixes by, stores it for the
// next start and calls chosen.
QMenu* AddMixMenu(QMenu* menu, int& mixPaints, const std::function<void()>& chosen);

}  // namespace tessaro
