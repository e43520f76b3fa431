/*
 * Asks for the file, paper, orientation and labels of a pattern PDF and keeps the last three in
 * QSettings. Each combo box item carries its choice's command-line name as data: Offer selects the
 * item by the stored name, paper() turns the current name back into an enum value, and accept
 * stores it. The constructor fills the boxes, so the stored choices are read anew for each dialog.
 */
#include "output/pattern_pdf_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

namespace tessaro {

namespace {

// The stored choices are found by these keys; under a renamed key the dialog would start from its
// defaults again.
const QString kPaperKey = QStringLiteral("patternPdf/paper");
const QString kOrientationKey = QStringLiteral("patternPdf/orientation");
const QString kLabelsKey = QStringLiteral("patternPdf/labels");

// Fills the box with the choices, each keeping its command-line name as data, and selects the
// one stored under key, else the first.
template <typename Choice, std::size_t N>
void Offer(QComboBox* box, const std::pair<Choice, const char*> (&choices)[N],
           const char* (*name)(Choice), const QString& key) {
  for (const auto& [choice, caption] : choices) {
    box->addItem(QString::fromUtf8(caption), QString::fromLatin1(name(choice)));
  }
  // findData gives -1 for a name that no item carries, such as that of a paper no longer offered.
  // The first item then stands in, so each table below starts with its default.
  const int stored = box->findData(QSettings().value(key).toString());
  box->setCurrentIndex(stored >= 0 ? stored : 0);
}

// The captions can be reworded freely, since what is stored comes from the name function passed to
// Offer.
const std::pair<Paper, const char*> kPapers[] = {{Paper::A4, "A4 (210 \u00d7 297 mm)"},
                                                 {Paper::Letter, "US Letter (8.5 \u00d7 11 in)"},
                                                 {Paper::A3, "A3 (297 \u00d7 420 mm)"},
                                                 {Paper::A2, "A2 (420 \u00d7 594 mm)"}};
const std::pair<PaperOrientation, const char*> kOrientations[] = {
    {PaperOrientation::Auto, "As the picture"},
    {PaperOrientation::Portrait, "Portrait"},
    {PaperOrientation::Landscape, "Landscape"}};
const std::pair<PatternLabels, const char*> kLabelChoices[] = {
    {PatternLabels::Numbers, "The paints’ numbers"},
    {PatternLabels::Symbols, "The paints’ symbols"}};

}  // namespace

PatternPdfDialog::PatternPdfDialog(const QString& suggestedPath, QWidget* parent,
                                   const QString& note)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Save Pattern as PDF"));
  path_ = new QLineEdit(suggestedPath, this);
  path_->setObjectName(QStringLiteral("PdfPath"));
  path_->setMinimumWidth(360);
  auto* browse = new QPushButton(QStringLiteral("&Browse\u2026"), this);
  browse->setObjectName(QStringLiteral("BrowsePdf"));
  connect(browse, &QPushButton::clicked, this, &PatternPdfDialog::browse);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(path_, 1);
  fileRow->addWidget(browse);

  paper_ = new QComboBox(this);
  paper_->setObjectName(QStringLiteral("Paper"));
  Offer(paper_, kPapers, &PaperName, kPaperKey);
  orientation_ = new QComboBox(this);
  orientation_->setObjectName(QStringLiteral("Orientation"));
  Offer(orientation_, kOrientations, &OrientationName, kOrientationKey);
  labels_ = new QComboBox(this);
  labels_->setObjectName(QStringLiteral("Labels"));
  Offer(labels_, kLabelChoices, &PatternLabelsName, kLabelsKey);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
  // Save runs the accept below, which can refuse and leave the dialog open; Cancel goes straight
  // to reject and stores nothing.
  connect(buttons, &QDialogButtonBox::accepted, this, &PatternPdfDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* form = new QFormLayout(this);
  // The file row is a layout, for which the form makes no label of its own; Alt+F goes to the
  // name field.
  auto* fileLabel = new QLabel(QStringLiteral("&File:"), this);
  fileLabel->setBuddy(path_);
  form->addRow(fileLabel, fileRow);
  form->addRow(QStringLiteral("&Paper:"), paper_);
  form->addRow(QStringLiteral("&Orientation:"), orientation_);
  form->addRow(QStringLiteral("&Labels:"), labels_);
  if (!note.isEmpty()) {
    auto* shown = new QLabel(note, this);
    shown->setObjectName(QStringLiteral("PdfNote"));
    shown->setWordWrap(true);
    form->addRow(shown);
  }
  form->addRow(buttons);
}

QString PatternPdfDialog::path() const {
  // "beach" gives "beach.pdf", "beach.PDF" stays as typed, and "beach.png" gives "beach.png.pdf",
  // since another ending counts as part of the name.
  QString path = path_->text().trimmed();
  if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
  return path;
}

PaperSettings PatternPdfDialog::paper() const {
  PaperSettings settings;
  // The reverse of Offer. Each fallback is the first item of its table, so a name that is not
  // recognised means the same here as there.
  settings.paper = PaperNamed(paper_->currentData().toString().toStdString()).value_or(Paper::A4);
  settings.orientation = OrientationNamed(orientation_->currentData().toString().toStdString())
                             .value_or(PaperOrientation::Auto);
  settings.labels = PatternLabelsNamed(labels_->currentData().toString().toStdString())
                        .value_or(PatternLabels::Numbers);
  return settings;
}

void PatternPdfDialog::browse() {
  const QString picked = QFileDialog::getSaveFileName(this, QStringLiteral("Save Pattern as PDF"),
                                                      path(), QStringLiteral("PDF files (*.pdf)"));
  // A cancelled file dialog returns an empty string; the name typed before then stays.
  if (!picked.isEmpty()) path_->setText(picked);
}

// A name is needed; the paper, orientation and labels are kept for the next time.
void PatternPdfDialog::accept() {
  // The typed text is tested, not path(), which adds the ending and so is never empty. A text
  // ending in a slash names only a folder and is refused too.
  if (QFileInfo(path_->text().trimmed()).fileName().isEmpty()) {
    path_->setFocus();
    return;
  }
  // Stored only once the name has passed, so a refused one leaves the earlier choices in place.
  QSettings settings;
  settings.setValue(kPaperKey, paper_->currentData());
  settings.setValue(kOrientationKey, orientation_->currentData());
  settings.setValue(kLabelsKey, labels_->currentData());
  QDialog::accept();
}

}  // namespace tessaro
