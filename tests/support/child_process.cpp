/*
 * Starts a program, collects its standard error through a pipe and reports how it ended.
 * RunProgram alternates short waits for output with non-blocking checks on the child until it ends
 * or the deadline passes. It then drains the pipe and translates the wait status.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace tessaro::testing {

std::string ProgramResult::describe() const {
  if (timedOut) return "timed out";
  if (signal != 0) return "signal " + std::to_string(signal);
  return "exit status " + std::to_string(exitCode);
}

ProgramResult RunProgram(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments, std::chrono::seconds allowed) {
  int errorPipe[2];
  // Close-on-exec keeps these descriptors out of children that other threads start meanwhile; a
  // stray write end would delay end of file. The copy made on descriptor 2 does not inherit the
  // flag.
  if (::pipe2(errorPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errorPipe[1], 2);

  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into words, which must not change until the spawn is done.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  const int spawned =
      ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(errorPipe[1]);
  if (spawned != 0) {
    ::close(errorPipe[0]);
    throw std::runtime_error("cannot start " + program.string());
  }

  // Read its error output while it runs, so that a talkative child never blocks on the pipe.
  ProgramResult result;
  const auto deadline = std::chrono::steady_clock::now() + allowed;
  bool open = true;
  const auto readError = [&](int waitMilliseconds) {
    if (!open) return false;
    pollfd ready{errorPipe[0], POLLIN, 0};
    if (::poll(&ready, 1, waitMilliseconds) <= 0) return false;
    char buffer[4096];
    const ssize_t got = ::read(errorPipe[0], buffer, sizeof buffer);
    // Zero means that no write end is left open, which is why the parent closes its own right
    // after the spawn.
    if (got <= 0) {
      open = false;
      return false;
    }
    result.errorOutput.append(buffer, static_cast<std::size_t>(got));
    return true;
  };
  int status = 0;
  for (;;) {
    // With the pipe closed readError returns at once, so this sleep keeps the loop from spinning
    // while the child runs on.
    if (!readError(20) && !open) ::usleep(20000);
    if (::waitpid(child, &status, WNOHANG) == child) break;
    // Tested after waitpid, so a child that has already ended is not reported as timed out.
    if (std::chrono::steady_clock::now() > deadline) {
      result.timedOut = true;
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
  }
  // Output written just before the end may still be in the pipe. A wait of 0 stops when nothing is
  // ready, even if a grandchild holds the pipe open.
  while (readError(0)) {
  }
  ::close(errorPipe[0]);
  // After a timeout signal stays 0 and exitCode -1, so the SIGKILL sent here is not mistaken for a
  // crash.
  if (!result.timedOut) {
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  }
  return result;
}

}  // namespace tessaro::testing
