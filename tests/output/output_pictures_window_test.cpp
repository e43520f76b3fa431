/*
 * Drives a real main window through its save commands and compares the files it writes, the
 * messages it shows and the state it is left in with expected values. Before each test, init
 * builds a fresh program folder, a message recorder and a window, and paints a synthetic photo in
 * it. The tests then trigger menu actions or change the window's ProgramData directly, and read
 * results back through helpers that ask the window for its current paths and chart. Expected
 * pictures come from calling the rendering, numbering and saving functions on copies of that data.
 * Members are created and released in a fixed order, because the window uses both the folder and
 * the recorder.
 */
#include <QAction>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <map>
#include <optional>

#include "app/main_window.h"
#include "imaging/photo_decoder.h"
#include "imaging/photo_import.h"
#include "mixing/mixed_paint.h"
#include "output/color_chart.h"
#include "output/color_chart_image.h"
#include "output/color_chart_window.h"
#include "output/output_pictures.h"
#include "output/reference_output.h"
#include "painting/paint_run.h"
#include "stipple/conversion.h"
#include "stipple/stipple_render.h"
#include "support/documented_values.h"
#include "support/test_folders.h"
#include "windows_support/painted_main.h"
#include "windows_support/program_home.h"
#include "windows_support/scripted_messages.h"

namespace tessaro {

// The "Save" commands of the main window on a picture painted in the test: a made-up photo
// converted and painted with the delivered catalogue.
class OutputPicturesWindowTest : public QObject {
  Q_OBJECT

 private:
  // The window is built from home_'s path and reports into messages_, so it is declared after
  // both. Members are destroyed in reverse order, so the window still goes first if cleanup did
  // not run.
  std::unique_ptr<testing::ProgramHome> home_;
  std::unique_ptr<testing::ScriptedMessages> messages_;
  std::unique_ptr<Main> main_;
  QTemporaryDir settingsFolder_;  // the user's settings, kept apart from the real ones

  // Asks the window each time, so this and the helpers below are valid only between init and
  // cleanup.
  std::filesystem::path results() const { return main_->data().folder.results(); }
  // The file name depends on the window's present data: after the format is switched to PNG, the
  // same call names a .PNG file. Call it after such changes, not before.
  std::filesystem::path output(OutputPicture picture) const {
    return OutputPath(results(), main_->data(), picture);
  }

  // Null until a command has made the chart, and again after it was closed or dropped. chartLabel
  // dereferences the result, so a test must know that a chart exists before using it.
  ColorChart* chart() const { return main_->findChild<ColorChart*>(); }
  QLabel* chartLabel(const QString& name) const { return chart()->findChild<QLabel*>(name); }

  // The chart image saved last, and the chart of the current picture as it should look.
  QImage savedChart() const {
    // QImage's equality also compares the pixel format, and a decoded file may come in another one
    // than the rendered chart. Converting here lets a comparison with currentChart fail on size or
    // colours alone.
    return QImage(QString::fromStdString(output(OutputPicture::Chart).string()))
        .convertToFormat(QImage::Format_RGB32);
  }
  // Computes the expectation on a copy, so filling the chart cannot refresh or alter the data of
  // the window under test.
  QImage currentChart() const {
    ProgramData copy = main_->data();
    return RenderColorChart(FillColorChart(copy));
  }

  // The text a label of the chart of the picture should show.
  static std::string ChartText(ProgramData data, const std::string& name) {
    // A name without a label gives an empty string, which a caller sees as a failed comparison
    // rather than a crash.
    for (const ChartLabel& label : FillColorChart(data).labels) {
      if (label.name == name) return label.text;
    }
    return {};
  }

  // The name Harbour turns up again in the window's title and in the names of the saved files, so
  // the tests that spell those out depend on it.
  static Photo MadeUpPhoto(int width = 240, int height = 160) {
    Photo photo;
    photo.path = "Harbour.bmp";
    photo.width = width;
    photo.height = height;
    photo.pixels.resize(photo.width, photo.height);
    for (int y = 0; y < photo.height; ++y) {
      for (int x = 0; x < photo.width; ++x) {
        // A disc of radius 30 around (150, 90), as 30 * 30 = 900. Points at exactly that distance,
        // such as (180, 90), belong to the background.
        const bool boat = (x - 150) * (x - 150) + (y - 90) * (y - 90) < 900;
        // The background is a gradient, so the conversion has many colours to reduce: at the
        // default size it runs from (0, 120, 255) in the top left corner to (239, 199, 16) in the
        // bottom right one.
        photo.pixels.setPixel(x, y, boat ? RGB(200, 40, 30) : RGB(x, 120 + y / 2, 255 - x));
      }
    }
    return photo;
  }

 private slots:
  // Qt Test runs this once, before the first init. setPath affects only QSettings objects made
  // after the call, so it has to come before any window exists.
  void initTestCase() {
    QVERIFY(settingsFolder_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
  }

  void init() {
    // The settings outlive a single test. Without clearing them, the PNG choice one test makes
    // would change the file names the next one expects.
    QSettings(QStringLiteral("Tessaro"), QStringLiteral("Tessaro")).clear();
    home_ = std::make_unique<testing::ProgramHome>();
    messages_ = std::make_unique<testing::ScriptedMessages>();
    main_ = std::make_unique<Main>(ProgramFolder(home_->path()), *messages_);
    // The Qt Test macros leave the function they stand in when they fail. A window that does not
    // start up is therefore neither shown nor painted.
    QCOMPARE(main_->startUp(), Main::StartUp::Ready);
    main_->show();
    QVERIFY(testing::PaintForSaving(*main_, MadeUpPhoto()));
  }

  void cleanup() {
    // The window goes before the folder it works in. The recorder stays until the next init
    // replaces it, when no window refers to it any more.
    main_.reset();
    home_.reset();
  }

  void saveEverythingWritesTheFourPicturesAndKeepsThePainting() {
    // A copy, not a reference: the command draws on WorkFrame while it writes the sheet, and the
    // painting has to be back afterwards.
    const Canvas painted = main_->data().WorkFrame;
    // Busy throughout, the chart's saving inside it included.
    bool busyThroughout = true;
    int captions = 0;
    connect(main_.get(), &QWidget::windowTitleChanged, this, [&](const QString& title) {
      if (title.startsWith("Tessaro -")) return;  // the idle caption between the pictures
      ++captions;
      // The slot runs inside trigger(), at the moment the title changes, so it samples the busy
      // state in the middle of the command. One idle sample makes the flag false for good.
      busyThroughout &=
          QGuiApplication::overrideCursor() != nullptr && !main_->FileHeader->isEnabled();
    });
    main_->SaveItAll->trigger();
    // Guards the next check: without any busy caption, busyThroughout would still hold its initial
    // true and prove nothing.
    QVERIFY(captions >= 3);
    QVERIFY(busyThroughout);
    // Null means that each override cursor set during the command was taken back, nested ones
    // included.
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);

    QVERIFY(messages_->shown.empty());
    for (const OutputPicture picture : {OutputPicture::Painting, OutputPicture::Reference,
                                        OutputPicture::Chart, OutputPicture::Sheet}) {
      const QString path = QString::fromStdString(output(picture).string());
      QVERIFY2(std::filesystem::exists(output(picture)), qPrintable(path));
      QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    }
    // At Easy the sheet has two pixels for each canvas pixel in both directions, so its size
    // follows from the canvas. The chart's size below is fixed for a painting of few paints.
    QCOMPARE(QImage(QString::fromStdString(output(OutputPicture::Sheet).string())).size(),
             QSize(2 * painted.width(), 2 * painted.height()));
    QCOMPARE(QImage(QString::fromStdString(output(OutputPicture::Chart).string())).size(),
             QSize(636, 686));
    QVERIFY(main_->data().WorkFrame == painted);
    QCOMPARE(main_->windowTitle(), QString("Tessaro -Harbour"));

    auto* chart = main_->findChild<ColorChart*>();
    QVERIFY(chart != nullptr);
    // Saving makes a chart window to take the picture from, but must not bring it up on the
    // screen.
    QVERIFY(!chart->isVisible());
    QVERIFY(main_->FileHeader->isEnabled());
  }

  // While the sheet is written, the window shows the painting's areas outlined as the numbering
  // leaves them on a black canvas, for both commands that number; the painting comes back after.
  void theCanvasShowsTheOutlinedAreasWhileTheSheetIsWritten() {
    ProgramData& data = main_->data();
    const Canvas painted = data.WorkFrame;
    ProgramData literal = data;
    // The expected canvas is built on a copy: blackened first, then outlined by the reference
    // numbering, which draws on the WorkFrame of the data it is given.
    literal.WorkFrame.fill(kBlack);
    cDIBSection sheet = reference::WhiteSheet(literal);
    SilentProgress silent;
    reference::Numbering(literal, sheet, silent).SetupCellNumbers();
    // If the outlined canvas equalled the painting, the comparison in the loop would pass even for
    // a window that never changed its display.
    QVERIFY(literal.WorkFrame != painted);

    for (QAction* command : {main_->PrintAll, main_->SaveItAll}) {
      // Empty until the sheet's caption appears, so a command that never announces the sheet fails
      // on has_value instead of comparing a stale canvas.
      std::optional<Canvas> shown;
      const QMetaObject::Connection watch =
          connect(main_.get(), &QWidget::windowTitleChanged, this, [&](const QString& title) {
            // Takes the canvas while the command is still running; after trigger() returns, the
            // painting is back and the outlines are gone.
            if (title == documented::kSavingSheet) shown = main_->data().WorkFrame;
          });
      command->trigger();
      // The slot refers to shown, which ends with this round of the loop, so the connection must
      // not outlive it.
      disconnect(watch);
      QVERIFY2(shown.has_value(), qPrintable(command->text()));
      QVERIFY2(*shown == literal.WorkFrame, qPrintable(command->text()));
      QVERIFY(data.WorkFrame == painted);
    }
  }

  // Saving the pictures of a photo at Hard again replaces the earlier files with the same bytes
  // and leaves nothing else in the folder. The command's time is printed, fresh and again.
  void saveEverythingAgainAtHardReplacesThePicturesWithTheSameBytes() {
    ProgramData& data = main_->data();
    // The level stands in several places that have to agree: the chosen difficulty, the stipple
    // size with its half, and the checked menu item. Changing one alone would mix two levels.
    data.checkedDifficulty = Difficulty::Hard;
    data.StippleSize = 4;
    data.HalfStippleSize = 2;
    main_->HardSet->setChecked(true);
    SilentProgress progress;
    // The photo is loaded again after the level was set, because the stipple grid made in init
    // belongs to Easy. The order is fixed: load, convert to stipples, paint.
    QVERIFY(LoadNewPicture(data, MadeUpPhoto(960, 640), {1920, 1080}, progress).ok());
    QVERIFY(ChangeToStipples(data, progress).ok());
    PaintStipplePicture(data, progress);
    // The steps above went past the window's own commands, so the display and the menus are
    // brought up to date by hand before a save command is triggered.
    main_->showWorkFrame(true);
    main_->SetupMenuItems(4);
    const Canvas painted = data.WorkFrame;

    std::map<std::string, std::string> first;
    for (const char* round : {"into an empty folder", "over the pictures saved before"}) {
      QElapsedTimer timer;
      timer.start();
      main_->SaveItAll->trigger();
      qInfo("Save Everything at Hard, 960 x 640 pixels, %s: %lld ms", round, timer.elapsed());
      QVERIFY(messages_->shown.empty());
      QVERIFY(main_->data().WorkFrame == painted);
      std::map<std::string, std::string> saved;
      // Reads the whole folder rather than the four expected names, so a leftover temporary file
      // shows up in the count below, in the second round as well.
      for (const auto& entry : std::filesystem::directory_iterator(results())) {
        saved[entry.path().filename().string()] = testing::ReadFile(entry.path());
      }
      QCOMPARE(saved.size(), std::size_t{4});
      QCOMPARE(saved.count(output(OutputPicture::Sheet).filename().string()), std::size_t{1});
      // The first round stores the files by name and content. The second compares both at once, so
      // a changed name fails just as a changed byte does.
      if (first.empty()) {
        first = saved;
      } else {
        QVERIFY(saved == first);
      }
    }
  }

  // The window's "Save Everything", which numbers on worker threads and shows the areas meanwhile,
  // writes the four pictures of a shared photo byte for byte as the headless program does.
  void theWindowSavesThePicturesOfTheHeadlessProgram_data() {
    // The level travels as an int and is cast back in the test, which spares registering the enum
    // with Qt's meta-type system.
    QTest::addColumn<int>("difficulty");
    QTest::newRow("Easy") << static_cast<int>(Difficulty::Easy);
    QTest::newRow("Medium") << static_cast<int>(Difficulty::Medium);
    QTest::newRow("Hard") << static_cast<int>(Difficulty::Hard);
  }
  void theWindowSavesThePicturesOfTheHeadlessProgram() {
    QFETCH(int, difficulty);
    const std::filesystem::path shared = testing::SharedFolder();
    const std::filesystem::path photo = shared / "photos" / "coffee.bmp";
    // An empty shared path means there is no such folder. The test is then skipped rather than
    // failed, since the photo does not come with the test itself.
    if (shared.empty() || !std::filesystem::exists(photo)) {
      QSKIP("The shared photo coffee.bmp is not available");
    }
    ProgramData& data = main_->data();
    data.checkedDifficulty = static_cast<Difficulty>(difficulty);
    data.StippleSize = StippleSizeOf(data.checkedDifficulty);
    // Half the size is kept beside the size and must follow it: at Hard, 4 gives 2.
    data.HalfStippleSize = data.StippleSize / 2;
    SilentProgress silent;
    QVERIFY(ImportPhoto(data, photo, {800, 600}, silent).ok());
    QVERIFY(ChangeToStipples(data, silent).ok());
    PaintStipplePicture(data, silent);
    main_->showWorkFrame(true);
    main_->SetupMenuItems(4);

    // Copied before the window saves, so both sides start from the same painting and neither sees
    // what the other does to its data.
    ProgramData headless = data;
    const testing::TemporaryFolder headlessFolder;
    // SaveEverything leaves the chart to its caller through this callback. The window supplies its
    // own, while here the chart is rendered without any window.
    QVERIFY(SaveEverything(headless, headlessFolder.path(), silent, [&] {
              return SaveColorChartImage(
                  FillColorChart(headless),
                  OutputPath(headlessFolder.path(), headless, OutputPicture::Chart),
                  headless.pictureFormat);
            }).ok());
    main_->SaveItAll->trigger();
    QVERIFY(messages_->shown.empty());
    for (const OutputPicture picture : {OutputPicture::Painting, OutputPicture::Reference,
                                        OutputPicture::Chart, OutputPicture::Sheet}) {
      // Both sides derive file names from equal data, so the name of the window's file finds its
      // counterpart in the other folder.
      const std::string name = output(picture).filename().string();
      QVERIFY2(testing::ReadFile(output(picture)) == testing::ReadFile(headlessFolder / name),
               name.c_str());
    }
  }

  void theChartWindowListsThePaintsAndSavesOnRequest() {
    main_->PrintColorChart->trigger();
    auto* chart = main_->findChild<ColorChart*>();
    QVERIFY(chart != nullptr);
    QVERIFY(chart->isVisible());
    QCOMPARE(chart->windowTitle(), QString("Color Chart"));

    const ProgramData& data = main_->data();
    // The expected rows stop at 16 even if the palette counts more.
    const int rows = std::min(data.PaintColors.count(), 16);
    auto* count = chart->findChild<QLabel*>("ColorCount");
    QVERIFY(count != nullptr);
    QCOMPARE(count->text(), QString::number(data.PaintColors.count()));
    for (int k = 1; k <= rows; ++k) {
      // Palette entries count from 1 but the description labels from 0: paint 1 stands in cn0. The
      // row marks further down count from 1 again.
      auto* description = chart->findChild<QLabel*>(QString("cn%1").arg(k - 1));
      QVERIFY(description != nullptr);
      QVERIFY(description->isVisible());
      QVERIFY2(description->text().endsWith("%}"), qPrintable(description->text()));
    }
    // The row after the last one used exists but is hidden: with 16 paints, cn0 to cn15 are
    // visible and cn16 is not.
    if (rows < 50) QVERIFY(!chart->findChild<QWidget*>(QString("cn%1").arg(rows))->isVisible());

    for (const auto& [name, text] : documented::kChartFixedLabels) {
      auto* label = chart->findChild<QLabel*>(QString::fromStdString(name));
      QVERIFY2(label != nullptr, name.c_str());
      QCOMPARE(label->text(), QString::fromStdString(text));
    }
    // The marks are checked for 50 rows whatever the number of paints, as the labels exist even
    // where no paint is listed.
    for (int k = 1; k <= 50; ++k) {
      auto* mark = chart->findChild<QLabel*>(QString("RowMark%1").arg(k));
      QVERIFY(mark != nullptr);
      QCOMPARE(mark->text(), QString::fromStdString(documented::kChartRowMarks[k - 1]));
    }
    QCOMPARE(chart->PrintMe->text(), QString("Save"));
    QCOMPARE(chart->PrintMe->toolTip(), QString("Save Color Chart to Results folder"));
    QCOMPARE(chart->CloseMe->text(), QString("Close"));

    // The spies start after the chart is open, so the lists hold just the changes made by the
    // click: the saving caption, then each window's own caption again.
    QSignalSpy chartTitles(chart, &QWidget::windowTitleChanged);
    QSignalSpy mainTitles(main_.get(), &QWidget::windowTitleChanged);
    QTest::mouseClick(chart->PrintMe, Qt::LeftButton);
    QVERIFY(std::filesystem::exists(output(OutputPicture::Chart)));
    const auto titles = [](const QSignalSpy& spy) {
      QStringList shown;
      for (const QList<QVariant>& change : spy) shown << change.at(0).toString();
      return shown;
    };
    QCOMPARE(titles(chartTitles),
             QStringList({documented::kSavingChart, documented::kChartCaption}));
    QCOMPARE(titles(mainTitles),
             QStringList({documented::kSavingChart, QString("Tessaro -Harbour")}));
    QVERIFY(chart->PrintMe->isVisible());
    QCOMPARE(chart->windowTitle(), QString("Color Chart"));

    QTest::mouseClick(chart->CloseMe, Qt::LeftButton);
    // The macro runs the event loop while it waits, so the chart may be deleted after the click
    // has returned.
    QTRY_VERIFY(main_->findChild<ColorChart*>() == nullptr);
  }

  // The chart shows the current painting, however often the picture is painted anew.
  void theChartListsThePaintingOfTheMomentItIsSavedOrShown() {
    main_->PrintColorChart->trigger();
    QTest::mouseClick(chart()->PrintMe, Qt::LeftButton);
    const QImage first = savedChart();
    QCOMPARE(first, currentChart());

    // Another paint count: the open chart of the earlier painting goes with it.
    main_->Set32Colors->trigger();
    // Checked without waiting: the old chart has to be gone by the time the command returns, or
    // the next commands could find it.
    QVERIFY(chart() == nullptr);
    main_->ChangeToStipples->trigger();
    main_->PaintItNow->trigger();
    // Makes sure the new painting differs enough from the first to give another chart, which the
    // comparison with first relies on.
    QVERIFY(main_->data().PaintColors.count() > 16);
    main_->SaveItAll->trigger();
    QVERIFY(messages_->shown.empty());
    QVERIFY(savedChart() != first);
    QCOMPARE(savedChart(), currentChart());

    // The painting changes while the chart is hidden or open: showing and saving list it anew.
    ProgramData& data = main_->data();
    // Writes to the grid directly, so nothing tells the window about it. Only the shares of the
    // paints change, and a chart filled earlier would show the old ones.
    for (int x = 1; x <= data.GridColumns; ++x) data.StippleGrid(x, 1).Paint = 1;
    main_->PrintColorChart->trigger();
    QVERIFY(chart()->isVisible());
    // The share stays readable however a description is shortened.
    QCOMPARE(chartLabel("cn0")->text().section('{', -1),
             QString::fromStdString(ChartText(data, "cn0")).section('{', -1));
    // A second silent change, this time with the chart open: saving has to fill it anew, not write
    // what is on the screen.
    for (int x = 1; x <= data.GridColumns; ++x) data.StippleGrid(x, 2).Paint = 2;
    QTest::mouseClick(chart()->PrintMe, Qt::LeftButton);
    QCOMPARE(savedChart(), currentChart());
  }

  // A description too long for its row gives up the maker first, then the colour name; the whole
  // text is in the row's tooltip. Esc closes the chart.
  void longDescriptionsKeepTheColorNameAndPartNumber() {
    // Entry 1 gets a maker too long for the row and entry 2 a text that fits, so both outcomes
    // appear side by side in cn0 and cn1.
    ProgramData& data = main_->data();
    data.PaintColors[1].Mfg = "Golden Heavy Body Acrylics Professional Artist Colors";
    data.PaintColors[1].ColorName = "Neutral Gray";
    data.PaintColors[1].PartNumber = "1234";
    data.PaintColors[2].Mfg = "Set";
    data.PaintColors[2].ColorName = "Red";
    data.PaintColors[2].PartNumber = "7";
    main_->PrintColorChart->trigger();

    const QLabel* shortened = chartLabel("cn0");
    QVERIFY2(shortened->text().contains(": Neutral Gray [1234] {"), qPrintable(shortened->text()));
    QVERIFY2(shortened->text().startsWith("Golden"), qPrintable(shortened->text()));
    QVERIFY(!shortened->text().contains("Artist Colors"));
    // The tooltip carries the uncut text, and the row that fits has none, so a tooltip also tells
    // that something was shortened.
    QVERIFY(shortened->toolTip().startsWith(
        "Golden Heavy Body Acrylics Professional Artist Colors: Neutral Gray [1234] {"));
    const QLabel* whole = chartLabel("cn1");
    QVERIFY2(whole->text().startsWith("Set: Red [7] {"), qPrintable(whole->text()));
    QVERIFY(whole->toolTip().isEmpty());

    QTest::keyClick(chart(), Qt::Key_Escape);  // closes the chart
    QTRY_VERIFY(chart() == nullptr);
  }

  // "Save Everything" writes every picture it can and names the one it cannot in one message.
  // A mixed colour's recipe stands under the columns in two lines, whole, and the buttons move
  // below it; the saved chart is what the window shows.
  void aMixedColoursRecipeIsShownAndSavedUnderTheColumns() {
    ProgramData& data = main_->data();
    // Replaces entry 2, shown in row cn1 with its recipe in rn1, by a mix of three other entries
    // in 2, 1 and 3 parts. The recipe names the parts in that order, hence the "2 parts " it
    // starts with.
    data.PaintColors[2] =
        MixedPaint({PartOf(data.PaintColors[1], 2), PartOf(data.PaintColors[3], 1),
                    PartOf(data.PaintColors[4], 3)},
                   {90, 80, 70});
    main_->PrintColorChart->trigger();
    const QLabel* recipe = chartLabel("rn1");
    QVERIFY(recipe != nullptr);
    QVERIFY(recipe->isVisible());
    const QString full = QString::fromStdString(ChartText(data, "rn1"));
    QVERIFY2(full.startsWith("2 parts "), qPrintable(full));
    // One line break means two lines. Putting a space back in its place must give the full recipe,
    // which proves that wrapping dropped nothing.
    QCOMPARE(recipe->text().count('\n'), 1);
    QCOMPARE(QString(recipe->text()).replace('\n', ' '), full);
    QVERIFY(recipe->toolTip().isEmpty());
    // The recipe takes 36 + 8 = 44 pixels, so the button moves from 664 to 708. The saved image
    // grows by the same amount, from 686 to 730.
    QCOMPARE(chart()->PrintMe->y(), 664 + 36 + 8);

    QTest::mouseClick(chart()->PrintMe, Qt::LeftButton);
    QCOMPARE(savedChart().height(), 686 + 36 + 8);
    QCOMPARE(savedChart(), currentChart());
  }

  void saveEverythingWritesWhatItCanAndReportsTheRest() {
    // A folder with the painting's file name cannot be replaced by a file, so exactly this picture
    // fails while the rest of the results folder stays writable.
    std::filesystem::create_directory(output(OutputPicture::Painting));  // in the way
    main_->SaveItAll->trigger();

    QCOMPARE(messages_->shown.size(), std::size_t{1});
    const QString text = messages_->shown[0].text;
    QCOMPARE(messages_->shown[0].title, QStringLiteral("Save Everything"));
    QVERIFY2(text.startsWith("3 of the 4 pictures were saved in "), qPrintable(text));
    QVERIFY2(text.contains(QString::fromStdString(output(OutputPicture::Painting).string())),
             qPrintable(text));
    for (const OutputPicture picture :
         {OutputPicture::Reference, OutputPicture::Chart, OutputPicture::Sheet}) {
      // Asks for regular files, since the obstacle above shows that a name can exist without being
      // a picture.
      QVERIFY(std::filesystem::is_regular_file(output(picture)));
    }
    QVERIFY(main_->FileHeader->isEnabled());
  }

  // A picture of 55 paints, as a template conversion keeping every paint makes: the sheet leaves
  // the areas of paints 51 to 55 without symbols, and says so once after it was written; the
  // chart lists all 55.
  void aSheetOfMorePaintsThanSymbolsSaysWhichAreasItLeavesBlank() {
    ProgramData& data = main_->data();
    Palette paints;
    for (int p = 1; p <= 55; ++p) {
      PaintRecord paint;
      // The values stay within a byte: for paint 55, red is 220 and green 35. Red differs for each
      // paint, so no two entries share a colour.
      paint.Red = static_cast<std::uint8_t>(4 * p);
      paint.Green = static_cast<std::uint8_t>(255 - 4 * p);
      paint.Blue = static_cast<std::uint8_t>((37 * p) % 256);
      paint.Mfg = "Kit";
      paint.ColorName = "Paint " + std::to_string(p);
      paint.PartNumber = std::to_string(p);
      paints.append(paint);
    }
    data.PaintColors = paints;
    // Blocks of 2 x 4 stipples, every paint in at least one.
    for (int y = 1; y <= data.GridRows; ++y) {
      for (int x = 1; x <= data.GridColumns; ++x) {
        // Numbers the blocks row by row and wraps after 55. With 60 columns, for example, x = 1
        // and x = 3 in the first row give paints 1 and 2, and the second row of blocks starts at
        // 30 % 55 + 1 = 31.
        data.StippleGrid(x, y).Paint = static_cast<std::int16_t>(
            ((x - 1) / 2 + (data.GridColumns / 2) * ((y - 1) / 4)) % 55 + 1);
      }
    }
    SilentProgress progress;
    // Palette and grid were replaced by hand, so the frames are redrawn from them: the stipples
    // first, then their copy into WorkFrame, on which the painting is done.
    EraseToColor(data, kBlack);
    DrawStipplePicture(data, progress);
    data.WorkFrame.copyFrom(data.StippleFrame);
    PaintStipplePicture(data, progress);

    const QString expected =
        "Paints 51 to 55 have no symbol: their areas on the sheet are left blank; the colour "
        "chart lists them.";
    main_->PrintAll->trigger();
    QVERIFY(std::filesystem::is_regular_file(output(OutputPicture::Sheet)));
    QCOMPARE(messages_->shown.size(), std::size_t{1});
    QCOMPARE(messages_->shown[0].text, expected);
    QCOMPARE(messages_->shown[0].title, QStringLiteral("Prepair and Save Paint by Symbol"));

    // The recorder still holds the message of the first command, so a total of two means that this
    // command added exactly one, although it writes the chart as well.
    main_->SaveItAll->trigger();
    QCOMPARE(messages_->shown.size(), std::size_t{2});
    QCOMPARE(messages_->shown[1].text, expected);
    // The longer list adds 24 * 4 = 96 pixels: the image reaches 782, and the Save button below
    // moves by the same 96 to 760.
    QCOMPARE(savedChart().size(), QSize(636, 686 + 24 * 4));
    QCOMPARE(savedChart(), currentChart());
    QVERIFY(chartLabel("cn54") != nullptr);
    QVERIFY(chartLabel("cn54")->text().startsWith("Kit: Paint 55 [55] {"));
    QCOMPARE(chartLabel("RowMark55")->text(), QStringLiteral("-"));
    QVERIFY(chartLabel("SymbolNote")->text().startsWith("Paints 51 to 55 have no symbol"));
    // The window holds the longer chart: its buttons lie under the note.
    QCOMPARE(chart()->PrintMe->geometry(), QRect(416, 664 + 24 * 4, 81, 17));
  }

  // "Save" > "Picture Format": BMP at first; PNG once chosen, by every save command, and still
  // at the next start.
  void thePictureFormatChosenIsUsedByEverySaveAndKeptForTheNextStart() {
    // Takes the window as a parameter, because the test later looks up the same items in two
    // further windows.
    const auto item = [](const Main& window, const char* name) {
      return window.findChild<QAction*>(QString::fromLatin1(name));
    };
    QVERIFY(item(*main_, "PictureFormatBmp")->isChecked());
    QVERIFY(!item(*main_, "PictureFormatPng")->isChecked());
    QCOMPARE(item(*main_, "PictureFormatBmp")->text(), QStringLiteral("&BMP"));
    QCOMPARE(item(*main_, "PictureFormatPng")->text(), QStringLiteral("&PNG"));
    item(*main_, "PictureFormatPng")->trigger();
    QVERIFY(item(*main_, "PictureFormatPng")->isChecked());
    QVERIFY(!item(*main_, "PictureFormatBmp")->isChecked());

    main_->SaveItAll->trigger();
    QVERIFY(messages_->shown.empty());
    const QStringList names = {"Harbour  Easy Painting.PNG", "Harbour Easy Symbol Reference.PNG",
                               "Harbour Easy PBS.PNG", "Harbour  Easy Color Chart.PNG"};
    QStringList written;
    for (const auto& entry : std::filesystem::directory_iterator(results())) {
      written << QString::fromStdString(entry.path().filename().string());
    }
    // A directory iterator gives entries in no particular order, so both lists are sorted.
    // Comparing them whole also rules out BMP files written beside the PNG ones.
    written.sort();
    QStringList expected = names;
    expected.sort();
    QCOMPARE(written, expected);
    for (const QString& name : names) {
      const QString path = QString::fromStdString((results() / name.toStdString()).string());
      QVERIFY2(!QImage(path, "PNG").isNull(), qPrintable(path));
      const QString saved = main_->findChild<QLabel*>("StatusMessage")->toolTip();
      // After one command the status message's tooltip must name each of the four files, not just
      // the last.
      QVERIFY2(saved.contains(name), qPrintable(saved));
    }
    QCOMPARE(
        QImage(QString::fromStdString((results() / "Harbour Easy PBS.PNG").string()), "PNG").size(),
        QSize(2 * main_->data().WorkFrame.width(), 2 * main_->data().WorkFrame.height()));

    // The single commands write PNG files too.
    std::filesystem::remove_all(results());
    // The folder itself is made again, since saving into a missing one is reported as a failure,
    // as aFailedWriteIsReportedWithItsPath shows.
    std::filesystem::create_directory(results());
    main_->PrintWorkform->trigger();
    main_->SaveReference->trigger();
    main_->PrintAll->trigger();
    QVERIFY(std::filesystem::exists(results() / names[0].toStdString()));
    QVERIFY(std::filesystem::exists(results() / names[1].toStdString()));
    QVERIFY(std::filesystem::exists(results() / names[2].toStdString()));
    QVERIFY(!std::filesystem::exists(results() / "Harbour Easy PBS.BMP"));

    // The next start keeps the choice; choosing BMP again is kept as well.
    const testing::ProgramHome otherHome;
    {
      // This window starts in another program folder than the one PNG was chosen in, so the choice
      // can only come from the user's settings.
      Main next(ProgramFolder(otherHome.path()), *messages_);
      QVERIFY(item(next, "PictureFormatPng")->isChecked());
      QVERIFY(next.data().pictureFormat == PictureFormat::Png);
      // Switching back is checked too, as a format stored only when it is PNG would pass the check
      // above. The scope ends this window before the third one starts.
      item(next, "PictureFormatBmp")->trigger();
    }
    Main third(ProgramFolder(otherHome.path()), *messages_);
    QVERIFY(item(third, "PictureFormatBmp")->isChecked());
    QVERIFY(third.data().pictureFormat == PictureFormat::Bmp);
  }

  // "Tools" holds "Picture Format" too, the same submenu as "Save" does: the format can be chosen
  // before there is a painting to save, while "Save" is disabled.
  void thePictureFormatCanBeChosenFromToolsBeforePainting() {
    main_->SetupMenuItems(2);  // as after a new photo
    QVERIFY(!main_->PrintMenu->isEnabled());
    QVERIFY(main_->TemplateMenu->isEnabled());
    auto* formats = main_->findChild<QMenu*>("PictureFormatMenu");
    // Both menus must hold the action of the very same submenu. Two separate copies could show
    // different check marks.
    QVERIFY(main_->TemplateMenu->menu()->actions().contains(formats->menuAction()));
    QVERIFY(main_->PrintMenu->menu()->actions().contains(formats->menuAction()));
    // Disabling "Save" must not disable the shared submenu, or it would be out of reach from
    // "Tools" as well.
    QVERIFY(formats->menuAction()->isEnabled());
    QCOMPARE(formats->menuAction()->text(), QStringLiteral("Picture &Format"));

    // The second entry is triggered through the submenu's own list, as a user would pick it; its
    // name is confirmed on the next line.
    formats->actions().at(1)->trigger();
    QCOMPARE(formats->actions().at(1)->objectName(), QStringLiteral("PictureFormatPng"));
    QVERIFY(main_->data().pictureFormat == PictureFormat::Png);
    // The two formats exclude each other: choosing one clears the other's check mark.
    QVERIFY(!main_->findChild<QAction*>("PictureFormatBmp")->isChecked());
  }

  void aFailedWriteIsReportedWithItsPath() {
    // Without the results folder the sheet has nowhere to go. The message must name the folder,
    // and the menu must be enabled again after a failure just as after a success.
    std::filesystem::remove_all(results());
    main_->PrintAll->trigger();
    QCOMPARE(messages_->shown.size(), std::size_t{1});
    QVERIFY2(messages_->shown[0].text.contains(QString::fromStdString(results().string())),
             qPrintable(messages_->shown[0].text));
    QVERIFY(main_->FileHeader->isEnabled());
  }
};

}  // namespace tessaro

// Supplies main() with an application object and runs the private slots as tests. The class is
// declared in a source file, so the code moc generates for it is included after it, where the
// class is known.
QTEST_MAIN(tessaro::OutputPicturesWindowTest)
#include "output_pictures_window_test.moc"
