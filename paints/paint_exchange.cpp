#include "paints/paint_exchange.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <utility>

#include "paints/catalogue.h"
#include "paints/color_match_chart.h"
#include "paints/color_swatch.h"
#include "program/busy_pointer.h"

namespace tessaro {

namespace {

const QString kAdd = QStringLiteral(">>");
const QString kRemove = QStringLiteral("<<");
const QString kNone = QStringLiteral("None");
const QString kCaption = QStringLiteral("Paint Exchange");

// The rows of "Color Matches" start at these heights inside their frame.
constexpr int kRowY[kMatchRows] = {16, 48, 80, 112};

QString ToQString(const std::string& text) { return QString::fromStdString(text); }

template <typename Control>
Control* Place(Control* control, const QString& name, int x, int y, int width, int height) {
  control->setObjectName(name);
  control->setGeometry(x, y, width, height);
  return control;
}

QLabel* PlaceLabel(QWidget* parent, const char* name, const QString& text, int x, int y,
                   int width = 121) {
  return Place(new QLabel(text, parent), QString::fromLatin1(name), x, y, width, 17);
}

bool ShowPrintDialog(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(QStringLiteral("Print Color Match Chart"));
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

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
  setAttribute(Qt::WA_DeleteOnClose);
  buildControls();
  Form_Load();
}

void PaintExchange::buildControls() {
  ColorFrame = Place(new QGroupBox(QStringLiteral("Current Paint Colors"), this),
                     QStringLiteral("ColorFrame"), 8, 0, kSwatchFrameWidth, kSwatchFrameHeight);

  Label3 = PlaceLabel(this, "Label3", QStringLiteral("Selected Paint:"), 8, 88, 80);
  SelectedPaintColor =
      Place(new ColorSwatch(this), QStringLiteral("SelectedPaintColor"), 88, 88, 81, 25);
  SelectedPaintColor->setEnabled(false);
  SelectedColorMfg = PlaceLabel(this, "SelectedColorMfg", kNone, 176, 88, 81);
  SelectedColorName = PlaceLabel(this, "SelectedColorName", kNone, 264, 88, 209);
  SelectedColorPartnumber = PlaceLabel(this, "SelectedColorPartnumber", kNone, 480, 88, 81);

  Frame1 = Place(new QGroupBox(QStringLiteral("Color Matches"), this), QStringLiteral("Frame1"), 8,
                 128, 641, 145);
  for (int j = 0; j < kMatchRows; ++j) {
    const int y = kRowY[j];
    const QString row = QString::number(j);
    Exchange[j] = Place(new QPushButton(QStringLiteral("Exchange"), Frame1),
                        QStringLiteral("Exchange%1").arg(j + 1), 8, y, 65, 25);
    MatchColor[j] =
        Place(new ColorSwatch(Frame1), QStringLiteral("MatchColor") + row, 80, y, 81, 25);
    MatchColor[j]->setEnabled(false);
    MatchMfg[j] =
        Place(new QLabel(kNone, Frame1), QStringLiteral("MatchMfg") + row, 168, y, 153, 17);
    MatchColorName[j] =
        Place(new QLabel(kNone, Frame1), QStringLiteral("MatchColorName") + row, 328, y, 209, 17);
    MatchPartNumber[j] =
        Place(new QLabel(kNone, Frame1), QStringLiteral("MatchPartNumber") + row, 552, y, 81, 17);
    connect(Exchange[j], &QPushButton::clicked, this, [this, j] { Exchange_Click(j + 1); });
  }

  Label1 = PlaceLabel(this, "Label1", QStringLiteral("Paint Sets"), 8, 288);
  MfgList = Place(new QListWidget(this), QStringLiteral("MfgList"), 8, 312, 121, 160);
  Transfer = Place(new QPushButton(kAdd, this), QStringLiteral("Transfer"), 136, 376, 49, 25);
  Transfer->setToolTip(QStringLiteral("Move Paint Sets into and out of Selected Sets"));
  Label2 = PlaceLabel(this, "Label2", QStringLiteral("Selected Sets"), 192, 288);
  SelectedPaintsList =
      Place(new QListWidget(this), QStringLiteral("SelectedPaintsList"), 192, 312, 121, 160);
  MakeTemplate = Place(new QPushButton(QStringLiteral("Send Colors To Template"), this),
                       QStringLiteral("MakeTemplate"), 544, 312, 105, 33);
  Accept = Place(new QPushButton(QStringLiteral("Accept"), this), QStringLiteral("Accept"), 544,
                 368, 105, 33);
  PrintColorMatch = Place(new QPushButton(QStringLiteral("Print Color Match Chart"), this),
                          QStringLiteral("PrintColorMatch"), 360, 424, 121, 33);
  Command1 = Place(new QPushButton(QStringLiteral("Close"), this), QStringLiteral("Command1"), 544,
                   424, 105, 33);
  setFixedSize(658, 479);

  connect(MfgList, &QListWidget::itemClicked, this, &PaintExchange::MfgList_Click);
  connect(SelectedPaintsList, &QListWidget::itemClicked, this,
          &PaintExchange::SelectedPaintsList_Click);
  connect(Transfer, &QPushButton::clicked, this, &PaintExchange::Transfer_Click);
  connect(MakeTemplate, &QPushButton::clicked, this, &PaintExchange::MakeTemplate_Click);
  connect(Accept, &QPushButton::clicked, this, &PaintExchange::Accept_Click);
  connect(PrintColorMatch, &QPushButton::clicked, this, &PaintExchange::PrintColorMatch_Click);
  connect(Command1, &QPushButton::clicked, this, &PaintExchange::Command1_Click);
}

void PaintExchange::Form_Load() {
  for (QPushButton* button : Exchange) button->setEnabled(false);
  MakeTemplate->setEnabled(false);
  Accept->setEnabled(false);

  ColorFrame->hide();
  layOutSwatches();
  UpdateCurrentColors();
  ColorFrame->show();

  for (int j = 1; j <= data_.PaintSetCount(); ++j) {
    if (!data_.PaintSets[j].Name.empty()) MfgList->addItem(ToQString(data_.PaintSets[j].Name));
  }
  listSelectedSets();
  LoadSwapColors();
}

void PaintExchange::layOutSwatches() {
  const SwatchLayout layout = LayOutSwatches(matcher_.CurrentColors().count());
  for (std::size_t k = 0; k < layout.spots.size(); ++k) {
    auto* swatch = Place(new ColorSwatch(ColorFrame), QStringLiteral("Am%1").arg(k),
                         layout.spots[k][0], layout.spots[k][1], layout.size, layout.size);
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

void PaintExchange::LoadSwapColors() {
  std::vector<std::string> sets;
  for (int i = 0; i < SelectedPaintsList->count(); ++i) {
    sets.push_back(SelectedPaintsList->item(i)->text().toStdString());
  }
  matcher_.LoadSwapColors(data_.MasterColors, sets);
}

void PaintExchange::showSelection() {
  const PaintRecord& paint = matcher_.CurrentColors()[matcher_.SelectedSlot()];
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
  data_.PaintColors = matcher_.CurrentColors();
  Accept->setEnabled(false);
  // Hidden before the conversion runs: its window events are processed meanwhile, and the
  // window must not be closed under the running command.
  hide();
  if (parentWidget() != nullptr) parentWidget()->show();
  hooks_.autoChangeToStipples();
  matcher_.Rebase(data_.PaintColors);
}

void PaintExchange::Command1_Click() { close(); }

void PaintExchange::closeEvent(QCloseEvent* event) {
  // The close box works like "Close": the state is discarded, PaintColors stays as it is.
  if (parentWidget() != nullptr) parentWidget()->show();
  event->accept();
}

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

void PaintExchange::SelectedPaintsList_Click(QListWidgetItem* item) {
  PendingSetName = item->text();
  Transfer->setText(kRemove);
}

void PaintExchange::Transfer_Click() {
  const bool removing = Transfer->text() == kRemove;
  std::string name = PendingSetName.toStdString();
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
      if (matcher_.MatchSlot(j + 1) == 0) Exchange[j]->setEnabled(false);
    }
  }
}

void PaintExchange::PrintColorMatch_Click() {
  const QString title = QStringLiteral("All Color Matches for ") + ToQString(data_.PhotoName);
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(title);
  printer.setCreator(QStringLiteral("Tessaro"));
  // Without a printer the chart can only go to a file: the dialog proposes one in "Results".
  const QString proposed =
      ToQString((data_.folder.results() / (data_.PhotoName + " Color Matches.pdf")).string());
  if (QPrinterInfo::availablePrinterNames().isEmpty()) printer.setOutputFileName(proposed);
  if (!printSetup_(printer, this)) return;
  // A folder given for the file gets the proposed file's name.
  if (printer.outputFormat() == QPrinter::PdfFormat &&
      QFileInfo(printer.outputFileName()).isDir()) {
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
