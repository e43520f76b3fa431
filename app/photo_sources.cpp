/*
 * Brings photo paths in from a file dialog, a menu of earlier photos and drag and drop, and hands
 * the path on without reading the picture itself. The menu keeps no list in memory: each change
 * reads the stored list, edits it, writes it back and rebuilds the items from the settings. Menu
 * picks and drops both call open from a zero-delay timer, so the photo opens only after the menu
 * or drag event has been handled.
 */
#include "app/photo_sources.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "app/user_settings.h"

namespace tessaro {

namespace {

const QString kRecentPhotosKey = QStringLiteral("RecentPhotos");

// The one local file a drag carries, or an empty string.
QString DraggedFile(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasUrls()) return {};
  const QList<QUrl> urls = mime->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
  return urls.front().toLocalFile();
}

}  // namespace

QString AskForPhoto(QWidget* parent, const QString& folder) {
  return QFileDialog::getOpenFileName(
      parent, QStringLiteral("Open Photo"), folder,
      QStringLiteral("Photos (*.bmp *.png *.jpg *.jpeg);;BMP pictures (*.bmp);;"
                     "PNG pictures (*.png);;JPEG pictures (*.jpg *.jpeg);;All files (*)"));
}

bool HasPhotoSuffix(const QString& fileName) {
  // Only the part after the last dot counts, in either case: "Cat.JPG" gives "jpg" and passes,
  // "cat.bmp.txt" gives "txt" and does not.
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  return suffix == QLatin1String("bmp") || suffix == QLatin1String("png") ||
         suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
}

RecentPhotos::RecentPhotos(QMenu* menu, std::function<void(const QString&)> open)
    : QObject(menu), menu_(menu), open_(std::move(open)) {
  // Rebuilding at each opening picks up files deleted or restored since the last one.
  connect(menu_, &QMenu::aboutToShow, this, &RecentPhotos::rebuildMenu);
  rebuildMenu();
}

QStringList RecentPhotos::paths() const {
  return UserSettings().value(kRecentPhotosKey).toStringList();
}

void RecentPhotos::add(const QString& path) {
  // The absolute path makes a photo reached by a relative path match its earlier entry, so
  // removeAll moves it to the top instead of listing it twice.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList list = paths();
  list.removeAll(absolute);
  list.prepend(absolute);
  store(list);
}

void RecentPhotos::store(const QStringList& list) {
  // With eight photos stored, adding a new one makes nine, and mid drops the last, which is the
  // oldest.
  UserSettings().setValue(kRecentPhotosKey, list.mid(0, kMaximum));
  rebuildMenu();
}

void RecentPhotos::rebuildMenu() {
  menu_->clear();
  int number = 0;
  for (const QString& path : paths()) {
    // A missing file stays in the stored list and still takes one of its places. Numbers count
    // shown items only: if the second of three is gone, the third gets 2.
    if (!QFileInfo::exists(path)) continue;
    ++number;
    QAction* item =
        menu_->addAction(QStringLiteral("&%1 %2").arg(number).arg(QFileInfo(path).fileName()));
    item->setToolTip(path);
    item->setStatusTip(path);
    item->setData(path);
    // The menu is rebuilt by the opening itself; the photo opens once the menu has closed.
    connect(item, &QAction::triggered, this,
            [this, path] { QTimer::singleShot(0, this, [this, path] { open_(path); }); });
  }
  if (number == 0) {
    menu_->addAction(QStringLiteral("No Recent Photos"))->setEnabled(false);
    return;
  }
  menu_->addSeparator();
  connect(menu_->addAction(QStringLiteral("&Clear Recent Photos")), &QAction::triggered, this,
          [this] { store({}); });
}

PhotoDropTarget::PhotoDropTarget(QWidget* window, std::function<bool()> canOpen,
                                 std::function<void(const QString&)> open)
    : QObject(window), canOpen_(std::move(canOpen)), open_(std::move(open)) {
  window->setAcceptDrops(true);
  window->installEventFilter(this);
}

bool PhotoDropTarget::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // The enter and move events both derive from QDropEvent, so one cast serves the two cases.
      auto* drag = static_cast<QDropEvent*>(event);
      const QString file = DraggedFile(drag->mimeData());
      if (!file.isEmpty() && HasPhotoSuffix(file) && canOpen_()) {
        drag->acceptProposedAction();
      } else {
        drag->ignore();
      }
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QString file = DraggedFile(drop->mimeData());
      // The conditions are checked again here, since canOpen_ may answer differently than it did
      // during the drag.
      if (file.isEmpty() || !HasPhotoSuffix(file) || !canOpen_()) {
        drop->ignore();
        return true;
      }
      drop->acceptProposedAction();
      // The drag source waits for the drop to end; the import runs after it has.
      QTimer::singleShot(0, this, [this, file] { open_(file); });
      return true;
    }
    default: return QObject::eventFilter(watched, event);
  }
}

}  // namespace tessaro
