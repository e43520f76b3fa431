// Every window at the screen's size, with the default font: no caption, label, list entry or
// title is cut.  The test runs once for each of the screen sizes it is registered with.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QtTest>
#include <functional>

#include "app/main_window.h"
#include "editor/cleanup_window.h"
#include "output/color_chart_window.h"
#include "output/pattern_pdf_dialog.h"
#include "paints/color_swatch.h"
#include "paints/paint_exchange.h"
#include "paints/paint_shop.h"
#include "paints/template_name_entry.h"
#include "paints/template_shop.h"
#include "program/canvas_view.h"
#include "windows_support/import_driver.h"
#include "windows_support/modal_driver.h"
#include "windows_support/painted_main.h"
#include "windows_support/readable_text.h"
#include "windows_support/started_main.h"

using tessaro::Cleanup;
using tessaro::ColorChart;
using tessaro::PaintExchange;
using tessaro::PaintShop;
using tessaro::PatternPdfDialog;
using tessaro::TemplateNameEntry;
using tessaro::TemplateShop;
using tessaro::testing::StartedMain;
using tessaro::testing::TitleBarNeeds;
using tessaro::testing::UnreadableTexts;
using tessaro::testing::WhenModalShows;

namespace {

// Four bands of colour, enough for a chart and a palette of several paints.
tessaro::Photo BandsPhoto() {
  tessaro::Photo photo;
  photo.path = "Bands.bmp";
  photo.width = 96;
  photo.height = 72;
  photo.pixels.resize(photo.width, photo.height);
  const tessaro::ColorValue bands[] = {tessaro::RGB(200, 40, 30), tessaro::RGB(30, 90, 200),
                                       tessaro::RGB(240, 220, 60), tessaro::RGB(40, 150, 60)};
  for (int y = 0; y < photo.height; ++y) {
    for (int x = 0; x < photo.width; ++x) photo.pixels.setPixel(x, y, bands[4 * y / photo.height]);
  }
  return photo;
}

// With TESSARO_SCREENSHOTS naming a folder, each checked window with a picture name is also saved
// there as <picture>-<screen width>x<screen height>.png, for the documentation.
void SaveScreenshot(QWidget* window, const char* picture) {
  const QString folder = qEnvironmentVariable("TESSARO_SCREENSHOTS");
  if (folder.isEmpty() || picture == nullptr) return;
  const QSize screen = window->screen()->size();
  const QString path = QStringLiteral("%1/%2-%3x%4.png")
                           .arg(folder, QString::fromLatin1(picture))
                           .arg(screen.width())
                           .arg(screen.height());
  QVERIFY2(window->grab().save(path), qPrintable(path));
}

// Fails with the list of the window's cut texts, if any.
void VerifyReadable(QWidget* window, const char* picture) {
  QVERIFY(window != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(window));
  // The layouts follow a changed text once the posted layout requests have run (the screens'
  // platform settings deliver the resizes they cause at once).
  QCoreApplication::processEvents();
  const QStringList faults = UnreadableTexts(*window);
  QVERIFY2(faults.isEmpty(), qPrintable(window->objectName() + QStringLiteral(": ") +
                                        faults.join(QStringLiteral("; "))));
  const QRect screen = window->screen()->availableGeometry();
  QVERIFY2(window->width() <= screen.width() && window->height() <= screen.height(),
           qPrintable(window->objectName()));
  SaveScreenshot(window, picture);
}

}  // namespace

class ReadableTextTest : public QObject {
  Q_OBJECT

  std::unique_ptr<StartedMain> main_;

  tessaro::Main& window() { return main_->window; }

  void startPainted() { QVERIFY(tessaro::testing::PaintForSaving(window(), BandsPhoto())); }

 private slots:
  void init() {
    main_ = std::make_unique<StartedMain>();
    QCOMPARE(main_->startUp, tessaro::Main::StartUp::Ready);
    window().show();
  }
  void cleanup() { main_.reset(); }

  void mainWindowAtEachStage() {
    VerifyReadable(&window(), nullptr);
    startPainted();
    VerifyReadable(&window(), "main-window");
  }

  void importWindow() {
    tessaro::testing::WriteBandsPhoto(main_->home.path() / "Pictures" /
                                      "Holiday at the harbour 2024.bmp");
    bool checked = false;
    WhenModalShows<tessaro::FileImport>([&checked](tessaro::FileImport& import) {
      VerifyReadable(&import, "import-window");
      checked = true;
      import.close();
    });
    window().LoadBMP->trigger();
    QVERIFY(checked);
  }

  void paintShop() {
    // "Paint Shop" is a command of stage 2.
    window().SetupMenuItems(2);
    window().StartupPaintShop->trigger();
    auto* shop = window().findChild<PaintShop*>();
    QVERIFY(shop != nullptr);
    VerifyReadable(shop, "paint-shop");
    shop->UseTemplate->click();
    VerifyReadable(shop, nullptr);
  }

  void templateShopAndItsNameEntry() {
    tessaro::SilentProgress progress;
    QVERIFY(LoadNewPicture(window().data(), BandsPhoto(), {1280, 1024}, progress).ok());
    window().SetupMenuItems(2);
    window().RunTemplateShop->trigger();
    auto* shop = window().findChild<TemplateShop*>();
    QVERIFY(shop != nullptr);
    VerifyReadable(shop, nullptr);
    shop->AddNew->click();
    auto* entry = shop->findChild<TemplateNameEntry*>();
    QVERIFY(entry != nullptr);
    VerifyReadable(entry, "template-name-entry");
    QVERIFY2(entry->width() >= TitleBarNeeds(*entry), qPrintable(entry->windowTitle()));
    entry->NewTemplateName->setText(QStringLiteral("Sunset Colours"));
    entry->AcceptName->click();
    QCOMPARE(shop->TemplateListBox->currentItem()->text(), QStringLiteral("Sunset Colours"));

    // The first catalogue paint picked and added: its maker and colour name show beside the
    // buttons of both palettes.
    const QPoint first = shop->TessaroPalette->rect().topLeft() + QPoint(3, 3);
    QTest::mouseClick(shop->TessaroPalette, Qt::LeftButton, {}, first);
    QVERIFY(!shop->MasterColorMfg->text().isEmpty());
    shop->AddToTemplate->click();
    QTest::mouseClick(shop->TemplatePalette, Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(shop->TemplateColorName->isVisible());
    VerifyReadable(shop, "template-shop");
  }

  void paintExchange() {
    tessaro::SilentProgress progress;
    QVERIFY(LoadNewPicture(window().data(), BandsPhoto(), {1280, 1024}, progress).ok());
    window().SetupMenuItems(2);
    window().ChangeToStipples->trigger();
    QVERIFY(window().NextBestColors->isEnabled());
    window().NextBestColors->trigger();
    auto* exchange = window().findChild<PaintExchange*>();
    QVERIFY(exchange != nullptr);
    VerifyReadable(exchange, nullptr);
    exchange->Am[0]->click();
    VerifyReadable(exchange, "paint-exchange-picked");
  }

  void touchUpEditor() {
    startPainted();
    window().SetupMenuItems(3);
    window().ColorPickerSelect->trigger();
    VerifyReadable(window().findChild<Cleanup*>(), "touch-up-editor");
  }

  void colorChart() {
    startPainted();
    window().PrintColorChart->trigger();
    VerifyReadable(window().findChild<ColorChart*>(), "color-chart");
  }

  void pdfDialog() {
    startPainted();
    bool checked = false;
    WhenModalShows<PatternPdfDialog>([&checked](PatternPdfDialog& dialog) {
      VerifyReadable(&dialog, "pdf-dialog");
      checked = true;
      dialog.reject();
    });
    window().SavePatternAsPdf->trigger();
    QVERIFY(checked);
  }

  // The program's longest message-box titles over short texts: the box is as wide as its title.
  void messageBoxTitles_data() {
    QTest::addColumn<QString>("title");
    for (const char* title : {"No Photo!", "Unable to Remove", "Enter A New Template Name",
                              "Duplicate Template Name", "Template Shop"}) {
      QTest::newRow(title) << QString::fromLatin1(title);
    }
  }
  void messageBoxTitles() {
    QFETCH(QString, title);
    int needs = 0;
    int width = 0;
    WhenModalShows<QMessageBox>([&](QMessageBox& box) {
      needs = TitleBarNeeds(box);
      width = box.width();
      box.close();
    });
    tessaro::QtMessageBoxes().show(&window(), QStringLiteral("OK"), title,
                                   tessaro::MessageBoxes::Buttons::Ok,
                                   tessaro::MessageBoxes::Icon::None);
    QVERIFY(needs > 0);
    QVERIFY2(width >= needs, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needs)));
  }
};

QTEST_MAIN(ReadableTextTest)
#include "readable_text_window_test.moc"
