#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace tessaro::testing {

// The system call numbers that rename a file, or that remove a name, on this machine.
std::vector<long> RenamingCalls();
std::vector<long> UnlinkingCalls();

// Runs work in a child process whose first system call of the given numbers is held, before the
// kernel carries it out, until meanwhile() has run in this process; the child's later calls run
// freely. This puts meanwhile() at one exact point of the child's work, whatever the timing.
// Returns the child's exit status (work's result; 128 and the signal where one ended it), -1
// where the call to hold never came within a minute, or nothing where the system cannot hold a
// call of a process (no seccomp notifications).
std::optional<int> RunHoldingFirstCall(const std::vector<long>& calls,
                                       const std::function<int()>& work,
                                       const std::function<void()>& meanwhile);

}  // namespace tessaro::testing
