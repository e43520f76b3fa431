/*
 * Keeps named labels and swatches on a scrolling page and reuses them whenever the chart changes.
 * FillColorChart turns the program data into content_, and showContent lays that out: it hides the
 * rows, resizes the page, then shows the entries held. Saving refills first and renders the file
 * from content_, not from the widgets, so window and picture share one source. The buttons must
 * exist before the first fill, because sizing the page also moves them.
 */
#include "output/color_chart_window.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "output/color_chart_image.h"
#include "output/output_pictures.h"
#include "program/window_progress.h"

namespace tessaro {

namespace {

const char* const kCaption = "Color Chart";
const char* const kSavingCaption = "Saving Color Chart, Please Wait...";

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text,
                        const ChartRect& rect) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setGeometry(ToQRect(rect));
  return button;
}

}  // namespace

ColorChart::ColorChart(ProgramData& data, MessageBoxes& messages, Progress& mainProgress,
                       BusyState& busy, QWidget* parent)
    : QWidget(parent, Qt::Window),
      data_(data),
      messages_(messages),
      mainProgress_(mainProgress),
      busy_(busy) {
  setObjectName("ColorChart");
  // close() therefore also destroys the object, so it has to be created with new, and a plain
  // pointer kept elsewhere dangles afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(kCaption);
  setFont(ChartLabelFont());

  // The chart is drawn on a white page of its own size; a chart taller than the screen (a palette
  // of many paints) scrolls.
  page_ = new QWidget;
  page_->setAutoFillBackground(true);
  QPalette white = page_->palette();
  white.setColor(QPalette::Window, Qt::white);
  page_->setPalette(white);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidget(page_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll_);

  for (int k = 1; k <= kChartRows; ++k) {
    // Rows count from 1 but names from 0: row 1 gets the swatch "c0" and the label "cn0".
    const QString index = QString::number(k - 1);
    swatchNamed("c" + index)->setGeometry(ToQRect(ChartSwatchRect(k)));
    labelNamed("cn" + index)->setGeometry(ToQRect(ChartDescriptionRect(k)));
  }
  PrintMe = MakeButton(page_, "PrintMe", "Save", kChartSaveButton);
  PrintMe->setToolTip("Save Color Chart to Results folder");
  CloseMe = MakeButton(page_, "CloseMe", "Close", kChartCloseButton);
  connect(PrintMe, &QPushButton::clicked, this, &ColorChart::PrintMe_Click);
  connect(CloseMe, &QPushButton::clicked, this, &ColorChart::CloseMe_Click);
  Form_Load();
}

// Finds the label by its object name or makes it, hidden, so the result is never null and a chart
// with more rows than the constructor prepared simply gains labels.
QLabel* ColorChart::labelNamed(const QString& name) {
  if (auto* label = page_->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly)) return label;
  auto* label = new QLabel(page_);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->hide();
  return label;
}

// QLabel is a QFrame too, so a label and a swatch must not share a name: this search could return
// the label.
QFrame* ColorChart::swatchNamed(const QString& name) {
  if (auto* swatch = page_->findChild<QFrame*>(name, Qt::FindDirectChildrenOnly)) return swatch;
  auto* swatch = new QFrame(page_);
  swatch->setObjectName(name);
  swatch->hide();
  return swatch;
}

void ColorChart::Form_Load() {
  content_ = FillColorChart(data_);
  showContent();
}

void ColorChart::refill() {
  ColorChartContent current = FillColorChart(data_);
  if (current == content_) return;
  content_ = std::move(current);
  showContent();
}

void ColorChart::fitToContent() {
  page_->setFixedSize(kChartWidth, content_.height);
  PrintMe->setGeometry(ToQRect(content_.saveButton));
  CloseMe->setGeometry(ToQRect(content_.closeButton));
  QSize size(kChartWidth, content_.height);
  if (content_.height > kChartHeight) {
    const QScreen* shown = screen();
    // A tall chart gets at most nine tenths of the free screen height: with 1000 pixels available,
    // 1200 of content give a window 900 high, widened by the scroll bar so that it does not cover
    // the page. Without a screen nothing is cut.
    const int room = shown ? shown->availableGeometry().height() * 9 / 10 : content_.height;
    if (room < content_.height) {
      size = {kChartWidth + scroll_->verticalScrollBar()->sizeHint().width(), room};
    }
  }
  setFixedSize(size);
}

// QLabel derives from QFrame, so the one search below hides labels and swatches alike, while the
// buttons are no frames and stay. Without it, rows of a longer earlier chart would remain on show.
void ColorChart::showContent() {
  // Labels and swatches; the content shows those it holds.
  for (QFrame* item : page_->findChildren<QFrame*>(Qt::FindDirectChildrenOnly)) item->hide();
  fitToContent();
  for (const PlacedLabel& entry : PlaceChartLabels(content_)) {
    QLabel* label = labelNamed(entry.name);
    label->setGeometry(entry.rect);
    label->setFont(entry.font);
    label->setText(entry.text);
    // A reused label keeps its old tooltip, so a text shown whole clears it with an empty one.
    label->setToolTip(entry.whole() ? QString() : entry.fullText);
    label->show();
  }
  const QColor frame = SwatchFrameColor();
  for (const ChartSwatch& entry : content_.swatches) {
    const RgbComponents color = GetRgb(entry.color);
    QFrame* swatch = swatchNamed(QString::fromStdString(entry.name));
    swatch->setGeometry(ToQRect(entry.rect));
    swatch->setStyleSheet(QString("QFrame { background-color: rgb(%1, %2, %3); border: 1px solid "
                                  "rgb(%4, %5, %6); }")
                              .arg(color.red)
                              .arg(color.green)
                              .arg(color.blue)
                              .arg(frame.red())
                              .arg(frame.green())
                              .arg(frame.blue()));
    swatch->show();
  }
}

Status ColorChart::PrintColorChart() {
  refill();
  CloseMe->hide();
  PrintMe->hide();
  // Paints at once, since an update left to the event loop could wait until the saving is over.
  repaint();
  const BusyCommand busy(busy_);
  setWindowTitle(kSavingCaption);
  mainProgress_.caption(kSavingCaption);
  Status saved =
      SaveColorChartImage(content_, OutputPath(data_.folder.results(), data_, OutputPicture::Chart),
                          data_.pictureFormat);
  // Reached after a failure as well, since saved is only handed back at the end.
  setWindowTitle(kCaption);
  mainProgress_.caption("Tessaro -" + data_.PhotoName);
  CloseMe->show();
  PrintMe->show();
  return saved;
}

void ColorChart::PrintMe_Click() {
  if (Status saved = PrintColorChart(); !saved) {
    messages_.show(this, QString::fromStdString(saved.message()), kCaption,
                   MessageBoxes::Buttons::Ok, MessageBoxes::Icon::Warning);
  }
}

void ColorChart::CloseMe_Click() { close(); }

void ColorChart::keyPressEvent(QKeyEvent* event) {
  // Esc together with a modifier such as Shift goes on to the base class instead.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    CloseMe_Click();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tessaro
