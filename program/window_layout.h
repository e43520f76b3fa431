#pragma once

class QGroupBox;
class QListWidget;
class QString;
class QWidget;

namespace tessaro {

// Keeps the list as wide as its longest entry, or as its minimum width when that is more, so
// that no entry is cut; the width follows the entries as they are added or changed.
void FitListToEntries(QListWidget* list);

// Keeps the widget's room in its layout while it is hidden, so that the controls around it stay
// where they are.
void KeepRoomWhenHidden(QWidget* widget);

// Moves the controls placed inside the frame down below its title where they would lie under
// it, and lengthens the frame by as much.
void ClearTitle(QGroupBox* frame);

// The width a window needs for the window manager's title bar to show the whole title beside
// its icon and its buttons.
int WidthForTitle(const QWidget& window, const QString& title);

}  // namespace tessaro
