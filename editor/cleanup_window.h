#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "editor/editor_model.h"
#include "editor/symbol_glyphs.h"
#include "program/canvas.h"
#include "program/message_boxes.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QScrollBar;
class QUndoStack;

namespace tessaro {

class ZoomCanvas;

// What the touch-up window asks of the main window.
struct TouchUpHost {
  // The stipple picture the editor opens with holds touch-up edits that no stipple file holds.
  bool openedWithUnsavedEdits = false;
  // The edited grid is back: redraw, stage 3, show. unsavedEdits tells whether it holds
  // touch-up edits that the stipple file does not.
  std::function<void(bool unsavedEdits)> accepted;
  std::function<void()> cancelled;           // nothing changed: show the main window again
  std::function<void()> finalPaintsChanged;  // a reload changed the final paint count
  std::function<void()> stippleFileSaved;    // the stipple file of the photo now exists
};

// The touch-up window ("Touch Up"): a zoomed, scrollable view of the stipple picture in which
// the user drags paints from stipple to stipple, marks single stipples or one paint's stipples,
// cleans single stipples automatically, undoes and redoes edits, saves and reloads the work and
// finally accepts or discards it. All state and editing lives in its EditorModel; the window
// maps controls and the mouse onto it and shows the view canvas.
class Cleanup : public QWidget {
  Q_OBJECT

 public:
  Cleanup(ProgramData& data, MessageBoxes& messages, TouchUpHost host, QWidget* mainWindow);
  ~Cleanup() override;

  // The opening sequence: shows the window at the screen's top-left corner, hides the main
  // window and draws the view.
  void Form_Load();

  EditorModel& editor() { return editor_; }
  const Canvas& viewCanvas() const { return view_; }
  QUndoStack& undoStack() { return *undoStack_; }
  // Whether the editor's grid holds edits that the stipple file does not: edits since the last
  // save or reload, or, before either, the unsaved edits it opened with.
  bool hasUnsavedEdits() const;

  ZoomCanvas* PaintingPicture = nullptr;
  QScrollBar* VScroll = nullptr;
  QScrollBar* HScroll = nullptr;
  QGroupBox* MarkFrame = nullptr;
  QRadioButton* NoMarkers = nullptr;
  QRadioButton* MarkLoners = nullptr;
  QRadioButton* MarkSelectedPaint = nullptr;
  QGroupBox* SymbolSelect = nullptr;
  QCheckBox* SymbolsChecked = nullptr;
  QGroupBox* AutoClean = nullptr;
  QPushButton* CleanLess = nullptr;
  QLineEdit* AutoThreshold = nullptr;
  QPushButton* CleanMore = nullptr;
  QPushButton* DoAutoClean = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* SelectedPaintColor = nullptr;
  QPushButton* UndoEdit = nullptr;
  QPushButton* RedoEdit = nullptr;
  QGroupBox* ZoomFrame = nullptr;
  QPushButton* ZoomIn = nullptr;
  QPushButton* ZoomOut = nullptr;
  QPushButton* Accept = nullptr;
  QPushButton* QuitNow = nullptr;
  QPushButton* LoadIt = nullptr;
  QPushButton* SaveIt = nullptr;

  void DrawZoomView(bool FullRedraw);
  void ZoomIn_Click();
  void ZoomOut_Click();
  void HScroll_Change(int value);
  void VScroll_Change(int value);
  void CleanLess_Click();
  void CleanMore_Click();
  void DoAutoClean_Click();
  void Accept_Click();
  void QuitNow_Click();
  void SaveIt_Click();
  void LoadIt_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls(QWidget* content);
  void layOut(QWidget* content);
  void connectControls();
  void showMarker(Marker marker, bool selected);
  void updateScrollBars();
  void showThreshold();
  void showSwatch();
  // The view after a drop changed one stipple.
  void redrawAround(const PaintChange& change);

  void PaintingPicture_MouseDown(QPoint position);
  void PaintingPicture_MouseMove(QPoint position, bool leftOnly);
  void PaintingPicture_MouseUp(QPoint position);
  void PaintingPicture_Wheel(QPoint angleDelta, Qt::KeyboardModifiers modifiers);

  ProgramData& data_;
  MessageBoxes& messages_;
  TouchUpHost host_;
  QWidget* mainWindow_;
  EditorModel editor_;
  Canvas view_;
  FontSymbolGlyphs glyphs_;
  QScrollArea* scrollArea_ = nullptr;  // holds the controls; scrolls only on a small screen
  QUndoStack* undoStack_ = nullptr;
  QAction* undoAction_ = nullptr;
  QAction* redoAction_ = nullptr;
  QAction* zoomInAction_ = nullptr;
  QAction* zoomOutAction_ = nullptr;
  QPoint wheelRest_;  // wheel turns not yet worth a whole step
  bool leaving_ = false;
  // The grid opened with held unsaved edits, and no save or reload has replaced it since.
  bool openedUnsaved_ = false;
};

}  // namespace tessaro
