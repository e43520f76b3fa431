// Runs the built tessaro-cli with arguments and collects its exit status and output.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_folders.h"

namespace tessaro {

struct CliRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Wraps the text in single quotes for the shell; a quote inside closes, escapes and reopens them,
// so it's becomes 'it'\''s'.
inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// environment, when given, sets variables for the run: "NAME=value ".
inline CliRun RunCli(const testing::TemporaryFolder& scratch,
                     const std::vector<std::string>& arguments,
                     const std::string& environment = "") {
  // environment goes in front unquoted, so it must end with a space and hold shell-ready values.
  std::string command =
      environment + Quoted((std::filesystem::path(TESSARO_BUILD_DIR) / "tessaro-cli").string());
  for (const std::string& argument : arguments) {
    command += ' ';
    command += Quoted(argument);
  }
  // Fixed names: each run in the same scratch folder overwrites the last one's output, so runs
  // must not overlap.
  const auto out = scratch / "stdout.txt";
  const auto err = scratch / "stderr.txt";
  command += " >" + Quoted(out.string()) + " 2>" + Quoted(err.string()) + " </dev/null";
  const int status = std::system(command.c_str());
  // -1 when the command did not exit normally.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::ReadFile(out),
          testing::ReadFile(err)};
}

}  // namespace tessaro
