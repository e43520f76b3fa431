#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QMenu;
class QWidget;

namespace tessaro {

// The ways to a photo besides the import window: the platform's file dialog, the photos opened
// lately, and a file dropped on the window. Each hands over a path; the window imports it as it
// imports the import window's pick.

// Asks for a photo in the platform's file dialog, starting in folder; empty when cancelled.
QString AskForPhoto(QWidget* parent, const QString& folder);

// Whether the file name ends as a photo the program reads does: BMP, PNG or JPEG.
bool HasPhotoSuffix(const QString& fileName);

// The "Recent Photos" menu: the last eight photos opened, newest first, kept in the user's
// settings. Photos no longer on disk are left out of the menu. Picking one calls open.
class RecentPhotos : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaximum = 8;

  RecentPhotos(QMenu* menu, std::function<void(const QString&)> open);

  // The photo was opened: it goes to the top of the list.
  void add(const QString& path);
  // The list as kept, newest first.
  QStringList paths() const;

 private:
  void store(const QStringList& paths);
  void rebuildMenu();

  QMenu* menu_;
  std::function<void(const QString&)> open_;
};

// Lets a window take a photo file dropped on it: a single local file with a photo's suffix, at a
// time when canOpen says a photo may be opened.
class PhotoDropTarget : public QObject {
  Q_OBJECT

 public:
  PhotoDropTarget(QWidget* window, std::function<bool()> canOpen,
                  std::function<void(const QString&)> open);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<bool()> canOpen_;
  std::function<void(const QString&)> open_;
};

}  // namespace tessaro
