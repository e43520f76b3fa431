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
// current caption, both brought up to date by the command's throttled progress ticks; between
// commands, the workflow's next step, or after a save which files were written where, with the
// folder as a link and a button that opens it; and the zoom. The saved message stays, whole and
// as the message's tooltip, until the next command is given.
class MainStatus : public QObject {
  Q_OBJECT

 public:
  explicit MainStatus(QStatusBar* bar);

  // A command begins (true) or ends (false). Commands quick enough never to tick show nothing.
  void setBusy(bool busy);
  // A throttled progress tick of the running command, whose caption is the window's title.
  void tick(const QString& caption);
  // The workflow's next step is the command of that caption ("Next: Paint It"); an empty
  // caption names none.
  void showNextStep(const QString& caption);
  // Files were written into folder: says so, and offers to open the folder.
  void showSaved(const QStringList& fileNames, const std::filesystem::path& folder);
  // A command was given: a saved message gives way to the next step.
  void commandGiven();
  void showZoom(double zoom);

 private:
  // Shows text, rich or plain, as the message between commands; plainText is its tooltip.
  void showMessage(const QString& text, const QString& plainText);
  // Takes away the running command's progress bar and caption.
  void hideProgress();
  void openSavedFolder();

  QStatusBar* bar_;
  QLabel* message_;
  QProgressBar* progressBar_;
  QPushButton* openFolder_;
  QLabel* zoom_;
  bool busy_ = false;
  bool showingCaption_ = false;
  QString nextStep_;     // the caption of the next step's command
  QString savedFolder_;  // while the saved message shows: the folder it names
};

}  // namespace tessaro
