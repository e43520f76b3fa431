#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <optional>

#include "app/area_merge_menu.h"
#include "app/main_status.h"
#include "app/main_view.h"
#include "app/mix_menu.h"
#include "app/photo_sources.h"
#include "app/picture_format_menu.h"
#include "editor/cleanup_window.h"
#include "imaging/file_import.h"
#include "imaging/photo_decoder.h"
#include "imaging/photo_import.h"
#include "imaging/photo_warnings.h"
#include "output/color_chart_image.h"
#include "output/color_chart_window.h"
#include "output/output_pictures.h"
#include "output/paint_symbols.h"
#include "output/pattern_pdf.h"
#include "output/pattern_pdf_dialog.h"
#include "output/unlabelled_paints.h"
#include "painting/area_merge.h"
#include "painting/paint_run.h"
#include "paints/catalogue.h"
#include "paints/paint_exchange.h"
#include "paints/paint_shop.h"
#include "paints/palette_source.h"
#include "paints/template_shop.h"
#include "program/busy_pointer.h"
#include "program/canvas_view.h"
#include "program/folder_lock.h"
#include "program/read_files.h"
#include "program/window_progress.h"
#include "stipple/color_match.h"
#include "stipple/conversion.h"
#include "stipple/photo_template.h"
#include "stipple/stipple_file.h"
#include "stipple/stipple_render.h"

namespace tessaro {

namespace {

// The share of the screen's free area, in each direction, that the window starts with at least.
constexpr double kStartWindowShare = 2.0 / 3.0;

QString ToQString(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

QAction* AddItem(QMenu* menu, const QString& caption, const char* name, bool checkable = false) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  action->setCheckable(checkable);
  return action;
}

// An item's caption as the user reads it, without the "&" that marks its mnemonic.
QString Caption(const QAction* item) { return QString(item->text()).remove(QLatin1Char('&')); }

// The enabled states of menu items, to be given back when a command is given up.
class ItemStates {
 public:
  explicit ItemStates(std::initializer_list<QAction*> items) {
    for (QAction* item : items) states_.emplace_back(item, item->isEnabled());
  }
  void restore() const {
    for (const auto& [item, enabled] : states_) item->setEnabled(enabled);
  }

 private:
  // The actions belong to their menus and are only pointed at here, so the saved states must not
  // outlive the window.
  std::vector<std::pair<QAction*, bool>> states_;
};

// Returns the action that stands for the menu on the bar; enabling or disabling it does the same
// to the whole menu. The name goes to that action, and the menu gets it with "Menu" added:
// "Difficulty" and "DifficultyMenu".
QAction* AddMenu(QMenuBar* bar, QMenu* menu, const char* name) {
  bar->addMenu(menu);
  menu->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
  QAction* action = menu->menuAction();
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

Main::Main(const ProgramFolder& folder, MessageBoxes& messages, QWidget* parent)
    : QMainWindow(parent),
      busy_([this](bool enabled) {
        // The lock reports whether the menus are enabled, while the status bar asks whether a
        // command is running, so the value is turned round for it. status_ is made later, in the
        // constructor's body, and is therefore tested first.
        LockMenus(enabled);
        if (status_) status_->setBusy(!enabled);
      }),
      messages_(messages, busy_) {
  data_.folder = folder;
  setObjectName(QStringLiteral("Main"));
  setWindowTitle(QStringLiteral("Tessaro"));

  frames_ = new QStackedWidget(this);
  captureView_ = new CanvasView(data_.CaptureFrame, frames_);
  captureView_->setObjectName(QStringLiteral("CaptureFrame"));
  workView_ = new CanvasView(data_.WorkFrame, frames_);
  workView_->setObjectName(QStringLiteral("WorkFrame"));
  // A stacked widget makes its first page current, so the capture view shows until showWorkFrame
  // chooses otherwise.
  frames_->addWidget(captureView_);
  frames_->addWidget(workView_);
  // The picture scrolls where the window cannot grow to its size on the screen.
  view_ = new MainView(frames_, {captureView_, workView_}, this);
  setCentralWidget(view_);
  status_ = new MainStatus(statusBar());
  connect(view_, &MainView::zoomChanged, status_, &MainStatus::showZoom);

  // Each tick redraws the page in view, so a picture grows before the user's eyes, and passes the
  // window title on as the caption. A command that sets the title thus has its text repeated in
  // the status bar.
  progress_ = std::make_unique<WindowProgress>(this, [this] {
    refreshCanvas();
    if (status_) status_->tick(windowTitle());
  });
  // Comes after view_ is made, because the View menu is added through it, and makes the actions
  // that the drop target's check reads.
  buildMenus();
  new PhotoDropTarget(
      this, [this] { return FileHeader->isEnabled() && LoadBMP->isEnabled(); },
      [this](const QString& path) { openPhotoFile(path); });
}

Main::~Main() = default;

void Main::buildMenus() {
  QMenuBar* bar = menuBar();

  auto* picture = new QMenu(QStringLiteral("&Picture"), this);
  FileHeader = AddMenu(bar, picture, "FileHeader");
  LoadBMP = AddItem(picture, QStringLiteral("&Load Photo"), "LoadBMP");
  OpenPhoto = AddItem(picture, QStringLiteral("&Open Photo\u2026"), "OpenPhoto");
  auto* recent = picture->addMenu(QStringLiteral("&Recent Photos"));
  recent->setObjectName(QStringLiteral("RecentPhotosMenuMenu"));
  RecentPhotosMenu = recent->menuAction();
  RecentPhotosMenu->setObjectName(QStringLiteral("RecentPhotosMenu"));
  recentPhotos_ = new RecentPhotos(recent, [this](const QString& path) { openPhotoFile(path); });
  LoadStipples = AddItem(picture, QStringLiteral("Load &Stipple Picture"), "LoadStipples");
  StartupPaintShop = AddItem(picture, QStringLiteral("Paint S&hop"), "StartupPaintShop");
  ChangeToStipples = AddItem(picture, QStringLiteral("&Change To Stipples"), "ChangeToStipples");
  ColorPickerSelect = AddItem(picture, QStringLiteral("&Touch Up"), "ColorPickerSelect");
  PaintItNow = AddItem(picture, QStringLiteral("&Paint It"), "PaintItNow");
  auto* save = picture->addMenu(QStringLiteral("S&ave"));
  save->setObjectName(QStringLiteral("PrintMenuMenu"));
  PrintMenu = save->menuAction();
  PrintMenu->setObjectName(QStringLiteral("PrintMenu"));
  PrintWorkform = AddItem(save, QStringLiteral("Save &Painted Picture"), "PrintWorkform");
  SaveReference = AddItem(save, QStringLiteral("Save Symbol &Reference Painting"), "SaveReference");
  PrintAll = AddItem(save, QStringLiteral("Prepair and Save Paint by &Symbol"), "PrintAll");
  PrintColorChart = AddItem(save, QStringLiteral("View/Save &Color Chart"), "PrintColorChart");
  SaveItAll = AddItem(save, QStringLiteral("Save &Everything"), "SaveItAll");
  SavePatternAsPdf =
      AddItem(save, QStringLiteral("Save Pattern as P&DF\u2026"), "SavePatternAsPdf");
  QMenu* pictureFormats = AddPictureFormatMenu(save, data_.pictureFormat);

  auto* difficulty = new QMenu(QStringLiteral("&Difficulty"), this);
  Difficulty = AddMenu(bar, difficulty, "Difficulty");
  EasySet = AddItem(difficulty, QStringLiteral("&Easy"), "EasySet", true);
  MediumSet = AddItem(difficulty, QStringLiteral("&Medium"), "MediumSet", true);
  HardSet = AddItem(difficulty, QStringLiteral("&Hard"), "HardSet", true);

  auto* finalPaints = new QMenu(QStringLiteral("&Final Paints"), this);
  SetPaintMax = AddMenu(bar, finalPaints, "SetPaintMax");
  Set16Colors = AddItem(finalPaints, QStringLiteral("&16 Colors"), "Set16Colors", true);
  Set32Colors = AddItem(finalPaints, QStringLiteral("&32 Colors"), "Set32Colors", true);
  Set40Colors = AddItem(finalPaints, QStringLiteral("&40 Colors"), "Set40Colors", true);
  Set50Colors = AddItem(finalPaints, QStringLiteral("&50 Colors"), "Set50Colors", true);

  auto* tools = new QMenu(QStringLiteral("&Tools"), this);
  TemplateMenu = AddMenu(bar, tools, "TemplateMenu");
  RunTemplateShop = AddItem(tools, QStringLiteral("&Template Shop"), "RunTemplateShop");
  NextBestColors = AddItem(tools, QStringLiteral("Color &Matcher"), "NextBestColors");
  auto* sampleMethod = tools->addMenu(QStringLiteral("Color &Sample Method"));
  sampleMethod->setObjectName(QStringLiteral("SampleMethodMenu"));
  SampleMethod = sampleMethod->menuAction();
  SampleMethod->setObjectName(QStringLiteral("SampleMethod"));
  AveragePixel = AddItem(sampleMethod, QStringLiteral("Pixel &Averaging"), "AveragePixel", true);
  SamplePixel = AddItem(sampleMethod, QStringLiteral("Pixel &Sampleing"), "SamplePixel", true);
  PerceptualMatch =
      AddItem(tools, QStringLiteral("&Perceptual Color Matching"), "PerceptualMatch", true);
  AddAreaMergeMenu(tools, data_.minimumArea);
  AddMixMenu(tools, data_.mixPaints, [this] { mixChosen(); });
  // The picture format can be chosen before there is a painting to save, while "Save" is
  // disabled: the same submenu shows in "Tools" too.
  tools->addMenu(pictureFormats);

  // "About" and "Exit" are commands of their own on the menu bar.
  ShowAbout = bar->addAction(QStringLiteral("&About"));
  ShowAbout->setObjectName(QStringLiteral("ShowAbout"));
  EndItAll = bar->addAction(QStringLiteral("E&xit"));
  EndItAll->setObjectName(QStringLiteral("EndItAll"));
  view_->addViewMenu(bar);
  buildToolBar();

  LoadBMP->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  OpenPhoto->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
  // The other ways to a photo are open whenever "Load Photo" is.
  connect(LoadBMP, &QAction::enabledChanged, OpenPhoto, &QAction::setEnabled);
  connect(LoadBMP, &QAction::enabledChanged, RecentPhotosMenu, &QAction::setEnabled);
  SaveItAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  EndItAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  ShowAbout->setShortcut(QKeySequence(Qt::Key_F1));
  // F10 opens the first menu, as on the common Linux desktops, unless the menus are locked.
  auto* openMenus = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(openMenus, &QShortcut::activated, this, [this] {
    if (FileHeader->isEnabled()) menuBar()->setActiveAction(FileHeader);
  });

  // Qt toggles a checkable item before its handler runs; the handlers set the check marks
  // themselves, so every click starts from the state the user saw.
  const auto connectItem = [this](QAction* action, void (Main::*handler)()) {
    connect(action, &QAction::triggered, this, [this, action, handler] {
      if (action->isCheckable()) action->setChecked(!action->isChecked());
      status_->commandGiven();
      (this->*handler)();
    });
  };
  connectItem(LoadBMP, &Main::LoadBMP_Click);
  connectItem(OpenPhoto, &Main::OpenPhoto_Click);
  connectItem(LoadStipples, &Main::LoadStipples_Click);
  connectItem(StartupPaintShop, &Main::StartupPaintShop_Click);
  connectItem(ChangeToStipples, &Main::ChangeToStipples_Click);
  connectItem(ColorPickerSelect, &Main::ColorPickerSelect_Click);
  connectItem(PaintItNow, &Main::PaintItNow_Click);
  connectItem(PrintWorkform, &Main::PrintWorkform_Click);
  connectItem(SaveReference, &Main::SaveReference_Click);
  connectItem(PrintAll, &Main::PrintAll_Click);
  connectItem(PrintColorChart, &Main::PrintColorChart_Click);
  connectItem(SaveItAll, &Main::SaveItAll_Click);
  connectItem(SavePatternAsPdf, &Main::SavePatternAsPdf_Click);
  connectItem(EasySet, &Main::EasySet_Click);
  connectItem(MediumSet, &Main::MediumSet_Click);
  connectItem(HardSet, &Main::HardSet_Click);
  connectItem(Set16Colors, &Main::Set16Colors_Click);
  connectItem(Set32Colors, &Main::Set32Colors_Click);
  connectItem(Set40Colors, &Main::Set40Colors_Click);
  connectItem(Set50Colors, &Main::Set50Colors_Click);
  connectItem(RunTemplateShop, &Main::RunTemplateShop_Click);
  connectItem(NextBestColors, &Main::NextBestColors_Click);
  connectItem(AveragePixel, &Main::AveragePixel_Click);
  connectItem(SamplePixel, &Main::SamplePixel_Click);
  connectItem(PerceptualMatch, &Main::PerceptualMatch_Click);
  connectItem(ShowAbout, &Main::ShowAbout_Click);
  connectItem(EndItAll, &Main::EndItAll_Click);
}

void Main::buildToolBar() {
  workflowBar_ = addToolBar(QStringLiteral("Workflow"));
  workflowBar_->setObjectName(QStringLiteral("WorkflowToolBar"));
  workflowBar_->setMovable(false);
  workflowBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The workflow's commands in their order, each with the desktop theme's icon, else Qt's own.
  const struct {
    QAction* item;
    const char* themeIcon;
    QStyle::StandardPixmap fallback;
  } steps[] = {
      {LoadBMP, "document-open", QStyle::SP_DialogOpenButton},
      {ChangeToStipples, "image-x-generic", QStyle::SP_FileDialogDetailedView},
      {ColorPickerSelect, "document-edit", QStyle::SP_FileDialogContentsView},
      {PaintItNow, "applications-graphics", QStyle::SP_MediaPlay},
      {SaveItAll, "document-save", QStyle::SP_DialogSaveButton},
      {SavePatternAsPdf, "document-print", QStyle::SP_FileIcon},
  };
  for (const auto& step : steps) {
    step.item->setIcon(QIcon::fromTheme(QString::fromLatin1(step.themeIcon),
                                        style()->standardIcon(step.fallback)));
    // The menus look as they did; the icons are the toolbar's.
    step.item->setIconVisibleInMenu(false);
    workflowBar_->addAction(step.item);
  }
  // The buttons are the menu items themselves, so they follow the items' enabled states. Where
  // a menu closes its items, the toolbar's buttons close with them: all of them while the menus
  // are locked, the save commands while "Save" is disabled.
  connect(FileHeader, &QAction::enabledChanged, workflowBar_, &QWidget::setEnabled);
  for (QAction* item : {SaveItAll, SavePatternAsPdf}) {
    connect(PrintMenu, &QAction::enabledChanged, item, &QAction::setEnabled);
  }
}

// ---------------------------------------------------------------------------------------------
// Start-up, stages and the shared menu procedures

Main::StartUp Main::startUp(const Status& deliveredData) {
  if (!reportFailure(deliveredData, QStringLiteral("Tessaro"))) return StartUp::Failed;
  data_.UseTemplateMode = false;
  AveragePixel->setChecked(true);
  SamplePixel->setChecked(false);
  data_.sampleMethod = SampleMethod::Averaging;

  const std::filesystem::path symbolFile = data_.folder.dataFile("Symbols.txt");
  if (!reportFailure(SetupBMPSymbols(symbolFile.string(), data_.symbols),
                     QStringLiteral("Tessaro"))) {
    return StartUp::Failed;
  }

  data_.CanvasBorderColor = RGB(0, 255, 0);
  data_.SheetLineColor = RGB(0, 0, 0);
  data_.SymbolColor = RGB(125, 125, 125);
  data_.AutoCleanThreshold = 8;

  SetupMenuItems(1);
  NextBestColors->setEnabled(false);
  PaintItNow->setEnabled(false);
  ColorPickerSelect->setEnabled(false);
  EasySet->setChecked(true);
  data_.checkedDifficulty = Difficulty::Easy;
  const QString title = QStringLiteral("Tessaro");
  if (!reportFailure(SetStippleSize(8), title)) return StartUp::Failed;
  data_.MaxFinalColors = 50;
  SetColorChecks();

  data_.PictureIsLandscape = false;
  data_.PhotoLoaded = false;

  showWorkFrame(false);
  if (data_.CaptureFrame.empty()) showStartupPicture();
  fitStartWindow();

  LoadBMP->setEnabled(true);
  PaintItNow->setEnabled(false);

  for (const char* folder : {"data", "Results"}) {
    if (!reportFailure(data_.folder.ensureFolder(folder), title)) return StartUp::Failed;
  }
  if (!data_.folder.hasFolder("Pictures")) {
    if (!reportFailure(data_.folder.ensureFolder("Pictures"), title)) return StartUp::Failed;
    messages_.show(this,
                   QStringLiteral("First Time Ran.. Pictures Folder Created.\n"
                                  "Program Will Exit To Allow You To Place Your .BMP Pictures In "
                                  "This Folder.\n") +
                       ToQString(data_.folder.home() / "Pictures"),
                   title, MessageBoxes::Buttons::Ok);
    return StartUp::FirstRun;
  }

  if (!reportFailure(LoadMasterColors(data_.folder.dataFile("tessaropaint.csv").string(), data_),
                     title)) {
    return StartUp::Failed;
  }
  BuildPaintSets(data_);
  data_.PaintColors.clear();
  if (!reportFailure(LoadPaintList(data_.folder.dataFile("paintlist.txt").string(), data_),
                     title)) {
    return StartUp::Failed;
  }
  // A paint list made just now selects the first paint set without adding its paints; rebuild
  // the palette from the selection so that the first conversion has paints to match.
  if (data_.PaintColors.empty()) restorePaintColors();
  return StartUp::Ready;
}

void Main::showStartupPicture() {
  // The start-up picture is decoded with the same size limits as photos. A missing or unreadable
  // one leaves the picture holder empty; it is only shown.
  Photo picture;
  const bool decoded = DecodePhoto(data_.folder.dataFile("Vornela.bmp"), picture).ok();
  data_.CaptureFrame = decoded ? std::move(picture.pixels) : Canvas();
  refreshCanvas();
}

// True means there was nothing to report and the caller may go on; false means the user has
// already seen the message and the caller should give up. The title is usually the caption of the
// menu item that was chosen.
bool Main::reportFailure(const Status& status, const QString& title) {
  if (status.ok()) return true;
  messages_.show(this, QString::fromStdString(status.message()), title, MessageBoxes::Buttons::Ok,
                 MessageBoxes::Icon::Critical);
  return false;
}

void Main::SetupMenuItems(int stage) {
  // Items without a value keep their state in that stage.
  // next: the command the status bar names as the next step, none in the other stage.
  struct StageItems {
    std::optional<bool> loadStipples, paintShop, tools;
    bool change, paint, touchUp, save;
    QAction* Main::*next;
  };
  static const StageItems kStages[] = {
      // 1 no photo
      {false, false, false, false, false, false, false, &Main::LoadBMP},
      // 2 photo ready
      {std::nullopt, true, true, true, false, false, false, &Main::ChangeToStipples},
      // 3 stipples
      {std::nullopt, std::nullopt, std::nullopt, false, true, true, false, &Main::PaintItNow},
      // 4 painted
      {std::nullopt, std::nullopt, std::nullopt, false, false, true, true, &Main::SaveItAll},
      // 5 other
      {std::nullopt, std::nullopt, std::nullopt, false, false, false, false, nullptr},
  };
  if (stage < 1 || stage > 5) return;
  // Every stage but the painted one comes with another stipple picture or none; touch-up edits
  // of the one before are no longer at stake.
  if (stage != 4) touchUpEditsUnsaved_ = false;
  const StageItems& items = kStages[stage - 1];
  LoadBMP->setEnabled(true);
  if (items.loadStipples) LoadStipples->setEnabled(*items.loadStipples);
  if (items.paintShop) StartupPaintShop->setEnabled(*items.paintShop);
  if (items.tools) TemplateMenu->setEnabled(*items.tools);
  ChangeToStipples->setEnabled(items.change);
  PaintItNow->setEnabled(items.paint);
  ColorPickerSelect->setEnabled(items.touchUp);
  PrintMenu->setEnabled(items.save);
  status_->showNextStep(items.next == nullptr ? QString() : Caption(this->*items.next));

  // The colour chart lists the painting; in the stages before painting there is none to list,
  // and the chart goes with it.
  if (stage != 4) delete colorChart_.data();
}

// The argument says whether the menus are enabled, so LockMenus(false) locks them and
// LockMenus(true) frees them. No count is kept: the last call decides. The View menu is not in the
// list and can still be used while a command runs.
void Main::LockMenus(bool enabled) {
  for (QAction* menu : {FileHeader, Difficulty, SetPaintMax, ShowAbout, EndItAll, TemplateMenu}) {
    menu->setEnabled(enabled);
  }
}

void Main::SetColorChecks() {
  const std::pair<int, QAction*> items[] = {
      {16, Set16Colors}, {32, Set32Colors}, {40, Set40Colors}, {50, Set50Colors}};
  const bool known = std::any_of(std::begin(items), std::end(items), [this](const auto& item) {
    return item.first == data_.MaxFinalColors;
  });
  // A count without an item of its own, such as 24, leaves the check marks and checkedFinalPaints
  // as they were.
  if (!known) return;
  for (const auto& [count, action] : items) action->setChecked(count == data_.MaxFinalColors);
  data_.checkedFinalPaints = data_.MaxFinalColors;
}

// A failure is shown to the user but not returned, so the callers carry on with whatever palette
// is in data_ afterwards.
void Main::restorePaintColors() {
  const Status restored = RestorePaintColors(data_);
  if (!restored) {
    messages_.show(this, QString::fromStdString(restored.message()),
                   QString::fromUtf8(kUnableToContinue.data(), kUnableToContinue.size()));
  }
}

// Changes the stipple size and, when there is a photo, imports it again at the new size. The sizes
// go into data_ first because the import is given data_ to work from; if it fails, both old values
// are put back, so that size and picture still belong together.
Status Main::SetStippleSize(int size) {
  const int previousSize = data_.StippleSize;
  const int previousHalf = data_.HalfStippleSize;
  data_.StippleSize = size;
  // nearbyint rounds a half to the even neighbour in the default rounding mode: size 8 gives 4,
  // size 7 gives 4 from 3.5, and size 5 gives 2 from 2.5.
  data_.HalfStippleSize = static_cast<int>(std::nearbyint(size / 2.0));
  if (data_.PhotoPath.empty()) return Status::Ok();
  Status resampled = importPhoto(data_.PhotoPath);
  if (!resampled) {
    data_.StippleSize = previousSize;
    data_.HalfStippleSize = previousHalf;
  }
  return resampled;
}

// The caller has to keep the result in a named variable, since the command counts as running for
// as long as that object lives. Without a variable it would end in the same statement.
BusyCommand Main::busyCommand() { return BusyCommand(busy_); }

void Main::showWorkFrame(bool show) {
  // Both canvases are shown at their current size, so that the picture area is the size of the
  // canvas in view and not of an earlier, larger picture.
  workView_->refresh();
  captureView_->refresh();
  frames_->setCurrentWidget(show ? static_cast<QWidget*>(workView_) : captureView_);
}

void Main::fitWindowToPicture() {
  const QRect available = screen()->availableGeometry();
  // The window system's frame around the window; unknown, and taken as none, until it is shown.
  const QSize decorations = frameGeometry().size() - size();
  const QSize room = available.size() - decorations;
  const QSize picture = frames_->currentWidget()->sizeHint();
  // At least as wide as the menu bar and the toolbar, so that no menu and no command hides
  // behind an overflow button. The status bar is counted at its height for a line of text.
  const int width =
      std::max({picture.width(), menuBar()->sizeHint().width(), workflowBar_->sizeHint().width()});
  const int menuHeight = menuBar()->heightForWidth(std::min(width, room.width()));
  QSize wanted(width, picture.height() + std::max(menuHeight, 0) +
                          workflowBar_->sizeHint().height() + statusBar()->minimumHeight());
  // Where the picture scrolls, its scroll bar takes room beside or below it.
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  if (wanted.height() > room.height()) wanted.rwidth() += scrollBar;
  if (wanted.width() > room.width()) wanted.rheight() += scrollBar;
  resize(wanted.boundedTo(room));
  placeFrame();
}

void Main::fitStartWindow() {
  fitWindowToPicture();
  // A window only the start-up picture's size is small on a large screen: the window starts at
  // least at a share of the screen's free area, the picture in its middle.
  const QSize room = screen()->availableGeometry().size() - (frameGeometry().size() - size());
  resize(size().expandedTo(room * kStartWindowShare).boundedTo(room));
}

// Puts the window's frame, not just its contents, at the top left corner of the free screen area,
// so that a window as large as that area stays wholly on it. framePending_ remains true while the
// size of the frame is unknown, and event() then calls this again.
void Main::placeFrame() {
  const QPoint corner = screen()->availableGeometry().topLeft();
  QWindow* window = windowHandle();
  // Before the native window exists, a window's position is that of its frame. Once it exists,
  // it is told where its frame goes, which holds even before the frame's size is known.
  if (window == nullptr) {
    move(corner);
    framePending_ = true;
    return;
  }
  window->setFramePosition(corner);
  // The margins are null while all four are zero, which is how a frame not yet made looks.
  framePending_ = window->frameMargins().isNull();
}

bool Main::event(QEvent* event) {
  // The base class handles the event first, so the window's own state is up to date when the frame
  // is placed; its answer is returned unchanged.
  const bool handled = QMainWindow::event(event);
  // The window system frames a window after it is first shown; when the framed window moves or
  // becomes active, its frame is placed once more, now that its size is known.
  const bool framed = event->type() == QEvent::Move || event->type() == QEvent::WindowActivate;
  // Once placeFrame has seen real margins it clears framePending_, so that later moves by the user
  // are left alone.
  if (framed && framePending_ && windowHandle() != nullptr &&
      !windowHandle()->frameMargins().isNull()) {
    placeFrame();
  }
  return handled;
}

// The cast holds because frames_ has only the two canvas views as pages; a page of another type
// would break it. Just the page in view is refreshed, and showWorkFrame refreshes both when it
// changes pages.
void Main::refreshCanvas() { static_cast<CanvasView*>(frames_->currentWidget())->refresh(); }

void Main::showIdleCaption() {
  setWindowTitle(QStringLiteral("Tessaro -") + QString::fromStdString(data_.PhotoName));
}

void Main::ShowAbout_Click() {
  messages_.show(
      this,
      QStringLiteral("Tessaro %1\n\n"
                     "Turns a photograph into a paint-by-number pattern for real paints.\n\n"
                     "Paint colours: Arcturus5404/miniature-paints (MIT licence, Rick Fleuren), "
                     "Golden Artist Colors' published CIELAB values and Liquitex's published "
                     "Munsell notations.\n"
                     "Symbols drawn in Liberation Mono (SIL Open Font License).\n"
                     "Built with Qt %2.")
          .arg(QStringLiteral(TESSARO_VERSION), QString::fromLatin1(qVersion())),
      QStringLiteral("About Tessaro"), MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Information);
}

void Main::EndItAll_Click() {
  setWindowTitle(QStringLiteral("Unloading..."));
  close();
  QApplication::quit();
}

// ---------------------------------------------------------------------------------------------
// Photo import, conversion, stipple file and settings commands

Status Main::importPhoto(const std::filesystem::path& path) {
  const QSize screenSize = screen()->size();  // the screen the window is on
  std::vector<std::string> warnings;
  Status imported = ImportPhoto(data_, path, {screenSize.width(), screenSize.height()}, progress(),
                                nullptr, &warnings);
  // Nothing in the window has changed up to here, so after a failure the caller only has to report
  // it and put back what it changed itself.
  if (!imported) return imported;
  // Warnings do not stop the import and go to the error stream, not into a message box.
  std::fputs(PhotoWarningLines("tessaro", path, warnings).c_str(), stderr);
  // A new picture shows at its own size, in a window sized to it.
  view_->zoomToActualSize();
  // The work page has to be current before the window is fitted, since the window is measured by
  // the current page.
  showWorkFrame(true);
  fitWindowToPicture();
  return imported;
}

void Main::LoadBMP_Click() {
  // The dialog runs inside this function, which openPickedPhoto calls after it has noted the
  // present stage. Returning nullopt for a cancelled dialog makes it put that stage back.
  openPickedPhoto([this]() -> std::optional<std::filesystem::path> {
    FileImport import(ToQString(data_.folder.pictures()), QString::fromStdString(data_.PhotoPath),
                      messages_, this);
    if (import.exec() != QDialog::Accepted) return std::nullopt;
    return import.pickedPath().toStdString();
  });
}

void Main::OpenPhoto_Click() {
  openPickedPhoto([this]() -> std::optional<std::filesystem::path> {
    const std::filesystem::path earlier(data_.PhotoPath);
    // The dialog opens where the last photo came from: after "/home/pictures/cat.bmp" that is
    // "/home/pictures". Before any photo it is the program's own pictures folder.
    const std::filesystem::path folder =
        earlier.empty() ? data_.folder.pictures() : earlier.parent_path();
    const QString picked = AskForPhoto(this, ToQString(folder));
    if (picked.isEmpty()) return std::nullopt;
    return picked.toStdString();
  });
}

void Main::openPhotoFile(const QString& path) {
  // A dropped or recent photo does not come through the Load Photo item, so the conditions that
  // item is bound to are tested here. While the menus are locked the request is dropped without a
  // message.
  if (!FileHeader->isEnabled() || !LoadBMP->isEnabled()) return;
  // path may be captured by reference because openPickedPhoto calls the function before it returns
  // and does not keep it.
  openPickedPhoto([&path] { return std::optional<std::filesystem::path>(path.toStdString()); });
}

// The shared way in for a photo, whether picked in a dialog, chosen from the recent list or
// dropped. It notes the stage, shows the capture page while pick runs, and imports what pick
// returns. Success goes to stage 2 and returns early; a cancelled pick and a failed import both
// fall through to the lines at the end, which restore the stage.
void Main::openPickedPhoto(const std::function<std::optional<std::filesystem::path>()>& pick) {
  // A cancelled or failed import leaves the photo, its picture and the stage as they were.
  const bool photoLoaded = data_.PhotoLoaded;
  const ItemStates stage({LoadStipples, StartupPaintShop, TemplateMenu, ChangeToStipples,
                          ColorPickerSelect, PaintItNow, PrintMenu, NextBestColors});
  // The old value is kept in photoLoaded and comes back only when no new photo was imported.
  data_.PhotoLoaded = false;
  showWorkFrame(false);
  PrintMenu->setEnabled(false);
  if (const std::optional<std::filesystem::path> picked = pick()) {
    // Begins after pick, so that the busy state covers the import and not the time a dialog is
    // open. It ends with this block, before the stage is restored below.
    const BusyCommand busy = busyCommand();
    if (reportFailure(importPhoto(*picked), Caption(LoadBMP))) {
      recentPhotos_->add(ToQString(*picked));
      // SetupMenuItems(2) has no value for this item and leaves it alone, so the answer given here
      // stands: it can be chosen only if a stipple file exists.
      LoadStipples->setEnabled(StippleFileExists(data_));
      // After a conversion the palette is rebuilt from the selected paints, so that the new photo
      // does not start with the one the old conversion left.
      if (data_.ConversionDone) restorePaintColors();
      SetupMenuItems(2);
      NextBestColors->setEnabled(false);
      return;
    }
  }
  data_.PhotoLoaded = photoLoaded;
  showWorkFrame(photoLoaded);
  // LockMenus also enables the Tools menu when a command ends. The busy command is over by now, so
  // the state restored here has the last word.
  stage.restore();
}

void Main::LoadStipples_Click() {
  const BusyCommand busy = busyCommand();
  // The namespace is needed: inside this class the plain name LoadStipples means the menu action.
  // ChangeToStipples below is called in the same way for the same reason.
  const Status loaded = tessaro::LoadStipples(data_, progress());
  if (!reportFailure(loaded, Caption(LoadStipples))) return;
  SetupMenuItems(3);
  NextBestColors->setEnabled(true);
  // Takes the check mark from data_.MaxFinalColors as it stands after the loading, so that menu
  // and data agree.
  SetColorChecks();
  showWorkFrame(true);
}

void Main::ChangeToStipples_Click() {
  const BusyCommand busy = busyCommand();
  const Status converted = tessaro::ChangeToStipples(data_, progress());
  showWorkFrame(true);
  if (!reportFailure(converted, Caption(ChangeToStipples))) return;
  SetupMenuItems(3);
  NextBestColors->setEnabled(true);
  tellNote(SymbolLimitNote(data_), Caption(ChangeToStipples));
}

// Handles a click on one of the three difficulty items: on the checked one it clears the choice,
// on another it changes the stipple size first and moves the mark only when that succeeded. The
// type is written with its namespace because the member Difficulty, a menu action, has the same
// name.
void Main::chooseDifficulty(QAction* item, tessaro::Difficulty difficulty) {
  if (item->isChecked()) {
    // Without a difficulty no photo can be loaded until one is chosen again.
    item->setChecked(false);
    data_.checkedDifficulty = tessaro::Difficulty::None;
    LoadBMP->setEnabled(false);
    return;
  }
  const BusyCommand busy = busyCommand();
  // A photo that can no longer be read keeps the difficulty, the picture and the stage as they
  // were.
  if (!reportFailure(SetStippleSize(StippleSizeOf(difficulty)), Caption(item))) return;
  EasySet->setChecked(item == EasySet);
  MediumSet->setChecked(item == MediumSet);
  HardSet->setChecked(item == HardSet);
  data_.checkedDifficulty = difficulty;
  // Follows SetStippleSize, since importing the photo again can give the work canvas another size,
  // and the map has to have one entry for each of its pixels.
  data_.PixelPaintMap.reallocate(data_.WorkFrame.width(), data_.WorkFrame.height());
  LoadBMP->setEnabled(true);
  if (data_.PhotoLoaded) {
    SetupMenuItems(2);
    RefreshPhotoImage(data_);
    restorePaintColors();
    // Asked again because the stipple size has changed since the last time.
    LoadStipples->setEnabled(StippleFileExists(data_));
  }
  refreshCanvas();
}

void Main::EasySet_Click() { chooseDifficulty(EasySet, tessaro::Difficulty::Easy); }
void Main::MediumSet_Click() { chooseDifficulty(MediumSet, tessaro::Difficulty::Medium); }
void Main::HardSet_Click() { chooseDifficulty(HardSet, tessaro::Difficulty::Hard); }

// Stores the new limit before SetColorChecks, which marks the item from data_. The remaining steps
// go back to the photo stage with the palette rebuilt from the selected paints, because a picture
// converted under the old limit no longer fits the setting.
void Main::chooseFinalPaints(int count) {
  const BusyCommand busy = busyCommand();
  data_.MaxFinalColors = count;
  SetColorChecks();
  RefreshPhotoImage(data_);
  SetupMenuItems(2);
  restorePaintColors();
  refreshCanvas();
}

void Main::Set16Colors_Click() { chooseFinalPaints(16); }
void Main::Set32Colors_Click() { chooseFinalPaints(32); }
void Main::Set40Colors_Click() { chooseFinalPaints(40); }
void Main::Set50Colors_Click() { chooseFinalPaints(50); }

// The two items are kept opposite to each other. A click on the unchecked one checks it and clears
// the other; a click on the checked one does the reverse, so either item can be used to change the
// method. startUp sets the first pair of marks.
void Main::toggleSampleMethod(QAction* clicked, QAction* other) {
  const bool wasChecked = clicked->isChecked();
  clicked->setChecked(!wasChecked);
  other->setChecked(wasChecked);
  // Read from the mark just set, and so correct whichever of the two items was clicked.
  data_.sampleMethod = SamplePixel->isChecked() ? SampleMethod::Sampling : SampleMethod::Averaging;
  if (data_.PhotoLoaded) RefreshPhotoImage(data_);
  SetupMenuItems(2);
  LockMenus(true);
  refreshCanvas();
}

void Main::AveragePixel_Click() { toggleSampleMethod(AveragePixel, SamplePixel); }
void Main::SamplePixel_Click() { toggleSampleMethod(SamplePixel, AveragePixel); }

// The item toggles its own check mark; the match mode takes effect at the next conversion, like
// the sample method.
void Main::PerceptualMatch_Click() {
  PerceptualMatch->setChecked(!PerceptualMatch->isChecked());
  data_.matchMode = PerceptualMatch->isChecked() ? MatchMode::Perceptual : MatchMode::Rgb;
  if (data_.PhotoLoaded) RefreshPhotoImage(data_);
  SetupMenuItems(2);
  LockMenus(true);
  refreshCanvas();
}

// "Mix From My Paints" takes effect at the next conversion, which starts again from the owned
// paints: the palette a conversion leaves holds its final colours, mixes among them.
void Main::mixChosen() {
  if (data_.ConversionDone) restorePaintColors();
  if (data_.PhotoLoaded) RefreshPhotoImage(data_);
  SetupMenuItems(2);
  LockMenus(true);
  refreshCanvas();
}

// ---------------------------------------------------------------------------------------------
// Painting

void Main::PaintItNow_Click() {
  const BusyCommand busy = busyCommand();
  // Painting starts from a fresh copy of the stipples, so nothing drawn on the work canvas earlier
  // gets into it.
  data_.WorkFrame.copyFrom(data_.StippleFrame);
  // Small areas are merged before the painting, which then works on the merged picture. The size
  // comes from the Tools submenu.
  MergeSmallAreasBeforePainting(data_, progress());
  PaintStipplePicture(data_, progress());
  SetupMenuItems(4);
  PrintMenu->setEnabled(true);
  PrintAll->setEnabled(true);
  refreshCanvas();
}

// ---------------------------------------------------------------------------------------------
// Output pictures

ColorChart* Main::colorChart() {
  // Made at the first request, and again after SetupMenuItems has deleted it on leaving the
  // painted stage. Callers should therefore ask here each time and not keep the pointer.
  if (colorChart_.isNull()) {
    colorChart_ = new ColorChart(data_, messages_, progress(), busy_, this);
  }
  return colorChart_;
}

void Main::PrintWorkform_Click() {
  const BusyCommand busy = busyCommand();
  reportSave(SavePaintedPicture(data_, data_.folder.results()), PrintWorkform,
             {OutputPicture::Painting});
}

void Main::SaveReference_Click() {
  const BusyCommand busy = busyCommand();
  const Status saved = SaveSymbolReference(data_, data_.folder.results(), progress());
  // Progress ticks are throttled, so the last one may have come before the work was finished. This
  // shows the final state of the canvas before a message box can appear.
  refreshCanvas();
  reportSave(saved, SaveReference, {OutputPicture::Reference});
}

void Main::PrintAll_Click() {
  const BusyCommand busy = busyCommand();
  refreshCanvas();
  const Status saved = SavePaintBySymbol(data_, data_.folder.results(), progress());
  refreshCanvas();
  // The note about unlabelled paints concerns the sheet, so it follows only when the sheet was
  // written.
  if (reportSave(saved, PrintAll, {OutputPicture::Sheet})) tellUnlabelledPaints(Caption(PrintAll));
}

void Main::tellUnlabelledPaints(const QString& title) {
  tellNote(UnlabelledSheetMessage(data_.PaintColors.count()), title);
}

void Main::tellNote(const std::string& note, const QString& title) {
  if (note.empty()) return;
  messages_.show(this, QString::fromStdString(note), title, MessageBoxes::Buttons::Ok,
                 MessageBoxes::Icon::Information);
}

void Main::PrintColorChart_Click() {
  ColorChart* chart = colorChart();
  // Refilled at each request, so that a chart left open or hidden lists the present painting.
  // show() does not wait for the window to close, and raise() brings a chart already open to the
  // front.
  chart->refill();
  chart->show();
  chart->raise();
}

void Main::SaveItAll_Click() {
  const BusyCommand busy = busyCommand();
  // While the sheet is numbered, before the chart's turn comes, a worker loads the chart's fonts
  // and the chart window is made and filled.
  std::future<void> chartFonts;
  const auto saveChart = [this, &chartFonts] {
    if (chartFonts.valid()) chartFonts.wait();
    ColorChart* chart = colorChart();
    chart->show();
    Status written = chart->PrintColorChart();
    chart->hide();
    return written;
  };
  const auto prepareChart = [this, &chartFonts] {
    chartFonts = std::async(std::launch::async, LoadChartFonts);
    colorChart()->refill();
  };
  const Status saved = [&] {
    // Another program saving pictures of the same names at the same time waits for these, or
    // these for its, so that the folder holds one photo's pictures; the messages come after.
    const FolderLock resultsLock({data_.folder.results()});
    return SaveEverything(data_, data_.folder.results(), progress(), saveChart,
                          {.prepareColorChart = prepareChart});
  }();
  refreshCanvas();
  const bool written = reportSave(saved, SaveItAll,
                                  {OutputPicture::Painting, OutputPicture::Reference,
                                   OutputPicture::Chart, OutputPicture::Sheet});
  if (written) tellUnlabelledPaints(Caption(SaveItAll));
}

void Main::SavePatternAsPdf_Click() {
  const std::filesystem::path results = data_.folder.results();
  const std::optional<MergeAdvice> advice = AdviseMerge(data_);
  PatternPdfDialog dialog(
      ToQString(results / PatternPdfFileName(data_.PhotoName, data_.StippleSize)), this,
      advice ? QString::fromStdString(MergeAdviceText(*advice)) : QString());
  if (dialog.exec() != QDialog::Accepted) return;
  // A bare name goes into the results folder.
  const std::filesystem::path path = results / dialog.path().toStdString();
  // The pattern never replaces the photo or a file the program reads, however the name is spelt.
  ReadFiles read;
  read.add(data_.PhotoPath, "the photo " + data_.PhotoPath);
  read.addProgramFiles(data_.folder);
  if (const std::string* same = read.sameFileAs(path)) {
    reportFailure(
        Status::Error(path.string() + " is the same file as " + *same + "; choose another name."),
        Caption(SavePatternAsPdf));
    return;
  }
  const BusyCommand busy = busyCommand();
  const Status saved = SavePatternPdf(data_, path, dialog.paper(), progress());
  refreshCanvas();
  if (!reportFailure(saved, Caption(SavePatternAsPdf))) return;
  showSaved({QString::fromStdString(path.filename().string())}, path.parent_path());
}

bool Main::reportSave(const Status& saved, const QAction* item,
                      std::initializer_list<OutputPicture> pictures) {
  if (!reportFailure(saved, Caption(item))) return false;
  QStringList written;
  for (const OutputPicture picture : pictures) {
    written << QString::fromStdString(
        OutputFileName(data_.PhotoName, data_.StippleSize, picture, data_.pictureFormat));
  }
  showSaved(written, data_.folder.results());
  return true;
}

void Main::showSaved(const QStringList& fileNames, const std::filesystem::path& folder) {
  const int barHeight = statusBar()->height();
  status_->showSaved(fileNames, folder);
  // A message of more lines makes the status bar taller; the window grows with it, as far as the
  // screen's free area allows, so that the picture keeps its room and does not start to scroll.
  const int taller = statusBar()->heightForWidth(statusBar()->width()) - barHeight;
  if (taller <= 0) return;
  const int room = screen()->availableGeometry().height() - (frameGeometry().height() - height());
  resize(width(), std::max(height(), std::min(height() + taller, room)));
}

// ---------------------------------------------------------------------------------------------
// Paint Shop, Template Shop, colour matcher and touch-up editor

bool Main::mayDiscardWork() {
  // "Save" is offered exactly while the painting is shown.
  const bool painted = PrintMenu->isEnabled();
  if (!painted && !touchUpEditsUnsaved_) return true;
  return messages_.show(this,
                        QStringLiteral("The painted picture and unsaved touch-up edits will be "
                                       "discarded.\nAre you CERTAIN you want to continue?"),
                        QStringLiteral("Caution"),
                        MessageBoxes::Buttons::OkCancel) == MessageBoxes::Answer::Ok;
}

void Main::StartupPaintShop_Click() {
  if (!paintShop_.isNull()) {
    paintShop_->raise();
    return;
  }
  if (!mayDiscardWork()) return;
  {
    const BusyPointer busy;
    setWindowTitle(QStringLiteral("Launching Paint Shop"));
    RefreshPhotoImage(data_);
    refreshCanvas();
    // The menus stay locked while the Paint Shop is open; it hands the palette back when it
    // closes.
    LockMenus(false);
    paintShop_ = new PaintShop(
        data_, messages_, [this] { paintShopClosed(); }, this);
    paintShop_->show();
  }
  showIdleCaption();
}

// Called by the Paint Shop as it closes. It frees the menus that were locked at its opening and
// goes back to stage 2, since the paints may have changed and the photo has to be converted again.
void Main::paintShopClosed() {
  if (data_.PhotoLoaded) RefreshPhotoImage(data_);
  SetupMenuItems(2);
  LockMenus(true);
  refreshCanvas();
}

void Main::RunTemplateShop_Click() {
  if (!templateShop_.isNull()) {
    templateShop_->raise();
    return;
  }
  if (!mayDiscardWork()) return;
  const BusyPointer busy;
  setWindowTitle(QStringLiteral("Launching Template Shop"));
  SetupMenuItems(2);
  RefreshPhotoImage(data_);
  refreshCanvas();
  LockMenus(false);
  TemplateShopServices services;
  services.ColorMatch = [this](RgbComponents& color) {
    int index = 0;
    ColorMatch(data_.MasterColors, color, index);
    return index;
  };
  services.convertPhoto = [this] {
    Status converted = Status::Ok();
    {
      const BusyPointer busy;
      converted = ConvertKeepingAllPaints(data_, progress());
      showWorkFrame(true);
    }
    showIdleCaption();
    return converted;
  };
  services.closed = [this] { templateShopClosed(); };
  templateShop_ = new TemplateShop(data_, messages_, std::move(services), this);
  templateShop_->show();
  showIdleCaption();
}

void Main::templateShopClosed() {
  // Conversions made for the shop keep all paints, so the palette is rebuilt from the selection
  // before the menus are free again.
  restorePaintColors();
  if (data_.PhotoLoaded) RefreshPhotoImage(data_);
  LockMenus(true);
  refreshCanvas();
}

void Main::NextBestColors_Click() {
  // A hidden matcher shows the state it was left in, unless the palette changed meanwhile.
  if (!paintExchange_.isNull() && !paintExchange_->isBasedOn(data_.PaintColors)) {
    // paintExchange_ becomes null with the deletion, so the next test makes a new matcher from the
    // present palette.
    delete paintExchange_;
  }
  if (paintExchange_.isNull()) {
    // The first function tells the matcher whether the menus are free, which is the case when no
    // command or shop holds them; the second lets it run the same conversion as the menu item.
    paintExchange_ = new PaintExchange(
        data_, messages_,
        {[this] { return FileHeader->isEnabled(); }, [this] { ChangeToStipples_Click(); }}, this);
    // A template sent from the matcher shows at once in an open Template Shop's list.
    connect(paintExchange_, &PaintExchange::templateListsChanged, this, [this] {
      if (!templateShop_.isNull()) templateShop_->UpdateTemplateLists();
    });
  }
  paintExchange_->show();
  paintExchange_->raise();
  paintExchange_->activateWindow();
}

void Main::ColorPickerSelect_Click() {
  setWindowTitle(QStringLiteral("Launching Color Picker..."));
  TouchUpHost host;
  host.openedWithUnsavedEdits = touchUpEditsUnsaved_;
  host.accepted = [this](bool unsavedEdits) {
    data_.WorkFrame.copyFrom(data_.StippleFrame);
    SetupMenuItems(3);
    touchUpEditsUnsaved_ = unsavedEdits;
    showIdleCaption();
    show();
    DrawStipplePicture(data_, progress());
    showWorkFrame(true);
  };
  host.cancelled = [this] {
    showIdleCaption();
    show();
  };
  host.finalPaintsChanged = [this] { SetColorChecks(); };
  host.stippleFileSaved = [this] { LoadStipples->setEnabled(true); };
  (new Cleanup(data_, messages_, std::move(host), this))->Form_Load();
}

}  // namespace tessaro
