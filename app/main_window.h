#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "program/message_boxes.h"
#include "program/program_data.h"
#include "program/window_progress.h"

class QAction;
class QMenu;
class QStackedWidget;
class QToolBar;

namespace tessaro {

class CanvasView;
class ColorChart;
class MainStatus;
class MainView;
class RecentPhotos;
enum class OutputPicture;
class PaintExchange;
class PaintShop;
class TemplateShop;

// The main window: owns the program's shared data, shows the work picture and carries the menu
// bar, with a toolbar of the workflow's commands in their order. The workflow commands are
// enabled by stage (SetupMenuItems), and the status bar names the next one; long commands lock
// the top-level menus while they run.
class Main : public QMainWindow {
  Q_OBJECT

 public:
  explicit Main(const ProgramFolder& folder, MessageBoxes& messages, QWidget* parent = nullptr);
  ~Main() override;

  enum class StartUp {
    Ready,     // the window is ready to show
    FirstRun,  // the "Pictures" folder was just created and the user told to fill it
    Failed,    // the data could not be copied or a data file read; a message said so
  };
  // Runs the start-up sequence; the program ends unless the result is Ready. deliveredData is
  // how copying the delivered data into the program folder went: a failure is shown first.
  StartUp startUp(const Status& deliveredData = Status::Ok());

  ProgramData& data() { return data_; }
  MessageBoxes& messages() { return messages_; }

  void SetupMenuItems(int stage);
  void LockMenus(bool enabled);
  void SetColorChecks();
  // Sets the stipple size and resamples a loaded photo for it. When the photo cannot be read
  // again, the sizes stay as they were and the failure is returned.
  Status SetStippleSize(int size);

  // Shows the work canvas (true) or the picture holder (false) in the window.
  void showWorkFrame(bool show);
  // Repaints the visible canvas from its current pixels.
  void refreshCanvas();
  // "Tessaro -" followed directly by the photo's name.
  void showIdleCaption();
  WindowProgress& progress() { return *progress_; }
  // Shows the busy pointer and locks the menus until the returned guard goes out of scope.
  BusyCommand busyCommand();
  // Sizes the window to the picture it shows, as far as the screen's free area allows (the
  // picture scrolls where it does not fit), and puts its frame at that area's top-left corner.
  void fitWindowToPicture();

  // Top-level menus, in menu-bar order.
  QAction* FileHeader = nullptr;
  QAction* Difficulty = nullptr;
  QAction* SetPaintMax = nullptr;
  QAction* TemplateMenu = nullptr;
  QAction* ShowAbout = nullptr;
  QAction* EndItAll = nullptr;

  // "Picture"
  QAction* LoadBMP = nullptr;
  QAction* OpenPhoto = nullptr;
  QAction* RecentPhotosMenu = nullptr;
  QAction* LoadStipples = nullptr;
  QAction* StartupPaintShop = nullptr;
  QAction* ChangeToStipples = nullptr;
  QAction* ColorPickerSelect = nullptr;
  QAction* PaintItNow = nullptr;
  QAction* PrintMenu = nullptr;
  QAction* PrintWorkform = nullptr;
  QAction* SaveReference = nullptr;
  QAction* PrintAll = nullptr;
  QAction* PrintColorChart = nullptr;
  QAction* SaveItAll = nullptr;
  QAction* SavePatternAsPdf = nullptr;  // "Save Pattern as PDF…"
  // "Difficulty"
  QAction* EasySet = nullptr;
  QAction* MediumSet = nullptr;
  QAction* HardSet = nullptr;
  // "Final Paints"
  QAction* Set16Colors = nullptr;
  QAction* Set32Colors = nullptr;
  QAction* Set40Colors = nullptr;
  QAction* Set50Colors = nullptr;
  // "Tools"
  QAction* RunTemplateShop = nullptr;
  QAction* NextBestColors = nullptr;
  QAction* SampleMethod = nullptr;
  QAction* AveragePixel = nullptr;
  QAction* SamplePixel = nullptr;
  QAction* PerceptualMatch = nullptr;  // "Perceptual Color Matching", off by default

 public slots:
  void LoadBMP_Click();
  // "Open Photo…": the photo picked in the platform's file dialog.
  void OpenPhoto_Click();
  // Opens the photo file as "Load Photo" opens the import window's pick.
  void openPhotoFile(const QString& path);
  void LoadStipples_Click();
  void StartupPaintShop_Click();
  void ChangeToStipples_Click();
  void ColorPickerSelect_Click();
  void PaintItNow_Click();
  void PrintWorkform_Click();
  void SaveReference_Click();
  void PrintAll_Click();
  void PrintColorChart_Click();
  void SaveItAll_Click();
  // Asks for the file and the paper, then writes the print-ready pattern.
  void SavePatternAsPdf_Click();
  void EasySet_Click();
  void MediumSet_Click();
  void HardSet_Click();
  void Set16Colors_Click();
  void Set32Colors_Click();
  void Set40Colors_Click();
  void Set50Colors_Click();
  void RunTemplateShop_Click();
  void NextBestColors_Click();
  void AveragePixel_Click();
  void SamplePixel_Click();
  void PerceptualMatch_Click();
  void mixChosen();
  void ShowAbout_Click();
  void EndItAll_Click();

 protected:
  bool event(QEvent* event) override;

 private:
  void buildMenus();
  // The toolbar of the workflow's commands, in their order.
  void buildToolBar();
  void showStartupPicture();
  // Shows a message for a failed operation; true when it succeeded.
  bool reportFailure(const Status& status, const QString& title);
  // After a sheet was written: names the paints whose areas it leaves blank, if there are any.
  void tellUnlabelledPaints(const QString& title);
  // Shows note, unless it is empty, in an information message.
  void tellNote(const std::string& note, const QString& title);
  // The colour chart window, made and filled on first use; "Close" discards it.
  ColorChart* colorChart();

  // Decodes the photo and resamples it onto the work canvas for the current stipple size,
  // sizing the window to it; a failure changes nothing.
  Status importPhoto(const std::filesystem::path& path);
  // The photo opening of every way to a photo: pick names the photo, or nothing when the user
  // gave up. A photo that cannot be imported leaves the photo, its picture and the stage as they
  // were.
  void openPickedPhoto(const std::function<std::optional<std::filesystem::path>()>& pick);
  // Reports a failed save; after a save that succeeded, the status bar names the pictures written
  // and true is returned.
  bool reportSave(const Status& saved, const QAction* item,
                  std::initializer_list<OutputPicture> pictures);
  // Sizes the window at start-up: to the start-up picture, and at least to a comfortable share
  // of the screen's free area.
  void fitStartWindow();
  // Names the files written into folder in the status bar.
  void showSaved(const QStringList& fileNames, const std::filesystem::path& folder);
  // Puts the window's frame, title bar included, at the top-left corner of the screen's free
  // area.
  void placeFrame();
  // The difficulty commands: item is the clicked menu item of the difficulty.
  void chooseDifficulty(QAction* item, tessaro::Difficulty difficulty);
  // Opening a shop returns the work picture to the photo. When that throws away a painting or
  // touch-up edits that no stipple file holds, the user is asked first; true when there is
  // nothing to lose or the user agreed to lose it.
  bool mayDiscardWork();
  // The Paint Shop has handed back the palette: stage 2, menus unlocked.
  void paintShopClosed();
  // The Template Shop has closed: the palette it may have converted with is rebuilt from the
  // Paint Shop's choice (and takes in the edited template), the photo shown, menus unlocked.
  void templateShopClosed();
  // Rebuilds the selectable palette from the Paint Shop's mode; a refused template is shown.
  void restorePaintColors();
  // The final paint commands.
  void chooseFinalPaints(int count);
  // The sample method commands: clicked and other are the two items of the toggle.
  void toggleSampleMethod(QAction* clicked, QAction* other);

  ProgramData data_;
  BusyState busy_;
  // Every message box of the window and its secondary windows shows outside the busy state.
  MessagesOutsideBusy messages_;
  std::unique_ptr<WindowProgress> progress_;
  QStackedWidget* frames_ = nullptr;
  MainView* view_ = nullptr;
  // The status bar's parts go with the window's children, before the window's own members.
  QPointer<MainStatus> status_;
  QToolBar* workflowBar_ = nullptr;
  RecentPhotos* recentPhotos_ = nullptr;
  CanvasView* workView_ = nullptr;
  CanvasView* captureView_ = nullptr;
  QPointer<ColorChart> colorChart_;
  QPointer<PaintShop> paintShop_;
  QPointer<PaintExchange> paintExchange_;
  QPointer<TemplateShop> templateShop_;
  // The stipple picture holds touch-up edits that the stipple file does not.
  bool touchUpEditsUnsaved_ = false;
  // The frame was placed before the window system had framed the window, with its size unknown;
  // it is placed again once the frame is there.
  bool framePending_ = false;
};

}  // namespace tessaro
