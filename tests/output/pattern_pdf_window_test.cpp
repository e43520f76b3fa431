#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <functional>

#include "app/main_window.h"
#include "imaging/photo_import.h"
#include "output/pattern_pdf_dialog.h"
#include "support/pdf_pages.h"
#include "support/test_folders.h"
#include "windows_support/modal_driver.h"
#include "windows_support/painted_main.h"
#include "windows_support/program_home.h"
#include "windows_support/scripted_messages.h"

namespace tessaro {

// "Save Pattern as PDF…" of the main window on a small picture painted in the test.
class PatternPdfWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<testing::ProgramHome> home_;
  std::unique_ptr<testing::ScriptedMessages> messages_;
  // Built from the home's path and a reference to the messages, so it is created after both and
  // destroyed before either is replaced.
  std::unique_ptr<Main> main_;

  static Photo TwoColours() {
    Photo photo;
    photo.path = "Jetty.bmp";
    photo.width = 96;
    photo.height = 64;
    photo.pixels.resize(photo.width, photo.height);
    for (int y = 0; y < photo.height; ++y) {
      for (int x = 0; x < photo.width; ++x) {
        // Columns 0 to 39 are red and 40 to 95 blue, so the picture has two plain areas with one
        // upright border.
        photo.pixels.setPixel(x, y, x < 40 ? RGB(200, 40, 30) : RGB(30, 90, 200));
      }
    }
    return photo;
  }

  // Hands the dialog to answer once it shows.
  static void WhenAsked(const std::function<void(PatternPdfDialog&)>& answer) {
    testing::WhenModalShows<PatternPdfDialog>(answer);
  }

  // Names the file, the paper and the orientation (by their command-line names) and saves.
  static void WhenAsked(const QString& path, const QString& paper,
                        const QString& orientation = QStringLiteral("auto")) {
    WhenAsked([path, paper, orientation](PatternPdfDialog& dialog) {
      dialog.findChild<QLineEdit*>("PdfPath")->setText(path);
      auto* papers = dialog.findChild<QComboBox*>("Paper");
      papers->setCurrentIndex(papers->findData(paper));
      auto* orientations = dialog.findChild<QComboBox*>("Orientation");
      orientations->setCurrentIndex(orientations->findData(orientation));
      dialog.accept();
    });
  }

  std::filesystem::path results() const { return main_->data().folder.results(); }

 private slots:
  void init() {
    home_ = std::make_unique<testing::ProgramHome>();
    messages_ = std::make_unique<testing::ScriptedMessages>();
    main_ = std::make_unique<Main>(ProgramFolder(home_->path()), *messages_);
    QCOMPARE(main_->startUp(), Main::StartUp::Ready);
    main_->show();
    QVERIFY(!main_->PrintMenu->isEnabled());
    QVERIFY(testing::PaintForSaving(*main_, TwoColours()));
  }

  // The window goes first, while its program folder and messages still exist.
  void cleanup() {
    main_.reset();
    home_.reset();
  }

  // The dialog suggests the results folder; the pattern is written there, on the chosen paper,
  // and the next time the dialog offers that paper again.
  void writesThePatternWhereTheDialogSays() {
    QVERIFY(main_->PrintMenu->isEnabled());
    QVERIFY(main_->SavePatternAsPdf->isEnabled());
    QString suggested;
    WhenAsked([&suggested](PatternPdfDialog& dialog) {
      suggested = dialog.findChild<QLineEdit*>("PdfPath")->text();
      dialog.findChild<QLineEdit*>("PdfPath")->setText(QStringLiteral("jetty print"));
      auto* papers = dialog.findChild<QComboBox*>("Paper");
      papers->setCurrentIndex(papers->findData(QStringLiteral("a3")));
      auto* labels = dialog.findChild<QComboBox*>("Labels");
      labels->setCurrentIndex(labels->findData(QStringLiteral("symbols")));
      dialog.accept();
    });
    const Canvas painted = main_->data().WorkFrame;
    main_->SavePatternAsPdf->trigger();
    QCOMPARE(suggested, QString::fromStdString((results() / "Jetty Easy Pattern.pdf").string()));
    QVERIFY(messages_->shown.empty());
    const std::filesystem::path written = results() / "jetty print.pdf";
    QVERIFY2(std::filesystem::exists(written), written.c_str());
    QCOMPARE(testing::ReadFile(written).substr(0, 5), std::string("%PDF-"));
    QVERIFY(main_->data().WorkFrame == painted);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QVERIFY(main_->FileHeader->isEnabled());

    QString offered, offeredLabels;
    bool noted = true;
    WhenAsked([&](PatternPdfDialog& dialog) {
      offered = dialog.findChild<QComboBox*>("Paper")->currentData().toString();
      offeredLabels = dialog.findChild<QComboBox*>("Labels")->currentData().toString();
      // Two large areas are no specks: nothing to suggest.
      noted = dialog.findChild<QLabel*>("PdfNote") != nullptr;
      dialog.reject();
    });
    main_->SavePatternAsPdf->trigger();
    QCOMPARE(offered, QStringLiteral("a3"));
    QCOMPARE(offeredLabels, QStringLiteral("symbols"));
    QVERIFY(!noted);
  }

  // Stipples of two paints in a checkerboard: every area a single stipple, so the dialog
  // suggests the merge and says what it would remove.
  void suggestsTheMergeWhenThePatternIsMostlySpecks() {
    ProgramData& data = main_->data();
    QVERIFY(data.PaintColors.count() >= 2);
    for (int row = 1; row <= data.GridRows; ++row) {
      for (int column = 1; column <= data.GridColumns; ++column) {
        data.StippleGrid(column, row).Paint = static_cast<std::int16_t>(1 + (row + column) % 2);
      }
    }
    QString note;
    WhenAsked([&note](PatternPdfDialog& dialog) {
      if (const auto* shown = dialog.findChild<QLabel*>("PdfNote")) note = shown->text();
      dialog.reject();
    });
    main_->SavePatternAsPdf->trigger();
    const QString areas = QString::number(data.GridColumns * data.GridRows);
    QVERIFY2(note.startsWith(areas + QStringLiteral(" of the ") + areas +
                             QStringLiteral(" areas (100 %) are single stipples; \"Merge Areas "
                                            "Smaller Than 3\" would leave ")),
             qPrintable(note));
  }

  // Every page of the file has the size of the paper and orientation chosen, in points as the
  // PDF's /MediaBox gives them: millimetres x 72 / 25.4 to two decimals. The 96 x 64 picture is
  // wide, so "As the picture" prints it on landscape paper.
  void printsOnThePaperAndOrientationChosen() {
    struct PaperCase {
      const char* paper;
      const char* orientation;
      double width, height;
    };
    const PaperCase cases[] = {
        {"a4", "auto", 841.89, 595.28},   {"a4", "portrait", 595.28, 841.89},
        {"letter", "portrait", 612, 792}, {"letter", "landscape", 792, 612},
        {"a3", "auto", 1190.55, 841.89},  {"a2", "portrait", 1190.55, 1683.78},
    };
    for (const PaperCase& c : cases) {
      const QString name = QStringLiteral("%1 %2").arg(c.paper, c.orientation);
      WhenAsked(name, QString::fromLatin1(c.paper), QString::fromLatin1(c.orientation));
      main_->SavePatternAsPdf->trigger();
      QVERIFY2(messages_->shown.empty(), qPrintable(name));
      std::string error;
      const std::vector<testing::PdfPage> pages = testing::ReadPdfPages(
          testing::ReadFile(results() / (name + ".pdf").toStdString()), error);
      QVERIFY2(error.empty(), qPrintable(name + ": " + QString::fromStdString(error)));
      QVERIFY2(!pages.empty(), qPrintable(name));
      for (const testing::PdfPage& page : pages) {
        const QString size = QStringLiteral("%1: %2 x %3 pt, not %4 x %5")
                                 .arg(name)
                                 .arg(page.width())
                                 .arg(page.height())
                                 .arg(c.width)
                                 .arg(c.height);
        QVERIFY2(page.left == 0 && page.bottom == 0, qPrintable(size));
        QVERIFY2(qAbs(page.width() - c.width) < 0.005 && qAbs(page.height() - c.height) < 0.005,
                 qPrintable(size));
      }
    }
  }

  // Cancelling writes nothing; a file that cannot be written is reported with its path.
  // Each caption of the dialog shows its mnemonic underlined, not as a literal "&", and Alt with
  // it goes to its field.
  void theDialogsMnemonicsReachTheirFields_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("field");
    QTest::newRow("Alt+F") << int(Qt::Key_F) << "PdfPath";
    QTest::newRow("Alt+P") << int(Qt::Key_P) << "Paper";
    QTest::newRow("Alt+O") << int(Qt::Key_O) << "Orientation";
  }

  void theDialogsMnemonicsReachTheirFields() {
    QFETCH(int, key);
    QFETCH(QString, field);
    PatternPdfDialog dialog(QStringLiteral("Jetty Easy Pattern.pdf"), main_.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
      if (label->text().contains('&')) {
        QVERIFY2(label->buddy() != nullptr, qPrintable(label->text()));
      }
    }
    dialog.findChild<QPushButton*>("BrowsePdf")->setFocus();

    QTest::keyClick(&dialog, Qt::Key(key), Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), dialog.findChild<QWidget*>(field));
  }

  // Cancelling writes nothing; a file that cannot be written is reported with its path.
  void cancelWritesNothingAndAFailureIsReported() {
    WhenAsked([](PatternPdfDialog& dialog) { dialog.reject(); });
    main_->SavePatternAsPdf->trigger();
    QVERIFY(messages_->shown.empty());
    QVERIFY(!std::filesystem::exists(results() / "Jetty Easy Pattern.pdf"));

    // The parent folder is never created, so the file cannot be opened for writing.
    const std::filesystem::path blocked = home_->path() / "no such folder" / "jetty.pdf";
    WhenAsked(QString::fromStdString(blocked.string()), QStringLiteral("a4"));
    main_->SavePatternAsPdf->trigger();
    // The cancelled dialog left no message, so this single one belongs to the failed save.
    QCOMPARE(messages_->shown.size(), std::size_t{1});
    QVERIFY2(
        messages_->shown[0].text.contains(QString::fromStdString(blocked.parent_path().string())),
        qPrintable(messages_->shown[0].text));
    QCOMPARE(messages_->shown[0].title, QStringLiteral("Save Pattern as PDF\u2026"));
    QVERIFY(!std::filesystem::exists(blocked));
    QVERIFY(main_->FileHeader->isEnabled());
  }

  // The pattern never replaces the photo or a data file, also where the name given is a link to
  // one of them: the dialog's answer is refused with both names and nothing is written.
  void refusesToWriteOverThePhotoOrADataFile() {
    const std::filesystem::path photo = home_->path() / "Pictures" / "Jetty.bmp";
    testing::WriteFile(photo, "the photo's bytes");
    main_->data().PhotoPath = photo.string();
    const std::filesystem::path catalogue = main_->data().folder.dataFile("tessaropaint.csv");
    std::filesystem::create_directories(results());
    const struct {
      const char* link;
      std::filesystem::path target;
      std::string read;  // what the message calls the target
    } cases[] = {{"Jetty link.pdf", photo, "the photo " + photo.string()},
                 {"catalogue.pdf", catalogue, "the data file " + catalogue.string()}};
    for (const auto& c : cases) {
      const std::filesystem::path link = results() / c.link;
      std::filesystem::create_symlink(c.target, link);
      const std::string bytes = testing::ReadFile(c.target);
      messages_->shown.clear();
      WhenAsked(QString::fromStdString(link.string()), QStringLiteral("a4"));
      main_->SavePatternAsPdf->trigger();
      QCOMPARE(messages_->shown.size(), std::size_t{1});
      const QString expected =
          QString::fromStdString(link.string() + " is the same file as " + c.read + ";");
      QVERIFY2(messages_->shown[0].text.contains(expected), qPrintable(messages_->shown[0].text));
      QVERIFY(std::filesystem::is_symlink(link));
      QCOMPARE(testing::ReadFile(c.target), bytes);
    }
  }
};

}  // namespace tessaro

// Supplies the application object the widgets need and runs init and cleanup around each test
// slot.
QTEST_MAIN(tessaro::PatternPdfWindowTest)
#include "pattern_pdf_window_test.moc"
