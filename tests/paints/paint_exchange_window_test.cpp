// Drives the "Paint Exchange" window through the main window's "Color Matcher" command: real
// swatch and button clicks, the paint-set lists, Accept, Close, the template and the printed
// chart (read back from the PDF).
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/main_window.h"
#include "imaging/photo_import.h"
#include "paints/color_swatch.h"
#include "paints/paint_exchange.h"
#include "support/poppler_tools.h"
#include "support/test_folders.h"
#include "windows_support/program_home.h"
#include "windows_support/scripted_messages.h"

namespace tessaro {

namespace {

namespace fs = std::filesystem;

// Three paint sets: the photo's three colours in A, two reds near A's red in B, a blue in C.
const char* const kCatalogue =
    "6\r\n"
    "200,30,30,\"A\",\"A1\",\"Red\"\r\n"
    "30,160,40,\"A\",\"A2\",\"Green\"\r\n"
    "240,240,240,\"A\",\"A3\",\"White\"\r\n"
    "210,40,40,\"B\",\"B1\",\"Red Too\"\r\n"
    "190,20,30,\"B\",\"B2\",\"Deep Red\"\r\n"
    "20,20,200,\"C\",\"C1\",\"Blue\"\r\n";

// The same RGB value as paint A1 in the catalogue and as the photo's top band, so one constant
// serves for filling the photo and for checking the first swatch.
constexpr ColorValue kRed = RGB(200, 30, 30);
// Paint B1's value in the catalogue; the exchange tests expect it in the first swatch once Red has
// been replaced by Red Too.
constexpr ColorValue kRedToo = RGB(210, 40, 40);

// Keeps the list's own order, so a comparison with its result checks the order of the entries as
// well as their texts.
QStringList Entries(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

}  // namespace

// Each test calls startConverted() first and then open(), because init() only prepares the program
// folder and builds no window. The edits made in the window live in its matcher; data() shows what
// the rest of the program sees, so many checks compare the two.
class PaintExchangeWindowTest : public QObject {
  Q_OBJECT

 private:
  // Declared first and therefore destroyed last: the main window is built on this folder, and
  // cleanup() keeps the same order.
  std::unique_ptr<testing::ProgramHome> home_;
  std::unique_ptr<testing::ScriptedMessages> messages_;
  std::unique_ptr<Main> main_;

  // Dereferences main_, so it can be used only after startConverted(). It gives the running
  // program's own data, not a snapshot; a test that needs an earlier state has to copy it.
  ProgramData& data() { return main_->data(); }
  fs::path paintList() const { return home_->path() / "Data" / "paintlist.txt"; }

  // A main window that has converted the photo "bands" (red, green and white bands) with the
  // paints of set A.
  void startConverted() {
    // Made before the main window, which is constructed with it. The messages the window shows are
    // collected in its "shown" list, where the tests count them.
    messages_ = std::make_unique<testing::ScriptedMessages>();
    main_ = std::make_unique<Main>(ProgramFolder(home_->path()), *messages_);
    QCOMPARE(main_->startUp(), Main::StartUp::Ready);
    main_->show();
    // The command that open() triggers is disabled until a photo has been converted; the same
    // check after the conversion expects the opposite.
    QVERIFY(!main_->NextBestColors->isEnabled());

    Photo photo;
    photo.path = "bands.bmp";
    photo.pixels.resize(96, 72, kRed);
    // Rows 0 to 23 keep the red that resize() filled in. Rows 24 to 47 become green and rows 48 to
    // 71 white, so each colour covers a third of the 72 rows.
    for (int y = 24; y < 72; ++y) {
      for (int x = 0; x < 96; ++x) photo.pixels.setPixel(x, y, y < 48 ? RGB(30, 160, 40) : kWhite);
    }
    // Width and height are set apart from the pixels and have to repeat the 96 by 72 given to
    // resize().
    photo.width = 96;
    photo.height = 72;
    SilentProgress progress;
    QVERIFY(LoadNewPicture(data(), photo, {1280, 1024}, progress).ok());
    // Sets up stage 2 before the conversion command is triggered, since a disabled QAction ignores
    // trigger().
    main_->SetupMenuItems(2);
    main_->ChangeToStipples->trigger();
    QVERIFY(data().ConversionDone);
    QVERIFY(main_->NextBestColors->isEnabled());
    // The palette counts its paints from 1 while the window's swatches count from 0, so
    // PaintColors[1] belongs to Am[0]. The tests below rely on this order: Red, Green, White.
    QCOMPARE(data().PaintColors.count(), 3);
    QCOMPARE(data().PaintColors[1].ColorName, std::string("Red"));
    QCOMPARE(data().PaintColors[2].ColorName, std::string("Green"));
    QCOMPARE(data().PaintColors[3].ColorName, std::string("White"));
  }

  // Gives null when the command made no window or the window was not exposed in time, and callers
  // check for that. It returns a pointer because QVERIFY leaves a function with a plain return and
  // so cannot stand in one that has a result.
  PaintExchange* open() {
    main_->NextBestColors->trigger();
    auto* window = main_->findChild<PaintExchange*>();
    // The mouse clicks and the grabbed pixels need a window that is really on screen, so this
    // waits for it.
    if (window != nullptr && !QTest::qWaitForWindowExposed(window)) return nullptr;
    return window;
  }

  // Takes the first entry whose text matches exactly; a text that is not in the list fails with
  // that text as the message.
  static void click(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(text));
    // The click goes to the viewport because visualItemRect() gives its rectangle in viewport
    // coordinates, not in those of the list widget.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items.first()).center());
  }
  // Without a position QTest clicks the middle of the button. Real mouse events are used, so the
  // button reacts as it does for a user.
  static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  // Reads the names of the match rows from the top down; the tests expect four of them.
  static QStringList rowNames(const PaintExchange* window) {
    QStringList names;
    for (const QLabel* label : window->MatchColorName) names << label->text();
    return names;
  }

 private slots:
  // Runs before each test and writes the catalogue and the paint list before a main window exists,
  // so that startUp() finds them. Only set A is selected at first, which makes the first
  // candidates exactly the three paints of the palette.
  void init() {
    home_ = std::make_unique<testing::ProgramHome>();
    testing::WriteFile(home_->path() / "Data" / "tessaropaint.csv", kCatalogue);
    testing::WriteFile(paintList(), "A\r\n");
  }
  // Runs after each test, also after a failed one. The main window goes first, since it was built
  // from the messages and the folder released after it.
  void cleanup() {
    main_.reset();
    messages_.reset();
    home_.reset();
  }

  // The selected paint's swatch is marked in the selection colour; one swatch at a time.
  void marksTheSelectedSwatch() {
    startConverted();
    PaintExchange* window = open();
    QVERIFY(window != nullptr);
    const QColor mark = window->palette().color(QPalette::Highlight);
    // Renders the swatch into an image and reads one pixel of it, with x and y counted from the
    // swatch's top left corner.
    const auto pixel = [](ColorSwatch* swatch, int x, int y) {
      return swatch->grab().toImage().pixelColor(x, y);
    };
    // Pixel (0, 0) lies on the edge, where the mark is drawn, and (8, 8) is the middle of a 17 by
    // 17 swatch, where the paint's own colour has to stay visible.
    QVERIFY(pixel(window->Am[0], 0, 0) != mark);
    window->Am[0]->click();
    QCOMPARE(pixel(window->Am[0], 0, 0), mark);
    QCOMPARE(pixel(window->Am[0], 8, 8), QColor(200, 30, 30));
    window->Am[2]->click();
    QCOMPARE(pixel(window->Am[2], 0, 0), mark);
    // Selecting the third swatch takes the mark off the first, whose corner shows its paint colour
    // again.
    QCOMPARE(pixel(window->Am[0], 0, 0), QColor(200, 30, 30));
  }

  // The four match rows form a chain: each row holds the paint nearest to the one in the row
  // above, taken from the candidates not used yet. The test checks the chain with set A alone and
  // again after set B is added.
  void showsTheFinalPaintsAndTheirChainedAlternatives() {
    startConverted();
    PaintExchange* window = open();
    QVERIFY(window != nullptr);
    QCOMPARE(window->windowTitle(), QStringLiteral("Paint Exchange"));
    // The window's first size at the least, grown where the texts need more; not resizable.
    QVERIFY(window->width() >= 658 && window->height() >= 479);
    // Equal minimum and maximum sizes are what keeps the window from being resized.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(window->Am.size(), std::size_t{3});
    // One swatch for each paint of the converted palette, not for each of the catalogue's six
    // paints.
    QCOMPARE(window->Am[0]->size(), QSize(17, 17));
    // The swatches stand side by side without a gap: index 2 is two widths of 17 to the right,
    // which gives 34.
    QCOMPARE(window->Am[2]->geometry(), window->Am[0]->geometry().translated(34, 0));
    // The swatches sit inside their frame, below its title.
    const QRect inside = window->ColorFrame->contentsRect();
    QVERIFY(
        inside.contains(QRect(window->Am[0]->mapTo(window->ColorFrame, QPoint()), QSize(17, 17))));
    QCOMPARE(window->Am[0]->color(), kRed);
    // The tooltip starts with the paint's number in the palette, counted from 1, so Am[1] reads
    // "2.", followed by maker, name and part number.
    QCOMPARE(window->Am[1]->toolTip(), QStringLiteral("2. A: Green (A2)"));
    QCOMPARE(Entries(window->MfgList), (QStringList{"A", "B", "C"}));
    QCOMPARE(Entries(window->SelectedPaintsList), QStringList{"A"});
    // Until a swatch is clicked there is no paint to replace, so the Exchange buttons are disabled
    // and the name reads "None".
    for (const QPushButton* button : window->Exchange) QVERIFY(!button->isEnabled());
    QVERIFY(!window->Accept->isEnabled());
    QVERIFY(!window->MakeTemplate->isEnabled());
    QCOMPARE(window->SelectedColorName->text(), QStringLiteral("None"));

    click(window->Am[0]);
    QCOMPARE(window->SelectedPaintColor->color(), kRed);
    QCOMPARE(window->SelectedColorMfg->text(), QStringLiteral("A"));
    QCOMPARE(window->SelectedColorName->text(), QStringLiteral("Red"));
    QCOMPARE(window->SelectedColorPartnumber->text(), QStringLiteral("A1"));
    // Red itself is left out; Green is nearest to it, White nearest to Green, and then nothing
    // remains, so the last rows repeat White.
    QCOMPARE(rowNames(window), (QStringList{"Green", "White", "White", "White"}));
    QCOMPARE(window->MatchPartNumber[1]->text(), QStringLiteral("A3"));
    QCOMPARE(window->MatchColor[0]->color(), RGB(30, 160, 40));
    for (const QPushButton* button : window->Exchange) QVERIFY(button->isEnabled());

    // Adding set B changes the candidates for the rest of the run, not the paint list file.
    click(window->MfgList, QStringLiteral("B"));
    // One button serves both directions. The list clicked last decides: an entry of MfgList gives
    // ">>" to add it, an entry of SelectedPaintsList gives "<<" to remove it.
    QCOMPARE(window->Transfer->text(), QStringLiteral(">>"));
    click(window->Transfer);
    QCOMPARE(Entries(window->SelectedPaintsList), (QStringList{"A", "B"}));
    // Three paints of set A and two of set B; the palette's own paints count among the candidates
    // too.
    QCOMPARE(window->matcher().SwapCount(), 5);
    QVERIFY(data().PaintSets[2].Selected);
    QCOMPARE(testing::ReadFile(paintList()), std::string("A\r\n"));
    // The rows are searched again for the selected Red without another click on its swatch. In
    // squared RGB differences Deep Red is 200 away from Red and Red Too 300, which agrees with
    // Deep Red coming first.
    QCOMPARE(rowNames(window), (QStringList{"Deep Red", "Red Too", "Green", "White"}));

    // Removing is refused while one set is left.
    click(window->SelectedPaintsList, QStringLiteral("A"));
    QCOMPARE(window->Transfer->text(), QStringLiteral("<<"));
    click(window->Transfer);
    QCOMPARE(Entries(window->SelectedPaintsList), QStringList{"B"});
    click(window->SelectedPaintsList, QStringLiteral("B"));
    click(window->Transfer);
    // Removing A raised no message; the one message comes from the attempt to remove B, the last
    // set.
    QCOMPARE(messages_->shown.size(), std::size_t{1});
    QCOMPARE(messages_->shown[0].text, QStringLiteral("Cannot Remove Last Paint Set"));
    QCOMPARE(messages_->shown[0].title, QStringLiteral("Unable to Remove"));
    QCOMPARE(Entries(window->SelectedPaintsList), QStringList{"B"});
    QCOMPARE(testing::ReadFile(paintList()), std::string("A\r\n"));
  }

  // Exchanges stay in the window until Accept hands them to the main window, which converts the
  // photo again. The test follows one paint through two exchanges, a refused Accept, a successful
  // one, and both ways of opening the window again.
  void exchangesTwiceAndAcceptRunsTheConversionAgain() {
    startConverted();
    PaintExchange* window = open();
    QVERIFY(window != nullptr);
    click(window->MfgList, QStringLiteral("B"));
    click(window->Transfer);
    click(window->Am[0]);
    QCOMPARE(rowNames(window), (QStringList{"Deep Red", "Red Too", "Green", "White"}));

    click(window->Exchange[0]);
    QCOMPARE(window->Am[0]->color(), RGB(190, 20, 30));
    QCOMPARE(window->Am[0]->toolTip(), QStringLiteral("1. B: Deep Red (B2)"));
    click(window->Exchange[1]);  // the same paint is replaced again
    QCOMPARE(window->Am[0]->color(), kRedToo);
    QCOMPARE(window->SelectedColorName->text(), QStringLiteral("Red Too"));
    // The rows are still those found for Red. A new search from Red Too would have left Red Too
    // itself out.
    QCOMPARE(rowNames(window), (QStringList{"Deep Red", "Red Too", "Green", "White"}));
    QCOMPARE(data().PaintColors[1].ColorName, std::string("Red"));  // nothing reached it yet
    QVERIFY(window->Accept->isEnabled());
    QVERIFY(window->MakeTemplate->isEnabled());

    // While the main window's menus are locked, the palette is not replaced.
    main_->LockMenus(false);
    click(window->Accept);
    // Accept is refused with a message and the window stays open with its edits, so the same click
    // succeeds once LockMenus(true) has unlocked the menus.
    QCOMPARE(messages_->shown.size(), std::size_t{1});
    QCOMPARE(messages_->shown[0].title, QStringLiteral("Paint Exchange"));
    QCOMPARE(data().PaintColors[1].ColorName, std::string("Red"));
    QVERIFY(window->isVisible());
    main_->LockMenus(true);

    click(window->Accept);
    QCOMPARE(messages_->shown.size(), std::size_t{1});
    // Accept hides the window and does not destroy it, which is why open() can return the same
    // pointer below.
    QVERIFY(!window->isVisible());
    QVERIFY(!window->Accept->isEnabled());
    QCOMPARE(data().PaintColors.count(), 3);
    QCOMPARE(data().PaintColors[1].ColorName, std::string("Red Too"));
    QCOMPARE(data().PaintColors[1].color(), kRedToo);
    // The state after a finished conversion: the conversion command is off, painting is on, and
    // the menus are unlocked.
    QVERIFY(main_->ChangeToStipples->isEnabled() == false);
    QVERIFY(main_->PaintItNow->isEnabled());
    QVERIFY(main_->FileHeader->isEnabled());

    // Opening it again shows it as it was left.
    QCOMPARE(open(), window);
    QCOMPARE(window->Am[0]->color(), kRedToo);
    QCOMPARE(window->SelectedColorName->text(), QStringLiteral("Red Too"));

    // A conversion with another palette starts the matcher afresh.
    window->hide();
    main_->Set16Colors->trigger();
    // Set16Colors has to come before this, because the conversion command was found disabled above
    // and would ignore the trigger.
    main_->ChangeToStipples->trigger();
    QCOMPARE(data().PaintColors[1].ColorName, std::string("Red"));
    PaintExchange* fresh = open();
    QVERIFY(fresh != nullptr);
    // The earlier window is gone and does not linger beside the new one, so the old pointer must
    // not be used from here on.
    QCOMPARE(main_->findChildren<PaintExchange*>().size(), 1);
    QCOMPARE(fresh->Am[0]->color(), kRed);
    QCOMPARE(fresh->SelectedColorName->text(), QStringLiteral("None"));
  }

  // A paint the palette already holds is refused with a message and changes nothing; an
  // exchange that is made shows the new paint as the selected one.
  void refusesAPaintInThePaletteAndShowsTheExchangedPaint() {
    startConverted();
    PaintExchange* window = open();
    QVERIFY(window != nullptr);
    click(window->Am[0]);
    QCOMPARE(rowNames(window), (QStringList{"Green", "White", "White", "White"}));
    click(window->Exchange[0]);
    QCOMPARE(messages_->shown.size(), std::size_t{1});
    QCOMPARE(messages_->shown[0].text, QStringLiteral("A Green A2 is already in the palette."));
    QCOMPARE(messages_->shown[0].title, QStringLiteral("Paint Exchange"));
    QCOMPARE(messages_->shown[0].buttons, MessageBoxes::Buttons::Ok);
    // With set A alone each row offers a paint the palette already holds. After the refusal the
    // matcher's palette still equals the program's, so there is nothing to accept.
    QCOMPARE(window->matcher().CurrentColors(), data().PaintColors);
    QCOMPARE(window->Am[0]->color(), kRed);
    QVERIFY(!window->Accept->isEnabled());
    QVERIFY(!window->MakeTemplate->isEnabled());

    click(window->MfgList, QStringLiteral("B"));
    click(window->Transfer);
    QCOMPARE(rowNames(window), (QStringList{"Deep Red", "Red Too", "Green", "White"}));
    // One click on an Exchange button and what the window has to show after it. The steps build on
    // each other, so their order matters.
    struct Step {
      int row;           // 0..3
      QString refused;   // the message, or empty when the exchange is made
      QString selected;  // the "Selected Paint" row's name afterwards
      QString part;
      ColorValue colour;  // the first swatch and the selected paint's patch afterwards
    };
    // Step one puts Deep Red in Red's place and step two puts Red Too in Deep Red's. Green is
    // refused as the palette's second paint, and Red Too because it is now the first. Deep Red
    // left the palette in step two, so the last step can take it again.
    const Step steps[] = {
        {0, {}, "Deep Red", "B2", RGB(190, 20, 30)},
        {1, {}, "Red Too", "B1", kRedToo},
        {2, "A Green A2 is already in the palette.", "Red Too", "B1", kRedToo},
        {1, "B Red Too B1 is already in the palette.", "Red Too", "B1", kRedToo},
        {0, {}, "Deep Red", "B2", RGB(190, 20, 30)},
    };
    for (const Step& step : steps) {
      // Cleared so that the size check below counts the messages of this step alone.
      messages_->shown.clear();
      const Palette before = window->matcher().CurrentColors();
      click(window->Exchange[step.row]);
      if (step.refused.isEmpty()) {
        QVERIFY(messages_->shown.empty());
      } else {
        QCOMPARE(messages_->shown.size(), std::size_t{1});
        QCOMPARE(messages_->shown[0].text, step.refused);
        QCOMPARE(window->matcher().CurrentColors(), before);
      }
      QCOMPARE(window->Am[0]->color(), step.colour);
      QCOMPARE(window->SelectedPaintColor->color(), step.colour);
      QCOMPARE(window->SelectedColorMfg->text(), QStringLiteral("B"));
      QCOMPARE(window->SelectedColorName->text(), step.selected);
      QCOMPARE(window->SelectedColorPartnumber->text(), step.part);
      // Neither an exchange nor a refusal changes the rows, so the row numbers in the steps keep
      // their meaning throughout.
      QCOMPARE(rowNames(window), (QStringList{"Deep Red", "Red Too", "Green", "White"}));
    }
    // An exchange replaces the paint in its place: the count stays at 3 and the second and third
    // paints are untouched.
    QCOMPARE(window->matcher().CurrentColors().count(), 3);
    QCOMPARE(window->matcher().CurrentColors()[2].ColorName, std::string("Green"));
    QCOMPARE(window->matcher().CurrentColors()[3].ColorName, std::string("White"));
  }

  void closeAndTheCloseBoxDiscardTheEdits() {
    startConverted();
    const Palette before = data().PaintColors;
    // The first round leaves by the button, the second by the window's close box. "None" at the
    // start of the second round also shows that nothing of the first was kept.
    for (const bool closeBox : {false, true}) {
      PaintExchange* window = open();
      QVERIFY(window != nullptr);
      QCOMPARE(window->SelectedColorName->text(), QStringLiteral("None"));
      click(window->MfgList, QStringLiteral("B"));  // set A's paints are all in the palette
      click(window->Transfer);
      click(window->Am[0]);
      click(window->Exchange[0]);
      QCOMPARE(window->Am[0]->color(), RGB(190, 20, 30));
      if (closeBox) {
        // Closes the platform window behind the widget, which leads to the same close event as a
        // click on the close box.
        window->windowHandle()->close();
      } else {
        click(window->Command1);
      }
      // Polls until the window is gone, so it does not matter whether it is destroyed at once or
      // later by the event loop.
      QTRY_VERIFY(main_->findChild<PaintExchange*>() == nullptr);
      QCOMPARE(data().PaintColors, before);
    }
  }

  void sendsTheColorsToTheAutoTemplate() {
    startConverted();
    PaintExchange* window = open();
    QVERIFY(window != nullptr);
    // Has to exist before the template is made, since a spy records only the signals sent after
    // its creation.
    QSignalSpy refreshed(window, &PaintExchange::templateListsChanged);
    click(window->MfgList, QStringLiteral("B"));
    click(window->Transfer);
    click(window->Am[2]);
    click(window->Exchange[0]);  // White becomes Red Too, nearest to it of the others
    QCOMPARE(window->matcher().CurrentColors()[3].ColorName, std::string("Red Too"));

    const fs::path file = home_->path() / "templates" / "bands Auto Template.csv";
    fs::create_directory(home_->path() / "templates");
    // An older template of the same name with one paint in it: the comparison below fails if the
    // new text is appended to it or the file is left alone.
    testing::WriteFile(file, " 1 \r\n1,2,3,\"Old\",\"1\",\"Old\"\r\n");
    click(window->MakeTemplate);
    // The count stands on the first line between two spaces, followed by the paints in palette
    // order. Red Too takes White's third place, and lines end in CR LF as in the catalogue.
    QCOMPARE(testing::ReadFile(file), std::string(" 3 \r\n"
                                                  "200,30,30,\"A\",\"A1\",\"Red\"\r\n"
                                                  "30,160,40,\"A\",\"A2\",\"Green\"\r\n"
                                                  "210,40,40,\"B\",\"B1\",\"Red Too\"\r\n"));
    QCOMPARE(messages_->shown.size(), std::size_t{1});
    QCOMPARE(messages_->shown[0].text,
             QStringLiteral("The Template 'bands Auto Template' has been added to the template "
                            "library for future use."));
    QCOMPARE(messages_->shown[0].title, QStringLiteral("Template Added"));
    QCOMPARE(messages_->shown[0].buttons, MessageBoxes::Buttons::Ok);
    QCOMPARE(refreshed.count(), 1);
  }

  void printsTheChartAndACancelledDialogPrintsNothing() {
    startConverted();
    PaintExchange* window = open();
    QVERIFY(window != nullptr);
    click(window->Am[0]);
    const fs::path pdf = home_->path() / "chart.pdf";

    // The function stands in for the print dialog, and false means that it was cancelled.
    window->setPrintSetup([](QPrinter&, QWidget*) { return false; });
    click(window->PrintColorMatch);
    QVERIFY(!fs::exists(pdf));
    // Printing examines each paint in turn and would leave White selected, so a selection still on
    // Red shows that a cancelled run never started.
    QCOMPARE(window->SelectedColorName->text(), QStringLiteral("Red"));

    window->setPrintSetup([&pdf](QPrinter& printer, QWidget*) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf.string()));
      return true;
    });
    click(window->PrintColorMatch);
    QVERIFY(messages_->shown.empty());
    QString error;
    const QStringList lines = testing::PdfTextLines(pdf, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // A title and then five lines for each of the three paints, the paint itself and its four
    // matches: 1 + 3 * 5 = 16 lines. For White, Red comes before Green by a small margin, 89800
    // against 90500 in squared RGB difference, so a change to the catalogue's colours can reorder
    // these lines.
    const QStringList expected = {"All Color Matches for bands",
                                  "A Red A1",
                                  "A Green A2",
                                  "A White A3",
                                  "A White A3",
                                  "A White A3",
                                  "A Green A2",
                                  "A Red A1",
                                  "A White A3",
                                  "A White A3",
                                  "A White A3",
                                  "A White A3",
                                  "A Red A1",
                                  "A Green A2",
                                  "A Green A2",
                                  "A Green A2"};
    QCOMPARE(lines, expected);
    // Every paint was examined in turn; the last one stays on show.
    QCOMPARE(window->SelectedColorName->text(), QStringLiteral("White"));
    QCOMPARE(rowNames(window), (QStringList{"Red", "Green", "Green", "Green"}));

    // Without a printer the dialog proposes a file in "Results"; a folder chosen in its place
    // gets that file's name.
    QString proposed;
    window->setPrintSetup([&](QPrinter& printer, QWidget*) {
      // Reads the proposed name before the next line replaces it with a folder.
      proposed = printer.outputFileName();
      printer.setOutputFileName(QString::fromStdString(home_->path().string()));
      return true;
    });
    click(window->PrintColorMatch);
    QVERIFY(messages_->shown.empty());
    // The proposal is compared only on a computer without printers; the file in the chosen folder
    // is expected on every computer.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
      QCOMPARE(proposed, QString::fromStdString(
                             (home_->path() / "Results" / "bands Color Matches.pdf").string()));
    }
    QVERIFY(fs::exists(home_->path() / "bands Color Matches.pdf"));
  }
};

}  // namespace tessaro

// Creates the application object that widgets need and runs the private slots as tests. The
// include after it is required because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(tessaro::PaintExchangeWindowTest)
#include "paint_exchange_window_test.moc"
