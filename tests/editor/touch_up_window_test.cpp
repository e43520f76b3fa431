/*
 * Drives the touch-up editor with simulated mouse, wheel, key and button input and checks the
 * result in three places: the editor's model, the pixels its view shows and the stipple files on
 * disk. A test starts the program, gives it a small digit picture and opens the editor through the
 * main window's command. Expected pixels come from a reference drawing made from the model's
 * state, either on a blank canvas or over an earlier one. Edits stay in the editor's own grid
 * until they are accepted, so many checks compare that grid with the main program's. The last test
 * sends a command-line result through the editor and compares the painted files byte by byte.
 */
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QUndoStack>
#include <QtTest>
#include <cstdlib>
#include <fstream>

#include "editor/cleanup_window.h"
#include "editor/zoom_canvas.h"
#include "editor_fixture.h"
#include "imaging/photo_decoder.h"
#include "output/output_pictures.h"
#include "painting/paint_run.h"
#include "stipple/stipple_file.h"
#include "windows_support/started_main.h"

using tessaro::Canvas;
using tessaro::Cleanup;
using tessaro::ColorValue;
using tessaro::EditorModel;
using tessaro::ProgramData;
using tessaro::testing::StartedMain;

namespace {

// The main window with a stipple picture of the given rows, its "Touch Up" command run.
struct OpenTouchUp {
  // The order matters: the picture, its orientation and the difficulty are set before the windows
  // are shown, and the editor can be looked up only after its command has run. stippleSize is 8, 6
  // or 4 for Easy, Medium or Hard; another size leaves all three settings unchecked and counts as
  // Hard.
  explicit OpenTouchUp(int stippleSize, const std::vector<std::string>& rows, int paints = 4,
                       bool landscape = false) {
    ProgramData& data = started.window.data();
    tessaro::testing::SetUpStipplePicture(data, stippleSize, tessaro::testing::DigitRows(rows),
                                          tessaro::testing::TestPalette(paints));
    data.PictureIsLandscape = landscape;
    // setChecked() on an action does not emit triggered(), so code that waits for a user's choice
    // does not run; checkedDifficulty is therefore set by hand to match.
    Main().EasySet->setChecked(stippleSize == 8);
    Main().MediumSet->setChecked(stippleSize == 6);
    Main().HardSet->setChecked(stippleSize == 4);
    data.checkedDifficulty = stippleSize == 8   ? tessaro::Difficulty::Easy
                             : stippleSize == 6 ? tessaro::Difficulty::Medium
                                                : tessaro::Difficulty::Hard;
    Main().showWorkFrame(true);
    Main().show();
    Main().SetupMenuItems(3);
    Main().ColorPickerSelect->trigger();
    // The trigger runs its handler before returning, so the editor already exists as a child of
    // the main window here.
    editor = Main().findChild<Cleanup*>();
    active = QTest::qWaitForWindowActive(editor);
  }

  tessaro::Main& Main() { return started.window; }
  ProgramData& data() { return started.window.data(); }
  EditorModel& model() { return editor->editor(); }
  QWidget* view() { return editor->PaintingPicture; }

  // Holds the main window with its data, the home folder and the messages shown, so each
  // OpenTouchUp starts from a program of its own.
  StartedMain started;
  // Becomes null by itself when the editor is deleted, which is how the closing tests see that the
  // window is really gone and not just hidden.
  QPointer<Cleanup> editor;
  bool active = false;  // the editor window has the focus, so that its shortcuts work
};

// RGB32 pixels always read back with full alpha, so they can be compared directly with the values
// qRgb() makes.
QImage Shown(QWidget* view) { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Goes through the components because ColorValue and QRgb are different types, and qRgb() adds the
// opaque alpha that Shown()'s pixels have.
QRgb ToQRgb(ColorValue color) {
  const tessaro::RgbComponents c = tessaro::GetRgb(color);
  return qRgb(c.red, c.green, c.blue);
}

// True when the view shows exactly the canvas's pixels.
bool Shows(QWidget* view, const Canvas& canvas) {
  const QImage image = Shown(view);
  // A size mismatch has to end the comparison first, since the loops below read the image at the
  // canvas's coordinates.
  if (image.width() != canvas.width() || image.height() != canvas.height()) return false;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (image.pixel(x, y) != ToQRgb(canvas.pixel(x, y))) return false;
    }
  }
  return true;
}

// The canvas as the described drawing leaves it: from a black canvas, or over the given one.
Canvas Reference(const EditorModel& editor, Canvas canvas, bool fullRedraw) {
  // The canvas parameter is a copy, so a caller's earlier canvas stays as it was and can serve for
  // several comparisons.
  tessaro::testing::ReferenceZoomView(editor, canvas, fullRedraw);
  return canvas;
}

// What the view should look like when nothing of an earlier drawing remains: a new canvas of the
// view's size, fully redrawn.
Canvas FullReference(const EditorModel& editor) {
  return Reference(editor, Canvas(editor.viewWidth(), editor.viewHeight()), true);
}

// The press picks the paint under from and, with the left button, the release drops it on the
// stipple under to. The stop halfway gives the editor two moves to follow, as a real drag would.
// At size 8 and zoom 1, point (60, 4) lies in column 60 / 8 + 1 = 8 and row 4 / 8 + 1 = 1.
void Drag(QWidget* view, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
  QTest::mousePress(view, button, {}, from);
  QTest::mouseMove(view, (from + to) / 2);
  QTest::mouseMove(view, to);
  QTest::mouseRelease(view, button, {}, to);
}

void Wheel(QWidget* view, int angle, Qt::KeyboardModifiers modifiers) {
  // The pixel delta is left null, so only the angle tells how far the wheel turned: 120 is one
  // notch, and a negative value turns it towards the user. sendEvent() delivers the event before
  // it returns, so the result can be checked on the next line.
  QWheelEvent event(QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, angle),
                    Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &event);
}

// Keeps a path with spaces as one argument in the shell command that std::system() runs.
std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened gives an empty
// string, not an error, so a missing file shows up as a difference from one with content.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each digit is the number of the paint at that stipple. The grids count columns and rows from 1,
// so (6, 3) is the sixth digit of the third string, a 4. At size 8 the picture is 64 x 48 pixels.
const std::vector<std::string> kEightBySix = {"11112222", "11112222", "33334444",
                                              "33334444", "11223344", "11223344"};

}  // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the test
// of the same name. The tests share no state, as each starts the program anew.
class TouchUpWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opensHidingTheMainWindowAtZoomOneWithNoMarkersAndSymbolsOff() {
    OpenTouchUp open(8, kEightBySix);
    QVERIFY(open.editor);
    QVERIFY(open.active);
    QCOMPARE(open.editor->windowTitle(), QStringLiteral("Touch Up"));
    QVERIFY(open.editor->isVisible());
    QVERIFY(!open.Main().isVisible());
    QCOMPARE(open.editor->pos(), QPoint(0, 0));
    QCOMPARE(open.Main().windowTitle(), QStringLiteral("Launching Color Picker..."));
    QVERIFY(!open.editor->ZoomOut->isEnabled());
    QVERIFY(open.editor->ZoomIn->isEnabled());
    QVERIFY(open.editor->NoMarkers->isChecked());
    QVERIFY(!open.editor->SymbolsChecked->isChecked());
    QCOMPARE(open.editor->AutoThreshold->text(), QStringLiteral("8"));
    QVERIFY(!open.editor->LoadIt->isEnabled());  // nothing saved yet
    QVERIFY(!open.editor->HScroll->isVisible());
    QVERIFY(!open.editor->VScroll->isVisible());
    QVERIFY(!open.editor->UndoEdit->isEnabled());
    QVERIFY(Shows(open.view(), FullReference(open.model())));
  }

  void everyControlLiesInsideTheWindow_data() {
    QTest::addColumn<bool>("landscape");
    QTest::newRow("landscape") << true;
    QTest::newRow("portrait") << false;
  }
  void everyControlLiesInsideTheWindow() {
    QFETCH(bool, landscape);
    // 30 x 20 stipples of 8 pixels make the 240 x 160 picture expected below.
    OpenTouchUp open(8, std::vector<std::string>(20, std::string(30, '1')), 4, landscape);
    const QWidget* content = open.editor->PaintingPicture->parentWidget();
    // The window fits the screen; where the controls need more room (the landscape row is wider
    // than the test screen) its contents scroll.
    const QSize screen = open.editor->screen()->availableSize();
    QVERIFY(open.editor->width() <= screen.width() && open.editor->height() <= screen.height());
    Cleanup& e = *open.editor;
    const std::vector<const QWidget*> controls = {
        e.MarkFrame, e.SymbolSelect, e.AutoClean, e.ZoomFrame, e.SelectedPaintColor,
        e.UndoEdit,  e.RedoEdit,     e.Accept,    e.QuitNow,   e.LoadIt,
        e.SaveIt};
    for (const QWidget* control : controls) {
      // geometry() is in the parent's coordinates, so this check holds only for controls placed
      // directly on the content widget.
      QVERIFY2(content->rect().contains(control->geometry()), qPrintable(control->objectName()));
    }
    const QRect picture = open.editor->PaintingPicture->geometry();
    QCOMPARE(picture, QRect(0, 0, 240, 160));
    // One comparison covers both rows: in landscape the marker frame must start below the picture,
    // in portrait it must not.
    QCOMPARE(open.editor->MarkFrame->geometry().top() > picture.bottom(), landscape);
  }

  void aDragRepaintsTheStippleUnderThePointerAndUndoAndRedoFollow() {
    OpenTouchUp open(8, kEightBySix);
    const ColorValue picked = open.data().PaintColors[1].color();
    const Canvas before = open.editor->viewCanvas();

    // (4, 4) is in the first stipple, so the press picks paint 1.
    QTest::mousePress(open.view(), Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(open.data().SelectedPaint, 1);
    QCOMPARE(open.editor->SelectedPaintColor->palette().color(QPalette::Window).rgb(),
             ToQRgb(picked));
    QTest::mouseMove(open.view(), QPoint(44, 20));
    // The ghost: the pixels under a dot centred on the pointer, exclusive-or the picked colour
    // inside and white on its outline; the canvas itself stays as it was.
    const QImage ghosted = Shown(open.view());
    QCOMPARE(ghosted.pixel(44, 20), ToQRgb(before.pixel(44, 20) ^ picked));
    QCOMPARE(ghosted.pixel(40, 20), ToQRgb(before.pixel(40, 20) ^ tessaro::kWhite));
    QVERIFY(open.editor->viewCanvas() == before);
    QTest::mouseRelease(open.view(), Qt::LeftButton, {}, QPoint(44, 20));

    // (44, 20) is in column 44 / 8 + 1 = 6 and row 20 / 8 + 1 = 3, which held paint 4.
    QCOMPARE(open.model().EditorPaintGrid(6, 3).Paint, std::int16_t{1});
    // The main program's grid still has the old paint, because the edit has not been accepted.
    QCOMPARE(open.data().StippleGrid(6, 3).Paint, std::int16_t{4});
    QCOMPARE(open.data().SelectedColor, tessaro::kBlack);
    // The reference redraws over the canvas from before the drag, not from black, so it also shows
    // that the drop left the rest of the picture intact.
    const Canvas dropped = Reference(open.model(), before, false);
    QVERIFY(open.editor->viewCanvas() == dropped);
    QVERIFY(Shows(open.view(), dropped));
    QVERIFY(open.editor->UndoEdit->isEnabled());

    QTest::keyClick(open.editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(open.model().EditorPaintGrid(6, 3).Paint, std::int16_t{4});
    QVERIFY(Shows(open.view(), before));
    QVERIFY(open.editor->RedoEdit->isEnabled());
    // Redo has two shortcuts; this is the first, and Ctrl+Y is tried after the button's undo
    // below.
    QTest::keyClick(open.editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(open.model().EditorPaintGrid(6, 3).Paint, std::int16_t{1});
    QVERIFY(Shows(open.view(), dropped));
    QTest::mouseClick(open.editor->UndoEdit, Qt::LeftButton);
    QCOMPARE(open.model().EditorPaintGrid(6, 3).Paint, std::int16_t{4});
    QTest::keyClick(open.editor, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(open.model().EditorPaintGrid(6, 3).Paint, std::int16_t{1});
  }

  void otherButtonsPickWithoutAGhostAndAPlainClickChangesNothing() {
    OpenTouchUp open(8, kEightBySix);
    const Canvas before = open.editor->viewCanvas();
    // The press on column 8 picks paint 2, but releasing over the first stipple leaves its paint 1
    // in place: only the left button carries a paint along.
    Drag(open.view(), QPoint(60, 4), QPoint(4, 4), Qt::RightButton);
    QCOMPARE(open.data().SelectedPaint, 2);
    QCOMPARE(open.model().EditorPaintGrid(1, 1).Paint, std::int16_t{1});
    // Press and release fall on the same stipple, so paint 1 is picked without making an undo
    // step.
    QTest::mouseClick(open.view(), Qt::LeftButton, {}, QPoint(4, 44));
    QCOMPARE(open.data().SelectedPaint, 1);
    QVERIFY(open.editor->viewCanvas() == before);
    QVERIFY(!open.editor->UndoEdit->isEnabled());

    // "Selected Stipple" marks the picked paint's stipples.
    open.editor->MarkSelectedPaint->click();
    QVERIFY(Shows(open.view(), FullReference(open.model())));
    QCOMPARE(Shown(open.view()).pixel(0, 0), qRgb(255, 255, 255));
    // Picks paint 4 at column 8, row 3. The marks must follow the pick: the corner of the first
    // stipple, at (0, 0), loses its white and the corner of the picked one, at (56, 16), gains it.
    QTest::mousePress(open.view(), Qt::LeftButton, {}, QPoint(60, 20));
    QTest::mouseRelease(open.view(), Qt::LeftButton, {}, QPoint(60, 20));
    QCOMPARE(Shown(open.view()).pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(Shown(open.view()).pixel(56, 16), qRgb(255, 255, 255));
  }

  void zoomAndScrollFollowTheRoundingOfTheSpans() {
    std::vector<std::string> rows(96, std::string(120, '1'));
    // The one different stipple sits in the last column, so a view scrolled to the wrong column
    // does not look the same as the right one.
    rows[0][119] = '2';
    OpenTouchUp open(4, rows);
    for (int z = 2; z <= 7; ++z) open.editor->ZoomIn->click();
    QVERIFY(open.editor->HScroll->isVisible());
    QVERIFY(open.editor->ZoomOut->isEnabled());
    // The picture is 120 * 4 = 480 pixels wide and a box at zoom 7 is 28, so 480 / 28 = 17.1
    // rounds to 17 columns. The last first column that still fills them is 120 - 17 + 1 = 104.
    QCOMPARE(open.editor->HScroll->maximum(), 120 - 16);  // 17 columns drawn
    // Here the rounding goes up: 384 / 28 = 13.7 gives 14 rows, and the last possible first row is
    // 96 - 14 + 1 = 83.
    QCOMPARE(open.editor->VScroll->maximum(), 96 - 13);   // 14 rows, the last cut off
    open.editor->HScroll->setValue(open.editor->HScroll->maximum());
    QCOMPARE(open.model().FirstColumn, 104);
    QVERIFY(Shows(open.view(), Reference(open.model(), FullReference(open.model()), false)));

    // Boxes of 24 pixels show 20 columns, so the first column may be at most 120 - 20 + 1 = 101.
    // The 104 from before is past that and must be pulled back, in the model and the scroll bar
    // alike.
    open.editor->ZoomOut->click();  // zoom 6: at most 101
    QCOMPARE(open.model().FirstColumn, 101);
    QCOMPARE(open.editor->HScroll->value(), 101);
    QVERIFY(Shows(open.view(), FullReference(open.model())));

    // Four clicks lead from zoom 6 to 10, the upper limit, where the button turns itself off.
    for (int z = 6; z < 10; ++z) open.editor->ZoomIn->click();
    QVERIFY(!open.editor->ZoomIn->isEnabled());
    Wheel(open.view(), -120, Qt::ControlModifier);  // Ctrl + wheel zooms
    QCOMPARE(open.model().zoom(), 9);
    QVERIFY(open.editor->ZoomIn->isEnabled());
    const int row = open.model().FirstRow;
    Wheel(open.view(), -120, {});  // the wheel scrolls three rows
    QCOMPARE(open.model().FirstRow, row + 3);
    QCOMPARE(open.editor->VScroll->value(), row + 3);
    // Back at zoom 1 the whole picture fits, so the scroll bars go and both first positions return
    // to 1.
    for (int z = 9; z > 1; --z) open.editor->ZoomOut->click();
    QVERIFY(!open.editor->ZoomOut->isEnabled());
    QVERIFY(!open.editor->HScroll->isVisible());
    QCOMPARE(open.model().FirstColumn, 1);
    QCOMPARE(open.model().FirstRow, 1);
  }

  // "+" (and "=", its key without Shift) and "-" zoom as the buttons do, within the same limits.
  void thePlusAndMinusKeysZoom_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("zoom");
    QTest::newRow("+") << int(Qt::Key_Plus) << int(Qt::NoModifier) << 3;
    QTest::newRow("=") << int(Qt::Key_Equal) << int(Qt::NoModifier) << 3;
    QTest::newRow("-") << int(Qt::Key_Minus) << int(Qt::NoModifier) << 1;
  }

  void thePlusAndMinusKeysZoom() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, zoom);
    OpenTouchUp open(8, kEightBySix);
    // Starting at zoom 2 leaves room for one step either way, so both directions can be seen.
    open.editor->ZoomIn->click();
    QCOMPARE(open.model().zoom(), 2);

    QTest::keyClick(open.editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(open.model().zoom(), zoom);
    QCOMPARE(open.editor->ZoomOut->isEnabled(), zoom > 1);
    QVERIFY(Shows(open.view(), FullReference(open.model())));
    // Two steps down reach zoom 1 from 3, and from 1 they must change nothing.
    QTest::keyClick(open.editor, Qt::Key_Minus);
    QTest::keyClick(open.editor, Qt::Key_Minus);
    QCOMPARE(open.model().zoom(), 1);
  }

  void symbolsAppearFromTheDifficultysZoom_data() {
    QTest::addColumn<int>("stippleSize");
    QTest::addColumn<int>("firstZoom");
    QTest::newRow("Easy") << 8 << 2;
    QTest::newRow("Medium") << 6 << 3;
    QTest::newRow("Hard") << 4 << 4;
  }
  void symbolsAppearFromTheDifficultysZoom() {
    QFETCH(int, stippleSize);
    QFETCH(int, firstZoom);
    OpenTouchUp open(stippleSize, kEightBySix);
    open.editor->SymbolsChecked->click();
    // Symbols are switched on from the start, yet below firstZoom the view must still equal the
    // drawing without them. The loop ends with the editor at firstZoom.
    for (int z = 1; z < firstZoom; ++z) {
      QVERIFY(Shows(open.view(), FullReference(open.model())));
      open.editor->ZoomIn->click();
    }
    // The first stipple's symbol "1" shows inside its dot, where the plain drawing has the dot.
    const Canvas plain = FullReference(open.model());
    QVERIFY(!Shows(open.view(), plain));
    const QImage shown = Shown(open.view());
    const int box = stippleSize * firstZoom;
    const QRgb text = ToQRgb(tessaro::SymbolTextColor(open.data().PaintColors[1]));
    int symbolPixels = 0;
    for (int y = 0; y < box; ++y) {
      // Looks only in the first stipple's box, which starts at (0, 0) and is 16, 18 or 16 pixels
      // wide for the three difficulties. Adding the comparison counts 1 for each pixel in the text
      // colour.
      for (int x = 0; x < box; ++x) symbolPixels += shown.pixel(x, y) == text;
    }
    QVERIFY(symbolPixels > 0);
  }

  void cleanLonersRepaintsSingleStipplesAsOneUndoableStep() {
    // The single 2 at (3, 3) has eight neighbours of paint 1, enough even for the highest
    // threshold. The 3s in the last row touch one another, so none of them stands alone.
    OpenTouchUp open(8, {"11111", "11111", "11211", "11111", "11111", "33333"});
    open.editor->CleanMore->click();
    QCOMPARE(open.editor->AutoThreshold->text(), QStringLiteral("8"));
    // The threshold starts at 8, where the click above could not raise it. Six clicks bring it to
    // 2 and the seventh shows that it stops there.
    for (int i = 0; i < 7; ++i) open.editor->CleanLess->click();
    QCOMPARE(open.data().AutoCleanThreshold, 2);
    QCOMPARE(open.editor->AutoThreshold->text(), QStringLiteral("2"));
    open.editor->AutoThreshold->setText(QStringLiteral("9"));  // only shows the threshold
    // Counting goes on from the stored 2, so six clicks give 8 and replace the 9 typed into the
    // field.
    for (int i = 0; i < 6; ++i) open.editor->CleanMore->click();
    QCOMPARE(open.editor->AutoThreshold->text(), QStringLiteral("8"));
    open.editor->MarkLoners->click();
    const Canvas before = open.editor->viewCanvas();

    open.editor->DoAutoClean->click();
    QCOMPARE(open.model().EditorPaintGrid(3, 3).Paint, std::int16_t{1});
    QVERIFY(open.editor->viewCanvas() == Reference(open.model(), before, false));
    QVERIFY(Shows(open.view(), Reference(open.model(), before, false)));
    QTest::keyClick(open.editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(open.model().EditorPaintGrid(3, 3).Paint, std::int16_t{2});
    QVERIFY(Shows(open.view(), before));
    // QUndoStack::count() includes steps that have been undone, so 1 means the whole clean-up was
    // a single step.
    QCOMPARE(open.editor->undoStack().count(), 1);
  }

  void saveThenReloadRestoresTheSavedWorkAndAFileThatDoesNotFitIsRefused() {
    OpenTouchUp open(8, kEightBySix);
    // Turned off first, so that only the save can be what enables it again.
    open.Main().LoadStipples->setEnabled(false);
    Drag(open.view(), QPoint(4, 4), QPoint(60, 4));
    open.editor->SaveIt->click();
    QVERIFY(std::filesystem::exists(open.data().stippleFilePath()));
    QVERIFY(open.editor->LoadIt->isEnabled());
    QVERIFY(open.Main().LoadStipples->isEnabled());
    const tessaro::Grid<tessaro::StippleCell> saved = open.model().EditorPaintGrid;

    Drag(open.view(), QPoint(4, 44), QPoint(4, 4));
    open.editor->LoadIt->click();
    QVERIFY(open.model().EditorPaintGrid == saved);
    // The first drag had made an undo step; after a reload, steps from before it can no longer be
    // undone.
    QVERIFY(!open.editor->UndoEdit->isEnabled());
    QVERIFY(Shows(open.view(), FullReference(open.model())));

    // A file of another grid size changes nothing and says why.
    ProgramData other = open.data();
    // One column more than the open picture's 8 x 6, written to the path that "Reload" reads.
    tessaro::Grid<tessaro::StippleCell> wider(9, 6);
    QVERIFY(tessaro::WriteStippleFile(other.stippleFilePath(), other.PaintColors, wider, 9, 6, 16)
                .ok());
    Drag(open.view(), QPoint(4, 44), QPoint(4, 4));
    const tessaro::Grid<tessaro::StippleCell> edited = open.model().EditorPaintGrid;
    open.editor->LoadIt->click();
    QVERIFY(open.model().EditorPaintGrid == edited);
    QCOMPARE(open.data().MaxFinalColors, 50);
    // Counts the messages of the whole test, so the successful reload before this one must have
    // shown none.
    QCOMPARE(open.started.messages.shown.size(), std::size_t{1});
    QVERIFY(open.started.messages.shown.back().text.contains(QStringLiteral("9 x 6")));
  }

  // A reloaded file of fewer paints than the editor had is saved back as it was read: its own
  // paint count and paints, none of the editor's others.
  void aReloadedSmallerPaletteIsSavedWithItsOwnCount() {
    OpenTouchUp open(8, kEightBySix);
    open.editor->SaveIt->click();  // makes the folder and offers "Reload"
    const std::filesystem::path file = open.data().stippleFilePath();
    ProgramData smaller;
    tessaro::testing::SetUpStipplePicture(
        smaller, 8,
        tessaro::testing::DigitRows(
            {"11112222", "11112222", "22221111", "22221111", "11221122", "11221122"}),
        tessaro::testing::TestPalette(2));
    // The name marks this paint as the file's own, apart from the editor's paint with the same
    // number.
    smaller.PaintColors[2].ColorName = "From the file";
    QVERIFY(
        tessaro::WriteStippleFile(file, smaller.PaintColors, smaller.StippleGrid, 8, 6, 16).ok());
    // Has to be read before the editor saves, because that save overwrites the same file.
    const std::string reloaded = ReadBytes(file);

    open.editor->LoadIt->click();
    QVERIFY(open.started.messages.shown.empty());
    open.editor->SaveIt->click();

    tessaro::StipplePicture saved;
    QVERIFY(tessaro::ReadStippleFile(file, tessaro::CurrentGridShape(open.data()), saved).ok());
    QCOMPARE(saved.paints.count(), 2);
    QVERIFY(saved.paints == smaller.PaintColors);
    QVERIFY(saved.grid == smaller.StippleGrid);
    QVERIFY(ReadBytes(file) == reloaded);
  }

  void cancelAndClosingLeaveTheStipplePictureAsItWas() {
    for (const bool byCloseButton : {false, true}) {
      OpenTouchUp open(8, kEightBySix);
      // A full copy taken before the drag, as open.data() is a reference that would change along
      // with the program.
      const ProgramData before = open.data();
      Drag(open.view(), QPoint(4, 4), QPoint(60, 4));
      if (byCloseButton) {
        open.editor->close();
      } else {
        open.editor->QuitNow->click();
      }
      // The editor is deleted through a posted event, which would otherwise wait for the event
      // loop. Delivering it here makes the pointer null before the check.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QVERIFY(open.editor.isNull());
      QVERIFY(open.data().StippleGrid == before.StippleGrid);
      QVERIFY(open.data().PaintColors == before.PaintColors);
      QVERIFY(open.data().WorkFrame == before.WorkFrame);
      QVERIFY(open.Main().isVisible());
      QCOMPARE(open.Main().windowTitle(), QStringLiteral("Tessaro -photo"));
    }
  }

  void acceptedEditsArePaintedLikeTheirSavedStippleFileLoadedBack() {
    OpenTouchUp open(8, kEightBySix);
    // Set so that the later check can tell that accepting the edits clears the mark.
    open.data().CellGrid(2, 2).Marked = true;
    // Paint 1 goes from the first stipple to (8, 6); the next drag takes paint 4 from (8, 3) to
    // (2, 2). Both replace a different paint, so the checks after accepting can see them.
    Drag(open.view(), QPoint(4, 4), QPoint(60, 44));
    Drag(open.view(), QPoint(60, 20), QPoint(12, 12));
    open.editor->SaveIt->click();
    const tessaro::Grid<tessaro::StippleCell> edited = open.model().EditorPaintGrid;
    open.editor->Accept->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(open.editor.isNull());
    QCOMPARE(open.data().StippleGrid(8, 6).Paint, std::int16_t{1});
    QCOMPARE(open.data().StippleGrid(2, 2).Paint, std::int16_t{4});
    QVERIFY(!open.data().CellGrid(2, 2).Marked);
    QVERIFY(open.Main().isVisible());
    QCOMPARE(open.Main().windowTitle(), QStringLiteral("Tessaro -photo"));
    QVERIFY(open.Main().PaintItNow->isEnabled());

    open.Main().PaintItNow->trigger();
    // Copied, because the second painting draws into the same work frame.
    const Canvas painted = open.data().WorkFrame;
    open.Main().LoadStipples->trigger();
    QVERIFY(open.data().StippleGrid == edited);
    open.Main().PaintItNow->trigger();
    QVERIFY(open.data().WorkFrame == painted);
  }

  void aStippleFileOfTheHeadlessProgramPassesThroughTheEditorUnchanged() {
    namespace fs = std::filesystem;
    const fs::path photo = fs::path(TESSARO_SHARED_DIR) / "photos/chelsea.bmp";
    if (!fs::exists(photo)) QSKIP("The shared photos are not available");
    StartedMain started;
    const fs::path home = started.home.path();
    // The command gets the program's own home folder, so the stipple file it saves is the one the
    // window loads below.
    const std::string cli = Quoted(fs::path(TESSARO_BUILD_DIR) / "tessaro-cli") + " convert " +
                            Quoted(photo) + " --home " + Quoted(home) + " --out " +
                            Quoted(home / "cli") +
                            " --level hard --screen 1920x1080 --save-stipples >/dev/null 2>&1";
    QCOMPARE(std::system(cli.c_str()), 0);

    // The same photo at the same difficulty in the desktop program, its stipple file loaded,
    // touched up without a change, accepted and painted.
    tessaro::Main& window = started.window;
    window.HardSet->trigger();
    tessaro::SilentProgress silent;
    // The screen size matches the command's --screen, and the setting above its --level; otherwise
    // the two programs would not be working from the same picture.
    QVERIFY(tessaro::ImportPhoto(window.data(), photo, {1920, 1080}, silent).ok());
    // Triggering a disabled action does nothing, and the file was saved by another process, not by
    // this window.
    window.LoadStipples->setEnabled(true);
    window.LoadStipples->trigger();
    window.ColorPickerSelect->trigger();
    Cleanup* editor = window.findChild<Cleanup*>();
    QVERIFY(editor);
    editor->Accept->click();
    window.PaintItNow->trigger();
    fs::create_directory(home / "app");
    QVERIFY(tessaro::SavePaintedPicture(window.data(), home / "app").ok());

    int compared = 0;
    for (const fs::directory_entry& file : fs::directory_iterator(home / "app")) {
      QVERIFY(ReadBytes(file.path()) == ReadBytes(home / "cli" / file.path().filename()));
      ++compared;
    }
    // Keeps an empty output folder from passing, since the loop would then have compared nothing.
    QCOMPARE(compared, 1);
  }
};

// Creates the QApplication that widgets need and runs the slots. The .moc file included after it
// holds the meta-object code for the test class, which is needed because Q_OBJECT is used in a
// source file and not in a header.
QTEST_MAIN(TouchUpWindowTest)
#include "touch_up_window_test.moc"
