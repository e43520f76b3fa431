/*
 * Checks the main window's start-up outcomes, its menu stages, its About box and its closing,
 * mostly against a real program folder on disk. The start-up tests prepare or damage that folder
 * first, then build the window over it with a message recorder, and call startUp() last, because
 * the start reads what is on disk. The later tests take a StartedMain, which bundles a window, its
 * messages and the result of a start already made, and check for Ready before anything else. The
 * test class holds no state, so each test works on its own folder and window.
 */
#include <QAction>
#include <QImage>
#include <QScreen>
#include <QScrollArea>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "app/main_window.h"
#include "support/file_size_limit.h"
#include "windows_support/program_home.h"
#include "windows_support/scripted_messages.h"
#include "windows_support/started_main.h"

namespace fs = std::filesystem;
using tessaro::Main;
using tessaro::ProgramFolder;
using tessaro::testing::ProgramHome;
using tessaro::testing::ScriptedMessages;
using tessaro::testing::StartedMain;

// Qt Test runs each private slot as a test. A slot whose name ends in _data only supplies the rows
// with which the slot of the same name is repeated.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // Names come back in the order of the list below, not in the order of enabling, so expected
  // lists must keep that order too. NextBestColors is not in the list and needs its own check.
  static QStringList enabledItems(Main& window) {
    QStringList names;
    for (QAction* item :
         {window.LoadBMP, window.LoadStipples, window.StartupPaintShop, window.TemplateMenu,
          window.ChangeToStipples, window.PaintItNow, window.ColorPickerSelect, window.PrintMenu}) {
      if (item->isEnabled()) names << item->objectName();
    }
    return names;
  }

 private slots:
  void firstStartCreatesPicturesAndEnds() {
    ProgramHome home(false);
    ScriptedMessages messages;
    Main window(ProgramFolder(home.path()), messages);

    QCOMPARE(window.startUp(), Main::StartUp::FirstRun);

    QVERIFY(fs::is_directory(home.path() / "Pictures"));
    // QCOMPARE leaves the test function when it fails, so the indexing below never reaches into an
    // empty list.
    QCOMPARE(messages.shown.size(), size_t{1});
    const QStringList lines = messages.shown[0].text.split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("First Time Ran.. Pictures Folder Created."));
    QCOMPARE(lines[1], QStringLiteral("Program Will Exit To Allow You To Place Your .BMP "
                                      "Pictures In This Folder."));
    QCOMPARE(lines[2], QString::fromStdString((home.path() / "Pictures").string()));
    QCOMPARE(messages.shown[0].title, QStringLiteral("Tessaro"));
    // No catalogue colours are loaded here, while a Ready start has 1401: a first run ends before
    // the paint catalogue is taken in.
    QCOMPARE(window.data().MasterColors.count(), 0);
  }

  void emptyFolderGetsDeliveredDataAndTheFirstRunMessage() {
    // Declared first and so destroyed last: the folder is deleted only after the window that uses
    // it is gone.
    QTemporaryDir empty;
    const fs::path home =
        tessaro::ResolveProgramHome(TESSARO_BUILD_DIR, empty.path().toStdString()).folder;
    ScriptedMessages messages;
    Main window(ProgramFolder(home), messages);

    QCOMPARE(window.startUp(), Main::StartUp::FirstRun);
    QVERIFY(fs::exists(home / "Data" / "tessaropaint.csv"));
    QVERIFY(fs::is_directory(home / "Pictures"));
  }

  // A program folder that took no byte of the delivered data (a full disk): the start says why
  // and ends before it makes a data folder that the next start would not fill.
  void aFailedCopyOfTheDeliveredDataIsShownAndEndsTheStart() {
    QTemporaryDir empty;
    tessaro::ResolvedHome home;
    {
      // The limit lives only in this block, so it covers the copying but not the start that
      // follows. The result is declared outside the block to outlive it.
      const tessaro::testing::FileSizeLimit noNewBytes(0);
      home = tessaro::ResolveProgramHome(TESSARO_BUILD_DIR, empty.path().toStdString());
    }
    ScriptedMessages messages;
    Main window(ProgramFolder(home.folder), messages);

    // The copy was tried before a window existed to report it, so its outcome is handed to
    // startUp(), which shows the message.
    QCOMPARE(window.startUp(home.deliveredData), Main::StartUp::Failed);
    QCOMPARE(messages.shown.size(), size_t{1});
    QVERIFY2(messages.shown[0].text.startsWith(
                 QStringLiteral("Cannot copy the delivered data into ") + empty.path()),
             qPrintable(messages.shown[0].text));
    QCOMPARE(messages.shown[0].title, QStringLiteral("Tessaro"));
    // Empty also rules out a Pictures folder and a zero-length file left by the copy.
    QVERIFY(fs::is_empty(home.folder));
  }

  void normalStartShowsStageOneWithDefaults() {
    ProgramHome home;
    ScriptedMessages messages;
    Main window(ProgramFolder(home.path()), messages);

    QCOMPARE(window.startUp(), Main::StartUp::Ready);

    QVERIFY(messages.shown.empty());
    QVERIFY(fs::is_directory(home.path() / "Results"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Tessaro"));
    QCOMPARE(enabledItems(window), QStringList{"LoadBMP"});
    QVERIFY(!window.NextBestColors->isEnabled());
    QVERIFY(window.EasySet->isChecked() && !window.MediumSet->isChecked() &&
            !window.HardSet->isChecked());
    QVERIFY(window.Set50Colors->isChecked() && !window.Set16Colors->isChecked());
    QVERIFY(window.AveragePixel->isChecked() && !window.SamplePixel->isChecked());
    const tessaro::ProgramData& data = window.data();
    QCOMPARE(data.StippleSize, 8);
    QCOMPARE(data.HalfStippleSize, 4);
    QCOMPARE(data.MaxFinalColors, 50);
    // This number depends on the catalogue in the program folder and has to change along with it.
    QCOMPARE(data.MasterColors.count(), 1401);
    QVERIFY(data.PaintColors.count() > 0);
    QCOMPARE(data.symbols.PaintSymbolChars[24], '0');
    QVERIFY(!data.CaptureFrame.empty());
  }

  // The window starts at a comfortable share of the screen's free area, however small the
  // start-up picture, which shows whole in its middle.
  void theStartWindowTakesAShareOfTheScreen_data() {
    QTest::addColumn<QSize>("picture");  // empty: the delivered start-up picture
    QTest::newRow("delivered picture") << QSize();
    QTest::newRow("small picture") << QSize(160, 120);
  }

  void theStartWindowTakesAShareOfTheScreen() {
    QFETCH(QSize, picture);
    ProgramHome home;
    // A default QSize is -1 by -1 and counts as empty, so the first row keeps the delivered
    // picture. The second row overwrites it with a plain 160 by 120 one before the window is
    // built.
    if (!picture.isEmpty()) {
      QImage small(picture, QImage::Format_RGB32);
      small.fill(qRgb(90, 120, 200));
      QVERIFY(small.save(QString::fromStdString((home.path() / "Data" / "Vornela.bmp").string()),
                         "BMP"));
    }
    ScriptedMessages messages;
    Main window(ProgramFolder(home.path()), messages);
    QCOMPARE(window.startUp(), Main::StartUp::Ready);
    window.show();
    // Sizes, frame and layout are only dependable once the platform has really shown the window.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QSize available = window.screen()->availableGeometry().size();
    // Multiplying first keeps the integer division accurate: a free width of 1000 gives 2000 / 3 =
    // 666, whereas 2 / 3 alone would be 0.
    QVERIFY(window.width() >= available.width() * 2 / 3);
    QVERIFY(window.height() >= available.height() * 2 / 3);
    // The upper bound uses the frame, which includes title bar and borders; the lower bound above
    // uses the window's inner size.
    QVERIFY(window.frameGeometry().width() <= available.width());
    QVERIFY(window.frameGeometry().height() <= available.height());
    auto* shown = window.findChild<QWidget*>("CaptureFrame");
    QWidget* viewport = window.findChild<QScrollArea*>("PictureArea")->viewport();
    // The picture's corner is mapped into the viewport's coordinates, so any scrolling or margin
    // shows up in the rectangle.
    const QRect inView(shown->mapTo(viewport, QPoint()), shown->size());
    QCOMPARE(shown->size(),
             QSize(window.data().CaptureFrame.width(), window.data().CaptureFrame.height()));
    QVERIFY(viewport->rect().contains(inView));
    const QPoint offset = inView.center() - viewport->rect().center();
    // One pixel of slack covers rounding. In a viewport 801 wide, a picture 160 wide placed at 320
    // has its centre at (320 + 479) / 2 = 399, against 400 for the viewport.
    QVERIFY2(std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1,
             qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
  }

  // Unlike a missing catalogue, a missing start-up picture does not stop the start and is not
  // reported.
  void missingStartupPictureLeavesThePictureEmpty() {
    ProgramHome home;
    fs::remove(home.path() / "Data" / "Vornela.bmp");
    ScriptedMessages messages;
    Main window(ProgramFolder(home.path()), messages);

    QCOMPARE(window.startUp(), Main::StartUp::Ready);
    QVERIFY(window.data().CaptureFrame.empty());
    QVERIFY(messages.shown.empty());
  }

  void brokenDataFilesEndTheStartWithTheirName_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("expected");
    QTest::newRow("catalogue count") << "tessaropaint.csv" << QByteArray("many\r\n") << "line 1";
    QTest::newRow("catalogue colour")
        << "tessaropaint.csv"
        << QByteArray("2\r\n1,2,3,\"A\",\"1\",\"x\"\r\n1,2,300,\"A\",\"2\",\"y\"\r\n") << "line 3";
    // Three paints are announced and one follows. No single line is at fault, so only the file
    // name is expected.
    QTest::newRow("catalogue short")
        << "tessaropaint.csv" << QByteArray("3\r\n1,2,3,\"A\",\"1\",\"x\"\r\n")
        << "tessaropaint.csv";
    QTest::newRow("symbols") << "Symbols.txt" << QByteArray("2\r\n1,1\r\n") << "Symbols.txt";
  }

  void brokenDataFilesEndTheStartWithTheirName() {
    QFETCH(QString, file);
    QFETCH(QByteArray, contents);
    QFETCH(QString, expected);
    ProgramHome home;
    // The temporary stream is closed at the end of this statement, so the contents are on disk
    // before the window reads them. Binary mode keeps the \r\n endings exactly as written in the
    // rows.
    std::ofstream(home.path() / "Data" / file.toStdString(), std::ios::binary | std::ios::trunc)
        << contents.toStdString();
    ScriptedMessages messages;
    Main window(ProgramFolder(home.path()), messages);

    QCOMPARE(window.startUp(), Main::StartUp::Failed);
    QCOMPARE(messages.shown.size(), size_t{1});
    QVERIFY2(messages.shown[0].text.contains(file), qPrintable(messages.shown[0].text));
    QVERIFY2(messages.shown[0].text.contains(expected), qPrintable(messages.shown[0].text));
  }

  void missingCatalogueIsReported() {
    ProgramHome home;
    fs::remove(home.path() / "Data" / "tessaropaint.csv");
    ScriptedMessages messages;
    Main window(ProgramFolder(home.path()), messages);

    QCOMPARE(window.startUp(), Main::StartUp::Failed);
    QVERIFY(messages.shown.at(0).text.contains("tessaropaint.csv"));
  }

  void stagesEnableTheWorkflowItems() {
    StartedMain started;
    QCOMPARE(started.startUp, Main::StartUp::Ready);
    Main& window = started.window;

    // Enabled by hand, so its place in the lists below shows that stages 2 to 6 leave it on, not
    // that they turn it on. Stage 1 at the end turns it off.
    window.LoadStipples->setEnabled(true);
    window.SetupMenuItems(2);
    QCOMPARE(enabledItems(window), (QStringList{"LoadBMP", "LoadStipples", "StartupPaintShop",
                                                "TemplateMenu", "ChangeToStipples"}));
    // The stages run on one window, so each list also shows what the new stage withdraws:
    // PaintItNow appears in stage 3 and is gone in stage 4.
    window.SetupMenuItems(3);
    QCOMPARE(enabledItems(window),
             (QStringList{"LoadBMP", "LoadStipples", "StartupPaintShop", "TemplateMenu",
                          "PaintItNow", "ColorPickerSelect"}));
    window.SetupMenuItems(4);
    QCOMPARE(enabledItems(window), (QStringList{"LoadBMP", "LoadStipples", "StartupPaintShop",
                                                "TemplateMenu", "ColorPickerSelect", "PrintMenu"}));
    window.SetupMenuItems(5);
    QCOMPARE(enabledItems(window),
             (QStringList{"LoadBMP", "LoadStipples", "StartupPaintShop", "TemplateMenu"}));
    window.SetupMenuItems(6);
    QCOMPARE(enabledItems(window),
             (QStringList{"LoadBMP", "LoadStipples", "StartupPaintShop", "TemplateMenu"}));
    window.SetupMenuItems(1);
    QCOMPARE(enabledItems(window), QStringList{"LoadBMP"});
  }

  void lockMenusSwitchesTheSixTopLevelMenus() {
    StartedMain started;
    QCOMPARE(started.startUp, Main::StartUp::Ready);
    Main& window = started.window;
    const QList<QAction*> menus = {window.FileHeader,   window.Difficulty, window.SetPaintMax,
                                   window.TemplateMenu, window.ShowAbout,  window.EndItAll};

    // The argument is the enabled state: false locks, true unlocks. Unlocking does not restore the
    // earlier state, since it also enables TemplateMenu, which a normal start leaves disabled.
    window.LockMenus(false);
    for (QAction* menu : menus) QVERIFY2(!menu->isEnabled(), qPrintable(menu->objectName()));
    window.LockMenus(true);
    for (QAction* menu : menus) QVERIFY2(menu->isEnabled(), qPrintable(menu->objectName()));
  }

  void colorChecksFollowTheFinalPaintCount() {
    StartedMain started;
    QCOMPARE(started.startUp, Main::StartUp::Ready);
    Main& window = started.window;
    const QList<QAction*> items = {window.Set16Colors, window.Set32Colors, window.Set40Colors,
                                   window.Set50Colors};

    for (const int count : {16, 32, 40, 50}) {
      window.data().MaxFinalColors = count;
      window.SetColorChecks();
      for (QAction* item : items) {
        // The ampersand marking the keyboard shortcut is removed before comparing. With 32, only
        // the item reading "32 Colors" may be checked, and the other three must be unchecked.
        QCOMPARE(item->isChecked(), item->text().remove('&') == QString("%1 Colors").arg(count));
      }
    }
    // No item stands for 17, and the check mark then falls to 50 colours.
    window.data().MaxFinalColors = 17;
    window.SetColorChecks();
    QVERIFY(window.Set50Colors->isChecked());
  }

  void aboutShowsTitleAndVersion() {
    StartedMain started;
    QCOMPARE(started.startUp, Main::StartUp::Ready);
    Main& window = started.window;

    window.ShowAbout->trigger();
    const auto& shown = started.messages.shown;
    QCOMPARE(shown.size(), size_t{1});
    QCOMPARE(shown[0].title, QStringLiteral("About Tessaro"));
    QVERIFY(shown[0].text.contains(QStringLiteral(TESSARO_VERSION)));
    QVERIFY(shown[0].text.contains(QStringLiteral("Arcturus5404")));
  }

  void exitClosesTheWindow() {
    StartedMain started;
    QCOMPARE(started.startUp, Main::StartUp::Ready);
    Main& window = started.window;
    window.show();

    window.EndItAll->trigger();
    // The window belongs to the local StartedMain, so its title can still be read after it has
    // closed.
    QCOMPARE(window.windowTitle(), QStringLiteral("Unloading..."));
    QVERIFY(!window.isVisible());
  }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_window_test.moc"
