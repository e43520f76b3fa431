#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <future>
#include <memory>

#include "mixing/paint_suggestion.h"
#include "paints/template_editing.h"
#include "paints/template_library.h"
#include "paints/template_name_entry.h"
#include "program/busy_pointer.h"
#include "program/canvas.h"
#include "program/color.h"
#include "program/message_boxes.h"
#include "program/program_data.h"
#include "program/status.h"

class QBoxLayout;
class QCloseEvent;
class QHelpEvent;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPointF;
class QPushButton;
class QSpinBox;
class QTimer;

namespace tessaro {

class CanvasView;

// What the Template Shop asks of the parts of the program above the paints: matching a photo
// colour to the catalogue and converting the photo. The main window supplies all three.
struct TemplateShopServices {
  // The nearest catalogue paint to color, equally near paints going to the later one: returns
  // its slot and replaces color by its colour; 0 (color unchanged) for an empty catalogue.
  std::function<int(RgbComponents& color)> ColorMatch;
  // Converts the photo against every paint of the selected paint sets, keeping every paint the
  // stipples use in PaintColors.
  std::function<Status()> convertPhoto;
  // Runs once when the window closes, by "Close", by its close box, or after the photo
  // template found no photo: the main window takes its palette back and unlocks its menus.
  std::function<void()> closed;
};

// The modeless window "Template Shop", in which the user builds and edits templates: the whole
// catalogue as a grid of swatches (the open template's paints marked), the open template's
// paints as a second grid, the template list, and a preview of the current photo whose colours
// can be added. Every change to the open template is saved to its file at once; a template
// file that cannot be read is reported and never written over.
class TemplateShop : public QWidget {
  Q_OBJECT

 public:
  TemplateShop(ProgramData& data, MessageBoxes& messages, TemplateShopServices services,
               QWidget* parent = nullptr);

  // The canvases as last drawn: the catalogue palette, the template palette, the photo preview.
  const Canvas& masterCanvas() const { return masterCanvas_; }
  const Canvas& templateCanvas() const { return templateCanvas_; }
  const Canvas& previewCanvas() const { return preview_; }
  // The template open in the window.
  const OpenTemplate& openTemplate() const { return open_; }
  // The new-template window while it is open.
  TemplateNameEntry* nameEntry() const { return nameEntry_; }

  QGroupBox* DecoFrame = nullptr;
  CanvasView* TessaroPalette = nullptr;
  QPushButton* AddToTemplate = nullptr;
  QLabel* SelectedMasterColor = nullptr;
  QLabel* MasterColorMfg = nullptr;
  QLabel* MasterColorName = nullptr;
  // The predicted 1:1 mix of the last two catalogue paints picked: caption, patch and #rrggbb.
  QLabel* MixCaption = nullptr;
  QLabel* MixedMasterColor = nullptr;
  QLabel* MixedMasterHex = nullptr;
  QGroupBox* TemplateFrame = nullptr;
  CanvasView* TemplatePalette = nullptr;
  QPushButton* RemoveFromTemplate = nullptr;
  QLabel* SelectedTemplateColor = nullptr;
  QLabel* TemplateColorMfg = nullptr;
  QLabel* TemplateColorName = nullptr;
  CanvasView* PortraitImage = nullptr;
  CanvasView* LandscapeImage = nullptr;
  QLabel* PortraitColor = nullptr;
  QLabel* LandscapeColor = nullptr;
  QPushButton* PictureAdd = nullptr;
  QPushButton* PhotoTemplate = nullptr;
  QLabel* Label1 = nullptr;
  QListWidget* TemplateListBox = nullptr;
  QPushButton* AddNew = nullptr;
  QPushButton* Delete = nullptr;
  QPushButton* QuitTemplates = nullptr;
  QLabel* PaintsToBuyLabel = nullptr;
  QSpinBox* PaintsToBuy = nullptr;
  QPushButton* SuggestPaintsToBuy = nullptr;

 public slots:
  void TemplateListBox_Click(QListWidgetItem* item);
  void AddToTemplate_Click();
  void RemoveFromTemplate_Click();
  void PictureAdd_Click();
  void PhotoTemplate_Click();
  void AddNew_Click();
  // Asks for the name of a new template, then fills it with PaintsToBuy paints of the selected
  // paint sets that, alone and in mixes of two, come nearest to the current photo's stipple
  // colours; the work runs beside the window under the busy pointer, and the new template is
  // listed and opened when it is written.
  void SuggestPaintsToBuy_Click();
  void Delete_Click();
  void QuitTemplates_Click();
  // Rebuilds the template list by the refresh rule and opens its first template.
  void UpdateTemplateLists();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls();
  QBoxLayout* buildPaintColumn();
  QWidget* buildPreviewArea();
  QBoxLayout* buildTemplateColumn();
  void Form_Load();
  void showPhotoPreview();
  // Fills the list with the listed names, or with "No Templates" when there are none.
  void fillTemplateList(const TemplateListing& listing);
  void UpdateMasterColors();
  void UpdateTemplateFrame();
  void TessaroPalette_MouseUp(const QPointF& position);
  // Shows the predicted 1:1 mix of the catalogue paints picked last and before it.
  void showMasterMix();
  // Names the paint under the pointer on a palette canvas.
  void showPaletteTooltip(QWidget* canvas, const QHelpEvent& event);
  void TemplatePalette_MouseUp(const QPointF& position);
  // The click handler of the shown photo preview (portrait or landscape) and its colour patch.
  void PhotoImage_MouseUp(const QPointF& position, QLabel* patch);
  // Saves paints as the open template; only when the file is written does the window take
  // them. A template that could not be read is never written.
  bool saveTemplate(const Palette& paints);
  void showFailure(const Status& status);
  QStringList listedNames() const;
  // Opens the new-template window, or raises it; created runs with each template it creates.
  void openNameEntry(const std::function<void(const QString&)>& created);
  void startSuggestion(const QString& name);
  void finishSuggestion(const QString& name);
  void handOver();

  ProgramData& data_;
  MessageBoxes& messages_;
  TemplateShopServices services_;
  Canvas masterCanvas_;
  Canvas templateCanvas_;
  Canvas preview_;
  PhotoPreviewSize previewSize_;
  QPointer<TemplateNameEntry> nameEntry_;

  OpenTemplate open_;
  int TemplateFileCount = 0;
  SwatchHits MasterHits;
  SwatchHits TemplateHits;
  bool TemplateOpen = false;
  bool MasterPaintPicked = false;
  int MasterPick = 0;
  int EarlierMasterPick = 0;  // the other catalogue paint picked before MasterPick, or 0
  int TemplatePick = 0;
  int PhotoPick = 0;
  bool handedOver_ = false;
  std::future<PaintSuggestion> suggestion_;
  std::unique_ptr<BusyPointer> suggestionBusy_;
  QTimer* suggestionDone_ = nullptr;  // looks whether the suggestion is ready
};

}  // namespace tessaro
