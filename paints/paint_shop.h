#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "program/canvas.h"
#include "program/message_boxes.h"
#include "program/program_data.h"

class QCloseEvent;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace tessaro {

class CanvasView;

// The modeless window "Paint Shop", in which the user decides which paints a conversion may
// use: the paints of the selected paint sets (moved between "Paint Sets" and "Selected Sets",
// every move saved in the paint list) or those of one template. It always shows the working
// palette as a grid of swatches. Continue, or the window's close box, hands the palette back to
// the main window through continued and discards the window.
class PaintShop : public QWidget {
  Q_OBJECT

 public:
  // continued runs when the window closes: the main window refreshes the photo, returns to
  // stage 2 and unlocks its menus.
  PaintShop(ProgramData& data, MessageBoxes& messages, std::function<void()> continued,
            QWidget* parent = nullptr);

  // The swatch grid as last drawn.
  const Canvas& paletteCanvas() const { return palette_; }

  QGroupBox* DecoFrame = nullptr;
  CanvasView* PaintPalette = nullptr;
  QLabel* Label1 = nullptr;
  QListWidget* MfgList = nullptr;
  QPushButton* Transfer = nullptr;
  QLabel* Label2 = nullptr;
  QListWidget* SelectedPaintsList = nullptr;
  QLabel* Label3 = nullptr;
  QListWidget* TemplateList = nullptr;
  QGroupBox* ModeSelect = nullptr;
  QRadioButton* MfgSelected = nullptr;
  QRadioButton* UseTemplate = nullptr;
  QPushButton* AllDone = nullptr;

 public slots:
  void MfgList_Click(QListWidgetItem* item);
  void SelectedPaintsList_Click(QListWidgetItem* item);
  void Transfer_Click();
  void MfgSelected_Click();
  void UseTemplate_Click();
  void TemplateList_Click(QListWidgetItem* item);
  void AllDone_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Tooltips over the palette name the paint of the swatch under the pointer.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  // Runs handler for a click on an entry of list, and for an entry reached with the keyboard.
  void connectClicks(QListWidget* list, void (PaintShop::*handler)(QListWidgetItem*));
  void Form_Load();
  // Rebuilds PaintColors for the current mode; false when it holds nothing usable.
  bool TransferPaint();
  // Loads the template into PaintColors; a refusal is shown and disables Continue.
  bool LoadTemplateColors(const std::string& name);
  void UpdatePaintColors();
  void LoadTemplates();
  // Selects the "Templates" entry equal to name, if there is one; with runHandler its click
  // handler runs as after a click.
  void selectTemplateEntry(const std::string& name, bool runHandler);
  bool templateMode() const;
  // Continue's work before the window closes.
  void handBackPalette();

  ProgramData& data_;
  MessageBoxes& messages_;
  std::function<void()> continued_;
  Canvas palette_;
  int swatchSize_ = 0;  // the edge of the swatches drawn on palette_; 0 while none are
  QString PendingSetName;
  bool PaintShopLoading = false;
  bool handedBack_ = false;
};

}  // namespace tessaro
