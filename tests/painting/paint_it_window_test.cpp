/*
 * Drives the "Paint It" command through a started main window and compares the program data it
 * leaves with a run of the paint functions on a copy. Each test starts its own window, loads the
 * same small stipple picture, copies the data, paints the copy silently and then triggers the menu
 * action. The copy has to be taken before the trigger, because the command paints into the
 * window's own data.
 */
#include <QAction>
#include <QGuiApplication>
#include <QtTest>

#include "app/main_window.h"
#include "painting/area_merge.h"
#include "painting/paint_run.h"
#include "painting/stipple_picture_fixture.h"
#include "support/documented_values.h"
#include "windows_support/started_main.h"

using tessaro::Main;
using tessaro::ProgramData;
using tessaro::testing::StartedMain;

class PaintItWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void paintsTheHeldStipplePictureWithMenusLockedAndMovesToThePaintedStage() {
    StartedMain started;
    QCOMPARE(started.startUp, Main::StartUp::Ready);
    Main& window = started.window;
    ProgramData& data = window.data();
    tessaro::testing::SetUpStipplePicture(
        data, 6, tessaro::testing::DigitRows({"11222", "13322", "11122", "44444"}),
        tessaro::testing::TestPalette(4));
    window.showWorkFrame(true);
    window.SetupMenuItems(3);
    ProgramData expected = data;
    tessaro::SilentProgress silent;
    tessaro::PaintStipplePicture(expected, silent);
    // Shrinking comes after the copy above, so the expectation keeps its full canvas and a 1 x 1
    // result would fail the comparison below.
    data.WorkFrame.resize(1, 1);  // the command paints on a copy of the held stipple picture

    QStringList captions;
    bool lockedThroughout = true;
    // The run's captions arrive as window titles, which lets this handler look at the cursor and
    // the menu in the middle of trigger().
    connect(&window, &QWidget::windowTitleChanged, this, [&](const QString& title) {
      captions << title;
      const bool busy = QGuiApplication::overrideCursor() != nullptr;
      // The idle title is left out, since it announces the end of the run, when the lock may
      // already be lifted.
      if (title != QStringLiteral("Tessaro -photo")) {
        lockedThroughout &= busy && !window.FileHeader->isEnabled();
      }
    });
    window.PaintItNow->trigger();

    QVERIFY(data.WorkFrame == expected.WorkFrame);
    QVERIFY(data.PixelPaintMap == expected.PixelPaintMap);
    QVERIFY(data.CellList == expected.CellList);
    QCOMPARE(data.CellTotal, expected.CellTotal);
    QCOMPARE(captions.front(), QString(tessaro::documented::kFindingAreas));
    QVERIFY(captions.contains(QString(tessaro::documented::kCleaningUp)));
    QCOMPARE(window.windowTitle(), QStringLiteral("Tessaro -photo"));
    QVERIFY(lockedThroughout);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QVERIFY(window.FileHeader->isEnabled());
    QVERIFY(window.LoadBMP->isEnabled());
    QVERIFY(window.ColorPickerSelect->isEnabled());
    QVERIFY(!window.ChangeToStipples->isEnabled());
    QVERIFY(!window.PaintItNow->isEnabled());
    QVERIFY(window.PrintMenu->isEnabled());
    QVERIFY(window.PrintAll->isEnabled());
  }

  // The "Merge Areas Smaller Than" items: off at start; a chosen size makes "Paint It" merge
  // the grid first, so the held stipple picture and the painting are the merged ones.
  void mergesSmallAreasBeforePaintingWhenASizeIsChosen() {
    StartedMain started;
    QCOMPARE(started.startUp, Main::StartUp::Ready);
    Main& window = started.window;
    ProgramData& data = window.data();
    auto* off = window.findChild<QAction*>(QStringLiteral("MergeAreas0"));
    auto* three = window.findChild<QAction*>(QStringLiteral("MergeAreas3"));
    QVERIFY(off != nullptr && three != nullptr);
    QVERIFY(off->isChecked());
    QCOMPARE(data.minimumArea, 0);
    three->trigger();
    QVERIFY(three->isChecked() && !off->isChecked());
    QCOMPARE(data.minimumArea, 3);

    const auto rows = tessaro::testing::DigitRows({"11222", "13322", "11122", "44444"});
    tessaro::testing::SetUpStipplePicture(data, 6, rows, tessaro::testing::TestPalette(4));
    window.showWorkFrame(true);
    window.SetupMenuItems(3);
    ProgramData expected = data;
    tessaro::SilentProgress silent;
    tessaro::MergeSmallAreasBeforePainting(expected, silent);
    tessaro::PaintStipplePicture(expected, silent);
    // Paint 3 has two stipples, (2, 2) and (3, 2), and 2 is below the chosen 3. Without this check
    // the comparisons below would also pass if merging changed nothing.
    QVERIFY(!(expected.StippleGrid == data.StippleGrid));  // the pair of paint 3 is merged

    window.PaintItNow->trigger();
    QVERIFY(data.StippleGrid == expected.StippleGrid);
    QVERIFY(data.StippleFrame == expected.StippleFrame);
    QVERIFY(data.WorkFrame == expected.WorkFrame);
    QVERIFY(data.CellList == expected.CellList);
  }
};

// Supplies main() with a Qt application, which the window needs, and runs the private slots as
// tests. The .moc include follows because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(PaintItWindowTest)
#include "paint_it_window_test.moc"
