// The main window's picture view, status bar and the ways to a photo besides the import window:
// zoom and scroll, progress and save feedback, the file dialog, a dropped file and the recent
// photos.
#include <QAction>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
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
  QLabel* statusMessage() { return window.findChild<QLabel*>("StatusMessage"); }
  // Shows the window with bands.bmp changed to stipples and painted; false when it did not show.
  bool showPainted() {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return false;
    LoadPhoto(window, QStringLiteral("bands.bmp"));
    window.ChangeToStipples->trigger();
    window.PaintItNow->trigger();
    return true;
  }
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

int WorkFrameWidth(Main& window) { return window.data().WorkFrame.width(); }

// Whether the item can be given from the menu bar: it and every menu it sits in are enabled.
bool ReachableInTheMenus(const QAction* item) {
  if (!item->isEnabled()) return false;
  for (QObject* holder : item->associatedObjects()) {
    if (qobject_cast<QMenuBar*>(holder) != nullptr) return true;
    auto* menu = qobject_cast<QMenu*>(holder);
    if (menu != nullptr && ReachableInTheMenus(menu->menuAction())) return true;
  }
  return false;
}

// The text a rich-text label shows.
QString ShownText(const QLabel* label) {
  QTextDocument shown;
  shown.setHtml(label->text());
  return shown.toPlainText();
}

// Takes the URLs the program asks the desktop to open, instead of the desktop.
class UrlsOpened : public QObject {
  Q_OBJECT

 public slots:
  void open(const QUrl& url) { urls << url; }

 public:
  QList<QUrl> urls;
};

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

  // A picture smaller than the picture area, zoomed out below 100 % or in a window wider than
  // it, shows in the middle of the area, and zooming in from there keeps the point under the
  // pointer where it was.
  void aPictureSmallerThanTheAreaShowsInItsMiddle() {
    Started started;
    Main& window = started.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    LoadPhoto(window, QStringLiteral("bands.bmp"));
    MainView& view = started.view();
    const auto centred = [&] {
      const QRect shown(started.workView().mapTo(view.viewport(), QPoint()),
                        started.workView().size());
      const QPoint offset = shown.center() - view.viewport()->rect().center();
      return std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1;
    };

    view.setZoom(0.5);
    QTRY_VERIFY(centred());
    window.resize(window.width() + 200, window.height() + 100);
    view.setZoom(1.0);
    QTRY_VERIFY(view.viewport()->width() > started.workView().width());
    QTRY_VERIFY(centred());

    const QPoint pointer =
        started.workView().mapTo(view.viewport(), QPoint(started.workView().width() / 4, 10));
    view.setZoom(1.5, pointer);
    QTRY_VERIFY(view.horizontalScrollBar()->maximum() > 0);
    // The picture point under the pointer, a quarter of the way across, stays there.
    const QPoint under = started.workView().mapFrom(view.viewport(), pointer);
    QVERIFY2(std::abs(under.x() - qRound(1.5 * WorkFrameWidth(window) / 4)) <= 1,
             qPrintable(QString::number(under.x())));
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
    QVERIFY(started.statusMessage() != nullptr);
    const QString message = started.statusMessage()->toolTip();
    const QString results = QString::fromStdString(window.data().folder.results().string());
    QVERIFY2(message.startsWith(QStringLiteral("Saved ")), qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral(" in ") + results), qPrintable(message));
    for (const char* name : {"bands  Easy Painting.BMP", "bands Easy Symbol Reference.BMP",
                             "bands  Easy Color Chart.BMP", "bands Easy PBS.BMP"}) {
      QVERIFY2(message.contains(QStringLiteral("\"%1\"").arg(name)), name);
      QVERIFY(fs::exists(window.data().folder.results() / name));
    }
    QVERIFY(openFolder->isVisible());
  }

  // The saved message stays whole until the next command: the folder is a link, the full text
  // the tooltip, and neither opening the folder nor a passing message (a menu item's tip)
  // takes it away. The next command brings back the next step.
  void theSavedMessageStaysWholeUntilTheNextCommand() {
    Started started;
    Main& window = started.window;
    QVERIFY(started.showPainted());
    UrlsOpened opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");

    const QSize pictureRoom = started.view().viewport()->size();
    QTest::qWait(40);  // longer than the ticks' throttle, so that the save shows its caption
    window.SaveItAll->trigger();
    QLabel* label = started.statusMessage();
    QVERIFY(label != nullptr);
    // The window grows with the status bar: the picture keeps its room and does not scroll.
    QTRY_COMPARE(started.view().viewport()->size(), pictureRoom);
    QCOMPARE(started.view().verticalScrollBar()->maximum(), 0);
    const QString results = QString::fromStdString(window.data().folder.results().string());
    const QString saved = QStringLiteral(
                              "Saved \"bands  Easy Painting.BMP\", \"bands Easy Symbol "
                              "Reference.BMP\", \"bands  Easy Color Chart.BMP\" and \"bands "
                              "Easy PBS.BMP\" in %1")
                              .arg(results);
    const auto showsTheSavedMessage = [&] {
      QCOMPARE(label->toolTip(), saved);
      QVERIFY(label->isVisible());
      QCOMPARE(ShownText(label), saved);
      QVERIFY2(label->text().contains(
                   QStringLiteral("<a href=\"%1\">").arg(QUrl::fromLocalFile(results).toString())),
               qPrintable(label->text()));
      // Whole: the wrapped text has the height it needs, and no line is wider than the label.
      QTRY_VERIFY(label->height() >= label->heightForWidth(label->width()));
      QVERIFY(label->wordWrap());
      QVERIFY(window.findChild<QPushButton*>("OpenResultsFolder")->isVisible());
    };
    showsTheSavedMessage();
    if (QTest::currentTestFailed()) return;

    window.findChild<QPushButton*>("OpenResultsFolder")->click();
    emit label->linkActivated(QUrl::fromLocalFile(results).toString());
    QCOMPARE(opened.urls, QList<QUrl>(2, QUrl::fromLocalFile(results)));
    showsTheSavedMessage();
    if (QTest::currentTestFailed()) return;
    window.statusBar()->showMessage(QStringLiteral("a menu item's tip"));
    window.statusBar()->clearMessage();
    showsTheSavedMessage();
    if (QTest::currentTestFailed()) return;
    // The message is longer than a line of the window: it takes two.
    QVERIFY(label->height() >= 2 * label->fontMetrics().lineSpacing());
    if (QTest::currentTestFailed()) return;

    // Zooming is no command; showing the About box is.
    window.findChild<QAction*>("ZoomIn")->trigger();
    QCOMPARE(label->toolTip(), saved);
    window.ShowAbout->trigger();
    QCOMPARE(ShownText(label), QStringLiteral("Next: Save Everything"));
    QVERIFY(!window.findChild<QPushButton*>("OpenResultsFolder")->isVisible());
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  }

  // The toolbar holds the workflow's commands in their order, the menu items themselves, and
  // each button is open exactly where its item can be reached in the menus; the status bar
  // names the next step of each stage.
  void theToolbarFollowsTheMenusAndTheStatusBarNamesTheNextStep_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QStringList>("open");  // the buttons open while the menus are
    QTest::newRow("started") << QStringList{} << "Next: Load Photo" << QStringList{"LoadBMP"};
    QTest::newRow("photo") << QStringList{"photo"} << "Next: Change To Stipples"
                           << QStringList{"LoadBMP", "ChangeToStipples"};
    QTest::newRow("converted") << QStringList{"photo", "convert"} << "Next: Paint It"
                               << QStringList{"LoadBMP", "ColorPickerSelect", "PaintItNow"};
    QTest::newRow("painted") << QStringList{"photo", "convert", "paint"} << "Next: Save Everything"
                             << QStringList{"LoadBMP", "ColorPickerSelect", "SaveItAll",
                                            "SavePatternAsPdf"};
    QTest::newRow("painted, then a difficulty")
        << QStringList{"photo", "convert", "paint", "medium"} << "Next: Change To Stipples"
        << QStringList{"LoadBMP", "ChangeToStipples"};
    QTest::newRow("no difficulty") << QStringList{"easy"} << "Next: Load Photo" << QStringList{};
  }

  void theToolbarFollowsTheMenusAndTheStatusBarNamesTheNextStep() {
    QFETCH(QStringList, steps);
    QFETCH(QString, next);
    QFETCH(QStringList, open);
    Started started;
    Main& window = started.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* toolBar = window.findChild<QToolBar*>("WorkflowToolBar");
    QVERIFY(toolBar != nullptr && toolBar->isVisible());
    const QList<QAction*> workflow = {window.LoadBMP,           window.ChangeToStipples,
                                      window.ColorPickerSelect, window.PaintItNow,
                                      window.SaveItAll,         window.SavePatternAsPdf};
    QCOMPARE(toolBar->actions(), workflow);
    for (const QString& step : steps) {
      if (step == "photo") LoadPhoto(window, QStringLiteral("bands.bmp"));
      if (step == "convert") window.ChangeToStipples->trigger();
      if (step == "paint") window.PaintItNow->trigger();
      if (step == "medium") window.MediumSet->trigger();
      if (step == "easy") window.EasySet->trigger();
    }
    QVERIFY(started.messages.shown.empty());
    QCOMPARE(ShownText(started.statusMessage()), next);
    QCOMPARE(started.statusMessage()->toolTip(), next);

    for (const bool locked : {false, true}) {
      window.LockMenus(!locked);  // locked as while a command runs
      QStringList reachable;
      QStringList enabled;
      for (QAction* item : workflow) {
        QVERIFY2(!item->icon().isNull(), qPrintable(item->objectName()));
        if (ReachableInTheMenus(item)) reachable << item->objectName();
        if (toolBar->widgetForAction(item)->isEnabled()) enabled << item->objectName();
      }
      QCOMPARE(enabled, reachable);
      QCOMPARE(enabled, locked ? QStringList{} : open);
    }
    window.LockMenus(true);
  }

  // "Save Everything" holds the results folder while it writes, so that another program saving
  // pictures of the same names waits for the four of this photo, and lets go of it afterwards.
  void saveEverythingHoldsTheResultsFolderWhileItWrites() {
    Started started;
    Main& window = started.window;
    QVERIFY(started.showPainted());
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
