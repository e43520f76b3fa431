/*
 * Sets up the Qt application, reads the command line, resolves the program folder and lets the
 * main window's start-up decide between event loop and exit.
 */
#include <QApplication>
#include <QCommandLineParser>

#include "app/main_window.h"
#include "program/message_boxes.h"
#include "program/program_folder.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tessaro"));
  QApplication::setApplicationVersion(QStringLiteral(TESSARO_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Turns a photograph into a paint-by-number pattern for real paints."));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption homeOption(
      QStringLiteral("home"),
      QStringLiteral(
          "Program folder holding Data, Pictures, Results (default: the program's own)."),
      QStringLiteral("DIR"));
  parser.addOption(homeOption);
  // Ends the process itself after --help, --version or an unknown option.
  parser.process(application);

  const tessaro::ResolvedHome home = tessaro::ResolveProgramHome(
      QCoreApplication::applicationDirPath().toStdString(), parser.value(homeOption).toStdString());

  // Declared before window, which takes it by reference, so that it is destroyed later.
  tessaro::QtMessageBoxes messages;
  tessaro::Main window{tessaro::ProgramFolder(home.folder), messages};
  switch (window.startUp(home.deliveredData)) {
    case tessaro::Main::StartUp::Ready: window.show(); return QApplication::exec();
    // Start-up has just created the Pictures folder and told the user, so this exit counts as
    // success.
    case tessaro::Main::StartUp::FirstRun: return 0;
    case tessaro::Main::StartUp::Failed: break;
  }
  return 1;
}
