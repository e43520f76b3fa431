/*
 * Keeps a window's status bar up to date in three ways: the progress of a running command, a note
 * about saved files with a button for their folder, and the zoom. setBusy opens and closes the
 * time in which tick may show anything, and showSaved may come before setBusy(false) without its
 * note being wiped. The button goes when that note goes, which is watched through the bar's
 * messageChanged signal.
 */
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

// "a", "a and b", "a, b and c": the file names in quotes.
QString ListOfNames(const QStringList& names) {
  QStringList quoted;
  for (const QString& name : names) quoted << QLatin1Char('"') + name + QLatin1Char('"');
  if (quoted.size() < 2) return quoted.join(QString());
  const QString last = quoted.takeLast();
  return quoted.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

}  // namespace

MainStatus::MainStatus(QStatusBar* bar) : QObject(bar), bar_(bar) {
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
  bar->addPermanentWidget(progressBar_);
  bar->addPermanentWidget(openFolder_);
  bar->addPermanentWidget(zoom_);
  showZoom(1.0);
  // The bar keeps one height whichever of its parts show, so the picture area never jumps.
  bar->setFixedHeight(bar->sizeHint().height());
  progressBar_->hide();
  openFolder_->hide();

  connect(openFolder_, &QPushButton::clicked, this, &MainStatus::openSavedFolder);
  connect(bar, &QStatusBar::messageChanged, this, [this](const QString& message) {
    // savedMessage_ starts out empty, so an empty message needs its own test to count as the end
    // of the saved note.
    if (message != savedMessage_ || message.isEmpty()) openFolder_->hide();
  });
}

void MainStatus::setBusy(bool busy) {
  busy_ = busy;
  if (busy) return;
  progressBar_->hide();
  // Only a caption put there by tick is cleared; a saved note shown meanwhile stays.
  if (showingCaption_) bar_->clearMessage();
  showingCaption_ = false;
}

void MainStatus::tick(const QString& caption) {
  if (!busy_) return;
  progressBar_->show();
  bar_->showMessage(caption);
  showingCaption_ = true;
}

void MainStatus::showSaved(const QStringList& fileNames, const std::filesystem::path& folder) {
  savedFolder_ = QString::fromStdString(folder.string());
  // Stored before showMessage, whose messageChanged handler compares the new text with it.
  savedMessage_ = QStringLiteral("Saved %1 in %2").arg(ListOfNames(fileNames), savedFolder_);
  showingCaption_ = false;
  bar_->showMessage(savedMessage_);
  openFolder_->show();
}

void MainStatus::showZoom(double zoom) {
  // A zoom of 1.25 shows as "125 %".
  zoom_->setText(QStringLiteral("%1 %").arg(std::lround(zoom * 100)));
}

void MainStatus::openSavedFolder() {
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(savedFolder_))) {
    bar_->showMessage(QStringLiteral("No program could open %1").arg(savedFolder_));
  }
}

}  // namespace tessaro
