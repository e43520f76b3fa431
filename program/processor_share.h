#pragma once

#include <future>
#include <thread>
#include <vector>

namespace tessaro {

// The processors one photo's work may keep busy with threads of its own. A single photo has all
// of them, or as many as the run was told to use; when photos are converted side by side (a
// batch with several jobs) each has its share, at least one, so that the jobs' threads together
// do not outnumber the processors. Thread counts only decide how fast a result comes: every
// result is the same for any count.
int ProcessorsPerPhoto();

// How work that may run beside a photo's main line of work is started: on a thread of its own
// while the photo has more than one processor, and where its result is first waited for when it
// has one, so that a run kept to one processor keeps to it.
std::launch BesideWorkLaunch();

// The processors this program may run on: those of the machine, or fewer when it was started
// on some of them only (taskset, a container's share).
int AvailableProcessors();

// The numbers of those processors, lowest first; empty where the system does not tell them.
std::vector<int> AvailableProcessorNumbers();

// Keeps a thread to one processor, by its number; false where the system refuses.
bool KeepThreadTo(std::thread& thread, int processor);

// Shares at most `processors` of the available processors (all of them for 0) among photos
// converted side by side, for as long as it lives.
class ProcessorShare {
 public:
  ProcessorShare(int photosSideBySide, int processors);
  ~ProcessorShare();
  // One of the photos side by side is done and no other takes its place: the photos still at
  // work share its processors from their next step on (the last photos of a batch).
  void leave();
  ProcessorShare(const ProcessorShare&) = delete;
  ProcessorShare& operator=(const ProcessorShare&) = delete;

 private:
  int previousPhotos_;
  int previousProcessors_;
};

}  // namespace tessaro
