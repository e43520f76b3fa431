// Drives the Template Shop through the main window's menu: clicks on the real swatches of its two
// palette canvases, on the photo preview, its buttons and its template list, and reads back the
// canvases and the template files.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/main_window.h"
#include "imaging/photo_import.h"
#include "mixing/pigment_mix.h"
#include "paints/template_library.h"
#include "paints/template_name_entry.h"
#include "paints/template_shop.h"
#include "program/canvas_view.h"
#include "support/test_folders.h"
#include "windows_support/program_home.h"
#include "windows_support/scripted_messages.h"
#include "windows_support/tooltips.h"

namespace tessaro {

namespace {

namespace fs = std::filesystem;

// The delivered catalogue holds 1401 paints: on the 513 x 265 canvas their swatches are 9 pixels
// (at 10, 51 x 26 swatches would not cover them), 56 in a row (a row ends where the next swatch
// would reach the right edge: one at 504 would end at 513).
constexpr int kCatalogueCount = 1401;
constexpr int kCatalogueEdge = 9;
constexpr int kCatalogueColumns = 56;
// Template swatches start at 17 but shrink to 16 (5 rows of 17 are taller than 81 pixels).
constexpr int kTemplateEdge = 16;

// Paints are numbered from 1, so the column is the remainder and the row the quotient of i - 1.
// Paint 60 gives 59 % 56 = 3 and 59 / 56 = 1, its corner at (27, 9). The corner lies on the white
// border, so the cases add an offset such as (4, 4) to hit the paint itself.
QPoint CatalogueSwatch(int i) {
  return {(i - 1) % kCatalogueColumns * kCatalogueEdge,
          (i - 1) / kCatalogueColumns * kCatalogueEdge};
}

// Reads the colour from the label's Window role rather than from rendered pixels, so a patch has
// to be coloured through its palette to be seen here.
QColor PatchColor(const QLabel* patch) { return patch->palette().color(QPalette::Window); }
QColor ToQColor(const PaintRecord& paint) { return QColor(paint.Red, paint.Green, paint.Blue); }

}  // namespace

class TemplateShopWindowTest : public QObject {
  Q_OBJECT

 private:
  // Main is built on this folder and on the messages, so both have to outlive it. Members are
  // destroyed in reverse order of declaration, which keeps that true without cleanup() as well.
  std::unique_ptr<testing::ProgramHome> home_;
  std::unique_ptr<testing::ScriptedMessages> messages_;
  std::unique_ptr<Main> main_;

  // The main window's own data, not a copy: what a case sets here is what the program works with.
  // Valid only after start().
  ProgramData& data() { return main_->data(); }
  fs::path templates() const { return home_->path() / "templates"; }
  // Slots count from 1, so the last valid index is kCatalogueCount.
  const PaintRecord& catalogue(int i) { return data().MasterColors[i]; }

  void start() {
    // Made before Main, whose constructor takes it by reference. A fresh object also gives the
    // case an empty list of shown messages.
    messages_ = std::make_unique<testing::ScriptedMessages>();
    main_ = std::make_unique<Main>(ProgramFolder(home_->path()), *messages_);
    QCOMPARE(main_->startUp(), Main::StartUp::Ready);
    // The swatch size, the columns and each position computed by CatalogueSwatch() rest on this
    // count; with another one the clicks would land on other paints.
    QCOMPARE(data().MasterColors.count(), kCatalogueCount);
    main_->show();
    // "Tools" is enabled from stage 2 on.
    main_->SetupMenuItems(2);
  }

  // The template file of the catalogue paints of catalogueSlots, spelt out here apart from the
  // program's writer: the paint count between blanks, then each paint's red, green and blue and
  // its quoted maker, part number and colour name, every line ended by CR LF. (No catalogue
  // text holds a quote, which would be doubled.)
  std::string templateText(std::initializer_list<int> catalogueSlots) {
    std::string text = " " + std::to_string(catalogueSlots.size()) + " \r\n";
    for (int slot : catalogueSlots) {
      const PaintRecord& paint = catalogue(slot);
      text += std::to_string(paint.Red) + "," + std::to_string(paint.Green) + "," +
              std::to_string(paint.Blue) + ",\"" + paint.Mfg + "\",\"" + paint.PartNumber +
              "\",\"" + paint.ColorName + "\"\r\n";
    }
    return text;
  }

  // Writes template name holding the catalogue paints of catalogueSlots.
  void writeTemplate(const std::string& name, std::initializer_list<int> catalogueSlots) {
    std::ofstream(templates() / (name + ".csv"), std::ios::binary) << templateText(catalogueSlots);
  }

  std::string templateFile(const std::string& name) const {
    return testing::ReadFile(templates() / (name + ".csv"));
  }

  Palette readTemplate(const std::string& name) {
    Palette paints;
    // A failed read puts its reason in the test log and still returns the palette as the reader
    // left it; the caller's comparison then decides.
    const Status read = ReadTemplateFile(templates() / (name + ".csv"), paints);
    if (!read) qWarning("%s", read.message().c_str());
    return paints;
  }

  TemplateShop* open() {
    // The action has to return with the shop open, since the clicks follow from the same thread.
    // The shop is then found as a child of the main window, and nullptr means it is missing or did
    // not appear in time.
    main_->RunTemplateShop->trigger();
    auto* shop = main_->findChild<TemplateShop*>();
    if (shop != nullptr && !QTest::qWaitForWindowExposed(shop)) return nullptr;
    return shop;
  }

  // Fills the photo with two flat halves: at width 640, columns 0 to 319 get left and 320 to 639
  // get right. With an odd width the middle column goes to the right half. It is loaded straight
  // into the program's data, without a file on disk.
  void loadPhoto(int width, int height, ColorValue left, ColorValue right) {
    Photo photo;
    photo.path = "Halves.bmp";
    photo.width = width;
    photo.height = height;
    photo.pixels.resize(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) photo.pixels.setPixel(x, y, x < width / 2 ? left : right);
    }
    SilentProgress progress;
    QVERIFY(LoadNewPicture(data(), photo, {1280, 1024}, progress).ok());
  }

  // The point is in the widget's own coordinates. QtTest takes a null point to mean the widget's
  // centre, so (0, 0) can't be used to click the corner.
  static void click(QWidget* widget, QPoint at) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
  }
  // Without a point the click lands on the centre of the button.
  static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  static void click(QListWidget* list, const QString& text) {
    // An exact match keeps a name from finding longer ones that contain it. On no match the check
    // below leaves the function before first() is called on an empty list.
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(text));
    // visualItemRect() answers in viewport coordinates, and the viewport is the widget that
    // receives the list's mouse events. The item has to be in view, as nothing scrolls to it here.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items.first()).center());
  }
  static QStringList entries(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  }

  // One control of the main window serves as the sign that its menus are locked.
  bool menusLocked() const { return !main_->FileHeader->isEnabled(); }
  // Looks for the object, not for its visibility: a shop that was merely hidden would still count
  // as open. Cases wait for this with QTRY_VERIFY, because the window may go away only once events
  // are processed.
  bool isOpen() const { return main_->findChild<TemplateShop*>() != nullptr; }

 private slots:
  void init() {
    home_ = std::make_unique<testing::ProgramHome>();
    // These cases convert with the paints of one set, the catalogue's first.
    std::ofstream(home_->path() / "Data" / "paintlist.txt", std::ios::binary)
        << "Golden Heavy Body Acrylics\r\n";
    // An output stream doesn't create missing folders, so writeTemplate() needs this one in place.
    fs::create_directory(templates());
  }
  void cleanup() {
    // The main window goes first, while the messages and the folder it was given still exist.
    main_.reset();
    messages_.reset();
    home_.reset();
  }

  void opensOnTheFirstTemplateWithItsPaintsMarkedAndClosesLikeClose() {
    start();
    writeTemplate("Alpha", {1, 60});
    writeTemplate("Beta", {});
    main_->SetupMenuItems(3);
    TemplateShop* shop = open();
    QVERIFY(shop != nullptr);
    // Opening returns the main window to stage 2 and locks its menus.
    QVERIFY(main_->ChangeToStipples->isEnabled());
    QVERIFY(!main_->PaintItNow->isEnabled());
    QCOMPARE(main_->windowTitle(), QStringLiteral("Tessaro -"));
    QCOMPARE(shop->windowTitle(), QStringLiteral("Template Shop"));
    // The window's first size at the least, grown where the texts need more; not resizable.
    QVERIFY(shop->width() >= 999 && shop->height() >= 467);
    QCOMPARE(shop->minimumSize(), shop->maximumSize());
    QVERIFY(menusLocked());
    QCOMPARE(entries(shop->TemplateListBox), (QStringList{"Alpha", "Beta"}));
    QCOMPARE(shop->TemplateListBox->currentItem()->text(), QStringLiteral("Alpha"));
    QCOMPARE(shop->DecoFrame->title(), QStringLiteral("Tessaro Available Paints [1401]"));
    QCOMPARE(shop->TemplateFrame->title(), QStringLiteral("Selected Template Paints [2 Colors]"));
    QVERIFY(!shop->AddToTemplate->isEnabled());
    QVERIFY(!shop->RemoveFromTemplate->isEnabled());
    QVERIFY(!shop->PictureAdd->isEnabled());
    QVERIFY(shop->PhotoTemplate->isEnabled());
    QVERIFY(shop->Delete->isEnabled());

    // Catalogue swatches of 9 pixels; the template's paints carry an inner square from 2 to 6.
    const Canvas& master = shop->masterCanvas();
    for (int i : {1, 2, 56, 57, 60, kCatalogueCount}) {
      const QPoint at = CatalogueSwatch(i);
      const bool marked = i == 1 || i == 60;
      QCOMPARE(master.pixel(at.x(), at.y()), kWhite);
      QCOMPARE(master.pixel(at.x() + 8, at.y() + 8), kWhite);
      QCOMPARE(master.pixel(at.x() + 1, at.y() + 1), catalogue(i).color());
      QCOMPARE(master.pixel(at.x() + 4, at.y() + 4), catalogue(i).color());
      QCOMPARE(master.pixel(at.x() + 2, at.y() + 2) != catalogue(i).color(), marked);
    }
    // The template palette: two swatches of 16 pixels, black beyond.
    const Canvas& kit = shop->templateCanvas();
    QCOMPARE(kit.pixel(0, 0), kWhite);
    QCOMPARE(kit.pixel(1, 1), catalogue(1).color());
    QCOMPARE(kit.pixel(kTemplateEdge + 1, 1), catalogue(60).color());
    QCOMPARE(kit.pixel(2 * kTemplateEdge + 1, 1), kBlack);

    // No photo yet: an empty landscape preview whose clicks pick nothing.
    QVERIFY(shop->LandscapeImage->isVisible());
    QVERIFY(!shop->PortraitImage->isVisible());
    QCOMPARE(shop->previewCanvas().width(), 327);
    click(shop->LandscapeImage, {100, 100});
    QVERIFY(!shop->PictureAdd->isEnabled());

    // A template without paints opens with an empty palette, nothing to remove.
    click(shop->TemplateListBox, QStringLiteral("Beta"));
    QCOMPARE(shop->TemplateFrame->title(), QStringLiteral("Selected Template Paints [0 Colors]"));
    QCOMPARE(kit.pixel(1, 1), kBlack);
    click(shop->TemplatePalette, {5, 5});
    QVERIFY(!shop->RemoveFromTemplate->isEnabled());
    QVERIFY(master.pixel(CatalogueSwatch(1).x() + 2, CatalogueSwatch(1).y() + 2) ==
            catalogue(1).color());

    click(shop->QuitTemplates);
    QTRY_VERIFY(!isOpen());
    QVERIFY(!menusLocked());

    // The close box works like "Close".
    shop = open();
    QVERIFY(menusLocked());
    shop->close();
    QTRY_VERIFY(!isOpen());
    QVERIFY(!menusLocked());
    QVERIFY(messages_->shown.empty());
  }

  void theSwatchTooltipsNameMakerColourAndPartNumber() {
    start();
    writeTemplate("Alpha", {1, 60});
    TemplateShop* shop = open();
    const auto described = [](const PaintRecord& paint) {
      return QStringLiteral("%1: %2 (%3)")
          .arg(QString::fromStdString(paint.Mfg), QString::fromStdString(paint.ColorName),
               QString::fromStdString(paint.PartNumber));
    };
    // A marked paint is named too; the template's second swatch is catalogue paint 60.
    QCOMPARE(testing::TooltipAt(shop->TessaroPalette, CatalogueSwatch(5) + QPoint(4, 4)),
             described(catalogue(5)));
    QCOMPARE(testing::TooltipAt(shop->TessaroPalette, CatalogueSwatch(60) + QPoint(4, 4)),
             described(catalogue(60)));
    QCOMPARE(testing::TooltipAt(shop->TemplatePalette, QPoint(kTemplateEdge + 4, 4)),
             described(catalogue(60)));
    QCOMPARE(testing::TooltipAt(shop->TemplatePalette, QPoint(2 * kTemplateEdge + 4, 4)),
             QString());
  }

  void catalogueClicksAddUnmarkedPaintsOnly() {
    start();
    writeTemplate("Alpha", {1, 60});
    TemplateShop* shop = open();
    const QPoint marked = CatalogueSwatch(60);
    const QPoint free = CatalogueSwatch(5);

    click(shop->TessaroPalette, marked + QPoint(4, 4));
    QVERIFY(!shop->AddToTemplate->isEnabled());
    click(shop->TessaroPalette, free + QPoint(4, 4));
    QVERIFY(shop->AddToTemplate->isEnabled());
    QCOMPARE(PatchColor(shop->SelectedMasterColor), ToQColor(catalogue(5)));
    QCOMPARE(shop->MasterColorName->text(), QString::fromStdString(catalogue(5).ColorName));
    QCOMPARE(shop->MasterColorMfg->text(), QString::fromStdString(catalogue(5).Mfg));
    // The swatch's leftmost column picks nothing.
    click(shop->TessaroPalette, free + QPoint(0, 4));
    QVERIFY(!shop->AddToTemplate->isEnabled());
    click(shop->TessaroPalette, free + QPoint(1, 4));
    QVERIFY(shop->AddToTemplate->isEnabled());

    click(shop->AddToTemplate);
    QVERIFY(!shop->AddToTemplate->isEnabled());
    const Palette saved = readTemplate("Alpha");
    QCOMPARE(saved.count(), 3);
    QVERIFY(saved[3] == catalogue(5));
    QCOMPARE(templateFile("Alpha"), templateText({1, 60, 5}));
    QCOMPARE(shop->TemplateFrame->title(), QStringLiteral("Template 'Alpha' [3]"));
    QCOMPARE(shop->templateCanvas().pixel(2 * kTemplateEdge + 1, 1), catalogue(5).color());
    // Now marked, the paint cannot be picked again.
    QVERIFY(shop->masterCanvas().pixel(free.x() + 2, free.y() + 2) != catalogue(5).color());
    click(shop->TessaroPalette, free + QPoint(4, 4));
    QVERIFY(!shop->AddToTemplate->isEnabled());
  }

  // The patch of the mix shows the model's 1:1 mix of the two catalogue paints picked last.
  void twoCataloguePicksShowTheirPredictedMix() {
    start();
    writeTemplate("Alpha", {5});
    TemplateShop* shop = open();
    const auto mixOf = [this](int first, int second) {
      const RgbComponents colors[] = {GetRgb(catalogue(first).color()),
                                      GetRgb(catalogue(second).color())};
      const int parts[] = {1, 1};
      const RgbComponents mixed = PredictMix(colors, parts);
      return QColor(mixed.red, mixed.green, mixed.blue);
    };
    const auto showsMixOf = [&](int first, int second) {
      QVERIFY(shop->MixedMasterColor->isVisible());
      QVERIFY(shop->MixCaption->isVisible());
      QCOMPARE(shop->MixCaption->text(), QStringLiteral("Mix 1:1"));
      QCOMPARE(PatchColor(shop->MixedMasterColor), mixOf(first, second));
      QCOMPARE(shop->MixedMasterHex->text(), mixOf(first, second).name());
      const QString recipe = shop->MixedMasterColor->toolTip();
      for (int slot : {first, second}) {
        QVERIFY2(recipe.contains(QString::fromStdString("1 part " + catalogue(slot).Mfg + " " +
                                                        catalogue(slot).ColorName)),
                 qPrintable(recipe));
      }
    };
    // One pick, or the same paint again, is no mix.
    click(shop->TessaroPalette, CatalogueSwatch(1) + QPoint(4, 4));
    QVERIFY(!shop->MixedMasterColor->isVisible());
    click(shop->TessaroPalette, CatalogueSwatch(1) + QPoint(4, 4));
    QVERIFY(!shop->MixedMasterColor->isVisible());
    // Anthraquinone Blue, then Bismuth Vanadate Yellow.
    click(shop->TessaroPalette, CatalogueSwatch(2) + QPoint(4, 4));
    showsMixOf(1, 2);
    QVERIFY(mixOf(1, 2) != ToQColor(catalogue(1)) && mixOf(1, 2) != ToQColor(catalogue(2)));
    // Picking the latest paint again keeps the pair; a third paint pairs with the latest.
    click(shop->TessaroPalette, CatalogueSwatch(2) + QPoint(4, 4));
    showsMixOf(1, 2);
    click(shop->TessaroPalette, CatalogueSwatch(60) + QPoint(4, 4));
    showsMixOf(2, 60);
    // A click beside every swatch, or on a paint of the template, picks nothing and leaves the
    // mix as it was.
    click(shop->TessaroPalette, CatalogueSwatch(60) + QPoint(0, 4));
    showsMixOf(2, 60);
    click(shop->TessaroPalette, CatalogueSwatch(5) + QPoint(4, 4));
    showsMixOf(2, 60);
  }

  void aPickIsNotAddedToATemplateThatHoldsItAlready() {
    start();
    writeTemplate("Alpha", {1});
    writeTemplate("Beta", {5});
    TemplateShop* shop = open();
    click(shop->TessaroPalette, CatalogueSwatch(5) + QPoint(4, 4));
    QVERIFY(shop->AddToTemplate->isEnabled());
    click(shop->TemplateListBox, QStringLiteral("Beta"));
    // The pick outlives the change of template, and the button is decided anew for the template
    // now open: Beta holds paint 5, Alpha doesn't.
    QVERIFY(!shop->AddToTemplate->isEnabled());
    click(shop->TemplateListBox, QStringLiteral("Alpha"));
    QVERIFY(shop->AddToTemplate->isEnabled());
  }

  void removingNeedsAStrictHitAndKeepsTheLastPaint() {
    start();
    writeTemplate("Alpha", {1, 60});
    TemplateShop* shop = open();
    QVERIFY(!shop->TemplateColorName->isVisible());
    click(shop->TemplatePalette, {kTemplateEdge, 5});  // the second swatch's leftmost column
    QVERIFY(!shop->RemoveFromTemplate->isEnabled());
    click(shop->TemplatePalette, {kTemplateEdge + 1, 5});
    QVERIFY(shop->RemoveFromTemplate->isEnabled());
    QVERIFY(shop->TemplateColorName->isVisible());
    QCOMPARE(shop->TemplateColorName->text(), QString::fromStdString(catalogue(60).ColorName));
    QCOMPARE(PatchColor(shop->SelectedTemplateColor), ToQColor(catalogue(60)));

    click(shop->RemoveFromTemplate);
    QVERIFY(!shop->RemoveFromTemplate->isEnabled());
    Palette saved = readTemplate("Alpha");
    QCOMPARE(saved.count(), 1);
    QVERIFY(saved[1] == catalogue(1));
    QCOMPARE(templateFile("Alpha"), templateText({1}));
    QCOMPARE(shop->templateCanvas().pixel(kTemplateEdge + 1, 1), kBlack);
    // Removed from the template, the paint is no longer marked in the catalogue.
    const QPoint at = CatalogueSwatch(60);
    QCOMPARE(shop->masterCanvas().pixel(at.x() + 2, at.y() + 2), catalogue(60).color());

    click(shop->TemplatePalette, {5, 5});
    click(shop->RemoveFromTemplate);
    QCOMPARE(messages_->shown.size(), std::size_t{1});
    QCOMPARE(messages_->shown[0].text,
             QStringLiteral("Can't delete the last color, Please remove the Template."));
    QCOMPARE(messages_->shown[0].title, QStringLiteral("Cannot Delete"));
    QCOMPARE(readTemplate("Alpha").count(), 1);
  }

  void aColourClickedOnThePhotoAddsItsNearestCataloguePaint() {
    start();
    writeTemplate("Alpha", {1});
    // The nearest catalogue paint of a colour is the last one at the least distance.
    const ColorValue picked = RGB(201, 63, 47);
    int nearest = 0;
    // The largest distance two colours can have, 195075, so the first paint compared always
    // qualifies.
    long best = 3L * 255 * 255;
    for (int i = 1; i <= kCatalogueCount; ++i) {
      const RgbComponents c = GetRgb(catalogue(i).color());
      const long d = (c.red - 201L) * (c.red - 201) + (c.green - 63L) * (c.green - 63) +
                     (c.blue - 47L) * (c.blue - 47);
      // With <= a later paint at the same distance replaces an earlier one. Using < would expect
      // the first of equals and disagree with the shop on ties.
      if (d <= best) {
        best = d;
        nearest = i;
      }
    }
    loadPhoto(640, 480, picked, kWhite);
    main_->SetupMenuItems(2);
    TemplateShop* shop = open();
    // 640 x 480 is 43 x 32 window units: a 327 x 487 preview, the photo in its upper 243 rows.
    QVERIFY(shop->LandscapeImage->isVisible());
    QCOMPARE(shop->LandscapeImage->size(), QSize(327, 487));
    QCOMPARE(shop->previewCanvas().pixel(50, 100), picked);
    QVERIFY(!shop->PictureAdd->isEnabled());

    // x = 50 is well inside the left half of the 327-pixel preview, where the picked colour is.
    // The patch then shows the catalogue paint found for it, not the clicked colour.
    click(shop->LandscapeImage, {50, 100});
    QCOMPARE(PatchColor(shop->LandscapeColor), ToQColor(catalogue(nearest)));
    QVERIFY(shop->PictureAdd->isEnabled());
    click(shop->PictureAdd);
    const Palette saved = readTemplate("Alpha");
    QCOMPARE(saved.count(), 2);
    QVERIFY(saved[2] == catalogue(nearest));
    // Unlike AddToTemplate, this button stays enabled after an add, which is how the refusal below
    // can be reached. It is switched off by the next click on the photo, once the paint found is
    // in the template.
    QVERIFY(shop->PictureAdd->isEnabled());

    // Its colour is in the template now: a second add is refused.
    click(shop->PictureAdd);
    QCOMPARE(messages_->shown.size(), std::size_t{1});
    QCOMPARE(messages_->shown[0].text, QStringLiteral("This Color Is Already In The Template."));
    QCOMPARE(messages_->shown[0].title, QStringLiteral("Can't Add"));
    QCOMPARE(readTemplate("Alpha").count(), 2);
    click(shop->LandscapeImage, {50, 100});
    QVERIFY(!shop->PictureAdd->isEnabled());
  }

  void aPortraitPhotoHasThePortraitPreview() {
    start();
    writeTemplate("Alpha", {1});
    loadPhoto(480, 640, RGB(10, 20, 30), RGB(10, 20, 30));
    main_->SetupMenuItems(2);
    TemplateShop* shop = open();
    QVERIFY(shop->PortraitImage->isVisible());
    QVERIFY(shop->PortraitColor->isVisible());
    QVERIFY(!shop->LandscapeImage->isVisible());
    QVERIFY(!shop->LandscapeColor->isVisible());
    // 327.5 x 32 / 43 = 243.7 wide, 655 high; the photo in the upper 328 rows.
    QCOMPARE(shop->PortraitImage->size(), QSize(244, 655));
    QCOMPARE(shop->previewCanvas().pixel(100, 300), RGB(10, 20, 30));
    QVERIFY(shop->previewCanvas().pixel(100, 340) != RGB(10, 20, 30));
    // The buttons over the preview's lower half stay usable.
    const QRect button = shop->PhotoTemplate->geometry();
    QVERIFY(shop->PortraitImage->geometry().intersects(button));
    QCOMPARE(shop->childAt(shop->PhotoTemplate->mapTo(shop, shop->PhotoTemplate->rect().center())),
             static_cast<QWidget*>(shop->PhotoTemplate));
  }

  void thePhotoTemplateHoldsEveryPaintOfTheConversion() {
    start();
    writeTemplate("Alpha", {1});
    const std::string before = testing::ReadFile(templates() / "Alpha.csv");
    // A photo of many colours, converted with 16 final paints.
    Photo photo;
    photo.path = "Ramp.bmp";
    photo.width = 256;
    photo.height = 128;
    photo.pixels.resize(256, 128);
    for (int y = 0; y < 128; ++y) {
      // Each pixel gets its own colour, 32768 in all: x sets red and blue, y sets green, and 2 *
      // 127 = 254 still fits a component.
      for (int x = 0; x < 256; ++x) photo.pixels.setPixel(x, y, RGB(x, 2 * y, 255 - x));
    }
    SilentProgress progress;
    QVERIFY(LoadNewPicture(data(), photo, {1280, 1024}, progress).ok());
    // Chosen before the shop opens, since the menus are locked while it is open.
    main_->Set16Colors->trigger();
    QCOMPARE(data().MaxFinalColors, 16);
    TemplateShop* shop = open();

    // One scripted answer, used up by the first question. The same button is clicked again
    // afterwards without a script, and that question gets OK.
    messages_->answers = {MessageBoxes::Answer::Cancel};
    click(shop->PhotoTemplate);
    QCOMPARE(messages_->shown.size(), std::size_t{1});
    QCOMPARE(messages_->shown[0].text,
             QStringLiteral("This will replace all the colors in the current template.\r\n"
                            "Are you CERTAIN you want to continue?"));
    QCOMPARE(messages_->shown[0].title, QStringLiteral("Caution"));
    QCOMPARE(messages_->shown[0].buttons, MessageBoxes::Buttons::OkCancel);
    // Cancel has to stop before anything happens: the file is the same byte for byte and no
    // conversion has run.
    QCOMPARE(testing::ReadFile(templates() / "Alpha.csv"), before);
    QVERIFY(!data().ConversionDone);

    click(shop->PhotoTemplate);  // answered with OK
    QVERIFY(shop->isVisible());
    QVERIFY(data().ConversionDone);
    QVERIFY(!data().KeepAllPaints);
    const Palette saved = readTemplate("Alpha");
    // The count has to pass 16: the template takes the conversion's whole PaintColors, not just as
    // many paints as the final colours set above.
    QVERIFY2(saved.count() > 16, qPrintable(QString::number(saved.count())));
    QCOMPARE(saved.count(), data().PaintColors.count());
    for (int k = 1; k <= saved.count(); ++k) {
      QCOMPARE(saved[k].Mfg, std::string("Golden Heavy Body Acrylics"));  // the selected set
      QCOMPARE(saved[k].color(), data().PaintColors[k].color());
      // Compares the paint with all those before it, so no colour is in the template twice.
      for (int j = 1; j < k; ++j) QVERIFY(saved[j].color() != saved[k].color());
    }
    QCOMPARE(shop->TemplateFrame->title(),
             QStringLiteral("Template 'Alpha' [%1]").arg(saved.count()));

    // Closed, the main window takes back the palette of the selected sets.
    click(shop->QuitTemplates);
    QTRY_VERIFY(!isOpen());
    QCOMPARE(data().PaintColors.count(), 111);
    QVERIFY(!menusLocked());
  }

  void thePhotoTemplateWithoutAPhotoClosesTheWindow() {
    start();
    writeTemplate("Alpha", {1});
    TemplateShop* shop = open();
    click(shop->PhotoTemplate);
    QCOMPARE(messages_->shown.size(), std::size_t{1});
    QCOMPARE(messages_->shown[0].text,
             QStringLiteral("You must first load a photo into the Tessaro"));
    QCOMPARE(messages_->shown[0].title, QStringLiteral("No Photo!"));
    // No button is clicked here: the shop closes by itself after the message.
    QTRY_VERIFY(!isOpen());
    QVERIFY(!menusLocked());
    QCOMPARE(readTemplate("Alpha").count(), 1);
  }

  void suggestedPaintsToBuyFillANewTemplateThatIsThenOpen() {
    start();
    writeTemplate("Alpha", {1});
    TemplateShop* shop = open();
    // Without a photo there is nothing to suggest paints for; the window stays open.
    click(shop->SuggestPaintsToBuy);
    QCOMPARE(messages_->shown.size(), std::size_t{1});
    QCOMPARE(messages_->shown[0].text,
             QStringLiteral("You must first load a photo into the Tessaro"));
    QVERIFY(shop->nameEntry() == nullptr);
    QVERIFY(isOpen());

    // A photo of two paints of the selected set: the first paint chosen is the one nearest to
    // both halves, the next two serve the halves exactly.
    loadPhoto(640, 480, catalogue(1).color(), catalogue(2).color());
    QCOMPARE(shop->PaintsToBuy->value(), 12);
    shop->PaintsToBuy->setValue(3);
    click(shop->SuggestPaintsToBuy);
    TemplateNameEntry* entry = shop->nameEntry();
    QVERIFY(entry != nullptr);
    QTest::keyClicks(entry->NewTemplateName, QStringLiteral("To Buy"));
    click(entry->AcceptName);
    QTRY_VERIFY_WITH_TIMEOUT(shop->SuggestPaintsToBuy->isEnabled(), 60000);
    const Palette bought = readTemplate("To Buy");
    QCOMPARE(bought.count(), 3);
    const QSet<ColorValue> colors = {bought[1].color(), bought[2].color(), bought[3].color()};
    QVERIFY(colors.contains(catalogue(1).color()));
    QVERIFY(colors.contains(catalogue(2).color()));
    QCOMPARE(entries(shop->TemplateListBox), (QStringList{"Alpha", "To Buy"}));
    QCOMPARE(shop->TemplateListBox->currentItem()->text(), QStringLiteral("To Buy"));
    QCOMPARE(shop->openTemplate().TemplateName, std::string("To Buy"));
    QCOMPARE(shop->TemplateFrame->title(), QStringLiteral("Selected Template Paints [3 Colors]"));
    QCOMPARE(messages_->shown.size(), std::size_t{1});
  }

  void templatesAreCreatedAndDeletedFromTheList() {
    start();
    writeTemplate("Alpha", {1});
    writeTemplate("Beta", {2});
    TemplateShop* shop = open();
    click(shop->AddNew);
    // The entry window must not block, because the case types into it right after the click that
    // opened it.
    TemplateNameEntry* entry = shop->nameEntry();
    QVERIFY(entry != nullptr);
    QTest::keyClicks(entry->NewTemplateName, QStringLiteral("Gamma"));
    click(entry->AcceptName);
    // A new template is a file with a paint count of 0 and no paint lines.
    QCOMPARE(testing::ReadFile(templates() / "Gamma.csv"), std::string(" 0 \r\n"));
    QCOMPARE(entries(shop->TemplateListBox), (QStringList{"Alpha", "Beta", "Gamma"}));

    // The list's first template is open: deleting it asks first.
    messages_->answers = {MessageBoxes::Answer::Cancel};
    click(shop->Delete);
    QCOMPARE(messages_->shown.back().text,
             QStringLiteral("Are you CERTAIN you want to delete the template Alpha?"));
    QVERIFY(fs::exists(templates() / "Alpha.csv"));
    click(shop->Delete);  // OK
    QVERIFY(!fs::exists(templates() / "Alpha.csv"));
    QCOMPARE(entries(shop->TemplateListBox), (QStringList{"Beta", "Gamma"}));
    // After the deletion the shop opens the template that is now first, Beta, which holds one
    // paint.
    QCOMPARE(shop->TemplateFrame->title(), QStringLiteral("Selected Template Paints [1 Colors]"));

    click(shop->TemplateListBox, QStringLiteral("Gamma"));
    click(shop->Delete);
    QCOMPARE(entries(shop->TemplateListBox), QStringList{"Beta"});
    // Counted beforehand to show that the last template is refused at once: exactly one more
    // message appears, the refusal, with no question before it.
    const std::size_t shown = messages_->shown.size();
    click(shop->Delete);
    QCOMPARE(messages_->shown.size(), shown + 1);
    QCOMPARE(messages_->shown.back().text, QStringLiteral("Cannot Delete the LAST Template!"));
    QVERIFY(fs::exists(templates() / "Beta.csv"));
  }

  void listsTheTemplatesAsEveryTemplateListDoes() {
    start();
    writeTemplate("Alpha", {1});
    writeTemplate("Beta", {2});
    for (const char* name : {"notes.txt", "Upper.CSV", "Bell\a.csv"}) {
      std::ofstream(templates() / name, std::ios::binary) << " 0 \r\n";
    }
    TemplateShop* shop = open();
    QVERIFY(shop != nullptr);
    QCOMPARE(entries(shop->TemplateListBox), (QStringList{"Alpha", "Beta"}));
    const QString note =
        QString::fromStdString((templates() / "Bell\\x07.csv").string() +
                               " is not listed as a template: the name holds a control character");
    QCOMPARE(shop->TemplateListBox->toolTip(), note);
    QCOMPARE(shop->Label1->toolTip(), note);

    // The refresh after a new template lists by the same rule; the note goes with the file.
    fs::remove(templates() / "Bell\a.csv");
    click(shop->AddNew);
    QTest::keyClicks(shop->nameEntry()->NewTemplateName, QStringLiteral("Gamma"));
    click(shop->nameEntry()->AcceptName);
    QCOMPARE(entries(shop->TemplateListBox), (QStringList{"Alpha", "Beta", "Gamma"}));
    QVERIFY(shop->TemplateListBox->toolTip().isEmpty());
    QVERIFY(messages_->shown.empty());
  }

  void withoutTemplatesNothingCanBeEdited() {
    start();
    TemplateShop* shop = open();
    // A placeholder entry, not a template, which is why the buttons below stay off although the
    // list has a line.
    QCOMPARE(entries(shop->TemplateListBox), QStringList{"No Templates"});
    QVERIFY(!shop->Delete->isEnabled());
    QVERIFY(!shop->PhotoTemplate->isEnabled());
    QVERIFY(!shop->RemoveFromTemplate->isEnabled());
    click(shop->TessaroPalette, CatalogueSwatch(5) + QPoint(4, 4));
    QVERIFY(!shop->AddToTemplate->isEnabled());
    // The first template made is opened by the refresh.
    click(shop->AddNew);
    QTest::keyClicks(shop->nameEntry()->NewTemplateName, QStringLiteral("First"));
    click(shop->nameEntry()->AcceptName);
    QCOMPARE(entries(shop->TemplateListBox), QStringList{"First"});
    QVERIFY(shop->PhotoTemplate->isEnabled());
    // The same click as before, which picked nothing while no template was open.
    click(shop->TessaroPalette, CatalogueSwatch(5) + QPoint(4, 4));
    click(shop->AddToTemplate);
    QCOMPARE(readTemplate("First").count(), 1);
  }

  void anUnreadableTemplateIsReportedAndNeverWritten() {
    start();
    writeTemplate("Alpha", {1});
    // The first line announces three paints but a single one follows, so reading fails at the
    // missing line.
    const std::string broken = " 3 \r\n1,2,3,\"Set\",\"P\",\"Name\"\r\n";
    std::ofstream(templates() / "Broken.csv", std::ios::binary) << broken;
    TemplateShop* shop = open();
    // The pick is made with a good template open, so that opening the broken one can be seen to
    // switch the button off.
    click(shop->TessaroPalette, CatalogueSwatch(5) + QPoint(4, 4));
    QVERIFY(shop->AddToTemplate->isEnabled());

    click(shop->TemplateListBox, QStringLiteral("Broken"));
    QCOMPARE(messages_->shown.size(), std::size_t{1});
    const QString text = messages_->shown[0].text;
    QVERIFY2(text.contains(QStringLiteral("Broken.csv")) && text.contains(QStringLiteral("line")),
             qPrintable(text));
    QVERIFY(!shop->AddToTemplate->isEnabled());
    QVERIFY(!shop->PhotoTemplate->isEnabled());
    click(shop->TessaroPalette, CatalogueSwatch(6) + QPoint(4, 4));
    QVERIFY(!shop->AddToTemplate->isEnabled());
    click(shop->TemplatePalette, {5, 5});
    QVERIFY(!shop->RemoveFromTemplate->isEnabled());
    // None of the clicks above may have written to the file: it keeps its exact bytes.
    QCOMPARE(testing::ReadFile(templates() / "Broken.csv"), broken);
    // It can still be deleted.
    click(shop->Delete);
    QVERIFY(!fs::exists(templates() / "Broken.csv"));
  }

  void aFailedSaveIsReportedAndTheEditIsNotTaken() {
    start();
    writeTemplate("Alpha", {1});
    TemplateShop* shop = open();
    // The file turns into a folder behind the window's back: no file can replace it.
    fs::remove(templates() / "Alpha.csv");
    fs::create_directory(templates() / "Alpha.csv");
    click(shop->TessaroPalette, CatalogueSwatch(5) + QPoint(4, 4));
    click(shop->AddToTemplate);
    QCOMPARE(messages_->shown.size(), std::size_t{1});
    QVERIFY2(messages_->shown[0].text.contains(QStringLiteral("Alpha.csv")),
             qPrintable(messages_->shown[0].text));
    // The paint is missing from the template in memory as well as from the canvas, so the window
    // shows what was last saved.
    QCOMPARE(shop->openTemplate().TemplateCount(), 1);
    QCOMPARE(shop->templateCanvas().pixel(kTemplateEdge + 1, 1), kBlack);
    QVERIFY(shop->AddToTemplate->isEnabled());  // the user may try again
  }

  void anEditedTemplateInUseIsThePaletteAfterClosing() {
    start();
    writeTemplate("Alpha", {1, 60});
    // Set before the shop opens: the program already takes its palette from the template that is
    // about to be edited.
    data().UseTemplateMode = true;
    data().CurrentTemplateName = "Alpha";
    TemplateShop* shop = open();
    click(shop->TessaroPalette, CatalogueSwatch(5) + QPoint(4, 4));
    click(shop->AddToTemplate);
    shop->close();
    QTRY_VERIFY(!isOpen());
    // Two paints plus the added one: closing has to bring the edit into the palette in use, not
    // the state from before the shop opened.
    QCOMPARE(data().PaintColors.count(), 3);
    QVERIFY(data().PaintColors[3] == catalogue(5));
  }
};

}  // namespace tessaro

// Supplies main() with an application object and runs the slots. The .moc include after it is
// needed because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(tessaro::TemplateShopWindowTest)
#include "template_shop_window_test.moc"
