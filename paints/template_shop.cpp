/*
 * Runs the window in which the paints of a template are edited by picking swatches from two drawn
 * palettes or colours from a photo preview. The constructor builds the controls, then Form_Load
 * fills the template list, which opens the first template into open_. Clicks on the canvases
 * arrive through eventFilter and become slot numbers in MasterPick, TemplatePick and PhotoPick.
 * The edit buttons change a copy of the open paints and pass it to saveTemplate, which writes the
 * file before the window adopts the copy. A paint suggestion is computed on a second thread and
 * collected by a timer.
 */
#include "paints/template_shop.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>

#include "mixing/mixed_paint.h"
#include "mixing/pigment_mix.h"
#include "paints/catalogue.h"
#include "paints/color_swatch.h"
#include "paints/template_deletion.h"
#include "paints/template_listing_note.h"
#include "program/canvas_view.h"
#include "program/window_layout.h"
#include "stipple/conversion.h"
#include "stipple/worker_threads.h"

namespace tessaro {

namespace {

const QString kTitle = QStringLiteral("Template Shop");

// The length is passed along because a string_view need not end with a null character.
QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Returns the control with its own type, so that creating, naming and assigning it fit in one
// expression.
template <typename Control>
Control* Named(Control* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption,
                         const QString& tooltip = {}) {
  auto* button = Named(new QPushButton(caption, parent), name);
  button->setToolTip(tooltip);
  return button;
}

// A label at least as wide as its column, wider for a longer text.
QLabel* NamedLabel(QWidget* parent, const char* name, int width) {
  auto* label = Named(new QLabel(parent), name);
  label->setMinimumWidth(width);
  return label;
}

// A colour patch: a label that shows nothing but its background colour.
QLabel* NamedPatch(QWidget* parent, const char* name) {
  auto* patch = Named(new QLabel(parent), name);
  patch->setFixedSize(105, 17);
  // A label does not fill its background by default; without this the colour set by ShowColor
  // would not appear.
  patch->setAutoFillBackground(true);
  KeepRoomWhenHidden(patch);
  return patch;
}

// A row of controls at their natural widths, left-aligned.
QHBoxLayout* Row(std::initializer_list<QWidget*> controls) {
  auto* row = new QHBoxLayout;
  for (QWidget* control : controls) row->addWidget(control);
  row->addStretch();
  return row;
}

// Works on a copy of the patch's palette and changes the Window role only, which is the role the
// automatic background fill paints with.
void ShowColor(QLabel* patch, ColorValue color) {
  const RgbComponents c = GetRgb(color);
  QPalette colors = patch->palette();
  colors.setColor(QPalette::Window, QColor(c.red, c.green, c.blue));
  patch->setPalette(colors);
}

// nearbyint follows the current rounding mode, by default to the nearest even number for halves:
// 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

QString ConfirmationText() {
  return QStringLiteral(
      "This will replace all the colors in the current template.\r\n"
      "Are you CERTAIN you want to continue?");
}

}  // namespace

// The canvases exist before buildControls hands them to the CanvasView objects, and Form_Load
// works on the finished controls, so this order must stay. With WA_DeleteOnClose the window
// deletes itself after closing: it has to be created with new, and a plain pointer to it must not
// be used after that.
TemplateShop::TemplateShop(ProgramData& data, MessageBoxes& messages, TemplateShopServices services,
                           QWidget* parent)
    : QWidget(parent, Qt::Window),
      data_(data),
      messages_(messages),
      services_(std::move(services)),
      masterCanvas_(kCataloguePaletteWidth, kCataloguePaletteHeight),
      templateCanvas_(kTemplatePaletteWidth, kTemplatePaletteHeight) {
  setObjectName(QStringLiteral("TemplateShop"));
  setWindowTitle(kTitle);
  setAttribute(Qt::WA_DeleteOnClose);
  buildControls();
  Form_Load();
}

void TemplateShop::buildControls() {
  auto* columns = new QHBoxLayout(this);
  columns->addLayout(buildPaintColumn());
  columns->addWidget(buildPreviewArea(), 0, Qt::AlignTop);
  columns->addLayout(buildTemplateColumn());
  // The window takes the size its layout asks for and cannot be resized by hand; it follows when a
  // label text gets longer.
  columns->setSizeConstraint(QLayout::SetFixedSize);

  for (QWidget* canvas :
       {static_cast<QWidget*>(TessaroPalette), static_cast<QWidget*>(TemplatePalette),
        static_cast<QWidget*>(PortraitImage), static_cast<QWidget*>(LandscapeImage)}) {
    canvas->installEventFilter(this);
  }
  // A template opens when its entry becomes the current one: by a click, by the arrow keys, or
  // when the program selects it.
  connect(TemplateListBox, &QListWidget::currentItemChanged, this,
          [this](QListWidgetItem* current) {
            // The signal carries null when the list is left without a current entry, and
            // TemplateListBox_Click uses the item unchecked.
            if (current != nullptr) TemplateListBox_Click(current);
          });
  connect(AddToTemplate, &QPushButton::clicked, this, &TemplateShop::AddToTemplate_Click);
  connect(RemoveFromTemplate, &QPushButton::clicked, this, &TemplateShop::RemoveFromTemplate_Click);
  connect(PictureAdd, &QPushButton::clicked, this, &TemplateShop::PictureAdd_Click);
  connect(PhotoTemplate, &QPushButton::clicked, this, &TemplateShop::PhotoTemplate_Click);
  connect(AddNew, &QPushButton::clicked, this, &TemplateShop::AddNew_Click);
  connect(SuggestPaintsToBuy, &QPushButton::clicked, this, &TemplateShop::SuggestPaintsToBuy_Click);
  connect(Delete, &QPushButton::clicked, this, &TemplateShop::Delete_Click);
  connect(QuitTemplates, &QPushButton::clicked, this, &TemplateShop::QuitTemplates_Click);
}

QBoxLayout* TemplateShop::buildPaintColumn() {
  DecoFrame = Named(new QGroupBox(QStringLiteral("Selected Tessaro Paints"), this), "DecoFrame");
  TessaroPalette = Named(new CanvasView(masterCanvas_, DecoFrame), "TessaroPalette");
  (new QVBoxLayout(DecoFrame))->addWidget(TessaroPalette, 0, Qt::AlignLeft);
  AddToTemplate = NamedButton(this, "AddToTemplate", QStringLiteral("Add To Template"),
                              QStringLiteral("Move the selected paint to the template"));
  SelectedMasterColor = NamedPatch(this, "SelectedMasterColor");
  MasterColorMfg = NamedLabel(this, "MasterColorMfg", 121);
  MasterColorName = NamedLabel(this, "MasterColorName", 209);

  TemplateFrame =
      Named(new QGroupBox(QStringLiteral("Selected Template Paints"), this), "TemplateFrame");
  TemplatePalette = Named(new CanvasView(templateCanvas_, TemplateFrame), "TemplatePalette");
  (new QVBoxLayout(TemplateFrame))->addWidget(TemplatePalette, 0, Qt::AlignLeft);
  RemoveFromTemplate =
      NamedButton(this, "RemoveFromTemplate", QStringLiteral("Remove From Template"),
                  QStringLiteral("Remove the selected paint from the template"));
  SelectedTemplateColor = NamedPatch(this, "SelectedTemplateColor");
  TemplateColorMfg = NamedLabel(this, "TemplateColorMfg", 121);
  TemplateColorName = NamedLabel(this, "TemplateColorName", 209);
  // These texts describe a picked template paint, so they stay hidden until
  // TemplatePalette_MouseUp shows them.
  TemplateColorMfg->hide();
  TemplateColorName->hide();
  // TemplateListBox_Click hides these three on each change of template. If they gave up their
  // room, the fixed-size window would shrink and grow again each time.
  for (QWidget* control :
       std::initializer_list<QWidget*>{TemplateFrame, TemplateColorMfg, TemplateColorName}) {
    KeepRoomWhenHidden(control);
  }

  auto* column = new QVBoxLayout;
  column->addWidget(DecoFrame);
  column->addLayout(Row({AddToTemplate, SelectedMasterColor, MasterColorMfg, MasterColorName}));
  column->addWidget(TemplateFrame);
  column->addLayout(
      Row({RemoveFromTemplate, SelectedTemplateColor, TemplateColorMfg, TemplateColorName}));
  column->addStretch();
  return column;
}

QWidget* TemplateShop::buildPreviewArea() {
  // The previews come first, so that the patch and the buttons over their lower half stay on
  // top of them and usable.
  auto* area = new QWidget(this);
  // Both views draw the same canvas, preview_; showPhotoPreview decides which of them is visible.
  PortraitImage = Named(new CanvasView(preview_, area), "PortraitImage");
  LandscapeImage = Named(new CanvasView(preview_, area), "LandscapeImage");
  PortraitColor = NamedPatch(area, "PortraitColor");
  LandscapeColor = NamedPatch(area, "LandscapeColor");
  PictureAdd = NamedButton(area, "PictureAdd", QStringLiteral("Add To Template"));
  PhotoTemplate =
      NamedButton(area, "PhotoTemplate", QStringLiteral("Load Template With Current Photo Colors"),
                  QStringLiteral("Reload the selected template with colors from the "
                                 "current photo"));
  // The patch and the buttons keep their places relative to the preview's corner, wider where
  // their captions need it.
  for (QLabel* patch : {PortraitColor, LandscapeColor}) patch->move(64, 344);
  PictureAdd->setGeometry(64, 368, std::max(105, PictureAdd->sizeHint().width()),
                          PictureAdd->sizeHint().height());
  // The area's size below is derived from this rectangle. QRect's right() and bottom() name the
  // last pixel inside it, hence the + 1: at x 40 with width 233, right() is 272 and the area must
  // be 273 wide; at y 416 with height 25, bottom() is 440 and the area is 441 high.
  PhotoTemplate->setGeometry(40, 416, std::max(233, PhotoTemplate->sizeHint().width()),
                             std::max(25, PhotoTemplate->sizeHint().height()));
  // The previews may reach below the buttons; the area shows as much of them as the window
  // shows of its other columns.
  area->setFixedSize(
      std::max(FitPhotoPreview(true, 0, 0).width, PhotoTemplate->geometry().right() + 1),
      PhotoTemplate->geometry().bottom() + 1);
  return area;
}

QBoxLayout* TemplateShop::buildTemplateColumn() {
  Label1 = Named(new QLabel(QStringLiteral("Templates"), this), "Label1");
  TemplateListBox = Named(new QListWidget(this), "TemplateListBox");
  TemplateListBox->setMinimumSize(105, 160);
  FitListToEntries(TemplateListBox);
  AddNew = NamedButton(this, "AddNew", QStringLiteral("Add"), QStringLiteral("Add a new template"));
  Delete = NamedButton(this, "Delete", QStringLiteral("Delete"),
                       QStringLiteral("Remove the selected template"));
  PaintsToBuyLabel =
      Named(new QLabel(QStringLiteral("Paints To Buy"), this), "PaintsToBuyLabel");
  PaintsToBuy = Named(new QSpinBox(this), "PaintsToBuy");
  // The lower bound of 1 means a suggestion is never asked for zero paints.
  PaintsToBuy->setRange(1, 100);
  PaintsToBuy->setValue(12);
  SuggestPaintsToBuy = NamedButton(
      this, "SuggestPaintsToBuy", QStringLiteral("Suggest Paints To Buy"),
      QStringLiteral("Make a new template of the paints of the selected paint sets that, alone "
                     "and mixed two at a time, come nearest to the current photo"));
  QuitTemplates = NamedButton(this, "QuitTemplates", QStringLiteral("Close"));
  MixCaption = Named(new QLabel(QStringLiteral("Mix 1:1"), this), "MixCaption");
  MixedMasterColor = NamedPatch(this, "MixedMasterColor");
  MixedMasterHex = Named(new QLabel(this), "MixedMasterHex");
  // The mix controls appear only after two different master paints have been picked; see
  // showMasterMix.
  for (QLabel* mix : {MixCaption, MixedMasterColor, MixedMasterHex}) {
    KeepRoomWhenHidden(mix);
    mix->hide();
  }

  auto* column = new QVBoxLayout;
  column->addWidget(Label1);
  column->addWidget(TemplateListBox);
  column->addLayout(Row({AddNew, Delete}));
  column->addSpacing(16);
  column->addLayout(Row({PaintsToBuyLabel, PaintsToBuy}));
  column->addWidget(SuggestPaintsToBuy);
  column->addSpacing(16);
  for (QWidget* mix : {MixCaption, MixedMasterColor, MixedMasterHex}) column->addWidget(mix);
  column->addStretch();
  column->addWidget(QuitTemplates, 0, Qt::AlignRight);
  return column;
}

// TemplateOpen starts as true while open_ is still empty, so the master palette is first drawn
// against a template without paints. fillTemplateList at the end sets the lasting state, either by
// opening the first template or by marking nothing as open. It comes last because opening a
// template uses the palettes and buttons prepared above.
void TemplateShop::Form_Load() {
  TemplateOpen = true;
  RemoveFromTemplate->setEnabled(false);
  AddToTemplate->setEnabled(false);
  PictureAdd->setEnabled(false);
  UpdateMasterColors();
  showPhotoPreview();

  TemplateListing listing;
  const Status listed = StartupTemplateListing(data_.folder, listing);
  // A failed listing is reported, but the list is filled all the same, so the window comes up in a
  // defined state.
  if (!listed) showFailure(listed);
  fillTemplateList(listing);
}

void TemplateShop::showPhotoPreview() {
  // Before any photo is loaded there is no proportion: the preview stays empty, and a click on
  // it picks nothing.
  previewSize_ = data_.PhotoLoaded ? FitPhotoPreview(data_.PictureIsLandscape, data_.AspectWidth,
                                                     data_.AspectHeight)
                                   : FitPhotoPreview(true, 0, 0);
  const QColor background = palette().color(QPalette::Window);
  DrawPhotoPreview(preview_, data_.PhotoLoaded ? data_.CaptureFrame : Canvas(), previewSize_,
                   RGB(background.red(), background.green(), background.blue()));
  // The orientation picks one view and its patch and hides the other pair, which is why
  // eventFilter passes PhotoImage_MouseUp the patch that goes with the clicked view.
  CanvasView* shown = previewSize_.landscape ? LandscapeImage : PortraitImage;
  CanvasView* hidden = previewSize_.landscape ? PortraitImage : LandscapeImage;
  // PhotoImage_MouseUp reads a click position as a pixel position in preview_, so the view gets
  // exactly the preview's size.
  shown->setGeometry(0, 0, previewSize_.width, previewSize_.height);
  shown->refresh();
  shown->show();
  hidden->hide();
  LandscapeColor->setVisible(previewSize_.landscape);
  PortraitColor->setVisible(!previewSize_.landscape);
  // A photoWidth of 0 is the mark of "no photo" here and in PhotoImage_MouseUp.
  if (previewSize_.photoWidth == 0) {
    shown->setToolTip(QStringLiteral("Load a photo to pick its colors here"));
  }
}

// Rebuilds the list and always ends in one of two states: the first template opened, or the
// kNoTemplates entry shown with nothing open and the editing buttons disabled. The earlier
// selection is not kept; a caller that wants another entry selects it afterwards, as
// finishSuggestion does.
void TemplateShop::fillTemplateList(const TemplateListing& listing) {
  const std::vector<std::string>& names = listing.names;
  ShowSkippedTemplates(listing.notes, TemplateListBox, Label1);
  // Clearing and refilling change the current entry. With signals blocked until the function
  // returns, the first template is opened once, by the direct call at the end, and not a second
  // time through currentItemChanged.
  const QSignalBlocker quiet(TemplateListBox);
  TemplateListBox->clear();
  TemplateFileCount = static_cast<int>(names.size());
  for (const std::string& name : names) {
    TemplateListBox->addItem(ToQString(name));
    TemplateListBox->item(TemplateListBox->count() - 1)->setToolTip(ToQString(name));
  }
  Delete->setEnabled(!names.empty());
  PhotoTemplate->setEnabled(!names.empty());
  if (names.empty()) {
    TemplateListBox->addItem(ToQString(kNoTemplates));
    // Nothing is open: no paint can be added to or removed from a template.
    TemplateOpen = false;
    open_ = OpenTemplate{};
    UpdateTemplateFrame();
    // UpdateTemplateFrame has just written a title with an empty template name and a count of 0;
    // this replaces it.
    TemplateFrame->setTitle(QStringLiteral("Selected Template Paints"));
    UpdateMasterColors();
    AddToTemplate->setEnabled(false);
    RemoveFromTemplate->setEnabled(false);
    PictureAdd->setEnabled(false);
    return;
  }
  TemplateListBox->setCurrentRow(0);
  TemplateListBox_Click(TemplateListBox->item(0));
}

// With an empty library this returns the kNoTemplates entry too, which CheckNewTemplateName takes
// to mean that there are no names.
QStringList TemplateShop::listedNames() const {
  QStringList names;
  for (int i = 0; i < TemplateListBox->count(); ++i) names << TemplateListBox->item(i)->text();
  return names;
}

// Opens the template of the given entry and brings palettes, picks, buttons and title in line with
// it. The order matters: open_ and TemplateOpen are settled first, then both palettes are redrawn
// from them, and only then are the buttons set, since they depend on the redrawn hits.
void TemplateShop::TemplateListBox_Click(QListWidgetItem* item) {
  // The placeholder entry is no template, and trying to load it would report a missing file.
  if (TemplateListBox->item(0)->text() == ToQString(kNoTemplates)) return;
  TemplateFrame->hide();
  const std::string name = item->text().toStdString();
  // Whatever was picked in the last template's palette does not belong to this one.
  TemplatePick = 0;
  RemoveFromTemplate->setEnabled(false);
  TemplateColorMfg->hide();
  TemplateColorName->hide();

  const Status loaded = LoadTemplate(data_.folder, name, open_);
  TemplateOpen = loaded.ok();
  if (!loaded) {
    // The file stays as it is: nothing is shown from it and no edit can write over it.
    open_ = OpenTemplate{name, {}};
    showFailure(loaded);
  }
  UpdateTemplateFrame();
  UpdateMasterColors();
  // UpdateMasterColors has just rebuilt MasterHits, so InTemplate speaks of the newly opened
  // template. MasterPick is used as an index only if a paint was picked at all. A paint picked
  // earlier thus stays ready to be added to the next template, unless that one already holds it.
  const bool pickFree =
      MasterPaintPicked && !MasterHits[static_cast<std::size_t>(MasterPick)].InTemplate;
  AddToTemplate->setEnabled(TemplateOpen && pickFree);
  PictureAdd->setEnabled(TemplateOpen && PhotoPick > 0);
  PhotoTemplate->setEnabled(TemplateOpen);
  TemplateFrame->show();
  // Replaces the title set by UpdateTemplateFrame: a template with 12 paints now reads "Selected
  // Template Paints [12 Colors]".
  TemplateFrame->setTitle(
      TemplateOpen
          ? QStringLiteral("Selected Template Paints [%1 Colors]").arg(open_.TemplateCount())
          : QStringLiteral("Template '%1' cannot be read").arg(item->text()));
}

// Redraws the master palette and renews MasterHits, which both the click lookup and the InTemplate
// check rely on. It must therefore run after every change to open_ or TemplateOpen.
void TemplateShop::UpdateMasterColors() {
  DecoFrame->setTitle(
      QStringLiteral("Tessaro Available Paints [%1]").arg(data_.MasterColors.count()));
  // The qualification is needed: inside the class the plain name finds this method and hides the
  // free function.
  MasterHits = tessaro::UpdateMasterColors(masterCanvas_, data_.MasterColors,
                                           TemplateOpen ? &open_.TemplatePaints : nullptr);
  TessaroPalette->refresh();
}

// Redraws the open template's palette and renews TemplateHits. A template Autumn with 12 paints
// gets the title "Template 'Autumn' [12]"; that form stays after an edit, whereas
// TemplateListBox_Click puts its own title over it.
void TemplateShop::UpdateTemplateFrame() {
  TemplateFrame->setTitle(QStringLiteral("Template '%1' [%2]")
                              .arg(ToQString(open_.TemplateName))
                              .arg(open_.TemplateCount()));
  TemplateHits = tessaro::UpdateTemplateFrame(templateCanvas_, open_.TemplatePaints);
  TemplatePalette->refresh();
}

bool TemplateShop::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip &&
      (watched == TessaroPalette || watched == TemplatePalette)) {
    showPaletteTooltip(static_cast<QWidget*>(watched), static_cast<const QHelpEvent&>(*event));
    // Returning true ends the event here, so the canvas does not handle the tooltip a second time.
    // Mouse releases below are passed on to the base class instead.
    return true;
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    const QPointF position = static_cast<QMouseEvent*>(event)->position();
    if (watched == TessaroPalette) TessaroPalette_MouseUp(position);
    if (watched == TemplatePalette) TemplatePalette_MouseUp(position);
    if (watched == LandscapeImage) PhotoImage_MouseUp(position, LandscapeColor);
    if (watched == PortraitImage) PhotoImage_MouseUp(position, PortraitColor);
  }
  return QWidget::eventFilter(watched, event);
}

void TemplateShop::showPaletteTooltip(QWidget* canvas, const QHelpEvent& event) {
  const bool master = canvas == TessaroPalette;
  const int slot =
      FindSwatch(master ? MasterHits : TemplateHits, event.pos().x(), event.pos().y(), false);
  const Palette& paints = master ? data_.MasterColors : open_.TemplatePaints;
  // Slots count from 1, so 0 means the pointer is over no swatch and no paint is passed.
  ShowSwatchTooltip(event, canvas, slot > 0 ? &paints[slot] : nullptr);
}

void TemplateShop::TessaroPalette_MouseUp(const QPointF& position) {
  const int i =
      FindSwatch(MasterHits, RoundHalfEven(position.x()), RoundHalfEven(position.y()), true);
  // A click beside the swatches only disables the button; the last picked paint, its patch and the
  // mix stay as they are.
  if (i == 0) {
    AddToTemplate->setEnabled(false);
    return;
  }
  const PaintRecord& paint = data_.MasterColors[i];
  ShowColor(SelectedMasterColor, paint.color());
  MasterColorMfg->setText(ToQString(paint.Mfg));
  MasterColorName->setText(ToQString(paint.ColorName));
  MasterPaintPicked = true;
  // Remembers the last different pick for the mix. Picking 5 and then 8 leaves 5 as the earlier
  // one; clicking 8 again changes nothing, so the mix is not 8 with itself; clicking 5 next makes
  // 8 the earlier one.
  if (i != MasterPick) EarlierMasterPick = MasterPick;
  MasterPick = i;
  AddToTemplate->setEnabled(TemplateOpen);
  showMasterMix();
}

void TemplateShop::showMasterMix() {
  // 0 means that only one paint has been picked so far, so there is nothing to mix.
  if (EarlierMasterPick == 0) return;
  const PaintRecord& earlier = data_.MasterColors[EarlierMasterPick];
  const PaintRecord& latest = data_.MasterColors[MasterPick];
  const RgbComponents colors[] = {GetRgb(earlier.color()), GetRgb(latest.color())};
  const int parts[] = {1, 1};
  const RgbComponents predicted = PredictMix(colors, parts);
  ShowColor(MixedMasterColor, RGB(predicted.red, predicted.green, predicted.blue));
  // name() writes the colour as # and six lower-case hex digits: red 255, green 128, blue 0 reads
  // #ff8000.
  MixedMasterHex->setText(QColor(predicted.red, predicted.green, predicted.blue).name());
  MixedMasterColor->setToolTip(
      ToQString(RecipeText(MixedPaint({PartOf(earlier, 1), PartOf(latest, 1)}, predicted))) +
      QStringLiteral(" (predicted; try it on a test dab)"));
  for (QLabel* mix : {MixCaption, MixedMasterColor, MixedMasterHex}) mix->show();
}

void TemplateShop::TemplatePalette_MouseUp(const QPointF& position) {
  TemplatePick = FindSwatch(TemplateHits, position.x(), position.y(), false);
  // Here a click beside the swatches does drop the pick, since TemplatePick has already been
  // overwritten with 0.
  if (TemplatePick == 0) {
    RemoveFromTemplate->setEnabled(false);
    return;
  }
  const PaintRecord& paint = open_.TemplatePaints[TemplatePick];
  ShowColor(SelectedTemplateColor, paint.color());
  TemplateColorMfg->setText(ToQString(paint.Mfg));
  TemplateColorName->setText(ToQString(paint.ColorName));
  TemplateColorMfg->show();
  TemplateColorName->show();
  RemoveFromTemplate->setEnabled(TemplateOpen);
}

// Finds the paint for the clicked preview pixel. PhotoPick is a slot in data_.MasterColors, not a
// colour, and a click without a match leaves the earlier pick and its patch in place.
void TemplateShop::PhotoImage_MouseUp(const QPointF& position, QLabel* patch) {
  if (previewSize_.photoWidth == 0) return;
  RgbComponents color =
      GetRgb(preview_.pixel(RoundHalfEven(position.x()), RoundHalfEven(position.y())));
  const int index = services_.ColorMatch(color);
  if (index == 0) return;
  ShowColor(patch, RGB(color.red, color.green, color.blue));
  // The button is offered only if the open template does not hold the matched paint's colour yet.
  PictureAdd->setEnabled(TemplateOpen &&
                         !HoldsColor(open_.TemplatePaints, data_.MasterColors[index]));
  PhotoPick = index;
}

// The one way for edits to reach the disk. The file is written first and open_ replaced only on
// success, so after a failed write the window still shows the paints it had before. Both palettes
// are redrawn afterwards because their hits describe the old paints. Callers use the result to
// decide whether to change their buttons and picks.
bool TemplateShop::saveTemplate(const Palette& paints) {
  if (!TemplateOpen) return false;
  const OpenTemplate edited{open_.TemplateName, paints};
  if (const Status saved = SaveTemplate(data_.folder, edited); !saved) {
    showFailure(saved);
    return false;
  }
  open_ = edited;
  UpdateTemplateFrame();
  UpdateMasterColors();
  return true;
}

void TemplateShop::showFailure(const Status& status) {
  messages_.show(this, QString::fromStdString(status.message()), kTitle, MessageBoxes::Buttons::Ok,
                 MessageBoxes::Icon::Warning);
}

void TemplateShop::AddToTemplate_Click() {
  if (!TemplateOpen || !MasterPaintPicked) return;
  Palette paints = open_.TemplatePaints;
  paints.append(data_.MasterColors[MasterPick]);
  // After a successful save the paint is in the template and the button goes off; after a failure
  // it stays on for another try.
  if (saveTemplate(paints)) AddToTemplate->setEnabled(false);
}

void TemplateShop::RemoveFromTemplate_Click() {
  if (!TemplateOpen || TemplatePick == 0) return;
  Palette paints = open_.TemplatePaints;
  // The paint is removed from the local copy, so a refusal leaves open_ and the file untouched.
  if (const std::optional<TemplateRefusal> refused = RemoveTemplatePaint(paints, TemplatePick)) {
    messages_.show(this, ToQString(refused->text), ToQString(refused->title));
    return;
  }
  if (!saveTemplate(paints)) return;
  // The slot number refers to the paints before the removal: after taking paint 5 out of 5 there
  // is no slot 5 any more. On a failed save the paint is still there, and the pick stays valid.
  TemplatePick = 0;
  RemoveFromTemplate->setEnabled(false);
}

void TemplateShop::PictureAdd_Click() {
  if (!TemplateOpen || PhotoPick == 0) return;
  Palette paints = open_.TemplatePaints;
  if (const std::optional<TemplateRefusal> refused =
          AddPhotoPaint(paints, data_.MasterColors[PhotoPick])) {
    messages_.show(this, ToQString(refused->text), ToQString(refused->title));
    return;
  }
  saveTemplate(paints);
}

void TemplateShop::PhotoTemplate_Click() {
  if (!data_.PhotoLoaded) {
    messages_.show(this, QStringLiteral("You must first load a photo into the Tessaro"),
                   QStringLiteral("No Photo!"));
    close();
    // close() has already run handOver, so the owner has been told before its window is activated.
    // The deletion asked for by WA_DeleteOnClose is deferred to the event loop, which is why
    // parentWidget() can still be called here.
    if (parentWidget() != nullptr) parentWidget()->activateWindow();
    return;
  }
  if (!TemplateOpen) return;
  // The question is asked only when there are paints to lose; an empty template is filled straight
  // away.
  if (open_.TemplateCount() != 0 &&
      messages_.show(this, ConfirmationText(), QStringLiteral("Caution"),
                     MessageBoxes::Buttons::OkCancel) != MessageBoxes::Answer::Ok) {
    return;
  }
  hide();
  const Status converted = services_.convertPhoto();
  // The window comes back before the result is looked at; otherwise the return after a failure
  // would leave it hidden.
  show();
  if (!converted) {
    showFailure(converted);
    return;
  }
  saveTemplate(data_.PaintColors);
}

// Opens the name entry without blocking and runs created once its template exists. Only one entry
// is open at a time, and a further request just raises it. The entry deletes itself on closing,
// which makes nameEntry_ null again.
void TemplateShop::openNameEntry(const std::function<void(const QString&)>& created) {
  if (!nameEntry_.isNull()) {
    nameEntry_->raise();
    return;
  }
  nameEntry_ = new TemplateNameEntry(
      data_.folder, messages_, [this] { return listedNames(); }, this);
  connect(nameEntry_, &TemplateNameEntry::templateCreated, this, created);
  nameEntry_->show();
}

void TemplateShop::AddNew_Click() {
  openNameEntry([this](const QString&) { UpdateTemplateLists(); });
}

// The name is asked for first, because the suggestion needs a template file to write to; the
// computation begins only when the entry reports that file as created.
void TemplateShop::SuggestPaintsToBuy_Click() {
  if (!data_.PhotoLoaded) {
    messages_.show(this, QStringLiteral("You must first load a photo into the Tessaro"),
                   QStringLiteral("No Photo!"));
    return;
  }
  openNameEntry([this](const QString& name) { startSuggestion(name); });
}

// Runs in three stages: the input is gathered on this thread, SuggestPaints works on another, and
// a timer on this thread waits for the result. The new template is listed at once, still empty,
// and gets its paints in finishSuggestion.
void TemplateShop::startSuggestion(const QString& name) {
  UpdateTemplateLists();
  // The paints of the selected paint sets, gathered apart from the palette the window uses.
  ProgramData sets;
  sets.MasterColors = data_.MasterColors;
  sets.PaintSets = data_.PaintSets;
  LoadColors(sets);
  std::vector<std::vector<ColorValue>> photos = {
      PhotoStippleColors(data_, WorkerPool::ofThisThread())};
  // Off until finishSuggestion, so that no second run replaces suggestion_ while the first is
  // working.
  SuggestPaintsToBuy->setEnabled(false);
  suggestionBusy_ = std::make_unique<BusyPointer>(this);
  // The task owns all it reads: paints and photo colours are moved in and the count is read now,
  // so later changes to data_ or to the spin box do not reach it. It does not capture this, and so
  // touches no widget from the other thread.
  suggestion_ =
      std::async(std::launch::async, [offered = std::move(sets.PaintColors),
                                      photos = std::move(photos), count = PaintsToBuy->value()] {
        constexpr int kMixesOfTwo = 2;
        return SuggestPaints(offered, photos, count, kMixesOfTwo, WorkerPool::ofThisThread());
      });
  if (suggestionDone_ == nullptr) suggestionDone_ = new QTimer(this);
  // The timer is reused, and its old handler still carries the previous template's name; left
  // connected, it would call finishSuggestion for that name as well.
  suggestionDone_->disconnect();
  connect(suggestionDone_, &QTimer::timeout, this, [this, name] {
    // A wait of zero seconds only asks for the state, so the window keeps responding between
    // ticks.
    if (suggestion_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      finishSuggestion(name);
    }
  });
  constexpr int kLookEveryMilliseconds = 50;
  suggestionDone_->start(kLookEveryMilliseconds);
}

void TemplateShop::finishSuggestion(const QString& name) {
  // Stopped first because get() below takes the result out of the future, and a further tick would
  // find it without one.
  suggestionDone_->stop();
  suggestionBusy_.reset();
  SuggestPaintsToBuy->setEnabled(true);
  Palette paints;
  // paints is a data member of the object get() returns, so the loop keeps that whole temporary
  // object alive until it ends.
  for (const SuggestedPaint& suggested : suggestion_.get().paints) paints.append(suggested.paint);
  const Status written = WriteTemplateFile(TemplatePath(data_.folder, name.toStdString()), paints);
  if (!written) showFailure(written);
  // The list is refreshed after the write, so a template that ends up in the first row is opened
  // with its new paints already. For any other row, setCurrentItem triggers the opening through
  // currentItemChanged; for the first row it changes nothing and no signal is needed.
  UpdateTemplateLists();
  const QList<QListWidgetItem*> items = TemplateListBox->findItems(name, Qt::MatchExactly);
  if (!items.isEmpty()) TemplateListBox->setCurrentItem(items.first());
}

void TemplateShop::Delete_Click() {
  // open_ keeps the name even when the file could not be read, so such a template can be deleted
  // here too.
  if (DeleteTemplateAsked(this, messages_, data_.folder, open_.TemplateName, TemplateFileCount)) {
    UpdateTemplateLists();
  }
}

// Reads the folder afresh, without creating it as Form_Load's listing does, and opens the first
// template again.
void TemplateShop::UpdateTemplateLists() { fillTemplateList(ListTemplateLibrary(data_.folder)); }

void TemplateShop::QuitTemplates_Click() { close(); }

// Tells the owner once that the window is finished, however often this is called. The flag is set
// before anything else, so a call arriving while the name entry closes returns at once.
void TemplateShop::handOver() {
  if (handedOver_) return;
  handedOver_ = true;
  if (!nameEntry_.isNull()) nameEntry_->close();
  services_.closed();
}

void TemplateShop::closeEvent(QCloseEvent* event) {
  // The close box works like "Close", so the main window's menus are never left locked.
  handOver();
  event->accept();
}

}  // namespace tessaro
