/*
 * Runs the Touch Up window, in which single stipples are repainted by dragging or cleaned
 * automatically. The handlers change the EditorModel, DrawZoomView or redrawAround draws it into
 * view_, and the ZoomCanvas shows the result. Repaints go onto the undo stack, whose clean state
 * together with openedUnsaved_ tells whether edits are unsaved. The constructor only builds the
 * window; Form_Load has to follow to show it. Accept, Cancel and the window's own close button all
 * end in closeEvent, where leaving_ keeps a cancellation from being reported twice.
 */
#include "editor/cleanup_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QUndoStack>
#include <algorithm>

#include "editor/auto_clean.h"
#include "editor/repaint_command.h"
#include "editor/touch_up_layout.h"
#include "editor/zoom_canvas.h"
#include "editor/zoom_view.h"
#include "output/chart_text.h"
#include "program/busy_pointer.h"
#include "program/window_layout.h"
#include "stipple/stipple_file.h"

namespace tessaro {

namespace {

constexpr int kWheelStep = 120;  // one notch of a mouse wheel
// Also the number of columns when the wheel scrolls sideways.
constexpr int kRowsPerNotch = 3;

// The right and bottom of a PixelRect lie just outside it, so the differences are the width and
// height: left 10 and right 30 give 20 pixels, 10 to 29.
QRect ToQRect(const PixelRect& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The requires test lets one helper build controls with and without setText: a QScrollBar has
// none, so its caption is skipped at compile time. The parent owns the control.
template <class Control>
Control* Make(QWidget* parent, const char* name, const QString& caption = {},
              const QString& tooltip = {}) {
  auto* control = new Control(parent);
  control->setObjectName(QString::fromLatin1(name));
  if constexpr (requires { control->setText(caption); }) {
    if (!caption.isEmpty()) control->setText(caption);
  }
  if (!tooltip.isEmpty()) control->setToolTip(tooltip);
  return control;
}

// A QGroupBox has a title rather than a text, so Make could not set its caption.
QGroupBox* MakeFrame(QWidget* parent, const char* name, const QString& caption) {
  auto* frame = new QGroupBox(caption, parent);
  frame->setObjectName(QString::fromLatin1(name));
  return frame;
}

}  // namespace

// Members are initialised in the order the class declares them, so editor_ has to be declared
// before view_, which takes its size from it, and host_ before openedUnsaved_.
Cleanup::Cleanup(ProgramData& data, MessageBoxes& messages, TouchUpHost host, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window),
      data_(data),
      messages_(messages),
      host_(std::move(host)),
      mainWindow_(mainWindow),
      editor_(data),
      view_(editor_.viewWidth(), editor_.viewHeight(), kBlack),
      openedUnsaved_(host_.openedWithUnsavedEdits) {
  setObjectName(QStringLiteral("Cleanup"));
  setWindowTitle(QStringLiteral("Touch Up"));
  // The window deletes itself after closing, so it must be created with new and no pointer to it
  // may be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(ResolveFont(QStringLiteral("MS Sans Serif"), 8));  // the controls' design font
  undoStack_ = new QUndoStack(this);

  scrollArea_ = new QScrollArea(this);
  scrollArea_->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget;
  // This must come before layOut and connectControls, which use the pointers it sets. The undo
  // stack has to exist by then as well, since connectControls ties the buttons to it.
  buildControls(content);
  // The scroll area takes ownership of content.
  scrollArea_->setWidget(content);
  layOut(content);
  connectControls();
}

Cleanup::~Cleanup() = default;

// Controls that lie directly on content get their places later, in layOut. Those inside a frame
// are placed here, relative to the frame, except for the three marker options, whose tops come
// from the computed layout.
void Cleanup::buildControls(QWidget* content) {
  PaintingPicture = new ZoomCanvas(view_, editor_, content);
  PaintingPicture->setObjectName(QStringLiteral("PaintingPicture"));
  VScroll = Make<QScrollBar>(content, "VScroll");
  VScroll->setOrientation(Qt::Vertical);
  HScroll = Make<QScrollBar>(content, "HScroll");
  HScroll->setOrientation(Qt::Horizontal);

  MarkFrame = MakeFrame(content, "MarkFrame", QStringLiteral("Marker Select"));
  // The three options share MarkFrame as parent, which makes them exclude each other: checking one
  // unchecks the one checked before.
  NoMarkers = Make<QRadioButton>(MarkFrame, "NoMarkers", QStringLiteral("No Markers"),
                                 QStringLiteral("Fastest Operation, Only shows stipples"));
  MarkLoners = Make<QRadioButton>(MarkFrame, "MarkLoners", QStringLiteral("Single Stipples"),
                                  QStringLiteral("Mark Stipples with no companions"));
  MarkSelectedPaint =
      Make<QRadioButton>(MarkFrame, "MarkSelectedPaint", QStringLiteral("Selected Stipple"),
                         QStringLiteral("Mark all Stipples of the same color"));
  const QFont optionFont = ResolveFont(QStringLiteral("Arial"), 8);
  for (QRadioButton* option : {NoMarkers, MarkLoners, MarkSelectedPaint})
    option->setFont(optionFont);

  SymbolSelect = MakeFrame(content, "SymbolSelect", QStringLiteral("Symbols"));
  SymbolsChecked = Make<QCheckBox>(
      SymbolSelect, "SymbolsChecked", QStringLiteral("Show Symbols In Zoom"),
      QStringLiteral("Symbols appear at different zoom levels depending on complexity"));
  SymbolsChecked->setGeometry(8, 24, 125, 25);
  // The caption in the narrow face of the font where it would not fit beside the box otherwise.
  constexpr int kCheckBoxIndicator = 22;
  // The caption has 125 - 22 = 103 pixels. The geometry has to be set before this, since width()
  // is read here.
  SymbolsChecked->setFont(
      FontFittingAll({{SymbolsChecked->text(), SymbolsChecked->width() - kCheckBoxIndicator}},
                     ResolveFont(QStringLiteral("MS Sans Serif"), 8)));

  AutoClean = MakeFrame(content, "AutoClean", QStringLiteral("Auto Clean"));
  CleanLess = Make<QPushButton>(AutoClean, "CleanLess", QStringLiteral("Less"),
                                QStringLiteral("Smaller Number cleans More stipples"));
  CleanLess->setGeometry(8, 16, 41, 19);
  AutoThreshold = Make<QLineEdit>(AutoClean, "AutoThreshold");
  AutoThreshold->setGeometry(52, 16, 25, 19);
  AutoThreshold->setReadOnly(true);  // it only shows the threshold
  AutoThreshold->setAlignment(Qt::AlignCenter);
  CleanMore = Make<QPushButton>(AutoClean, "CleanMore", QStringLiteral("More"),
                                QStringLiteral("Larger number cleans fewer stipples"));
  CleanMore->setGeometry(80, 16, 41, 19);
  DoAutoClean = Make<QPushButton>(AutoClean, "DoAutoClean", QStringLiteral("Clean Loners"),
                                  QStringLiteral("Combine single stipples with surrounding area"));
  DoAutoClean->setGeometry(24, 40, 97, 19);

  Label2 = Make<QLabel>(content, "Label2", QStringLiteral("Selected Stipple"));
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // the swatch follows close below
  SelectedPaintColor = Make<QLabel>(content, "SelectedPaintColor");
  // A label does not fill its background by itself; without this the colour that showSwatch puts
  // into the palette would not be seen.
  SelectedPaintColor->setAutoFillBackground(true);
  UndoEdit = Make<QPushButton>(content, "UndoEdit", QStringLiteral("Undo"));
  RedoEdit = Make<QPushButton>(content, "RedoEdit", QStringLiteral("Redo"));

  ZoomFrame = MakeFrame(content, "ZoomFrame", QStringLiteral("Zoom"));
  ZoomIn = Make<QPushButton>(ZoomFrame, "ZoomIn", QStringLiteral("+"), QStringLiteral("Zoom In"));
  ZoomOut =
      Make<QPushButton>(ZoomFrame, "ZoomOut", QStringLiteral("-"), QStringLiteral("Zoom Out"));
  QFont zoomFont = ResolveFont(QStringLiteral("MS Sans Serif"), 14);
  // The pixel size replaces the point size given above.
  zoomFont.setPixelSize(18);  // 13.5 points
  ZoomIn->setFont(zoomFont);
  ZoomOut->setFont(zoomFont);
  ZoomIn->setGeometry(24, 18, 33, 25);
  ZoomOut->setGeometry(80, 18, 33, 25);

  Accept = Make<QPushButton>(content, "Accept", QStringLiteral("Accept"),
                             QStringLiteral("Accept all changes and return to the Tessaro"));
  QuitNow = Make<QPushButton>(content, "QuitNow", QStringLiteral("Cancel"),
                              QStringLiteral("Undo all changes and return to the Tessaro"));
  LoadIt = Make<QPushButton>(content, "LoadIt", QStringLiteral("Reload Stipple Picture"),
                             QStringLiteral("Load the most recently saved version of your work"));
  SaveIt = Make<QPushButton>(content, "SaveIt", QStringLiteral("SaveStipple Picture"),
                             QStringLiteral("Save your work"));

  undoAction_ = new QAction(QStringLiteral("Undo"), this);
  undoAction_->setShortcut(QKeySequence::Undo);
  redoAction_ = new QAction(QStringLiteral("Redo"), this);
  redoAction_->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  // "+" and "-" zoom as the buttons do; "=" as well, since "+" needs the Shift key on many
  // keyboards.
  zoomInAction_ = new QAction(QStringLiteral("Zoom In"), this);
  zoomInAction_->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)});
  zoomOutAction_ = new QAction(QStringLiteral("Zoom Out"), this);
  zoomOutAction_->setShortcut(QKeySequence(Qt::Key_Minus));
  // A shortcut works only while its action belongs to a widget, so the actions are added to the
  // window although no menu shows them.
  addActions({undoAction_, redoAction_, zoomInAction_, zoomOutAction_});
  UndoEdit->setToolTip(QStringLiteral("Undo the last change to the stipples (Ctrl+Z)"));
  RedoEdit->setToolTip(QStringLiteral("Redo the change undone last (Ctrl+Shift+Z or Ctrl+Y)"));
  // The undo stack signals changes only, and an empty stack has none to report, so the disabled
  // state at the start is set by hand.
  UndoEdit->setEnabled(false);
  RedoEdit->setEnabled(false);
  undoAction_->setEnabled(false);
  redoAction_->setEnabled(false);
}

// Places the controls for the height of the screen the main window is on, or of the primary screen
// when there is no main window. The window size is fixed here once, so nothing has to be laid out
// again later.
void Cleanup::layOut(QWidget* content) {
  const QScreen* screen = mainWindow_ ? mainWindow_->screen() : QGuiApplication::primaryScreen();
  const TouchUpLayout l = LayOutTouchUp(editor_.viewWidth(), editor_.viewHeight(),
                                        data_.PictureIsLandscape, screen->size().height());
  const std::pair<QWidget*, PixelRect> places[] = {
      {PaintingPicture, l.PaintingPicture},
      {VScroll, l.VScroll},
      {HScroll, l.HScroll},
      {MarkFrame, l.MarkFrame},
      {SymbolSelect, l.SymbolSelect},
      {AutoClean, l.AutoClean},
      {Label2, l.Label2},
      {SelectedPaintColor, l.SelectedPaintColor},
      {UndoEdit, l.UndoEdit},
      {RedoEdit, l.RedoEdit},
      {ZoomFrame, l.ZoomFrame},
      {Accept, l.Accept},
      {QuitNow, l.QuitNow},
      {LoadIt, l.LoadIt},
      {SaveIt, l.SaveIt},
  };
  for (const auto& [control, place] : places) control->setGeometry(ToQRect(place));
  QRadioButton* const options[] = {NoMarkers, MarkLoners, MarkSelectedPaint};
  for (int i = 0; i < 3; ++i) options[i]->setGeometry(16, l.markerOptionTops[i], 113, 17);
  for (QGroupBox* frame : {MarkFrame, SymbolSelect, AutoClean, ZoomFrame}) ClearTitle(frame);
  // Measured after all controls have their places. QRect::right() is the last pixel inside, so the
  // width needed is one more: a control ending at pixel 299 needs 300.
  const QRect controls = content->childrenRect();
  content->setFixedSize(std::max(l.clientWidth, controls.right() + 1),
                        std::max(l.clientHeight, controls.bottom() + 1));
  // A window larger than the screen scrolls its contents, so that every control stays reachable.
  const QSize room = screen->availableSize() - QSize(0, kTitleBarHeight);
  // boundedTo takes the smaller value in each direction, so the window may be cut in height and
  // still keep its full width.
  setFixedSize(content->size().boundedTo(room));
  // No layout manages the scroll area, so it takes its size from the window after that has been
  // fixed.
  scrollArea_->setGeometry(rect());
}

void Cleanup::connectControls() {
  connect(ZoomIn, &QPushButton::clicked, this, &Cleanup::ZoomIn_Click);
  connect(ZoomOut, &QPushButton::clicked, this, &Cleanup::ZoomOut_Click);
  connect(zoomInAction_, &QAction::triggered, this, &Cleanup::ZoomIn_Click);
  connect(zoomOutAction_, &QAction::triggered, this, &Cleanup::ZoomOut_Click);
  connect(HScroll, &QScrollBar::valueChanged, this, &Cleanup::HScroll_Change);
  connect(VScroll, &QScrollBar::valueChanged, this, &Cleanup::VScroll_Change);
  // toggled comes for the option switched off as well as for the one switched on; showMarker
  // ignores the first.
  connect(NoMarkers, &QRadioButton::toggled, this,
          [this](bool on) { showMarker(Marker::None, on); });
  connect(MarkLoners, &QRadioButton::toggled, this,
          [this](bool on) { showMarker(Marker::Loners, on); });
  connect(MarkSelectedPaint, &QRadioButton::toggled, this,
          [this](bool on) { showMarker(Marker::SelectedPaint, on); });
  connect(SymbolsChecked, &QCheckBox::toggled, this, [this](bool on) {
    editor_.symbolsShown = on;
    DrawZoomView(false);
  });
  connect(CleanLess, &QPushButton::clicked, this, &Cleanup::CleanLess_Click);
  connect(CleanMore, &QPushButton::clicked, this, &Cleanup::CleanMore_Click);
  connect(DoAutoClean, &QPushButton::clicked, this, &Cleanup::DoAutoClean_Click);
  connect(Accept, &QPushButton::clicked, this, &Cleanup::Accept_Click);
  connect(QuitNow, &QPushButton::clicked, this, &Cleanup::QuitNow_Click);
  connect(SaveIt, &QPushButton::clicked, this, &Cleanup::SaveIt_Click);
  connect(LoadIt, &QPushButton::clicked, this, &Cleanup::LoadIt_Click);

  connect(PaintingPicture, &ZoomCanvas::pressed, this, &Cleanup::PaintingPicture_MouseDown);
  connect(PaintingPicture, &ZoomCanvas::moved, this, &Cleanup::PaintingPicture_MouseMove);
  connect(PaintingPicture, &ZoomCanvas::released, this, &Cleanup::PaintingPicture_MouseUp);
  connect(PaintingPicture, &ZoomCanvas::wheeled, this, &Cleanup::PaintingPicture_Wheel);

  connect(undoAction_, &QAction::triggered, undoStack_, &QUndoStack::undo);
  connect(redoAction_, &QAction::triggered, undoStack_, &QUndoStack::redo);
  connect(UndoEdit, &QPushButton::clicked, undoStack_, &QUndoStack::undo);
  connect(RedoEdit, &QPushButton::clicked, undoStack_, &QUndoStack::redo);
  // Each button and its action follow the same signal, so the button and the keyboard shortcut are
  // enabled and disabled together.
  for (auto [button, action, signal] :
       {std::tuple{UndoEdit, undoAction_, &QUndoStack::canUndoChanged},
        std::tuple{RedoEdit, redoAction_, &QUndoStack::canRedoChanged}}) {
    connect(undoStack_, signal, button, &QWidget::setEnabled);
    connect(undoStack_, signal, action, &QAction::setEnabled);
  }
}

// Brings the finished window to its starting state and shows it in place of the main window. The
// model supplies the limits of the scroll bars, the swatch and the first picture, so this runs
// once, after the constructor.
void Cleanup::Form_Load() {
  ZoomOut->setEnabled(false);
  move(0, 0);
  SymbolsChecked->setChecked(false);
  showThreshold();
  // First columns and rows count from 1, so the value of a bar can go to scrollTo as it is.
  HScroll->setMinimum(1);
  VScroll->setMinimum(1);
  HScroll->hide();
  VScroll->hide();
  show();
  raise();
  activateWindow();
  // No handler here shows the main window again; that is left to the host.
  if (mainWindow_) mainWindow_->hide();
  updateScrollBars();
  showSwatch();
  NoMarkers->setChecked(true);  // its handler draws the view for the first time
  LoadIt->setEnabled(StippleFileExists(data_));
}

// ---------------------------------------------------------------------------------------------
// The view

void Cleanup::DrawZoomView(bool FullRedraw) {
  // The qualified name reaches the free function, which the member of the same name hides.
  tessaro::DrawZoomView(editor_, view_, FullRedraw, &glyphs_);
  PaintingPicture->refresh();
}

// For a single changed stipple: the free function returns the area it has drawn, and the canvas
// refreshes that area instead of the whole view.
void Cleanup::redrawAround(const PaintChange& change) {
  PaintingPicture->refresh(
      RedrawAroundStipple(editor_, view_, change.column, change.row, &glyphs_));
}

// A change of option calls this twice, once for the option left and once for the one chosen.
// Acting on the second alone sets the marker once and draws once.
void Cleanup::showMarker(Marker marker, bool selected) {
  if (!selected) return;
  editor_.marker = marker;
  DrawZoomView(true);
}

void Cleanup::updateScrollBars() {
  // The limits change together with the first column and row; the redraw follows the change.
  const QSignalBlocker blockH(HScroll);
  // Both bars stay blocked until the function returns. Otherwise a new limit or value could call
  // HScroll_Change or VScroll_Change halfway, and scrollTo would get a position the model has
  // already left.
  const QSignalBlocker blockV(VScroll);
  // The limits are set before the values because a bar clamps its value to its range: with an old
  // maximum of 5, a first column of 20 would end up as 5.
  HScroll->setMaximum(editor_.MaxFirstColumn);
  VScroll->setMaximum(editor_.MaxFirstRow);
  // The step stays at least 1, even for a span of 0.
  HScroll->setPageStep(std::max(editor_.ColumnSpan, 1));
  VScroll->setPageStep(std::max(editor_.RowSpan, 1));
  HScroll->setValue(editor_.FirstColumn);
  VScroll->setValue(editor_.FirstRow);
}

void Cleanup::ZoomIn_Click() {
  // The keys and the wheel call this too and are not disabled with the button, so the model
  // decides whether there is a further step; if not, nothing changes.
  if (!editor_.zoomIn()) return;
  HScroll->show();
  VScroll->show();
  ZoomOut->setEnabled(true);
  if (!editor_.canZoomIn()) ZoomIn->setEnabled(false);
  updateScrollBars();
  DrawZoomView(true);
}

void Cleanup::ZoomOut_Click() {
  if (!editor_.zoomOut()) return;
  ZoomIn->setEnabled(true);
  // Fully zoomed out there is nothing to scroll, so the bars go until the next ZoomIn_Click shows
  // them again.
  if (!editor_.canZoomOut()) {
    ZoomOut->setEnabled(false);
    HScroll->hide();
    VScroll->hide();
  }
  updateScrollBars();
  DrawZoomView(true);
}

// Runs when the user or the wheel moves the bar. The first row is passed on unchanged, so only the
// columns move.
void Cleanup::HScroll_Change(int value) {
  editor_.scrollTo(value, editor_.FirstRow);
  DrawZoomView(false);
}

void Cleanup::VScroll_Change(int value) {
  editor_.scrollTo(editor_.FirstColumn, value);
  DrawZoomView(false);
}

// ---------------------------------------------------------------------------------------------
// Mouse editing

void Cleanup::showSwatch() {
  const RgbComponents c = GetRgb(data_.SelectedColor);
  QPalette swatch = SelectedPaintColor->palette();
  swatch.setColor(QPalette::Window, QColor(c.red, c.green, c.blue));
  SelectedPaintColor->setPalette(swatch);
}

void Cleanup::PaintingPicture_MouseDown(QPoint position) {
  // Any other result of the pick needs no drawing here; a drag that has begun is shown by the
  // mouse moves that follow.
  if (editor_.pick(position.x(), position.y()) != EditorModel::Pick::SwatchChanged) return;
  showSwatch();
  // With this marker the marked stipples depend on the selected paint, so the view must be drawn
  // again.
  if (editor_.marker == Marker::SelectedPaint) DrawZoomView(false);
}

void Cleanup::PaintingPicture_MouseMove(QPoint position, bool leftOnly) {
  // Read before drag moves the ghost, so that the canvas can repaint the place it leaves as well
  // as the new one. Before the ghost is shown the old place is an empty rectangle.
  const PixelRect before = editor_.ghostShown() ? editor_.ghostBox() : PixelRect{};
  if (editor_.drag(position.x(), position.y(), leftOnly)) {
    PaintingPicture->ghostMoved(before, editor_.ghostBox());
  }
}

void Cleanup::PaintingPicture_MouseUp(QPoint position) {
  if (!editor_.ghostShown()) return;
  // The box is kept because drop ends the drag.
  const PixelRect ghost = editor_.ghostBox();
  const std::optional<PaintChange> change = editor_.drop(position.x(), position.y());
  // The same box twice repaints the place where the ghost was. This comes before the test of
  // change, so the ghost also disappears when the drop repaints nothing.
  PaintingPicture->ghostMoved(ghost, ghost);
  if (!change) return;
  redrawAround(*change);
  // push calls the command's redo at once, although drop has already made the change, so that
  // first redo must leave the repainted grid as it is.
  undoStack_->push(new RepaintCommand(QStringLiteral("Repaint Stipple"), editor_, {*change},
                                      [this] { DrawZoomView(false); }));
}

void Cleanup::PaintingPicture_Wheel(QPoint angleDelta, Qt::KeyboardModifiers modifiers) {
  // Fine wheels and touchpads send less than a notch at a time, so the rest is carried over. Three
  // moves of 50 add up to 150: one notch is used and 30 remain. The division rounds towards zero,
  // so the same holds for negative moves.
  wheelRest_ += angleDelta;
  const int notchesY = wheelRest_.y() / kWheelStep;
  const int notchesX = wheelRest_.x() / kWheelStep;
  wheelRest_ -= QPoint(notchesX, notchesY) * kWheelStep;
  if (modifiers & Qt::ControlModifier) {
    // At most one of the two loops runs: a positive count zooms in, a negative one zooms out.
    // Sideways notches are dropped while Ctrl is held.
    for (int i = 0; i < notchesY; ++i) ZoomIn_Click();
    for (int i = 0; i > notchesY; --i) ZoomOut_Click();
    return;
  }
  // Shift turns the wheel sideways, as in most picture programs.
  const bool sideways = (modifiers & Qt::ShiftModifier) || notchesX != 0;
  // When one event holds notches in both directions, the sideways ones win and the others are
  // dropped.
  const int notches = notchesX != 0 ? notchesX : notchesY;
  QScrollBar* bar = sideways ? HScroll : VScroll;
  // Turning the wheel up gives positive notches and has to lead to smaller rows: one notch takes
  // row 10 to row 7. The bar clamps the value to its limits, and its change signal scrolls the
  // model and draws the view.
  bar->setValue(bar->value() - notches * kRowsPerNotch);
}

// ---------------------------------------------------------------------------------------------
// Auto clean

void Cleanup::showThreshold() {
  AutoThreshold->setText(QString::number(data_.AutoCleanThreshold));
  AutoThreshold->repaint();
}

void Cleanup::CleanLess_Click() {
  const int t = data_.AutoCleanThreshold - 1;
  // The lowest threshold is 2. With 1 any paint in the block would be enough, since each one found
  // there has at least one stipple.
  if (t <= 1) return;
  data_.AutoCleanThreshold = t;
  showThreshold();
}

void Cleanup::CleanMore_Click() {
  const int t = data_.AutoCleanThreshold + 1;
  // The highest threshold is 8. A single stipple differs from its neighbours, of which there are
  // at most eight, so 9 could not be reached.
  if (t >= 9) return;
  data_.AutoCleanThreshold = t;
  showThreshold();
}

void Cleanup::DoAutoClean_Click() {
  const BusyPointer busy;
  // The event loop does not run while CleanLoners works, so repaint() shows the result of each
  // pass at once instead of leaving it to a later paint event.
  std::vector<PaintChange> changes = CleanLoners(editor_, [this] {
    DrawZoomView(false);
    PaintingPicture->repaint();
  });
  // Without changes no command is pushed, so there is no empty step to undo and the edits do not
  // count as unsaved.
  if (changes.empty()) return;
  // The changes of all four passes form one command, so a single Undo takes back the whole
  // cleaning.
  undoStack_->push(new RepaintCommand(QStringLiteral("Clean Loners"), editor_, std::move(changes),
                                      [this] { DrawZoomView(false); }));
}

// ---------------------------------------------------------------------------------------------
// Leaving, saving and reloading

bool Cleanup::hasUnsavedEdits() const { return openedUnsaved_ || !undoStack_->isClean(); }

void Cleanup::Accept_Click() {
  editor_.accept();
  // Set before close(), so that closeEvent does not report a cancellation.
  leaving_ = true;
  // The window and its undo stack go with close().
  const std::function<void(bool)> accepted = host_.accepted;
  // Read before close(), because closeEvent clears the undo stack and a cleared stack counts as
  // clean.
  const bool unsavedEdits = hasUnsavedEdits();
  close();
  // Lets the pending events of the closing window run before the host goes on. From here on only
  // the local copies are used.
  QCoreApplication::processEvents();
  if (accepted) accepted(unsavedEdits);
}

void Cleanup::QuitNow_Click() {
  if (host_.cancelled) host_.cancelled();
  // The host has been told already; closeEvent must not tell it again.
  leaving_ = true;
  close();
}

void Cleanup::closeEvent(QCloseEvent* event) {
  // Closing the window any other way discards the changes, like "Cancel".
  if (!leaving_) {
    leaving_ = true;
    if (host_.cancelled) host_.cancelled();
  }
  // The stack is a child of the window and would be deleted after the window's members. Clearing
  // it here drops the commands while editor_, which they were given, still exists.
  undoStack_->clear();
  event->accept();
}

void Cleanup::SaveIt_Click() {
  const BusyPointer busy;
  // Writes the grid and paints of the editor as they stand. accept() is not called, so saving does
  // not accept the edits, and Cancel is still possible afterwards.
  const Status saved = SaveStipples(data_, editor_.StipplePaints, editor_.EditorPaintGrid);
  if (!saved) {
    messages_.show(this, QString::fromStdString(saved.message()), SaveIt->text(),
                   MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Critical);
    return;
  }
  // The file now holds the grid as it is; edits from here on are unsaved again.
  undoStack_->setClean();
  openedUnsaved_ = false;
  // There is a file to reload from the first successful save on.
  LoadIt->setEnabled(true);
  if (host_.stippleFileSaved) host_.stippleFileSaved();
}

void Cleanup::LoadIt_Click() {
  const BusyPointer busy;
  StipplePicture picture;
  const std::string path = data_.stippleFilePath();
  // The file is read into a picture of its own, so a failed read leaves the editor as it was.
  Status read = ReadStippleFile(path, CurrentGridShape(data_), picture);
  // reload is tried only after a good read. Its refusal becomes an error Status as well, so one
  // message box below serves both failures.
  if (read && !editor_.reload(picture)) {
    read =
        Status::Error(path + ": the file holds " + std::to_string(picture.paints.count()) +
                      " paints, more than the " + std::to_string(editor_.ReloadablePaintCount()) +
                      " of the picture being touched up; it was not loaded.");
  }
  if (!read) {
    messages_.show(this, QString::fromStdString(read.message()), LoadIt->text(),
                   MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Warning);
    return;
  }
  if (host_.finalPaintsChanged) host_.finalPaintsChanged();
  // The old commands belong to the grid just replaced; undoing one would put its old paint into
  // the loaded picture.
  undoStack_->clear();  // the grid is the file's, as at a save
  openedUnsaved_ = false;
  DrawZoomView(true);
}

}  // namespace tessaro
