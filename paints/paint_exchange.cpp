/*
 * Runs a window that swaps single paints of the palette for candidates from the selected paint
 * sets. The edited palette lives in matcher_: clicking a swatch selects a slot and finds its
 * candidates, an exchange changes that slot, and data_.PaintColors gets the result in
 * Accept_Click. A transfer of a paint set works on data_.PaintSets at once, and closing the window
 * does not take it back. It renews the list of selected sets, the candidates and the match rows in
 * that order, as each step reads what the one before left.
 */
#include "paints/paint_exchange.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <initializer_list>
#include <utility>

#include "paints/catalogue.h"
#include "paints/color_match_chart.h"
#include "paints/color_swatch.h"
#include "program/busy_pointer.h"
#include "program/window_layout.h"

namespace tessaro {

namespace {

// These captions are also state: Transfer_Click compares the button's text with kRemove to tell
// the direction. A caption set from anywhere else must therefore come from these two constants.
const QString kAdd = QStringLiteral(">>");
const QString kRemove = QStringLiteral("<<");
const QString kNone = QStringLiteral("None");
const QString kCaption = QStringLiteral("Paint Exchange");

// The corner of the swatch places inside their frame.
const QPoint kSwatchOrigin(8, 16);

QString ToQString(const std::string& text) { return QString::fromStdString(text); }

template <typename Control>
Control* Named(Control* control, const QString& name) {
  control->setObjectName(name);
  return control;
}

template <typename Control>
Control* Named(Control* control, const char* name) {
  return Named(control, QString::fromLatin1(name));
}

// A label at least as wide as its column, wider for a longer text.
QLabel* NamedLabel(QWidget* parent, const QString& name, const QString& text, int width) {
  auto* label = Named(new QLabel(text, parent), name);
  label->setMinimumWidth(width);
  return label;
}

// A patch that shows a paint's colour; it takes no clicks.
ColorSwatch* NamedSwatch(QWidget* parent, const QString& name) {
  auto* swatch = Named(new ColorSwatch(parent), name);
  swatch->setFixedSize(81, 25);
  swatch->setEnabled(false);
  return swatch;
}

// The default for printSetup_. The dialog works on the caller's printer, so after true the chosen
// printer, file and page layout are read from that object; after false PrintColorMatch_Click
// prints nothing.
bool ShowPrintDialog(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(QStringLiteral("Print Color Match Chart"));
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

// data and messages are kept as references and must outlive the window. matcher_ starts from the
// palette as it is now, and the controls must exist before Form_Load fills them.
PaintExchange::PaintExchange(ProgramData& data, MessageBoxes& messages, MainWindowHooks hooks,
                             QWidget* parent)
    : QWidget(parent, Qt::Window),
      data_(data),
      messages_(messages),
      hooks_(std::move(hooks)),
      printSetup_(ShowPrintDialog),
      matcher_(data.PaintColors) {
  setObjectName(QStringLiteral("PaintExchange"));
  setWindowTitle(kCaption);
  // Closing deletes the window object, so a pointer to it must not be used after close().
  // Accept_Click calls hide() instead, which keeps the object and its matcher state.
  setAttribute(Qt::WA_DeleteOnClose);
  buildControls();
  Form_Load();
}

void PaintExchange::buildControls() {
  ColorFrame = Named(new QGroupBox(QStringLiteral("Current Paint Colors"), this), "ColorFrame");
  // The swatches take the places worked out for the frame's inside, below its title.
  swatchArea_ = new QWidget(ColorFrame);
  // The area is smaller by the origin because layOutSwatches subtracts the same origin from each
  // spot: a spot at (8, 16) of the frame lands at (0, 0) here.
  swatchArea_->setFixedSize(kSwatchFrameWidth - kSwatchOrigin.x(),
                            kSwatchFrameHeight - kSwatchOrigin.y());
  (new QVBoxLayout(ColorFrame))->addWidget(swatchArea_);
  KeepRoomWhenHidden(ColorFrame);

  Label3 = Named(new QLabel(QStringLiteral("Selected Paint:"), this), "Label3");
  SelectedPaintColor = NamedSwatch(this, QStringLiteral("SelectedPaintColor"));
  SelectedColorMfg = NamedLabel(this, "SelectedColorMfg", kNone, 81);
  SelectedColorName = NamedLabel(this, "SelectedColorName", kNone, 209);
  SelectedColorPartnumber = NamedLabel(this, "SelectedColorPartnumber", kNone, 81);
  auto* selection = new QHBoxLayout;
  for (QWidget* control :
       std::initializer_list<QWidget*>{Label3, SelectedPaintColor, SelectedColorMfg,
                                       SelectedColorName, SelectedColorPartnumber}) {
    selection->addWidget(control);
  }
  selection->addStretch();

  Frame1 = Named(new QGroupBox(QStringLiteral("Color Matches"), this), "Frame1");
  auto* matches = new QGridLayout(Frame1);
  // The arrays count rows from 0, the matcher and Exchange_Click from 1. The object names follow
  // both: row j = 0 holds the button Exchange1 next to the swatch MatchColor0, and its click calls
  // Exchange_Click(1).
  for (int j = 0; j < kMatchRows; ++j) {
    const QString row = QString::number(j);
    Exchange[j] = new QPushButton(QStringLiteral("Exchange"), Frame1);
    Exchange[j]->setObjectName(QStringLiteral("Exchange%1").arg(j + 1));
    MatchColor[j] = NamedSwatch(Frame1, QStringLiteral("MatchColor") + row);
    MatchMfg[j] = NamedLabel(Frame1, "MatchMfg" + row, kNone, 153);
    MatchColorName[j] = NamedLabel(Frame1, "MatchColorName" + row, kNone, 209);
    MatchPartNumber[j] = NamedLabel(Frame1, "MatchPartNumber" + row, kNone, 81);
    QWidget* columns[] = {Exchange[j], MatchColor[j], MatchMfg[j], MatchColorName[j],
                          MatchPartNumber[j]};
    for (int column = 0; column < 5; ++column) matches->addWidget(columns[column], j, column);
    connect(Exchange[j], &QPushButton::clicked, this, [this, j] { Exchange_Click(j + 1); });
  }
  matches->setColumnStretch(5, 1);

  Label1 = Named(new QLabel(QStringLiteral("Paint Sets"), this), "Label1");
  MfgList = Named(new QListWidget(this), "MfgList");
  Transfer = Named(new QPushButton(kAdd, this), "Transfer");
  Transfer->setToolTip(QStringLiteral("Move Paint Sets into and out of Selected Sets"));
  Label2 = Named(new QLabel(QStringLiteral("Selected Sets"), this), "Label2");
  SelectedPaintsList = Named(new QListWidget(this), "SelectedPaintsList");
  MakeTemplate =
      Named(new QPushButton(QStringLiteral("Send Colors To Template"), this), "MakeTemplate");
  Accept = Named(new QPushButton(QStringLiteral("Accept"), this), "Accept");
  PrintColorMatch =
      Named(new QPushButton(QStringLiteral("Print Color Match Chart"), this), "PrintColorMatch");
  Command1 = Named(new QPushButton(QStringLiteral("Close"), this), "Command1");

  auto* sets = new QGridLayout;
  sets->addWidget(Label1, 0, 0);
  sets->addWidget(MfgList, 1, 0);
  sets->addWidget(Transfer, 1, 1, Qt::AlignVCenter);
  sets->addWidget(Label2, 0, 2);
  sets->addWidget(SelectedPaintsList, 1, 2);
  for (QListWidget* list : {MfgList, SelectedPaintsList}) {
    list->setMinimumSize(121, 160);
    FitListToEntries(list);
  }
  auto* commands = new QGridLayout;
  commands->addWidget(MakeTemplate, 0, 1);
  commands->addWidget(Accept, 1, 1);
  commands->setRowStretch(2, 1);
  commands->addWidget(PrintColorMatch, 3, 0);
  commands->addWidget(Command1, 3, 1);
  auto* lower = new QHBoxLayout;
  lower->addLayout(sets);
  lower->addStretch();
  lower->addLayout(commands);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ColorFrame);
  layout->addLayout(selection);
  layout->addWidget(Frame1);
  layout->addLayout(lower);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(MfgList, &QListWidget::itemClicked, this, &PaintExchange::MfgList_Click);
  connect(SelectedPaintsList, &QListWidget::itemClicked, this,
          &PaintExchange::SelectedPaintsList_Click);
  connect(Transfer, &QPushButton::clicked, this, &PaintExchange::Transfer_Click);
  connect(MakeTemplate, &QPushButton::clicked, this, &PaintExchange::MakeTemplate_Click);
  connect(Accept, &QPushButton::clicked, this, &PaintExchange::Accept_Click);
  connect(PrintColorMatch, &QPushButton::clicked, this, &PaintExchange::PrintColorMatch_Click);
  connect(Command1, &QPushButton::clicked, this, &PaintExchange::Command1_Click);
}

// The order matters: layOutSwatches creates the entries of Am that UpdateCurrentColors indexes,
// and listSelectedSets fills the list from which LoadSwapColors takes its set names. The buttons
// start disabled because nothing is selected or exchanged yet.
void PaintExchange::Form_Load() {
  for (QPushButton* button : Exchange) button->setEnabled(false);
  MakeTemplate->setEnabled(false);
  Accept->setEnabled(false);

  ColorFrame->hide();
  layOutSwatches();
  UpdateCurrentColors();
  ColorFrame->show();

  // Sets count from 1 and unnamed ones are left out, so a row of MfgList does not give a set's
  // index; from here on a set is identified by its name.
  for (int j = 1; j <= data_.PaintSetCount(); ++j) {
    if (!data_.PaintSets[j].Name.empty()) MfgList->addItem(ToQString(data_.PaintSets[j].Name));
  }
  listSelectedSets();
  LoadSwapColors();
}

// Appends one swatch to Am for each spot, so a second run would add them all again.
// UpdateCurrentColors needs an entry for each paint, which holds as long as an exchange keeps the
// number of paints.
void PaintExchange::layOutSwatches() {
  const SwatchLayout layout = LayOutSwatches(matcher_.CurrentColors().count());
  for (std::size_t k = 0; k < layout.spots.size(); ++k) {
    auto* swatch = Named(new ColorSwatch(swatchArea_), QStringLiteral("Am%1").arg(k));
    swatch->setGeometry(layout.spots[k][0] - kSwatchOrigin.x(),
                        layout.spots[k][1] - kSwatchOrigin.y(), layout.size, layout.size);
    // The selected paint's swatch is marked; choosing another moves the mark.
    swatch->setCheckable(true);
    // Auto-exclusive buttons form a group with their siblings, so the mark is unique because all
    // these swatches have swatchArea_ as their parent.
    swatch->setAutoExclusive(true);
    const int n = static_cast<int>(k);
    connect(swatch, &ColorSwatch::clicked, this, [this, n] { Am_Click(n); });
    Am.push_back(swatch);
  }
}

void PaintExchange::UpdateCurrentColors() {
  const Palette& current = matcher_.CurrentColors();
  for (int i = 1; i <= current.count(); ++i) {
    ColorSwatch* swatch = Am[static_cast<std::size_t>(i - 1)];
    swatch->setColor(current[i].color());
    swatch->setToolTip(ToQString(SwatchTooltip(i, current[i])));
    swatch->setEnabled(true);
  }
}

void PaintExchange::listSelectedSets() {
  SelectedPaintsList->clear();
  for (const std::string& name : SelectedSetNames(data_.PaintSets)) {
    SelectedPaintsList->addItem(ToQString(name));
  }
}

// Takes the set names from the list entries, so listSelectedSets must have run since the last
// change of the sets. Rows found earlier name slots of the old candidates and must be found again.
void PaintExchange::LoadSwapColors() {
  std::vector<std::string> sets;
  for (int i = 0; i < SelectedPaintsList->count(); ++i) {
    sets.push_back(SelectedPaintsList->item(i)->text().toStdString());
  }
  matcher_.LoadSwapColors(data_.MasterColors, sets);
}

// Needs a selected paint: with slot 0 the index into Am would be -1, which the cast turns into a
// huge unsigned number. The Exchange buttons are not touched here.
void PaintExchange::showSelection() {
  const PaintRecord& paint = matcher_.CurrentColors()[matcher_.SelectedSlot()];
  Am[static_cast<std::size_t>(matcher_.SelectedSlot() - 1)]->setChecked(true);
  SelectedPaintColor->setColor(paint.color());
  SelectedColorMfg->setText(ToQString(paint.Mfg));
  SelectedColorName->setText(ToQString(paint.ColorName));
  SelectedColorPartnumber->setText(ToQString(paint.PartNumber));
  for (int j = 0; j < kMatchRows; ++j) {
    const int slot = matcher_.MatchSlot(j + 1);
    const RgbComponents color = matcher_.MatchColor(j + 1);
    MatchColor[j]->setColor(RGB(color.red, color.green, color.blue));
    const PaintRecord* candidate = slot > 0 ? &matcher_.SwapColors()[slot] : nullptr;
    MatchMfg[j]->setText(candidate != nullptr ? ToQString(candidate->Mfg) : kNone);
    MatchColorName[j]->setText(candidate != nullptr ? ToQString(candidate->ColorName) : kNone);
    MatchPartNumber[j]->setText(candidate != nullptr ? ToQString(candidate->PartNumber) : kNone);
  }
}

// n counts from 0 as Am does: the third swatch passes 2 and selects slot 3.
void PaintExchange::Am_Click(int n) {
  matcher_.SelectPaint(n + 1);
  showSelection();
  // A row without any candidate has nothing to exchange.
  for (int j = 0; j < kMatchRows; ++j) Exchange[j]->setEnabled(matcher_.MatchSlot(j + 1) > 0);
}

void PaintExchange::Exchange_Click(int row) {
  switch (matcher_.Exchange(row)) {
    case ColorMatcher::ExchangeResult::NoCandidate: return;
    case ColorMatcher::ExchangeResult::AlreadyInPalette:
      messages_.show(
          this, ToQString(AlreadyInPaletteText(matcher_.SwapColors()[matcher_.MatchSlot(row)])),
          kCaption, MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Information);
      return;
    case ColorMatcher::ExchangeResult::Exchanged: break;
  }
  UpdateCurrentColors();
  // The selected paint is now the one exchanged in; the rows stay as they were found.
  showSelection();
  // Until the first exchange the matcher holds the palette it started from, so there is nothing to
  // save or accept.
  MakeTemplate->setEnabled(true);
  Accept->setEnabled(true);
}

void PaintExchange::Accept_Click() {
  // The conversion reads the palette while it runs; it is not replaced under a running command.
  if (!hooks_.isIdle()) {
    messages_.show(this,
                   QStringLiteral("The main window is busy. Accept the paints again when its "
                                  "menus are available (a command is running or the Paint Shop "
                                  "is open)."),
                   kCaption, MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Information);
    return;
  }
  // The conversion works on data_.PaintColors, so the edited palette must be stored there before
  // the hook runs. Accept then stays disabled until another exchange succeeds.
  data_.PaintColors = matcher_.CurrentColors();
  Accept->setEnabled(false);
  // Hidden before the conversion runs: its window events are processed meanwhile, and the
  // window must not be closed under the running command.
  hide();
  if (parentWidget() != nullptr) parentWidget()->show();
  hooks_.autoChangeToStipples();
  // Comes after the conversion, so that the base is the palette as the run left it; isBasedOn()
  // answers from that base afterwards.
  matcher_.Rebase(data_.PaintColors);
}

void PaintExchange::Command1_Click() { close(); }

void PaintExchange::closeEvent(QCloseEvent* event) {
  // The close box works like "Close": the state is discarded, PaintColors stays as it is.
  if (parentWidget() != nullptr) parentWidget()->show();
  // Accepting the close deletes the window and, with it, exchanges that were not accepted.
  event->accept();
}

// Saves the matcher's palette, so exchanges need not be accepted first. When writing fails, the
// error is shown and no signal goes out, so the template lists are not read again for nothing.
void PaintExchange::MakeTemplate_Click() {
  const std::string name = AutoTemplateName(data_.PhotoName);
  const Status written =
      SendColorsToTemplate(data_.folder, data_.PhotoName, matcher_.CurrentColors());
  if (!written) {
    messages_.show(this, ToQString(written.message()), MakeTemplate->text(),
                   MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Critical);
    return;
  }
  emit templateListsChanged();
  messages_.show(this, ToQString(TemplateAddedText(name)), QStringLiteral("Template Added"));
}

void PaintExchange::MfgList_Click(QListWidgetItem* item) {
  PendingSetName = item->text();
  Transfer->setText(kAdd);
}

// The name stored here is not what a removal uses; Transfer_Click asks the list itself.
void PaintExchange::SelectedPaintsList_Click(QListWidgetItem* item) {
  PendingSetName = item->text();
  Transfer->setText(kRemove);
}

void PaintExchange::Transfer_Click() {
  const bool removing = Transfer->text() == kRemove;
  std::string name = PendingSetName.toStdString();
  // After a removal the refilled list has no selection, while PendingSetName still holds the set
  // removed before. Reading the selection gives an empty name in that case instead of the old one.
  if (removing) {
    const QListWidgetItem* chosen = SelectedPaintsList->currentItem();
    name = chosen != nullptr && chosen->isSelected() ? chosen->text().toStdString() : std::string();
  }
  if (!TransferPaintSet(data_.PaintSets, removing ? SetTransfer::Remove : SetTransfer::Add, name,
                        SelectedPaintsList->count())) {
    messages_.show(this, QStringLiteral("Cannot Remove Last Paint Set"),
                   QStringLiteral("Unable to Remove"));
    return;
  }
  listSelectedSets();
  LoadSwapColors();
  // The rows name slots of the candidates; with new candidates they are found again.
  if (matcher_.SelectedSlot() > 0) {
    matcher_.SelectPaint(matcher_.SelectedSlot());
    showSelection();
    for (int j = 0; j < kMatchRows; ++j) {
      // Buttons are only switched off here; Am_Click is the place that enables them.
      if (matcher_.MatchSlot(j + 1) == 0) Exchange[j]->setEnabled(false);
    }
  }
}

// Cancelling the dialog ends the method before the chart is made. The chart takes the matcher's
// palette, so exchanges show in it even when they were not accepted.
void PaintExchange::PrintColorMatch_Click() {
  const QString title = QStringLiteral("All Color Matches for ") + ToQString(data_.PhotoName);
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(title);
  printer.setCreator(QStringLiteral("Tessaro"));
  // Without a printer the chart can only go to a file: the dialog proposes one in "Results".
  const QString proposed =
      ToQString((data_.folder.results() / (data_.PhotoName + " Color Matches.pdf")).string());
  // A file name ending in .pdf also switches QPrinter to PDF output, which the checks below rely
  // on.
  if (QPrinterInfo::availablePrinterNames().isEmpty()) printer.setOutputFileName(proposed);
  if (!printSetup_(printer, this)) return;
  // A folder given for the file gets the proposed file's name.
  if (printer.outputFormat() == QPrinter::PdfFormat &&
      QFileInfo(printer.outputFileName()).isDir()) {
    // For a photo named Cat and the folder Out the file becomes Out/Cat Color Matches.pdf.
    printer.setOutputFileName(
        QDir(printer.outputFileName()).filePath(QFileInfo(proposed).fileName()));
  }

  const BusyPointer busy(this);
  const std::vector<ChartLine> lines = ColorMatchChart(matcher_, data_.PhotoName);
  // Every paint was examined in turn; the last one stays on show.
  if (matcher_.SelectedSlot() > 0) showSelection();
  // A chart printed to a file is written like every other file of the program.
  const bool toFile =
      printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
  // The chart goes to a file when the format is PDF and a file name is set, otherwise to the
  // printer object. The file gets the page layout chosen in the dialog.
  const Status printed =
      toFile ? SaveColorMatchChartPdf(printer.outputFileName().toStdString(), lines,
                                      title.toStdString(), ChartPageOf(printer.pageLayout()))
             : PrintColorMatchChart(printer, lines);
  if (!printed) {
    messages_.show(this, ToQString(printed.message()), PrintColorMatch->text(),
                   MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Critical);
  }
}

}  // namespace tessaro
