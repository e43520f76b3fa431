// Drives the Paint Shop through the main window's menu, its real lists, buttons and mode
// buttons, and reads the palette from the swatch canvas.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/main_window.h"
#include "imaging/photo_import.h"
#include "paints/paint_shop.h"
#include "program/canvas_view.h"
#include "support/test_folders.h"
#include "windows_support/program_home.h"
#include "windows_support/scripted_messages.h"
#include "windows_support/tooltips.h"

namespace tessaro {

namespace {

namespace fs = std::filesystem;

// The delivered catalogue's paint sets used here, with their paint counts.
const QString kGolden = QStringLiteral("Golden Heavy Body Acrylics");   // 111, first in catalogue
// The sizes below add up to the totals the tests expect: 111 + 194 = 305, 194 + 232 + 232 = 658,
// and 658 + 132 = 790.
const QString kVallejo = QStringLiteral("Vallejo Model Color");         // 194
const QString kReaper = QStringLiteral("Reaper Master Series Paints");  // 232
const QString kFolkArt = QStringLiteral("FolkArt Acrylic Colors");      // 232
const QString kAppleBarrel = QStringLiteral("Apple Barrel Acrylic Colors");  // 132

// A template of three paints, and one of count greys.
const char* const kKit =
    " 3 \r\n"
    "250,10,20,\"Kit, \"\"Studio\"\"\",\"K1\",\"Red\"\r\n"
    "10,250,20,\"Kit\",\"K2\",\"Green\"\r\n"
    "20,10,250,\"Kit\",\"K3\",\"Blue\"\r\n";

// Builds a template text in the same form as kKit. Paint n is a grey of level 4 * n, so 60 paints
// end at 240; from n = 64 on the level would pass 255.
std::string Greys(int count) {
  std::string text = " ";
  text += std::to_string(count);
  text += " \r\n";
  for (int n = 1; n <= count; ++n) {
    const std::string level = std::to_string(4 * n);
    text +=
        level + "," + level + "," + level + ",\"Greys\",\"G" + std::to_string(n) + "\",\"G\"\r\n";
  }
  return text;
}

}  // namespace

// init() prepares the folder, and a test can still change its files before start() builds the main
// window and reads them. The Paint Shop works directly on the program's data, so the tests compare
// its lists and swatches with data() after each click.
class PaintShopWindowTest : public QObject {
  Q_OBJECT

 private:
  // Declared before the main window that is built on it, so it outlives that window even without
  // cleanup().
  std::unique_ptr<testing::ProgramHome> home_;
  std::unique_ptr<testing::ScriptedMessages> messages_;
  std::unique_ptr<Main> main_;

  // Needs a main window, so it can be used only between start() and the reset of main_.
  ProgramData& data() { return main_->data(); }
  fs::path templates() const { return home_->path() / "templates"; }

  // Can be called again within a test, but main_ has to be reset first, because the first
  // statement replaces the messages an existing window was built with.
  void start() {
    messages_ = std::make_unique<testing::ScriptedMessages>();
    main_ = std::make_unique<Main>(ProgramFolder(home_->path()), *messages_);
    QCOMPARE(main_->startUp(), Main::StartUp::Ready);
    main_->show();
    // "Paint Shop" is a command of stage 2.
    main_->SetupMenuItems(2);
  }

  // Returns null when there is no Paint Shop or it is not exposed in time. A closed Paint Shop is
  // destroyed, so each call after a close gives a new window and older pointers are invalid.
  PaintShop* open() {
    main_->StartupPaintShop->trigger();
    auto* shop = main_->findChild<PaintShop*>();
    if (shop != nullptr && !QTest::qWaitForWindowExposed(shop)) return nullptr;
    return shop;
  }

  static void click(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(text));
    // The catalogue's list can be longer than its visible part, and a click at the position of an
    // entry scrolled out of view would miss it.
    list->scrollToItem(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items.first()).center());
  }
  static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  static QStringList entries(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  }

  // Takes the File menu as the sign for all menus: the Paint Shop locks them while it is open.
  bool menusLocked() const { return !main_->FileHeader->isEnabled(); }

  // The swatch of palette paint i (from 1) in a grid of swatches of edge size and columns
  // columns shows that paint's colour inside a white outline.
  static void verifySwatch(const PaintShop* shop, const Palette& paints, int i, int size,
                           int columns) {
    const Canvas& canvas = shop->paletteCanvas();
    // The paints run along the rows from the left. With 36 columns of 17 pixels, paint 37 gives 36
    // % 36 = 0 and 36 / 36 = 1, so its swatch starts at (0, 17).
    const int x = (i - 1) % columns * size;
    const int y = (i - 1) / columns * size;
    // Two opposite corners stand for the outline, and the pixels one step further in for the fill.
    // Together they show that the outline is one pixel wide and that the swatch has the expected
    // edge.
    QCOMPARE(canvas.pixel(x, y), kWhite);
    QCOMPARE(canvas.pixel(x + size - 1, y + size - 1), kWhite);
    QCOMPARE(canvas.pixel(x + 1, y + 1), paints[i].color());
    QCOMPARE(canvas.pixel(x + size - 2, y + size - 2), paints[i].color());
  }

 private slots:
  void init() {
    home_ = std::make_unique<testing::ProgramHome>();
    // These cases start from one selected set, the catalogue's first.
    testing::WriteFile(home_->path() / "Data" / "paintlist.txt", kGolden.toStdString() + "\r\n");
    fs::create_directory(templates());
    testing::WriteFile(templates() / "Kit.csv", kKit);
    // Comes first in the sorted template list, so it is the template chosen when template mode is
    // entered for the first time.
    testing::WriteFile(templates() / "Empty.csv", " 0 \r\n");
    // Holds more paints than the 16 final colours set from the menu, which lets a test see the
    // template's count raise that number.
    testing::WriteFile(templates() / "Sixty.csv", Greys(60));
  }
  // Releases the main window before the messages and the folder it was built from.
  void cleanup() {
    main_.reset();
    messages_.reset();
    home_.reset();
  }

  void opensOverLockedMenusAndShowsTheSelectedSets() {
    start();
    PaintShop* shop = open();
    QVERIFY(shop != nullptr);
    QCOMPARE(shop->windowTitle(), QStringLiteral("Paint Shop"));
    // At 17 pixels a swatch, 617 by 329 holds 36 columns and 19 rows, which is 684 paints. Beyond
    // that number the swatches have to shrink.
    QCOMPARE(shop->PaintPalette->size(), QSize(617, 329));
    QVERIFY(menusLocked());
    QCOMPARE(main_->windowTitle(), QStringLiteral("Tessaro -"));
    QVERIFY(shop->MfgSelected->isChecked());
    QCOMPARE(entries(shop->SelectedPaintsList), QStringList{kGolden});
    QCOMPARE(shop->MfgList->item(0)->text(), kGolden);
    QCOMPARE(entries(shop->TemplateList), (QStringList{"Empty", "Kit", "Sixty"}));
    QVERIFY(!shop->TemplateList->isEnabled());
    QCOMPARE(shop->DecoFrame->title(), QStringLiteral("Tessaro Selected Paints [111]"));
    QCOMPARE(data().PaintColors[1].ColorName, std::string("Anthraquinone Blue"));
    // The paints checked sit where the layout can go wrong: the start and end of the first row,
    // the start of the second, and the last one.
    for (int i : {1, 2, 36, 37, 111}) verifySwatch(shop, data().PaintColors, i, 17, 36);
    // The middle of the place for a paint 112: 111 % 36 = 3, so x is 8 + 3 * 17 = 59, and y is 59
    // as well. No paint is there, so the black ground shows.
    QCOMPARE(shop->paletteCanvas().pixel(8 + 111 % 36 * 17, 3 * 17 + 8), kBlack);
    QVERIFY(messages_->shown.empty());
  }

  void theSwatchTooltipsNameMakerColourAndPartNumber() {
    start();
    PaintShop* shop = open();
    QVERIFY(shop != nullptr);
    // 111 swatches of 17 in rows of 36; past the last one there is no paint.
    const struct {
      // A position on the canvas, counted from its top left corner.
      QPoint at;
      // The number of the paint expected under that position; 0 stands for a place without a
      // paint, where the tooltip has to be empty.
      int paint;
    } cases[] = {{{2, 2}, 1},
                 {{17 + 16, 16}, 2},
                 {{2, 17 + 2}, 37},
                 {{8 + 110 % 36 * 17, 3 * 17 + 8}, 111},
                 {{8 + 111 % 36 * 17, 3 * 17 + 8}, 0}};
    // The positions include the last pixel of swatch 2, (33, 16), so an error of one pixel in the
    // lookup would name another paint or none.
    for (const auto& c : cases) {
      const QString expected =
          c.paint == 0 ? QString()
                       : QStringLiteral("%1: %2 (%3)")
                             .arg(QString::fromStdString(data().PaintColors[c.paint].Mfg),
                                  QString::fromStdString(data().PaintColors[c.paint].ColorName),
                                  QString::fromStdString(data().PaintColors[c.paint].PartNumber));
      QCOMPARE(testing::TooltipAt(shop->PaintPalette, c.at), expected);
    }
  }

  void listsTheTemplatesAsEveryTemplateListDoes() {
    // Three names that must stay out of the list: another extension, the extension in capitals,
    // and a line break within the name. Their contents are those of a valid empty template, so the
    // name alone makes the difference.
    for (const char* name : {"notes.txt", "Upper.CSV", "Two\nLines.csv"}) {
      testing::WriteFile(templates() / name, " 0 \r\n");
    }
    start();
    PaintShop* shop = open();
    QVERIFY(shop != nullptr);
    QCOMPARE(entries(shop->TemplateList), (QStringList{"Empty", "Kit", "Sixty"}));
    // The file whose name cannot be listed is named out of the way, in the list's tooltip.
    const QString note =
        QString::fromStdString((templates() / "Two\\x0ALines.csv").string() +
                               " is not listed as a template: the name holds a line break");
    // The whole tooltip is compared, so it also shows that notes.txt and Upper.CSV are passed over
    // without a note. The line break is spelled out as \x0A to keep the note on one line.
    QCOMPARE(shop->TemplateList->toolTip(), note);
    QCOMPARE(shop->Label3->toolTip(), note);
    QVERIFY(messages_->shown.empty());
  }

  void movesPaintSetsInAndOutAndSavesEveryMove() {
    start();
    PaintShop* shop = open();
    // Unlike a template choice, each move between the lists is written to this file at once, so
    // the test reads it after every step.
    const fs::path paintList = home_->path() / "Data" / "paintlist.txt";

    QVERIFY(shop->Transfer->text() == ">>");
    click(shop->Transfer);  // nothing clicked yet: nothing changes
    QCOMPARE(entries(shop->SelectedPaintsList), QStringList{kGolden});

    click(shop->MfgList, kVallejo);
    QCOMPARE(shop->Transfer->text(), QStringLiteral(">>"));
    click(shop->Transfer);
    // The button still points to the same entry of MfgList, so the second click asks for a set
    // that is already selected. List and file have to hold it once.
    click(shop->Transfer);  // the same set twice is added once
    QCOMPARE(entries(shop->SelectedPaintsList), (QStringList{kGolden, kVallejo}));
    QCOMPARE(testing::ReadFile(paintList),
             kGolden.toStdString() + "\r\n" + kVallejo.toStdString() + "\r\n");
    QCOMPARE(data().PaintColors.count(), 111 + 194);
    QCOMPARE(shop->DecoFrame->title(), QStringLiteral("Tessaro Selected Paints [305]"));
    // Paint 305 is the last one: 304 % 36 = 16 and 304 / 36 = 8 place it at (272, 136).
    verifySwatch(shop, data().PaintColors, 305, 17, 36);

    click(shop->SelectedPaintsList, kGolden);
    QCOMPARE(shop->Transfer->text(), QStringLiteral("<<"));
    click(shop->Transfer);
    QCOMPARE(entries(shop->SelectedPaintsList), QStringList{kVallejo});
    QCOMPARE(testing::ReadFile(paintList), kVallejo.toStdString() + "\r\n");
    QCOMPARE(data().PaintColors.count(), 194);
    // The palette is rebuilt from the sets that remain, so its first paint now belongs to the
    // other maker.
    QCOMPARE(data().PaintColors[1].Mfg, kVallejo.toStdString());

    // Removing the only set is refused and changes nothing.
    click(shop->SelectedPaintsList, kVallejo);
    click(shop->Transfer);
    QCOMPARE(messages_->shown.size(), std::size_t{1});
    QCOMPARE(messages_->shown.back().text, QStringLiteral("Cannot Remove Last Paint Set"));
    QCOMPARE(messages_->shown.back().title, QStringLiteral("Unable to Remove"));
    QCOMPARE(entries(shop->SelectedPaintsList), QStringList{kVallejo});
    QCOMPARE(testing::ReadFile(paintList), kVallejo.toStdString() + "\r\n");
  }

  void shrinksTheSwatchesBeyond684Paints() {
    start();
    PaintShop* shop = open();
    click(shop->SelectedPaintsList, kGolden);
    // The larger sets are added before the first one is taken out, because the last remaining set
    // cannot be removed.
    for (const QString& set : {kVallejo, kReaper, kFolkArt}) {
      click(shop->MfgList, set);
      click(shop->Transfer);
    }
    click(shop->SelectedPaintsList, kGolden);
    click(shop->Transfer);
    QCOMPARE(data().PaintColors.count(), 194 + 232 + 232);  // 658: still 17 pixels, 36 columns
    verifySwatch(shop, data().PaintColors, 658, 17, 36);

    click(shop->MfgList, kAppleBarrel);
    click(shop->Transfer);
    // At 17 pixels 790 paints would need 22 rows, or 374 pixels, and the canvas is 329 high. At 15
    // pixels there are 41 columns and 20 rows, which take 300.
    QCOMPARE(data().PaintColors.count(), 790);  // 15 pixels, 41 columns
    for (int i : {1, 2, 41, 42, 790}) verifySwatch(shop, data().PaintColors, i, 15, 41);
    QCOMPARE(shop->DecoFrame->title(), QStringLiteral("Tessaro Selected Paints [790]"));
  }

  void switchesToATemplateAndBackAndTheNextConversionUsesIt() {
    start();
    PaintShop* shop = open();
    // The first template is chosen silently in paint-set mode; it holds no paints.
    click(shop->UseTemplate);
    // Entering template mode loads the chosen template at once, and an empty one is reported and
    // blocks the way on.
    QCOMPARE(messages_->shown.size(), std::size_t{1});
    QCOMPARE(messages_->shown[0].text,
             QStringLiteral("The Selected Template Has NO Paints Assigned!"));
    QCOMPARE(messages_->shown[0].title, QStringLiteral("Unable To Continue"));
    QVERIFY(!shop->AllDone->isEnabled());
    QVERIFY(!shop->Transfer->isEnabled());
    QVERIFY(shop->TemplateList->isEnabled());
    QCOMPARE(shop->DecoFrame->title(), QStringLiteral("Tessaro Template Paints [0]"));
    // The middle of the first swatch's place: the swatches of the paint sets have been cleared
    // although the template brings none of its own.
    QCOMPARE(shop->paletteCanvas().pixel(8, 8), kBlack);

    click(shop->TemplateList, QStringLiteral("Kit"));
    QVERIFY(shop->AllDone->isEnabled());
    QCOMPARE(data().PaintColors.count(), 3);
    // In the file the maker's name stands in quotes, with a comma inside it and its inner quotes
    // doubled; reading has to keep the comma and halve the quotes.
    QCOMPARE(data().PaintColors[1].Mfg, std::string("Kit, \"Studio\""));
    QCOMPARE(shop->DecoFrame->title(), QStringLiteral("Tessaro Template Paints [3]"));
    for (int i : {1, 2, 3}) verifySwatch(shop, data().PaintColors, i, 17, 36);
    QCOMPARE(data().MaxFinalColors, 50);

    click(shop->AllDone);
    // The window may be destroyed only when the event loop runs, so this polls for it. The checks
    // after it then look at the main window alone.
    QTRY_VERIFY(main_->findChild<PaintShop*>() == nullptr);
    QVERIFY(!menusLocked());
    QVERIFY(main_->ChangeToStipples->isEnabled());
    QVERIFY(data().UseTemplateMode);
    QCOMPARE(data().PaintColors.count(), 3);
    QCOMPARE(data().PaintColors[3].ColorName, std::string("Blue"));

    // A settings command rebuilds the palette from the template; its count raises the final
    // count above the menu's.
    main_->Set16Colors->trigger();
    QCOMPARE(data().PaintColors.count(), 3);
    // In template mode the larger of the two numbers counts: three paints against a menu choice of
    // 16 gives 16, and the template of 60 gives 60 below.
    QCOMPARE(data().MaxFinalColors, 16);

    // Opened again, the Paint Shop is in template mode on the template chosen last.
    shop = open();
    QVERIFY(shop->UseTemplate->isChecked());
    QVERIFY(!shop->Transfer->isEnabled());
    QVERIFY(shop->TemplateList->isEnabled());
    // The new window takes mode and template from the program's data, since the earlier window no
    // longer exists.
    QCOMPARE(shop->TemplateList->currentItem()->text(), QStringLiteral("Kit"));
    verifySwatch(shop, data().PaintColors, 3, 17, 36);
    click(shop->TemplateList, QStringLiteral("Sixty"));
    QCOMPARE(data().PaintColors.count(), 60);
    QCOMPARE(data().MaxFinalColors, 60);  // 16 is marked
    click(shop->AllDone);
    QTRY_VERIFY(main_->findChild<PaintShop*>() == nullptr);
    QCOMPARE(data().MaxFinalColors, 60);
    // Only the number in use was raised; the menu keeps its mark at the user's choice of 16.
    QVERIFY(main_->Set16Colors->isChecked());

    // Back to the paint sets: the palette is the selected sets' again.
    shop = open();
    click(shop->MfgSelected);
    QVERIFY(!shop->TemplateList->isEnabled());
    QVERIFY(shop->Transfer->isEnabled());
    QCOMPARE(data().PaintColors.count(), 111);
    QCOMPARE(shop->DecoFrame->title(), QStringLiteral("Tessaro Selected Paints [111]"));
    // The close box works like Continue.
    shop->close();
    QTRY_VERIFY(main_->findChild<PaintShop*>() == nullptr);
    QVERIFY(!menusLocked());
    QVERIFY(!data().UseTemplateMode);
    main_->Set32Colors->trigger();
    QCOMPARE(data().PaintColors.count(), 111);
    // With paint sets the number of paints does not raise the final count: 111 paints and a choice
    // of 32 give 32.
    QCOMPARE(data().MaxFinalColors, 32);
  }

  void theNextConversionUsesTheTemplatesPaints() {
    start();
    // A photo of the template's red and blue, and a green between the two.
    Photo photo;
    photo.path = "Flags.bmp";
    photo.width = 96;
    photo.height = 64;
    photo.pixels.resize(96, 64);
    // Three upright stripes, each 32 columns wide. Their colours are near the template's paints
    // but not equal to them, so the conversion has to match them. No fill colour was given to
    // resize(), so the loop sets each pixel.
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 96; ++x) {
        photo.pixels.setPixel(x, y,
                              x < 32   ? RGB(240, 20, 30)
                              : x < 64 ? RGB(60, 200, 60)
                                       : RGB(30, 20, 240));
      }
    }
    SilentProgress progress;
    // The photo is loaded before the Paint Shop opens, so the template chosen there has to reach a
    // conversion of a photo that is already in place.
    QVERIFY(LoadNewPicture(data(), photo, {1280, 1024}, progress).ok());
    main_->SetupMenuItems(2);

    PaintShop* shop = open();
    click(shop->UseTemplate);  // "Empty", refused
    click(shop->TemplateList, QStringLiteral("Kit"));
    click(shop->AllDone);
    QTRY_VERIFY(main_->findChild<PaintShop*>() == nullptr);
    main_->ChangeToStipples->trigger();
    QVERIFY(data().ConversionDone);
    QCOMPARE(data().PaintColors.count(), 3);
    for (int i = 1; i <= 3; ++i) {
      // All three part numbers of the template begin with K. The check does not depend on the
      // order in which the conversion leaves the paints.
      QCOMPARE(data().PaintColors[i].PartNumber.substr(0, 1), std::string("K"));
    }
    // Zero would mean no paint, and the palette counts from 1, so this is checked before the
    // number is used as an index. Cell (1, 1) lies in the red stripe.
    QVERIFY(data().StippleGrid(1, 1).Paint > 0);
    QCOMPARE(data().PaintColors[data().StippleGrid(1, 1).Paint].ColorName, std::string("Red"));
  }

  // A template without paints disables Continue. Going back to the paint sets is a way out besides
  // choosing another template, and it has to restore both the button and the palette.
  void aRefusedTemplateCanStillBeLeftByThePaintSets() {
    start();
    PaintShop* shop = open();
    click(shop->UseTemplate);  // "Empty" is refused, Continue disabled
    QVERIFY(!shop->AllDone->isEnabled());
    click(shop->MfgSelected);
    QVERIFY(shop->AllDone->isEnabled());
    QCOMPARE(data().PaintColors.count(), 111);

    // Clicking a refused template again reports it once.
    click(shop->UseTemplate);
    // The count includes the refusal from the first switch to template mode; switching back to the
    // sets added no message.
    QCOMPARE(messages_->shown.size(), std::size_t{2});
    click(shop->TemplateList, QStringLiteral("Kit"));
    click(shop->TemplateList, QStringLiteral("Empty"));
    // One click both makes the entry current and clicks it, so the list can report it in two ways.
    // It still has to lead to a single message, the third in all.
    QCOMPARE(messages_->shown.size(), std::size_t{3});
    QVERIFY(!shop->AllDone->isEnabled());
  }

  void theListsAnswerTheKeyboard() {
    start();
    PaintShop* shop = open();
    // "Paint Sets": the second entry, reached with the arrow keys, is added by ">>".
    shop->MfgList->setFocus();
    // Home makes the first entry current whatever was current before, so that Down is sure to
    // reach the second.
    QTest::keyClick(shop->MfgList, Qt::Key_Home);
    QTest::keyClick(shop->MfgList, Qt::Key_Down);
    const QString second = shop->MfgList->item(1)->text();
    QCOMPARE(shop->MfgList->currentItem()->text(), second);
    click(shop->Transfer);
    QCOMPARE(entries(shop->SelectedPaintsList).size(), 2);
    // Looks for the added set anywhere in the list, so the test does not depend on where it is
    // put.
    QVERIFY(entries(shop->SelectedPaintsList).contains(second));

    // "Templates" in template mode: the arrow keys load the templates.
    click(shop->UseTemplate);  // "Empty", refused
    click(shop->TemplateList, QStringLiteral("Kit"));
    QCOMPARE(data().PaintColors.count(), 3);
    // The list is sorted as Empty, Kit, Sixty, so one step down from Kit reaches Sixty. Moving
    // there loads the template without a click.
    QTest::keyClick(shop->TemplateList, Qt::Key_Down);
    QCOMPARE(data().CurrentTemplateName, std::string("Sixty"));
    QCOMPARE(data().PaintColors.count(), 60);
    QCOMPARE(shop->DecoFrame->title(), QStringLiteral("Tessaro Template Paints [60]"));
  }

  void templateModeWithoutTemplatesFallsBackToThePaintSets() {
    // Done before start(), so the program starts without a template folder; opening the Paint Shop
    // creates it again.
    fs::remove_all(templates());
    start();
    PaintShop* shop = open();
    QCOMPARE(entries(shop->TemplateList), QStringList{"No Templates"});
    QVERIFY(fs::is_directory(templates()));
    // The list's only entry is a placeholder and not a template. The window returns to the paint
    // sets by itself, with the palette intact and no message.
    click(shop->UseTemplate);
    QVERIFY(shop->MfgSelected->isChecked());
    QVERIFY(!data().UseTemplateMode);
    QCOMPARE(data().PaintColors.count(), 111);
    QVERIFY(messages_->shown.empty());
  }

  void aMissingPaintListStillGivesPaintsAndAnEmptyOneLeadsToThePaintShop() {
    fs::remove(home_->path() / "Data" / "paintlist.txt");
    start();
    // Without a paint list the program selects the catalogue's first set and writes that choice to
    // a new file.
    QCOMPARE(testing::ReadFile(home_->path() / "Data" / "paintlist.txt"),
             kGolden.toStdString() + "\r\n");
    QCOMPARE(data().PaintColors.count(), 111);
    // The running window has to go before the second start(), which replaces the messages object
    // it was built with.
    main_.reset();

    // A paint list that selects nothing: the conversion sends the user to the Paint Shop, which
    // can mend it.
    testing::WriteFile(home_->path() / "Data" / "paintlist.txt", "");
    start();
    // An empty file is not treated like a missing one: it selects nothing, no default set steps
    // in, and the palette stays empty.
    QVERIFY(data().PaintColors.empty());
    Photo photo;
    photo.path = "Flat.bmp";
    photo.width = photo.height = 64;
    photo.pixels.resize(64, 64, RGB(200, 60, 40));
    SilentProgress progress;
    QVERIFY(LoadNewPicture(data(), photo, {1280, 1024}, progress).ok());
    main_->SetupMenuItems(2);
    main_->ChangeToStipples->trigger();
    // The conversion stops with a message naming the Paint Shop and leaves ConversionDone false.
    QCOMPARE(messages_->shown.size(), std::size_t{1});
    QVERIFY2(messages_->shown[0].text.contains(QStringLiteral("Paint Shop")),
             qPrintable(messages_->shown[0].text));
    QVERIFY(!data().ConversionDone);

    PaintShop* shop = open();
    // A placeholder fills the empty list; the first set added has to replace it and not stand
    // beside it.
    QCOMPARE(entries(shop->SelectedPaintsList), QStringList{"None Selected"});
    click(shop->MfgList, kVallejo);
    click(shop->Transfer);
    QCOMPARE(entries(shop->SelectedPaintsList), QStringList{kVallejo});
    click(shop->AllDone);
    QTRY_VERIFY(main_->findChild<PaintShop*>() == nullptr);
    main_->ChangeToStipples->trigger();
    // Still the one message from the first attempt: the second conversion ran without another.
    QCOMPARE(messages_->shown.size(), std::size_t{1});
    QVERIFY(data().ConversionDone);
    QCOMPARE(data().PaintColors[1].Mfg, kVallejo.toStdString());
  }
};

}  // namespace tessaro

// Supplies main() with a QApplication and runs the private slots in the order they are declared,
// with init() and cleanup() around each.
QTEST_MAIN(tessaro::PaintShopWindowTest)
#include "paint_shop_window_test.moc"
