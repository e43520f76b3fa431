// The main window's commands where they meet a cancel, a failure or a message box, its size on
// the screen and its keyboard use.
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "app/main_window.h"
#include "editor/cleanup_window.h"
#include "editor/zoom_canvas.h"
#include "imaging/file_import.h"
#include "imaging/photo_import.h"
#include "paints/paint_shop.h"
#include "paints/template_shop.h"
#include "program/message_boxes.h"
#include "windows_support/import_driver.h"
#include "windows_support/program_home.h"

namespace fs = std::filesystem;
using tessaro::FileImport;
using tessaro::Main;
using tessaro::MessageBoxes;
using tessaro::ProgramData;
using tessaro::ProgramFolder;
using tessaro::testing::Click;
using tessaro::testing::LoadPhoto;
using tessaro::testing::ProgramHome;
using tessaro::testing::WhenImportOpens;
using tessaro::testing::WriteBandsPhoto;

namespace {

// Records every message box with the state the main window was in while it showed.
class RecordingMessages final : public MessageBoxes {
 public:
  struct Shown {
    QString text;
    QString title;
    Buttons buttons;
    bool busyPointer;
    bool menusLocked;
  };

  Answer show(QWidget*, const QString& text, const QString& title, Buttons buttons, Icon) override {
    shown.push_back({text, title, buttons, QGuiApplication::overrideCursor() != nullptr,
                     window != nullptr && !window->FileHeader->isEnabled()});
    if (buttons == Buttons::OkCancel) return okCancelAnswer;
    return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
  }

  Main* window = nullptr;
  Answer okCancelAnswer = Answer::Ok;  // how OK / Cancel questions are answered
  std::vector<Shown> shown;
};

// A started main window over a program folder whose "Pictures" holds a landscape photo
// "bands.bmp", a portrait photo "tower.bmp" and a file "broken.bmp" that is no picture.
struct Started {
  Started() {
    WriteBandsPhoto(home.path() / "Pictures" / "bands.bmp");
    WriteBandsPhoto(home.path() / "Pictures" / "tower.bmp", 300, 520);
    std::ofstream(home.path() / "Pictures" / "broken.bmp", std::ios::binary) << "BM not really";
    messages.window = &window;
    ready = window.startUp() == Main::StartUp::Ready;
  }
  ProgramHome home;
  RecordingMessages messages;
  Main window{ProgramFolder(home.path()), messages};
  bool ready = false;

  // Loads bands.bmp, changes it to stipples and paints it: stage 4.
  void paint() {
    LoadPhoto(window, QStringLiteral("bands.bmp"));
    window.ChangeToStipples->trigger();
    window.PaintItNow->trigger();
  }

  // Runs one step of work on the picture: "photo", "convert", "paint", or "touch up" followed by
  // what is done in the editor: "edit" (a red stipple dragged onto a green one), "save",
  // "reload", and "accept" or "cancel".
  void work(const QString& step) {
    if (step == "photo") return LoadPhoto(window, QStringLiteral("bands.bmp"));
    if (step == "convert") return window.ChangeToStipples->trigger();
    if (step == "paint") return window.PaintItNow->trigger();
    QVERIFY2(step.startsWith("touch up"), qPrintable(step));
    window.ColorPickerSelect->trigger();
    auto* editor = window.findChild<tessaro::Cleanup*>();
    QVERIFY(editor != nullptr);
    for (const QString& action : step.sliced(8).split(' ', Qt::SkipEmptyParts)) {
      if (action == "edit") {
        QWidget* view = editor->PaintingPicture;
        const QPoint green(4, editor->editor().viewHeight() / 2);
        const int edits = editor->undoStack().count();
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseMove(view, green);
        QTest::mouseRelease(view, Qt::LeftButton, {}, green);
        QCOMPARE(editor->undoStack().count(), edits + 1);
      } else if (action == "save") {
        editor->SaveIt->click();
      } else if (action == "reload") {
        editor->LoadIt->click();
      } else if (action == "accept") {
        editor->Accept->click();
      } else {
        QCOMPARE(action, QStringLiteral("cancel"));
        editor->QuitNow->click();
      }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

// The enabled states of the workflow items: the stage the menus are in.
QStringList EnabledItems(Main& window) {
  QStringList names;
  for (QAction* item : {window.LoadBMP, window.LoadStipples, window.StartupPaintShop,
                        window.TemplateMenu, window.ChangeToStipples, window.PaintItNow,
                        window.ColorPickerSelect, window.PrintMenu, window.NextBestColors}) {
    if (item->isEnabled()) names << item->objectName();
  }
  return names;
}

QScrollArea* PictureArea(Main& window) { return window.findChild<QScrollArea*>("PictureArea"); }

QSize WorkFrameSize(Main& window) {
  return {window.data().WorkFrame.width(), window.data().WorkFrame.height()};
}

QString Caption(const QAction* item) { return QString(item->text()).remove('&'); }

}  // namespace

class MainWindowCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // A cancelled or failed import leaves the stage, the photo and its picture as they were.
  void aGivenUpImportKeepsTheStage_data() {
    QTest::addColumn<bool>("painted");
    QTest::addColumn<QString>("pick");  // empty: OK without a pick, then Cancel
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("messages");
    QTest::newRow("painted, cancelled") << true << "bands.bmp" << true << 0;
    QTest::newRow("painted, broken file") << true << "broken.bmp" << false << 1;
    QTest::newRow("no photo, OK without a pick, cancelled") << false << "" << true << 1;
    QTest::newRow("no photo, broken file") << false << "broken.bmp" << false << 1;
  }

  void aGivenUpImportKeepsTheStage() {
    QFETCH(bool, painted);
    QFETCH(QString, pick);
    QFETCH(bool, cancel);
    QFETCH(int, messages);
    Started started;
    QVERIFY(started.ready);
    Main& window = started.window;
    if (painted) started.paint();
    const QStringList stage = EnabledItems(window);
    const ProgramData before = window.data();

    WhenImportOpens([&](FileImport& import) {
      if (pick.isEmpty()) {
        import.OKButton->click();
      } else {
        Click(import.ImportFile, pick);
      }
      if (cancel) {
        import.CancelButton->click();
      } else {
        import.OKButton->click();
      }
    });
    window.LoadBMP->trigger();

    QCOMPARE(int(started.messages.shown.size()), messages);
    QCOMPARE(EnabledItems(window), stage);
    QCOMPARE(window.data().PhotoLoaded, before.PhotoLoaded);
    QCOMPARE(window.data().PhotoName, before.PhotoName);
    QVERIFY(window.data().WorkFrame == before.WorkFrame);
    QVERIFY(window.FileHeader->isEnabled());
  }

  // The import window says so when its folder has vanished, instead of showing empty lists
  // without a word; a folder that is there shows no such message.
  void theImportWindowSaysWhenItsFolderIsMissing_data() {
    QTest::addColumn<bool>("removed");
    QTest::newRow("Pictures there") << false;
    QTest::newRow("Pictures removed") << true;
  }

  void theImportWindowSaysWhenItsFolderIsMissing() {
    QFETCH(bool, removed);
    Started started;
    QVERIFY(started.ready);
    const fs::path pictures = started.home.path() / "Pictures";
    if (removed) fs::remove_all(pictures);
    bool shown = false;
    QString text;
    WhenImportOpens([&](FileImport& import) {
      auto* missing = import.findChild<QLabel*>("MissingFolder");
      shown = missing != nullptr && missing->isVisible();
      if (missing != nullptr) text = missing->text();
      import.CancelButton->click();
    });
    started.window.LoadBMP->trigger();

    QCOMPARE(shown, removed);
    if (removed) {
      QCOMPARE(text, QStringLiteral("The folder %1 does not exist. Choose another drive or folder.")
                         .arg(QString::fromStdString(pictures.string())));
    }
    QVERIFY(started.messages.shown.empty());
  }

  // Opening a shop returns the picture to the photo. Where that throws away a painting or
  // touch-up edits that no stipple file holds, it asks first; "Cancel" keeps everything as it
  // was and opens nothing, and the next try asks again.
  void aShopAsksBeforeItDiscardsThePaintingOrUnsavedTouchUpEdits_data() {
    QTest::addColumn<QString>("shop");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("asked");
    struct Work {
      const char* name;
      QStringList steps;
      bool asked;
    };
    const Work works[] = {
        {"a photo", {"photo"}, false},
        {"converted", {"photo", "convert"}, false},
        {"painted", {"photo", "convert", "paint"}, true},
        {"touched up", {"photo", "convert", "touch up edit accept"}, true},
        {"touched up and saved", {"photo", "convert", "touch up edit save accept"}, false},
        {"touched up, saved, edited again",
         {"photo", "convert", "touch up edit save edit accept"},
         true},
        {"touched up, then loaded and converted again",
         {"photo", "convert", "touch up edit accept", "photo", "convert"},
         false},
        {"touched up, then opened and cancelled",
         {"photo", "convert", "touch up edit accept", "touch up cancel"},
         true},
        {"touched up, then opened and saved",
         {"photo", "convert", "touch up edit accept", "touch up save accept"},
         false},
        {"touched up again after a save, then reloaded",
         {"photo", "convert", "touch up edit save accept", "touch up edit accept",
          "touch up reload accept"},
         false},
        {"touched up and saved, then painted",
         {"photo", "convert", "touch up edit save accept", "paint"},
         true},
    };
    for (const QString shop : {"Paint Shop", "Template Shop"}) {
      for (const Work& work : works) {
        QTest::addRow("%s, %s", qPrintable(shop), work.name) << shop << work.steps << work.asked;
      }
    }
  }

  void aShopAsksBeforeItDiscardsThePaintingOrUnsavedTouchUpEdits() {
    QFETCH(QString, shop);
    QFETCH(QStringList, steps);
    QFETCH(bool, asked);
    Started started;
    QVERIFY(started.ready);
    Main& window = started.window;
    for (const QString& step : steps) {
      started.work(step);
      if (QTest::currentTestFailed()) return;
    }
    QAction* item = shop == "Paint Shop" ? window.StartupPaintShop : window.RunTemplateShop;
    const auto shopWindow = [&]() -> QWidget* {
      if (shop == "Paint Shop") return window.findChild<tessaro::PaintShop*>();
      return window.findChild<tessaro::TemplateShop*>();
    };
    QVERIFY(item->isEnabled());
    QVERIFY(started.messages.shown.empty());

    if (asked) {
      const QStringList stage = EnabledItems(window);
      const QString caption = window.windowTitle();
      const ProgramData before = window.data();
      started.messages.okCancelAnswer = MessageBoxes::Answer::Cancel;
      item->trigger();
      QCOMPARE(started.messages.shown.size(), std::size_t{1});
      const RecordingMessages::Shown& question = started.messages.shown[0];
      QCOMPARE(question.text, QStringLiteral("The painted picture and unsaved touch-up edits will "
                                             "be discarded.\nAre you CERTAIN you want to "
                                             "continue?"));
      QCOMPARE(question.title, QStringLiteral("Caution"));
      QCOMPARE(question.buttons, MessageBoxes::Buttons::OkCancel);
      QVERIFY(!question.busyPointer);
      QVERIFY(shopWindow() == nullptr);
      QCOMPARE(EnabledItems(window), stage);
      QCOMPARE(window.windowTitle(), caption);
      QVERIFY(window.FileHeader->isEnabled());
      QVERIFY(window.data().WorkFrame == before.WorkFrame);
      QVERIFY(window.data().StippleGrid == before.StippleGrid);
      QCOMPARE(window.data().PaintColors, before.PaintColors);
      started.messages.okCancelAnswer = MessageBoxes::Answer::Ok;
    }

    item->trigger();
    QCOMPARE(started.messages.shown.size(), std::size_t{asked ? 2u : 0u});
    QVERIFY(shopWindow() != nullptr);
    QVERIFY(!window.FileHeader->isEnabled());  // the shop holds the menus
  }

  // Changing the difficulty when the photo can no longer be read keeps the previous difficulty,
  // stipple size, picture and stage, and says why.
  void aDifficultyChangeOnAnUnreadablePhotoKeepsTheState() {
    Started started;
    QVERIFY(started.ready);
    Main& window = started.window;
    started.paint();
    const QStringList stage = EnabledItems(window);
    const ProgramData before = window.data();
    fs::remove(started.home.path() / "Pictures" / "bands.bmp");

    window.MediumSet->trigger();

    QCOMPARE(started.messages.shown.size(), std::size_t{1});
    QVERIFY2(started.messages.shown[0].text.contains("bands.bmp"),
             qPrintable(started.messages.shown[0].text));
    QCOMPARE(started.messages.shown[0].title, QStringLiteral("Medium"));
    QVERIFY(window.EasySet->isChecked());
    QVERIFY(!window.MediumSet->isChecked() && !window.HardSet->isChecked());
    const ProgramData& data = window.data();
    QCOMPARE(data.StippleSize, 8);
    QCOMPARE(data.HalfStippleSize, 4);
    QCOMPARE(data.checkedDifficulty, tessaro::Difficulty::Easy);
    QVERIFY(data.WorkFrame == before.WorkFrame);
    QVERIFY(data.PixelPaintMap == before.PixelPaintMap);
    QCOMPARE(EnabledItems(window), stage);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
  }

  // Every message box of a failing command shows with the normal pointer and the menus open.
  void messagesShowOutsideTheBusyState_data() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("import") << "import";
    QTest::newRow("difficulty") << "difficulty";
    QTest::newRow("save") << "save";
  }

  void messagesShowOutsideTheBusyState() {
    QFETCH(QString, failure);
    Started started;
    QVERIFY(started.ready);
    Main& window = started.window;
    started.paint();
    if (failure == "import") {
      LoadPhoto(window, QStringLiteral("broken.bmp"));
    } else if (failure == "difficulty") {
      fs::remove(started.home.path() / "Pictures" / "bands.bmp");
      window.HardSet->trigger();
    } else {
      fs::remove_all(window.data().folder.results());
      window.SaveReference->trigger();
    }

    QCOMPARE(started.messages.shown.size(), std::size_t{1});
    QVERIFY(!started.messages.shown[0].busyPointer);
    QVERIFY(!started.messages.shown[0].menusLocked);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QVERIFY(window.FileHeader->isEnabled());
  }

  // A single save command whose picture cannot be written, its name taken by a folder, says so
  // under the command's caption, and the status bar does not call it saved.
  void aSaveThatCannotWriteItsPictureSaysSo_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("picture");
    QTest::newRow("painted picture") << "PrintWorkform"
                                     << "bands  Easy Painting.BMP";
    QTest::newRow("symbol reference") << "SaveReference"
                                      << "bands Easy Symbol Reference.BMP";
    QTest::newRow("paint by symbol") << "PrintAll"
                                     << "bands Easy PBS.BMP";
  }

  void aSaveThatCannotWriteItsPictureSaysSo() {
    QFETCH(QString, command);
    QFETCH(QString, picture);
    Started started;
    QVERIFY(started.ready);
    Main& window = started.window;
    started.paint();
    const fs::path target = window.data().folder.results() / picture.toStdString();
    fs::create_directory(target);
    QAction* item = window.findChild<QAction*>(command);
    QVERIFY(item != nullptr && item->isEnabled());

    item->trigger();

    QCOMPARE(started.messages.shown.size(), std::size_t{1});
    QCOMPARE(started.messages.shown[0].title, Caption(item));
    QVERIFY2(started.messages.shown[0].text.contains(QString::fromStdString(target.string())),
             qPrintable(started.messages.shown[0].text));
    const QString status = window.findChild<QLabel*>("StatusMessage")->toolTip();
    QCOMPARE(status, QStringLiteral("Next: Save Everything"));
    QVERIFY(fs::is_directory(target));
  }

  // The window takes the picture's size, a smaller one too, as far as the screen's free area
  // allows, with its frame at the top-left corner of that area. A portrait photo is made nearly
  // as tall as the screen, which leaves too little room for the menu bar, the toolbar and the
  // status bar: it scrolls up and down, in a window as tall as the free area.
  void theWindowFitsEachPictureAndTheScreen() {
    Started started;
    QVERIFY(started.ready);
    Main& window = started.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    QTRY_COMPARE(window.frameGeometry().topLeft(), available.topLeft());  // from the start
    const int toolBarWidth = window.findChild<QToolBar*>("WorkflowToolBar")->sizeHint().width();

    for (const auto& [photo, fits] :
         {std::pair{"bands.bmp", true}, {"tower.bmp", false}, {"bands.bmp", true}}) {
      LoadPhoto(window, photo);
      QCOMPARE(window.data().PhotoName + ".bmp", std::string(photo));
      // The picture fills the window, which is only as much wider as its menu bar and its
      // toolbar need.
      const QSize picture = WorkFrameSize(window);
      const int width =
          std::max({picture.width(), window.menuBar()->sizeHint().width(), toolBarWidth});
      QScrollArea* area = PictureArea(window);
      QCOMPARE(area->widget()->size(), picture);
      if (fits) {
        QTRY_COMPARE(area->viewport()->size(), QSize(width, picture.height()));
        QCOMPARE(area->verticalScrollBar()->maximum(), 0);
      } else {
        QTRY_COMPARE(window.frameGeometry().height(), available.height());
        QCOMPARE(area->verticalScrollBar()->maximum(),
                 picture.height() - area->viewport()->height());
      }
      QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
      QTRY_COMPARE(window.frameGeometry().topLeft(), available.topLeft());
      QVERIFY(available.contains(window.frameGeometry()));
    }
  }

  // A picture larger than the screen's free area scrolls in a window that fits the area.
  void aPictureLargerThanTheScreenScrolls() {
    Started started;
    QVERIFY(started.ready);
    Main& window = started.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    tessaro::Photo photo;
    photo.path = "wide.bmp";
    photo.width = 4 * available.width();
    photo.height = 3 * available.width();
    photo.pixels.resize(photo.width / 8, photo.height / 8);
    tessaro::SilentProgress silent;
    const tessaro::ScreenSize large{2 * available.width(), 2 * available.height()};
    QVERIFY(tessaro::LoadNewPicture(window.data(), photo, large, silent).ok());
    window.showWorkFrame(true);
    QVERIFY(WorkFrameSize(window).width() > available.width());

    window.fitWindowToPicture();

    QTRY_COMPARE(window.frameGeometry().topLeft(), available.topLeft());
    QVERIFY(available.contains(window.frameGeometry()));
    QScrollArea* area = PictureArea(window);
    QTRY_VERIFY(area->horizontalScrollBar()->maximum() > 0);
    QCOMPARE(area->horizontalScrollBar()->maximum() + area->viewport()->width(),
             WorkFrameSize(window).width());
  }

  // Every menu and item has a mnemonic of its own within its menu; the captions read as before.
  void everyMenuAndItemHasAMnemonic() {
    Started started;
    QVERIFY(started.ready);
    Main& window = started.window;
    // "View" follows the program's own menus.
    const QStringList topLevel = {"Picture", "Difficulty", "Final Paints", "Tools",
                                  "About",   "Exit",       "View"};
    QStringList captions;
    for (QAction* menu : window.menuBar()->actions()) captions << Caption(menu);
    QCOMPARE(captions, topLevel);

    std::vector<QList<QAction*>> groups = {window.menuBar()->actions()};
    for (QAction* menu : {window.FileHeader, window.Difficulty, window.SetPaintMax,
                          window.TemplateMenu, window.PrintMenu, window.SampleMethod,
                          window.findChild<QMenu*>("PictureFormatMenu")->menuAction()}) {
      groups.push_back(menu->menu()->actions());
    }
    for (const QList<QAction*>& group : groups) {
      QSet<QChar> keys;
      for (const QAction* item : group) {
        const QString text = item->text();
        QCOMPARE(text.count('&'), 1);
        const QChar key = text.at(text.indexOf('&') + 1).toLower();
        QVERIFY2(!keys.contains(key), qPrintable(text));
        keys.insert(key);
      }
    }
    QCOMPARE(Caption(window.PrintAll), QStringLiteral("Prepair and Save Paint by Symbol"));
    QCOMPARE(Caption(window.SamplePixel), QStringLiteral("Pixel Sampleing"));
  }

  void theUsualShortcutsRunTheirCommandsWhereTheMenusOfferThem() {
    Started started;
    QVERIFY(started.ready);
    Main& window = started.window;
    QCOMPARE(window.LoadBMP->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(window.SaveItAll->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(window.EndItAll->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(window.ShowAbout->shortcut(), QKeySequence(Qt::Key_F1));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(&window, Qt::Key_F1);
    QCOMPARE(started.messages.shown.size(), std::size_t{1});
    QCOMPARE(started.messages.shown[0].title, QStringLiteral("About Tessaro"));

    window.LockMenus(false);  // as while a command runs
    QTest::keyClick(&window, Qt::Key_F1);
    window.LockMenus(true);
    // No painting yet: "Save" is disabled, and so is its "Save Everything".
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(started.messages.shown.size(), std::size_t{1});
    QVERIFY(fs::is_empty(window.data().folder.results()));
  }

  // Alt with a menu's mnemonic opens it, and so does F10 for the first menu.
  void theKeyboardOpensTheMenus_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Alt+P") << int(Qt::Key_P) << int(Qt::AltModifier) << "FileHeader";
    QTest::newRow("Alt+F") << int(Qt::Key_F) << int(Qt::AltModifier) << "SetPaintMax";
    QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier) << "FileHeader";
  }

  void theKeyboardOpensTheMenus() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, menu);
    Started started;
    QVERIFY(started.ready);
    Main& window = started.window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QMenu* opened = window.findChild<QAction*>(menu)->menu();

    QTest::keyClick(&window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(opened->isVisible());
    opened->close();
  }
};

QTEST_MAIN(MainWindowCommandsTest)
#include "main_window_commands_window_test.moc"
