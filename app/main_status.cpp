#include "app/main_status.h"

#include <QDesktopServices>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>
#include <cmath>

namespace tessaro {

namespace {

// "a", "a and b", "a, b and c": the names in quotes.
QString ListOfNames(const QStringList& names) {
  QStringList quoted;
  for (const QString& name : names) quoted << QLatin1Char('"') + name + QLatin1Char('"');
  if (quoted.size() < 2) return quoted.join(QString());
  const QString last = quoted.takeLast();
  return quoted.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// How long the word that the folder could not be opened covers the saved message.
constexpr int kOpenFailureMilliseconds = 8000;

}  // namespace

MainStatus::MainStatus(QStatusBar* bar) : QObject(bar), bar_(bar) {
  // The message between commands is a widget of the bar, which its temporary messages (the
  // running command's caption, a menu item's tip) cover and uncover again. It wraps rather than
  // being cut off.
  message_ = new QLabel(bar);
  message_->setObjectName(QStringLiteral("StatusMessage"));
  message_->setWordWrap(true);
  message_->setTextFormat(Qt::RichText);
  progressBar_ = new QProgressBar(bar);
  progressBar_->setObjectName(QStringLiteral("CommandProgress"));
  progressBar_->setRange(0, 0);  // the commands do not know how far they have come
  progressBar_->setMaximumWidth(160);
  progressBar_->setTextVisible(false);
  openFolder_ = new QPushButton(QStringLiteral("Open Results Folder"), bar);
  openFolder_->setObjectName(QStringLiteral("OpenResultsFolder"));
  openFolder_->setFlat(true);
  zoom_ = new QLabel(bar);
  zoom_->setObjectName(QStringLiteral("ZoomLevel"));
  bar->addWidget(message_, 1);
  bar->addPermanentWidget(progressBar_);
  bar->addPermanentWidget(openFolder_);
  bar->addPermanentWidget(zoom_);
  showZoom(1.0);
  // The bar keeps at least one height whichever of its parts show, so that the picture area
  // does not jump with the progress bar; a message of more lines makes it taller.
  bar->setMinimumHeight(bar->sizeHint().height());
  progressBar_->hide();
  openFolder_->hide();

  connect(openFolder_, &QPushButton::clicked, this, &MainStatus::openSavedFolder);
  connect(message_, &QLabel::linkActivated, this, &MainStatus::openSavedFolder);
}

void MainStatus::setBusy(bool busy) {
  busy_ = busy;
  if (!busy) hideProgress();
}

void MainStatus::hideProgress() {
  progressBar_->hide();
  if (showingCaption_) bar_->clearMessage();
  showingCaption_ = false;
}

void MainStatus::tick(const QString& caption) {
  if (!busy_) return;
  progressBar_->show();
  bar_->showMessage(caption);
  showingCaption_ = true;
}

void MainStatus::showNextStep(const QString& caption) {
  nextStep_ = caption;
  savedFolder_.clear();
  openFolder_->hide();
  const QString text = caption.isEmpty() ? QString() : QStringLiteral("Next: %1").arg(caption);
  showMessage(text.toHtmlEscaped(), text);
}

void MainStatus::showSaved(const QStringList& fileNames, const std::filesystem::path& folder) {
  savedFolder_ = QString::fromStdString(folder.string());
  const QString names = ListOfNames(fileNames);
  const QString link = QStringLiteral("<a href=\"%1\">%2</a>")
                           .arg(QUrl::fromLocalFile(savedFolder_).toString(QUrl::FullyEncoded),
                                savedFolder_.toHtmlEscaped());
  showMessage(QStringLiteral("Saved %1 in %2").arg(names.toHtmlEscaped(), link),
              QStringLiteral("Saved %1 in %2").arg(names, savedFolder_));
  openFolder_->show();
}

void MainStatus::commandGiven() {
  if (!savedFolder_.isEmpty()) showNextStep(nextStep_);
}

void MainStatus::showMessage(const QString& text, const QString& plainText) {
  // The message comes when the command's work is done: it takes the place of its caption and
  // progress bar (a tick of further work shows them again).
  hideProgress();
  // The file names' runs of blanks show as they are.
  message_->setText(QStringLiteral("<span style=\"white-space:pre-wrap\">%1</span>").arg(text));
  message_->setToolTip(plainText);
}

void MainStatus::showZoom(double zoom) {
  // A zoom of 1.25 shows as "125 %".
  zoom_->setText(QStringLiteral("%1 %").arg(std::lround(zoom * 100)));
}

void MainStatus::openSavedFolder() {
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(savedFolder_))) {
    bar_->showMessage(QStringLiteral("No program could open %1").arg(savedFolder_),
                      kOpenFailureMilliseconds);
  }
}

}  // namespace tessaro
