#pragma once

#include "app/main_window.h"
#include "windows_support/program_home.h"
#include "windows_support/scripted_messages.h"

namespace tessaro::testing {

// A main window that has run its start-up in a fresh program folder with the delivered data
// files, its message boxes answered by a script.
struct StartedMain {
  ProgramHome home;
  ScriptedMessages messages;
  Main window{ProgramFolder(home.path()), messages};
  Main::StartUp startUp = window.startUp();
};

}  // namespace tessaro::testing
