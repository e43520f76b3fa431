// The main window's picture view, status bar and the ways to a photo besides the import window:
// zoom and scroll, progress and save feedback, the file dialog, a dropped file and the recent
// photos.
#include <QAction>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/main_view.h"
#include "app/main_window.h"
#include "app/photo_sources.h"
#include "output/output_pictures.h"
#include "program/canvas_view.h"
#include "program/qt_canvas.h"
#include "support/test_folders.h"
#include "windows_support/import_driver.h"
#include "windows_support/started_main.h"

namespace fs = std::filesystem;
using tessaro::CanvasView;
using tessaro::Main;
using tessaro::MainView;
using tessaro::testing::IsFolderLocked;
using tessaro::testing::LoadPhoto;
using tessaro::testing::StartedMain;
using tessaro::testing::WriteBandsPhoto;

namespace {

// A started main window whose "Pictures" holds "bands.bmp", "tower.bmp" and "broken.bmp", which
// is no picture.
struct Started : StartedMain {
  Started() {
    WriteBandsPhoto(pictures() / "bands.bmp");
    WriteBandsPhoto(pictures() / "tower.bmp", 300, 520);
    std::ofstream(pictures() / "broken.bmp", std::ios::binary) << "BM not really";
  }
  fs::path pictures() const { return home.path() / "Pictures"; }
  QString picture(const char* name) const {
    return QString::fromStdString((pictures() / name).string());
  }
  MainView& view() { return *window.findChild<MainView*>("PictureArea"); }
  CanvasView& workView() { return *window.findChild<CanvasView*>("WorkFrame"); }
  QAction* action(const char* name) { return window.findChild<QAction*>(name); }
};

// What the enabled workflow items are: the stage the menus are in.
QStringList EnabledItems(Main& window) {
  QStringList names;
  for (QAction* item : {window.LoadBMP, window.LoadStipples, window.StartupPaintShop,
                        window.TemplateMenu, window.ChangeToStipples, window.PaintItNow,
                        window.ColorPickerSelect, window.PrintMenu, window.NextBestColors}) {
    if (item->isEnabled()) names << item->objectName();
  }
  return names;
}

// Drags the file onto the window and drops it there; true when the window took the drag.
bool DropFile(Main& window, const QString& path) {
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(path)});
  const QPoint middle = window.rect().center();
  QDragEnterEvent enter(middle, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(middle, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &drop);
  return drop.isAccepted();
}

QStringList MenuCaptions(QMenu* menu) {
  QStringList captions;
  for (const QAction* item : menu->actions()) {
    if (!item->isSeparator()) captions << item->text();
  }
  return captions;
}

void WheelOver(QWidget* viewport, QPoint at, int delta, Qt::KeyboardModifiers modifiers) {
  QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                    modifiers, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(viewport, &wheel);
}

}  // namespace

class MainViewTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(settingsFolder_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
  }

  void init() { QSettings(QStringLiteral("Tessaro"), QStringLiteral("Tessaro")).clear(); }

  // The zoom commands and Ctrl with the wheel scale only the view: the canvas stays as it was,
  // an enlarged picture shows each canvas pixel as a sharp block and scrolls.
  void zoomChangesOnlyTheViewAndScrolls() {
    Started started;
    Main& window = started.window;
    window.show();
    LoadPhoto(window, QStringLiteral("bands.bmp"));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const tessaro::Canvas before = window.data().WorkFrame;
    const QSize picture(before.width(), before.height());
    MainView& view = started.view();
    QCOMPARE(view.horizontalScrollBar()->maximum(), 0);

    QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(view.zoom(), 1.5);
    QTest::keyClick(&window, Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(view.zoom(), 2.0);
    QCOMPARE(started.workView().size(), picture * 2);
    QTRY_VERIFY(view.verticalScrollBar()->maximum() > 0);
    QCOMPARE(window.findChild<QLabel*>("ZoomLevel")->text(), QStringLiteral("200 %"));

    // Each canvas pixel is a 2 x 2 block of the canvas's colour; the band edges stay sharp.
    const QImage shown = started.workView().grab().toImage();
    const QImage canvas = tessaro::ImageFromCanvas(before);
    for (const QPoint pixel : {QPoint(0, 0), QPoint(5, picture.height() / 3 - 1),
                               QPoint(7, picture.height() / 3), QPoint(picture.width() - 1, 0)}) {
      for (const QPoint corner : {QPoint(0, 0), QPoint(1, 1)}) {
        QCOMPARE(shown.pixel(2 * pixel + corner), canvas.pixel(pixel));
      }
    }

    // The wheel alone scrolls; with Ctrl it zooms about the point under the pointer.
    const int scrolled = view.verticalScrollBar()->value();
    WheelOver(view.viewport(), QPoint(10, 10), -120, Qt::NoModifier);
    QVERIFY(view.verticalScrollBar()->value() > scrolled);
    const QPoint pointer(40, 30);
    const QPointF under((view.horizontalScrollBar()->value() + pointer.x()) / view.zoom(),
                        (view.verticalScrollBar()->value() + pointer.y()) / view.zoom());
    WheelOver(view.viewport(), pointer, 120, Qt::ControlModifier);
    QCOMPARE(view.zoom(), 3.0);
    QCOMPARE(view.horizontalScrollBar()->value() + pointer.x(), qRound(under.x() * 3));
    QCOMPARE(view.verticalScrollBar()->value() + pointer.y(), qRound(under.y() * 3));

    QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);  // fit to the window
    const QSize room = view.maximumViewportSize();
    QVERIFY(started.workView().width() <= room.width());
    QVERIFY(started.workView().height() <= room.height());
    QVERIFY(started.workView().width() == room.width() ||
            started.workView().height() == room.height());
    QTRY_COMPARE(view.verticalScrollBar()->maximum(), 0);

    QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
    QVERIFY(started.workView().width() < room.width());
    QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(view.zoom(), 1.0);
    QCOMPARE(started.workView().size(), picture);
    QVERIFY(window.data().WorkFrame == before);

    // A new photo shows at its own size.
    QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
    LoadPhoto(window, QStringLiteral("tower.bmp"));
    QCOMPARE(view.zoom(), 1.0);
    QCOMPARE(started.workView().size(),
             QSize(window.data().WorkFrame.width(), window.data().WorkFrame.height()));
  }

  // A photo file dropped on the window opens as the import window's pick would; other files, a
  // refused photo and a drop while a command runs change nothing.
  void aDroppedPhotoOpens() {
    Started started;
    Main& window = started.window;

    QVERIFY(!DropFile(
        window, QString::fromStdString((started.home.path() / "Data" / "Symbols.txt").string())));
    window.LockMenus(false);  // as while a command runs
    QVERIFY(!DropFile(window, started.picture("bands.bmp")));
    window.LockMenus(true);
    QCoreApplication::processEvents();
    QVERIFY(!window.data().PhotoLoaded);

    QVERIFY(DropFile(window, started.picture("bands.bmp")));
    QTRY_VERIFY(window.data().PhotoLoaded);
    QCOMPARE(window.data().PhotoName, std::string("bands"));
    QCOMPARE(EnabledItems(window),
             (QStringList{"LoadBMP", "StartupPaintShop", "TemplateMenu", "ChangeToStipples"}));

    window.ChangeToStipples->trigger();
    const QStringList stage = EnabledItems(window);
    const tessaro::Canvas before = window.data().WorkFrame;
    QVERIFY(DropFile(window, started.picture("broken.bmp")));
    QTRY_COMPARE(started.messages.shown.size(), std::size_t{1});
    QVERIFY(started.messages.shown[0].text.contains("broken.bmp"));
    QCOMPARE(started.messages.shown[0].title, QStringLiteral("Load Photo"));
    QCOMPARE(EnabledItems(window), stage);
    QCOMPARE(window.data().PhotoName, std::string("bands"));
    QVERIFY(window.data().WorkFrame == before);
  }

  // "Open Photo…" takes the photo picked in the file dialog; a cancelled dialog changes nothing.
  void openPhotoUsesTheFileDialog() {
    Started started;
    Main& window = started.window;
    QCOMPARE(window.OpenPhoto->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    // Answers the file dialog whenever it is found open, for as long as the returned timer
    // lives. The pick is typed into the file name field, as a user would type it: a file chosen
    // by selectFile may not be taken while the dialog is still reading its folder.
    const auto answeringTheDialog = [](const QString& pick) {
      auto poll = std::make_unique<QTimer>();
      QObject::connect(poll.get(), &QTimer::timeout, [pick] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (pick.isEmpty() || name == nullptr) {
          dialog->reject();
        } else {
          name->setText(pick);
          static_cast<QDialog*>(dialog)->accept();
        }
      });
      poll->start(10);
      return poll;
    };

    {
      const auto answering = answeringTheDialog(QString());
      window.OpenPhoto->trigger();
    }
    QVERIFY(!window.data().PhotoLoaded);
    QCOMPARE(EnabledItems(window), QStringList{"LoadBMP"});

    {
      const auto answering = answeringTheDialog(started.picture("tower.bmp"));
      window.OpenPhoto->trigger();
    }
    QVERIFY(window.data().PhotoLoaded);
    QCOMPARE(window.data().PhotoName, std::string("tower"));
    QVERIFY(window.ChangeToStipples->isEnabled());
  }

  // Every photo opened goes to the top of "Recent Photos", eight at most; picking one opens it.
  // Photos gone from the disk leave the menu.
  void recentPhotosReopen() {
    Started started;
    Main& window = started.window;
    QMenu* recent = window.RecentPhotosMenu->menu();
    QCOMPARE(MenuCaptions(recent), QStringList{"No Recent Photos"});

    LoadPhoto(window, QStringLiteral("bands.bmp"));
    LoadPhoto(window, QStringLiteral("tower.bmp"));
    QVERIFY(DropFile(window, started.picture("bands.bmp")));
    QTRY_COMPARE(MenuCaptions(recent),
                 (QStringList{"&1 bands.bmp", "&2 tower.bmp", "&Clear Recent Photos"}));
    QCOMPARE(recent->actions().at(1)->data().toString(), started.picture("tower.bmp"));

    recent->actions().at(1)->trigger();
    QTRY_COMPARE(window.data().PhotoName, std::string("tower"));
    QCOMPARE(MenuCaptions(recent).first(), QStringLiteral("&1 tower.bmp"));

    for (int copy = 0; copy < 10; ++copy) {
      const QString name = QStringLiteral("copy%1.bmp").arg(copy);
      fs::copy_file(started.pictures() / "bands.bmp", started.pictures() / name.toStdString());
      QVERIFY(DropFile(window, started.picture(name.toLatin1().constData())));
      QTRY_COMPARE(window.data().PhotoName, "copy" + std::to_string(copy));
    }
    QStringList expected;
    for (int copy = 9, number = 1; copy >= 2; --copy, ++number) {
      expected << QStringLiteral("&%1 copy%2.bmp").arg(number).arg(copy);
    }
    QCOMPARE(MenuCaptions(recent), expected + QStringList{"&Clear Recent Photos"});

    fs::remove(started.pictures() / "copy8.bmp");
    emit recent->aboutToShow();
    QCOMPARE(MenuCaptions(recent).at(1), QStringLiteral("&2 copy7.bmp"));

    // Without a difficulty no photo can be opened, by any of the ways.
    window.EasySet->trigger();
    QVERIFY(!window.LoadBMP->isEnabled());
    QVERIFY(!window.OpenPhoto->isEnabled());
    QVERIFY(!window.RecentPhotosMenu->isEnabled());
    QVERIFY(!DropFile(window, started.picture("bands.bmp")));
  }

  // A long command shows a progress bar; after a save the status bar names the pictures written
  // and offers the folder.
  void progressAndSaveFeedbackInTheStatusBar() {
    Started started;
    Main& window = started.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    LoadPhoto(window, QStringLiteral("bands.bmp"));
    auto* progress = window.findChild<QProgressBar*>("CommandProgress");
    auto* openFolder = window.findChild<QPushButton*>("OpenResultsFolder");
    QVERIFY(!progress->isVisible());

    // The command's ticks let a timer run meanwhile: it sees the progress bar and the caption.
    bool progressSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (!window.FileHeader->isEnabled() && progress->isVisible() &&
          !window.statusBar()->currentMessage().isEmpty()) {
        progressSeen = true;
      }
    });
    watch.start(0);
    QTest::qWait(40);  // longer than the ticks' throttle, so the first tick repaints
    window.ChangeToStipples->trigger();
    window.PaintItNow->trigger();
    watch.stop();
    QVERIFY(progressSeen);
    QVERIFY(!progress->isVisible());
    QVERIFY(window.statusBar()->currentMessage().isEmpty());
    QVERIFY(!openFolder->isVisible());

    window.SaveItAll->trigger();
    QTRY_VERIFY(started.messages.shown.empty());
    const QString message = window.statusBar()->currentMessage();
    const QString results = QString::fromStdString(window.data().folder.results().string());
    QVERIFY2(message.startsWith(QStringLiteral("Saved ")), qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral(" in ") + results), qPrintable(message));
    for (const char* name : {"bands  Easy Painting.BMP", "bands Easy Symbol Reference.BMP",
                             "bands  Easy Color Chart.BMP", "bands Easy PBS.BMP"}) {
      QVERIFY2(message.contains(QStringLiteral("\"%1\"").arg(name)), name);
      QVERIFY(fs::exists(window.data().folder.results() / name));
    }
    QVERIFY(openFolder->isVisible());

    // The next message replaces it, and the folder button goes with it.
    window.statusBar()->showMessage(QStringLiteral("something else"));
    QVERIFY(!openFolder->isVisible());
  }

  // "Save Everything" holds the results folder while it writes, so that another program saving
  // pictures of the same names waits for the four of this photo, and lets go of it afterwards.
  void saveEverythingHoldsTheResultsFolderWhileItWrites() {
    Started started;
    Main& window = started.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    LoadPhoto(window, QStringLiteral("bands.bmp"));
    window.ChangeToStipples->trigger();
    window.PaintItNow->trigger();
    const fs::path results = window.data().folder.results();
    QVERIFY(!IsFolderLocked(results));

    // The command's ticks let a timer look at the folder meanwhile.
    bool heldWhileSaving = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { heldWhileSaving |= IsFolderLocked(results); });
    watch.start(0);
    QTest::qWait(40);  // longer than the ticks' throttle, so the first tick lets the timer run
    window.SaveItAll->trigger();
    watch.stop();
    QTRY_VERIFY(started.messages.shown.empty());
    QVERIFY(heldWhileSaving);
    QVERIFY(!IsFolderLocked(results));
    QVERIFY(fs::exists(results / "bands Easy PBS.BMP"));
  }

 private:
  QTemporaryDir settingsFolder_;
};

QTEST_MAIN(MainViewTest)
#include "main_view_window_test.moc"
