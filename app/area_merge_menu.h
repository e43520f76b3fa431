#pragma once

class QMenu;

namespace tessaro {

// Adds the submenu "Merge Areas Smaller Than" to menu: "Off" and the offered sizes in stipples,
// exactly one of them checked, the one equal to minimumArea. Choosing an item sets minimumArea,
// which the next "Paint It" uses.
QMenu* AddAreaMergeMenu(QMenu* menu, int& minimumArea);

}  // namespace tessaro
