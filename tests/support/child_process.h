#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaro::testing {

// How a program run by RunProgram ended.
struct ProgramResult {
  bool timedOut = false;  // killed after the time allowed
  int signal = 0;         // the signal that ended it, 0 when it exited
  int exitCode = -1;      // its exit status when it exited
  std::string errorOutput;

  bool exited() const { return !timedOut && signal == 0; }
  // "exit status 3", "signal 11", "timed out": for failure messages.
  std::string describe() const;
};

// Runs program with arguments (without a shell), its standard input empty, its standard output
// discarded and its standard error captured; kills it once it has run for longer than allowed.
// Safe to call from several threads at once.
ProgramResult RunProgram(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments, std::chrono::seconds allowed);

}  // namespace tessaro::testing
