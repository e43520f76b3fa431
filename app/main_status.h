#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <filesystem>

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace tessaro {

// The main window's status bar: while a long command runs, a progress bar and the command's
// current caption, both brought up to date by the command's throttled progress ticks; after a
// save, which files were written where, with a button that opens that folder; and the zoom.
class MainStatus : public QObject {
  Q_OBJECT

 public:
  explicit MainStatus(QStatusBar* bar);

  // A command begins (true) or ends (false). Commands quick enough never to tick show nothing.
  void setBusy(bool busy);
  // A throttled progress tick of the running command, whose caption is the window's title.
  void tick(const QString& caption);
  // Files were written into folder: says so, and offers to open the folder.
  void showSaved(const QStringList& fileNames, const std::filesystem::path& folder);
  void showZoom(double zoom);

 private:
  void openSavedFolder();

  QStatusBar* bar_;
  QProgressBar* progressBar_;
  QPushButton* openFolder_;
  QLabel* zoom_;
  bool busy_ = false;
  bool showingCaption_ = false;
  QString savedMessage_;
  QString savedFolder_;
};

}  // namespace tessaro
