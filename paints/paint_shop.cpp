/*
 * Fills data_.PaintColors either from the selected paint sets or from one template, and shows the
 * result as a grid of swatches. Clicks on the lists and mode buttons lead to a loading step and
 * then to UpdatePaintColors, which redraws the grid and its title. The window works on data_
 * itself, so there is no separate copy to accept at the end. Continue and the close box both pass
 * through handBackPalette, which calls continued_ once. PaintShopLoading keeps the mode handlers
 * from loading a palette while Form_Load sets the mode.
 */
#include "paints/paint_shop.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "paints/catalogue.h"
#include "paints/color_swatch.h"
#include "paints/palette_source.h"
#include "paints/swatch_grid.h"
#include "paints/template_library.h"
#include "paints/template_listing_note.h"
#include "program/busy_pointer.h"
#include "program/canvas_view.h"
#include "program/window_layout.h"

namespace tessaro {

namespace {

// The swatch canvas; the swatch sizing depends on its exact size.
constexpr int kPaletteWidth = 617;
constexpr int kPaletteHeight = 329;

// Transfer_Click takes the button's text as the direction: anything but kAdd removes, so these
// constants must be used whenever the caption is set.
const QString kAdd = QStringLiteral(">>");
const QString kRemove = QStringLiteral("<<");
const QString kNoneSelected = QStringLiteral("None Selected");

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Adds an entry whose tooltip shows its whole text.
void AddEntry(QListWidget* list, const QString& text) {
  list->addItem(text);
  // The last row is the entry just added as long as the list is not sorted.
  list->item(list->count() - 1)->setToolTip(text);
}

template <typename Control>
Control* Named(Control* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

QListWidget* NamedList(QWidget* parent, const char* name) {
  auto* list = Named(new QListWidget(parent), name);
  list->setMinimumSize(121, 160);
  FitListToEntries(list);
  return list;
}

}  // namespace

PaintShop::PaintShop(ProgramData& data, MessageBoxes& messages, std::function<void()> continued,
                     QWidget* parent)
    : QWidget(parent, Qt::Window),
      data_(data),
      messages_(messages),
      continued_(std::move(continued)),
      palette_(kPaletteWidth, kPaletteHeight) {
  setObjectName(QStringLiteral("PaintShop"));
  setWindowTitle(QStringLiteral("Paint Shop"));
  setAttribute(Qt::WA_DeleteOnClose);
  buildControls();
  Form_Load();
}

void PaintShop::buildControls() {
  DecoFrame = Named(new QGroupBox(QStringLiteral("Selected Paints"), this), "DecoFrame");
  PaintPalette = Named(new CanvasView(palette_, DecoFrame), "PaintPalette");
  PaintPalette->refresh();
  PaintPalette->installEventFilter(this);
  (new QVBoxLayout(DecoFrame))->addWidget(PaintPalette);
  KeepRoomWhenHidden(DecoFrame);

  Label1 = Named(new QLabel(QStringLiteral("Paint Sets"), this), "Label1");
  MfgList = NamedList(this, "MfgList");
  Transfer = Named(new QPushButton(kAdd, this), "Transfer");
  Transfer->setToolTip(QStringLiteral("Move Paint Sets into and out of Selected Sets"));
  Label2 = Named(new QLabel(QStringLiteral("Selected Sets"), this), "Label2");
  SelectedPaintsList = NamedList(this, "SelectedPaintsList");
  Label3 = Named(new QLabel(QStringLiteral("Templates"), this), "Label3");
  TemplateList = NamedList(this, "TemplateList");

  ModeSelect = Named(new QGroupBox(QStringLiteral("Mode Select"), this), "ModeSelect");
  MfgSelected =
      Named(new QRadioButton(QStringLiteral("Use Paint Sets"), ModeSelect), "MfgSelected");
  MfgSelected->setToolTip(QStringLiteral("Use the selected paint sets"));
  UseTemplate =
      Named(new QRadioButton(QStringLiteral("Use A Template"), ModeSelect), "UseTemplate");
  UseTemplate->setToolTip(QStringLiteral("Uses the selected template to paint"));
  auto* modes = new QVBoxLayout(ModeSelect);
  modes->addWidget(MfgSelected);
  modes->addWidget(UseTemplate);
  AllDone = Named(new QPushButton(QStringLiteral("Continue"), this), "AllDone");

  auto* lists = new QGridLayout;
  lists->addWidget(Label1, 0, 0);
  lists->addWidget(MfgList, 1, 0);
  lists->addWidget(Transfer, 1, 1, Qt::AlignVCenter);
  lists->addWidget(Label2, 0, 2);
  lists->addWidget(SelectedPaintsList, 1, 2);
  lists->setColumnMinimumWidth(3, 24);
  lists->addWidget(Label3, 0, 4);
  lists->addWidget(TemplateList, 1, 4);
  auto* choices = new QVBoxLayout;
  choices->addWidget(ModeSelect);
  choices->addStretch();
  choices->addWidget(AllDone, 0, Qt::AlignRight);
  auto* lower = new QHBoxLayout;
  lower->addLayout(lists);
  lower->addStretch();
  lower->addLayout(choices);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(DecoFrame);
  layout->addLayout(lower);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connectClicks(MfgList, &PaintShop::MfgList_Click);
  connectClicks(SelectedPaintsList, &PaintShop::SelectedPaintsList_Click);
  connectClicks(TemplateList, &PaintShop::TemplateList_Click);
  connect(Transfer, &QPushButton::clicked, this, &PaintShop::Transfer_Click);
  // setChecked() does not emit clicked. Code that switches the mode itself must therefore call the
  // handler too, as LoadTemplates and UseTemplate_Click do.
  connect(MfgSelected, &QRadioButton::clicked, this, &PaintShop::MfgSelected_Click);
  connect(UseTemplate, &QRadioButton::clicked, this, &PaintShop::UseTemplate_Click);
  connect(AllDone, &QPushButton::clicked, this, &PaintShop::AllDone_Click);
}

void PaintShop::connectClicks(QListWidget* list, void (PaintShop::*handler)(QListWidgetItem*)) {
  connect(list, &QListWidget::itemClicked, this, handler);
  // Moving through a list with the keyboard chooses the entries as clicks do; a change made by
  // the mouse or by the program is left to the click, or to the code that made it.
  connect(list, &QListWidget::currentItemChanged, this,
          [this, list, handler](QListWidgetItem* current) {
            if (current != nullptr && list->hasFocus() &&
                QGuiApplication::mouseButtons() == Qt::NoButton) {
              (this->*handler)(current);
            }
          });
}

// The two radio buttons share ModeSelect as parent and so exclude each other; asking one of them
// is enough.
bool PaintShop::templateMode() const { return UseTemplate->isChecked(); }

void PaintShop::Form_Load() {
  TemplateList->setEnabled(false);
  data_.PaintColors.clear();
  DecoFrame->hide();

  // While this is set, UseTemplate_Click selects the last template's entry at most and loads
  // nothing. The palette is loaded further down, when the selected sets are listed.
  PaintShopLoading = true;
  QRadioButton* mode = data_.UseTemplateMode ? UseTemplate : MfgSelected;
  mode->setChecked(true);
  if (mode == UseTemplate) UseTemplate_Click();
  PaintShopLoading = false;

  MfgList->clear();
  for (int j = 1; j <= data_.PaintSetCount(); ++j) {
    if (!data_.PaintSets[j].Name.empty()) AddEntry(MfgList, ToQString(data_.PaintSets[j].Name));
  }
  // The palette is rebuilt once for all selected sets: each rebuild replaces the previous one
  // and would show a refused template's message again. A template is loaded whatever sets are
  // selected, and the grid shows the palette also when the template is refused.
  for (const std::string& name : SelectedSetNames(data_.PaintSets)) {
    AddEntry(SelectedPaintsList, ToQString(name));
  }
  // Taken before the placeholder is added, which is a real entry and would count as a set.
  const bool anySet = SelectedPaintsList->count() > 0;
  if (anySet || templateMode()) {
    TransferPaint();
    UpdatePaintColors();
  }
  if (!anySet) SelectedPaintsList->addItem(kNoneSelected);
  // Comes before the Transfer button is set, because without any template it switches back to the
  // paint sets, and the button must follow the mode that results.
  LoadTemplates();
  // Paint sets are moved only in paint-set mode, as after a switch of the mode.
  Transfer->setEnabled(!templateMode());
  DecoFrame->show();
}

void PaintShop::MfgList_Click(QListWidgetItem* item) {
  PendingSetName = item->text();
  Transfer->setText(kAdd);
}

void PaintShop::SelectedPaintsList_Click(QListWidgetItem* item) {
  PendingSetName = item->text();
  Transfer->setText(kRemove);
}

// The frame is hidden during the work, so each way out has to show it again. Removing the last set
// is refused before anything changes; adding without a choice, or a set that is already listed,
// changes nothing either.
void PaintShop::Transfer_Click() {
  DecoFrame->hide();
  const BusyPointer busy(this);
  if (Transfer->text() != kAdd) {
    if (SelectedPaintsList->count() == 1) {
      messages_.show(this, QStringLiteral("Cannot Remove Last Paint Set"),
                     QStringLiteral("Unable to Remove"));
      DecoFrame->show();
      return;
    }
    const QListWidgetItem* chosen = SelectedPaintsList->currentItem();
    // A refilled list has no selection, so a second click on the button gives an empty name here
    // instead of the set already removed.
    const std::string name =
        chosen != nullptr && chosen->isSelected() ? chosen->text().toStdString() : std::string();
    TransferPaintSet(data_.PaintSets, SetTransfer::Remove, name, SelectedPaintsList->count());
  } else {
    if (PendingSetName.isEmpty() ||
        !SelectedPaintsList->findItems(PendingSetName, Qt::MatchExactly).isEmpty()) {
      DecoFrame->show();
      return;
    }
    TransferPaintSet(data_.PaintSets, SetTransfer::Add, PendingSetName.toStdString(),
                     SelectedPaintsList->count());
  }

  SelectedPaintsList->clear();
  // A failed save does not undo the transfer: the list is refilled, the message shown, and the
  // palette rebuilt from the sets as they now are.
  const Status saved = SavePaintList(data_.folder.dataFile("paintlist.txt"), data_);
  for (const std::string& name : SelectedSetNames(data_.PaintSets)) {
    AddEntry(SelectedPaintsList, ToQString(name));
  }
  if (!saved) {
    messages_.show(this, QString::fromStdString(saved.message()), QStringLiteral("Paint Shop"),
                   MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Warning);
  }
  // In paint-set mode TransferPaint looks at the count of SelectedPaintsList, so the list must be
  // refilled by now.
  if (TransferPaint()) UpdatePaintColors();
  DecoFrame->show();
}

// Returns true when a palette was loaded. False means that no set is listed or the template was
// refused; the old palette is gone by then, as it is cleared first.
bool PaintShop::TransferPaint() {
  data_.PaintColors.clear();
  if (!templateMode()) {
    if (SelectedPaintsList->count() == 0) return false;
    // The entries of "Selected Sets" are the selected sets in their order.
    tessaro::LoadColors(data_);
    return true;
  }
  // With no entry selected, CurrentTemplateName keeps its value. That is the case when Form_Load
  // calls this, since the template list is not filled yet.
  if (const QListWidgetItem* chosen = TemplateList->currentItem();
      chosen != nullptr && chosen->isSelected()) {
    data_.CurrentTemplateName = chosen->text().toStdString();
  }
  return LoadTemplateColors(data_.CurrentTemplateName);
}

// A refused template disables Continue and shows the reason. Continue comes back with a template
// that loads or with the switch to paint sets; the close box can be used meanwhile.
bool PaintShop::LoadTemplateColors(const std::string& name) {
  // The qualification is needed: inside the class the plain name finds the member, which takes no
  // ProgramData.
  const Status loaded = tessaro::LoadTemplateColors(data_, name);
  AllDone->setEnabled(loaded.ok());
  if (!loaded) {
    messages_.show(this, QString::fromStdString(loaded.message()), ToQString(kUnableToContinue));
  }
  return loaded.ok();
}

void PaintShop::UpdatePaintColors() {
  const bool templates = templateMode();
  // Twelve paints in paint-set mode give the title Tessaro Selected Paints [12].
  DecoFrame->setTitle(QStringLiteral("Tessaro %1 Paints [%2]")
                          .arg(templates ? QStringLiteral("Template") : QStringLiteral("Selected"))
                          .arg(data_.PaintColors.count()));
  palette_.fill(kBlack);
  // Size 0 means that no grid is drawn, and eventFilter then leaves tooltip requests to QWidget.
  // This happens in paint-set mode with an empty palette, where the canvas stays black.
  swatchSize_ = 0;
  if (templates || !data_.PaintColors.empty()) {
    swatchSize_ =
        FitSwatchSize(kSwatchSize, data_.PaintColors.count(), kPaletteWidth, kPaletteHeight);
    DrawSwatchGrid(palette_, data_.PaintColors, swatchSize_);
  }
  PaintPalette->refresh();
  DecoFrame->show();
}

bool PaintShop::eventFilter(QObject* watched, QEvent* event) {
  if (watched != PaintPalette || event->type() != QEvent::ToolTip || swatchSize_ == 0) {
    return QWidget::eventFilter(watched, event);
  }
  const auto& help = static_cast<const QHelpEvent&>(*event);
  // The origins are computed again from the paint count and the size chosen at the last drawing;
  // the pointer position is in the canvas's own coordinates. Slots count from 1, so 0 stands for
  // no swatch.
  const int slot =
      SwatchAt(SwatchGridOrigins(data_.PaintColors.count(), swatchSize_, kPaletteWidth),
               swatchSize_, help.pos().x(), help.pos().y());
  ShowSwatchTooltip(help, PaintPalette, slot > 0 ? &data_.PaintColors[slot] : nullptr);
  return true;
}

void PaintShop::LoadTemplates() {
  TemplateListing listing;
  const Status listed = StartupTemplateListing(data_.folder, listing);
  const std::vector<std::string>& names = listing.names;
  ShowSkippedTemplates(listing.notes, TemplateList, Label3);
  TemplateList->clear();
  if (!listed) {
    messages_.show(this, QString::fromStdString(listed.message()), QStringLiteral("Paint Shop"),
                   MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Warning);
  }
  if (names.empty()) {
    // UseTemplate_Click recognises this placeholder by its text in the first row.
    TemplateList->addItem(ToQString(kNoTemplates));
    data_.UseTemplateMode = false;
    // Template mode without any template falls back to the paint sets at once.
    if (templateMode()) {
      // The button is switched first, because MfgSelected_Click returns at once while template
      // mode is still on.
      MfgSelected->setChecked(true);
      MfgSelected_Click();
    }
    return;
  }
  for (const std::string& name : names) AddEntry(TemplateList, ToQString(name));
  if (!templateMode()) {
    TemplateList->setCurrentRow(0);
    // In paint-set mode the list is disabled, so this call stores the first template's name and
    // leaves the palette alone.
    TemplateList_Click(TemplateList->item(0));
  } else {
    // No handler runs here, since Form_Load has already tried to load the current template before
    // it calls LoadTemplates.
    selectTemplateEntry(data_.LastTemplateName, false);
    TemplateList->setEnabled(true);
  }
}

void PaintShop::selectTemplateEntry(const std::string& name, bool runHandler) {
  if (name.empty()) return;
  const QList<QListWidgetItem*> found = TemplateList->findItems(ToQString(name), Qt::MatchExactly);
  if (found.isEmpty()) return;
  TemplateList->setCurrentItem(found.first());
  if (runHandler) TemplateList_Click(found.first());
}

void PaintShop::MfgSelected_Click() {
  if (PaintShopLoading || templateMode()) return;
  const BusyPointer busy(this);
  TemplateList->setEnabled(false);
  Transfer->setEnabled(true);
  // A template refused before must not keep the paint sets from continuing.
  AllDone->setEnabled(true);
  data_.UseTemplateMode = false;
  tessaro::LoadColors(data_);
  UpdatePaintColors();
}

// Outside loading, CurrentTemplateName is loaded first and the entry of LastTemplateName is
// selected afterwards. If both are A, the entry is just selected; if the last one is B and is
// listed, its handler runs and loads B in place of A.
void PaintShop::UseTemplate_Click() {
  if (PaintShopLoading) {
    selectTemplateEntry(data_.LastTemplateName, false);
    return;
  }
  if (!templateMode()) return;
  if (TemplateList->count() > 0 && TemplateList->item(0)->text() == ToQString(kNoTemplates)) {
    MfgSelected->setChecked(true);
    MfgSelected_Click();
    return;
  }
  const BusyPointer busy(this);
  Transfer->setEnabled(false);
  TemplateList->setEnabled(true);
  LoadTemplateColors(data_.CurrentTemplateName);
  UpdatePaintColors();
  data_.UseTemplateMode = true;
  // The entry named last is selected again; it names the template just loaded, which need not
  // be loaded (and refused) a second time.
  selectTemplateEntry(data_.LastTemplateName, data_.LastTemplateName != data_.CurrentTemplateName);
}

void PaintShop::TemplateList_Click(QListWidgetItem* item) {
  data_.CurrentTemplateName = item->text().toStdString();
  if (TemplateList->isEnabled()) {
    const BusyPointer busy(this);
    TransferPaint();
    // The grid always shows the palette, also the empty one of a refused template.
    UpdatePaintColors();
  }
  data_.LastTemplateName = item->text().toStdString();
}

// Continue calls this and then close(), whose closeEvent calls it again; the flag turns the second
// call into nothing. It is set before continued_ runs, so a close from within that callback does
// not repeat the work either.
void PaintShop::handBackPalette() {
  if (handedBack_) return;
  handedBack_ = true;
  // The template is loaded once more before the palette is handed on. A refused one shows its
  // message again, but continued_ is still called.
  if (templateMode()) LoadTemplateColors(data_.CurrentTemplateName);
  if (continued_) continued_();
}

void PaintShop::AllDone_Click() {
  handBackPalette();
  close();
}

void PaintShop::closeEvent(QCloseEvent* event) {
  // The close box works like Continue, so the main window's menus are never left locked.
  handBackPalette();
  event->accept();
}

}  // namespace tessaro
