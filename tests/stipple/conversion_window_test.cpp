// Drives the main window's photo import, conversion, stipple file and settings commands through
// the real menus and the "Import Picture" window.
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <tuple>

#include "app/main_window.h"
#include "app/user_settings.h"
#include "imaging/file_import.h"
#include "imaging/photo_geometry.h"
#include "paints/template_library.h"
#include "stipple/stipple_file.h"
#include "support/test_folders.h"
#include "windows_support/import_driver.h"
#include "windows_support/program_home.h"
#include "windows_support/scripted_messages.h"

using tessaro::FileImport;
using tessaro::Main;
using tessaro::ProgramData;
using tessaro::ProgramFolder;
using tessaro::testing::Click;
using tessaro::testing::LoadPhoto;
using tessaro::testing::ProgramHome;
using tessaro::testing::ScriptedMessages;
using tessaro::testing::WhenImportOpens;
using tessaro::testing::WriteBandsPhoto;

namespace {

// A main window over a program folder whose "Pictures" holds the photo "bands.bmp".
struct StartedWindow {
  // Runs after the members are built, so the window already exists when the photo is written. That
  // is early enough, since the import window is opened later by the tests.
  StartedWindow() { WriteBandsPhoto(home.path() / "Pictures" / "bands.bmp"); }
  // The order of the members matters: the window is built from the home's path and the messages,
  // so both come before it, and it is destroyed before them.
  ProgramHome home;
  ScriptedMessages messages;
  Main window{ProgramFolder(home.path()), messages};
};

// The working size of a photo depends on the screen the tests run on, so the expected sizes are
// computed from the real screen instead of being written down.
tessaro::ScreenSize Screen() {
  const QSize size = QGuiApplication::primaryScreen()->size();
  return {size.width(), size.height()};
}

}  // namespace

// Qt Test runs each private slot as a test of its own, with init before it and cleanup after it,
// so each test starts with a new window, program folder and message list. The accessors look
// through started_ on each call; a reference taken from them dangles once started_ is replaced.
class ConversionWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<StartedWindow> started_;
  Main& window() { return started_->window; }
  ProgramData& data() { return started_->window.data(); }
  const std::vector<ScriptedMessages::Shown>& shown() const { return started_->messages.shown; }

 private slots:
  void init() {
    started_ = std::make_unique<StartedWindow>();
    // A failure here keeps the test itself from running, so the tests can rely on a window that is
    // ready for commands.
    QCOMPARE(window().startUp(), Main::StartUp::Ready);
  }

  void cleanup() { started_.reset(); }

  void importsAPhotoAndChangesItToStipples() {
    const std::filesystem::path pictures = started_->home.path() / "Pictures";
    // The second dot in the name shows where the photo's name is cut: my.photo.bmp becomes "my",
    // at the first dot and not at the last.
    std::filesystem::rename(pictures / "bands.bmp", pictures / "my.photo.bmp");
    tessaro::testing::WriteFile(pictures / "notes.txt", "no picture");
    Main& window = this->window();
    ProgramData& data = this->data();

    QStringList listed;
    // The script is set up before the command is triggered, because the lines after the trigger
    // already rely on the finished import.
    WhenImportOpens([&](FileImport& import) {
      QCOMPARE(import.windowTitle(), QStringLiteral("Import Picture"));
      for (int i = 0; i < import.ImportFile->count(); ++i)
        listed << import.ImportFile->item(i)->text();
      import.OKButton->click();  // nothing picked yet: the window asks and stays open
      QVERIFY(import.isVisible());
      Click(import.ImportFile, QStringLiteral("my.photo.bmp"));
      import.OKButton->click();
    });
    window.LoadBMP->trigger();

    // The text file in the same folder must not be offered as a picture.
    QCOMPARE(listed, QStringList{QStringLiteral("my.photo.bmp")});
    QCOMPARE(shown().size(), std::size_t{1});
    QCOMPARE(shown()[0].text, QStringLiteral("Select A File!"));
    QCOMPARE(shown()[0].title, QStringLiteral("No File Selected"));
    // The 8 is the stipple size the window starts with.
    const tessaro::PhotoGeometry fit = tessaro::FitPhotoToScreen(640, 480, Screen(), 8);
    QVERIFY(data.PhotoLoaded);
    QCOMPARE(data.PhotoName, std::string("my"));
    QCOMPARE(data.PhotoPath, (pictures / "my.photo.bmp").string());
    QCOMPARE(data.WorkWidth, fit.WorkWidth);
    QCOMPARE(data.WorkHeight, fit.WorkHeight);
    QCOMPARE(window.windowTitle(), QStringLiteral("Tessaro - my"));
    QVERIFY(window.ChangeToStipples->isEnabled());
    // No stipple file has been saved for this photo yet, so there is nothing to load.
    QVERIFY(!window.LoadStipples->isEnabled());
    QVERIFY(!window.PrintMenu->isEnabled());

    window.ChangeToStipples->trigger();
    // The working size is a whole number of stipples, so multiplying back gives the exact width
    // and height with no remainder.
    QCOMPARE(data.GridColumns * 8, data.WorkWidth);
    QCOMPARE(data.GridRows * 8, data.WorkHeight);
    QVERIFY(data.ConversionDone);
    QVERIFY(data.PaintColors.count() >= 3 && data.PaintColors.count() <= 50);
    QVERIFY(data.StippleFrame == data.WorkFrame);
    QVERIFY(!window.ChangeToStipples->isEnabled());
    QVERIFY(window.PaintItNow->isEnabled());
    QVERIFY(window.ColorPickerSelect->isEnabled());
    QVERIFY(window.NextBestColors->isEnabled());
    QVERIFY(window.FileHeader->isEnabled());
    // An override cursor set during the conversion has to be taken back, or the whole application
    // would keep showing it.
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
  }

  void changingTheDifficultyResamplesAndASecondClickUnchecksIt() {
    Main& window = this->window();
    ProgramData& data = this->data();
    LoadPhoto(window, QStringLiteral("bands.bmp"));
    // Converted first, so that the change of difficulty has a finished picture to throw away.
    window.ChangeToStipples->trigger();

    // The difficulty sets the stipple size: 8 for easy, 6 for medium, 4 for hard. The photo is
    // fitted to the screen again for the new size, so the working size is compared with a new fit.
    window.MediumSet->trigger();
    const tessaro::PhotoGeometry fit = tessaro::FitPhotoToScreen(640, 480, Screen(), 6);
    QVERIFY(window.MediumSet->isChecked());
    QVERIFY(!window.EasySet->isChecked());
    QCOMPARE(data.StippleSize, 6);
    QCOMPARE(data.HalfStippleSize, 3);
    QCOMPARE(data.WorkWidth, fit.WorkWidth);
    QCOMPARE(data.WorkHeight, fit.WorkHeight);
    QCOMPARE(data.WorkFrame, data.CaptureFrame);  // the fresh photo, ready for a new conversion
    // The map from pixels to paints must follow the new canvas size, since a map of the old size
    // would not cover the same pixels.
    QCOMPARE(data.PixelPaintMap.maxColumn(), data.WorkFrame.width());
    QVERIFY(window.ChangeToStipples->isEnabled());
    QVERIFY(!window.PaintItNow->isEnabled());

    window.MediumSet->trigger();
    QVERIFY(!window.EasySet->isChecked() && !window.MediumSet->isChecked() &&
            !window.HardSet->isChecked());
    // With no difficulty checked, importing is blocked until one is chosen again, while the
    // stipple file's name ends in Difficult. Choosing hard below lifts the block.
    QVERIFY(!window.LoadBMP->isEnabled());
    QVERIFY(QString::fromStdString(data.stippleFilePath()).endsWith("bands-Difficult.stp"));
    window.HardSet->trigger();
    QCOMPARE(data.StippleSize, 4);
    QVERIFY(window.LoadBMP->isEnabled());
  }

  void loadsTheSavedStipplePictureAndRefusesABrokenOne() {
    Main& window = this->window();
    ProgramData& data = this->data();
    LoadPhoto(window, QStringLiteral("bands.bmp"));
    window.ChangeToStipples->trigger();
    QVERIFY(tessaro::SaveStipples(data, data.PaintColors, data.StippleGrid).ok());
    // Palette and grid are copied, because importing the photo again replaces the state they came
    // from.
    const tessaro::Palette saved = data.PaintColors;
    const tessaro::Grid<tessaro::StippleCell> grid = data.StippleGrid;

    LoadPhoto(window, QStringLiteral("bands.bmp"));  // the existence test runs on import
    QVERIFY(window.LoadStipples->isEnabled());
    QVERIFY(window.ChangeToStipples->isEnabled());
    window.LoadStipples->trigger();
    QVERIFY(data.PaintColors == saved);
    QVERIFY(data.StippleGrid == grid);
    QVERIFY(window.PaintItNow->isEnabled());
    QVERIFY(!window.ChangeToStipples->isEnabled());

    const std::filesystem::path file = data.stippleFilePath();
    // A single line in place of the saved picture. The message must name the file, and the grid
    // loaded a moment ago must still be there afterwards.
    tessaro::testing::WriteFile(file, "2,1,1,50\r\n");
    window.LoadStipples->trigger();
    QCOMPARE(shown().size(), std::size_t{1});
    QVERIFY(shown()[0].text.contains(QString::fromStdString(file.string())));
    QVERIFY(data.StippleGrid == grid);
  }

  void aFileThatIsNoPictureIsRefusedAndTheLoadedPhotoStays() {
    // The name ends in .bmp and the content starts with BM, as a bitmap does, so the file is
    // listed like a picture and fails only when it is read.
    tessaro::testing::WriteFile(started_->home.path() / "Pictures" / "broken.bmp", "BM not really");
    Main& window = this->window();
    ProgramData& data = this->data();
    LoadPhoto(window, QStringLiteral("bands.bmp"));
    LoadPhoto(window, QStringLiteral("broken.bmp"));
    QCOMPARE(shown().size(), std::size_t{1});
    QVERIFY(shown()[0].text.contains(QStringLiteral("broken.bmp")));
    QVERIFY(data.PhotoLoaded);
    QCOMPARE(data.PhotoName, std::string("bands"));
  }

  void saysSoWhenATemplateHoldsMorePaintsThanSymbols() {
    // A photo of 8 x 8 patches in 64 greys, and a template of exactly these greys: every one of
    // them is matched, more than have a symbol.
    constexpr int kGreys = 64;
    QImage photo(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
      for (int x = 0; x < photo.width(); ++x) {
        // The patches are 80 x 60 pixels and numbered row by row from 1, with three grey levels
        // between neighbours: the top left is 3, the bottom right 3 * (7 * 8 + 7 + 1) = 192. The
        // template's greys below are 3 * n for n from 1 to 64, the same values.
        const int level = 3 * ((y / 60) * 8 + x / 80 + 1);
        photo.setPixel(x, y, qRgb(level, level, level));
      }
    }
    const std::filesystem::path home = started_->home.path();
    QVERIFY(photo.save(QString::fromStdString((home / "Pictures" / "greys.bmp").string()), "BMP"));
    tessaro::Palette greys;
    for (int n = 1; n <= kGreys; ++n) {
      tessaro::PaintRecord grey;
      grey.Red = grey.Green = grey.Blue = static_cast<std::uint8_t>(3 * n);
      grey.Mfg = "Kit";
      grey.PartNumber = std::to_string(n);
      greys.append(grey);
    }
    std::filesystem::create_directories(home / "templates");
    // The file's name without its ending is the template's name, which CurrentTemplateName has to
    // repeat below.
    QVERIFY(tessaro::WriteTemplateFile(home / "templates" / "Greys.csv", greys).ok());
    Main& window = this->window();
    ProgramData& data = this->data();
    data.UseTemplateMode = true;  // as the Paint Shop's "Use A Template" leaves it
    data.CurrentTemplateName = "Greys";
    // Choosing the number of final paints also reloads the palette, so it comes after the template
    // mode and name are set. The template's 64 paints raise the maximum above the 50 just chosen.
    window.Set50Colors->trigger();
    QCOMPARE(data.PaintColors.count(), kGreys);
    QCOMPARE(data.MaxFinalColors, kGreys);
    LoadPhoto(window, QStringLiteral("greys.bmp"));

    window.ChangeToStipples->trigger();
    QCOMPARE(data.PaintColors.count(), 50);
    QCOMPARE(shown().size(), std::size_t{1});
    QCOMPARE(shown()[0].text, QStringLiteral("The template Greys holds 64 paints and the photo "
                                             "matched 64 of them; the pattern uses the 50 that "
                                             "the symbols allow."));
    QCOMPARE(shown()[0].title, QStringLiteral("Change To Stipples"));
    QVERIFY(window.PaintItNow->isEnabled());

    // A conversion whose paints have symbols says nothing.
    data.UseTemplateMode = false;
    // Triggered after template mode is switched off, so the palette is loaded again without the
    // template and the maximum drops to 16.
    window.Set16Colors->trigger();
    window.ChangeToStipples->trigger();
    QVERIFY(data.PaintColors.count() <= 16);
    // Still the one message of the first conversion, so the second added none.
    QCOMPARE(shown().size(), std::size_t{1});
  }

  // Tools > "Mix From My Paints": off until chosen; with "2 Paints" the next conversion of a
  // photo of blue, green and yellow with a template of a yellow and a blue paint also paints
  // their green mix, and the choice is kept for the next start.
  void mixFromMyPaintsIsOffUntilChosenMixesTheOwnedPaintsAndIsKept() {
    // The choice is forgotten however the test ends, so that the other tests convert without
    // mixing.
    struct ForgottenChoice {
      // Removed at both ends: at the start in case an earlier run left a choice behind, and in the
      // destructor because a failed check returns from the test at once.
      ForgottenChoice() { tessaro::UserSettings().remove(QStringLiteral("MixPaints")); }
      ~ForgottenChoice() { tessaro::UserSettings().remove(QStringLiteral("MixPaints")); }
    } const forgotten;
    // The window made by init was built before the stored choice was removed and may have taken it
    // over, so a new one is started. The references below are taken after this for the same reason
    // that the old window is gone.
    started_ = std::make_unique<StartedWindow>();
    QCOMPARE(window().startUp(), Main::StartUp::Ready);
    // Finds a menu item by its object name in whichever window is passed, as two more windows are
    // checked at the end.
    const auto item = [](const Main& window, const char* name) {
      return window.findChild<QAction*>(QString::fromLatin1(name));
    };
    Main& window = this->window();
    ProgramData& data = this->data();
    QCOMPARE(window.findChild<QMenu*>(QStringLiteral("MixMenu"))->title(),
             QStringLiteral("Mi&x From My Paints"));
    QCOMPARE(item(window, "MixOff")->text(), QStringLiteral("&Off"));
    QCOMPARE(item(window, "MixTwoPaints")->text(), QStringLiteral("&2 Paints"));
    QCOMPARE(item(window, "MixThreePaints")->text(), QStringLiteral("&3 Paints"));
    QVERIFY(item(window, "MixOff")->isChecked());
    QCOMPARE(data.mixPaints, 0);

    const std::filesystem::path home = started_->home.path();
    QImage photo(240, 80, QImage::Format_RGB32);
    const QRgb bands[] = {qRgb(20, 50, 150), qRgb(40, 120, 70), qRgb(235, 200, 20)};
    for (int y = 0; y < photo.height(); ++y) {
      // Each band is 80 pixels wide: x 0 to 79 is blue, 80 to 159 green, 160 to 239 yellow. Blue
      // comes first in the photo but second in the template, so the order of use differs from the
      // template's order.
      for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, bands[x / 80]);
    }
    QVERIFY(photo.save(QString::fromStdString((home / "Pictures" / "three.bmp").string()), "BMP"));
    tessaro::Palette owned;
    for (const auto& [red, green, blue, name] :
         {std::tuple{240, 200, 10, "Yellow"}, std::tuple{15, 45, 160, "Blue"}}) {
      tessaro::PaintRecord paint;
      paint.Red = static_cast<std::uint8_t>(red);
      paint.Green = static_cast<std::uint8_t>(green);
      paint.Blue = static_cast<std::uint8_t>(blue);
      paint.Mfg = "Kit";
      paint.ColorName = name;
      owned.append(paint);
    }
    std::filesystem::create_directories(home / "templates");
    QVERIFY(tessaro::WriteTemplateFile(home / "templates" / "Two.csv", owned).ok());
    data.UseTemplateMode = true;  // as the Paint Shop's "Use A Template" leaves it
    data.CurrentTemplateName = "Two";
    window.Set50Colors->trigger();
    LoadPhoto(window, QStringLiteral("three.bmp"));
    const auto mixedColours = [&data] {
      int mixed = 0;
      // Adds 1 for each mixed paint, as a true value counts as 1.
      for (int i = 1; i <= data.PaintColors.count(); ++i) mixed += data.PaintColors[i].mixed();
      return mixed;
    };

    // The control run: with mixing off, the green band has to make do with one of the two tubes.
    window.ChangeToStipples->trigger();
    QCOMPARE(data.PaintColors.count(), 2);
    QCOMPARE(mixedColours(), 0);

    // The choice starts the next conversion again from the template's paints, not from the
    // final ones in their order of use.
    item(window, "MixTwoPaints")->trigger();
    QCOMPARE(data.mixPaints, 2);
    QVERIFY(item(window, "MixTwoPaints")->isChecked() && !item(window, "MixOff")->isChecked());
    QVERIFY(window.ChangeToStipples->isEnabled());
    // The conversion above left the paints in order of use with blue first, so equality with the
    // template's yellow and blue shows that they were reloaded.
    QCOMPARE(data.PaintColors, owned);
    window.ChangeToStipples->trigger();
    QVERIFY(shown().empty());
    QVERIFY(mixedColours() >= 1);
    for (int i = 1; i <= data.PaintColors.count(); ++i) {
      const tessaro::PaintRecord& paint = data.PaintColors[i];
      // Unmixed paints are skipped; the check above makes sure that at least one mix remains to be
      // looked at.
      if (!paint.mixed()) continue;
      QCOMPARE(paint.Recipe.size(), std::size_t{2});
      QCOMPARE(paint.Recipe[0].ColorName, std::string("Yellow"));
      QCOMPARE(paint.Recipe[1].ColorName, std::string("Blue"));
    }

    // The next start keeps the choice; choosing "Off" again is kept as well.
    const ProgramHome otherHome;
    {
      Main next(ProgramFolder(otherHome.path()), started_->messages);
      QVERIFY(item(next, "MixTwoPaints")->isChecked());
      QCOMPARE(next.data().mixPaints, 2);
      item(next, "MixOff")->trigger();
    }
    Main third(ProgramFolder(otherHome.path()), started_->messages);
    QVERIFY(item(third, "MixOff")->isChecked());
    QCOMPARE(third.data().mixPaints, 0);
  }

  void finalPaintsAndSampleMethodCommands() {
    Main& window = this->window();
    ProgramData& data = this->data();

    window.Set32Colors->trigger();
    QCOMPARE(data.MaxFinalColors, 32);
    QVERIFY(window.Set32Colors->isChecked() && !window.Set50Colors->isChecked());
    QVERIFY(window.ChangeToStipples->isEnabled());  // even before any photo is loaded
    QVERIFY(!data.PaintColors.empty());

    window.AveragePixel->trigger();  // checked: the mark moves to sampling
    QVERIFY(window.SamplePixel->isChecked() && !window.AveragePixel->isChecked());
    QCOMPARE(data.sampleMethod, tessaro::SampleMethod::Sampling);
    // Choosing the unchecked item checks it and unchecks the other. The next two commands each hit
    // the checked item, so the mark goes to sampling and back to averaging.
    window.AveragePixel->trigger();
    QVERIFY(window.AveragePixel->isChecked() && !window.SamplePixel->isChecked());
    window.AveragePixel->trigger();
    window.SamplePixel->trigger();  // checked now: back to averaging
    QCOMPARE(data.sampleMethod, tessaro::SampleMethod::Averaging);
    QVERIFY(window.FileHeader->isEnabled());

    QVERIFY(window.PerceptualMatch->isCheckable() && !window.PerceptualMatch->isChecked());
    QCOMPARE(data.matchMode, tessaro::MatchMode::Rgb);
    // A single item switches between two modes: the first click turns perceptual matching on, the
    // second returns to RGB. Each change of the setting leaves the conversion command enabled for
    // a new run.
    window.PerceptualMatch->trigger();
    QCOMPARE(data.matchMode, tessaro::MatchMode::Perceptual);
    QVERIFY(window.ChangeToStipples->isEnabled());
    window.PerceptualMatch->trigger();
    QCOMPARE(data.matchMode, tessaro::MatchMode::Rgb);

    // The settings above enabled the command although no photo is loaded, so the conversion itself
    // has to refuse, and the paints must survive that.
    window.ChangeToStipples->trigger();  // no photo: refused with a message
    QCOMPARE(shown().size(), std::size_t{1});
    QVERIFY(!data.PaintColors.empty());
  }
};

// Supplies a main function that creates the QApplication the windows need and runs the slots. The
// moc include after it is needed because the class with Q_OBJECT is defined in a source file and
// not in a header.
QTEST_MAIN(ConversionWindowTest)
#include "conversion_window_test.moc"
