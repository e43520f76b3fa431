#pragma once

namespace tessaro {

// The processors one photo's work may keep busy with threads of its own. A single photo has all
// of them; when photos are converted side by side (a batch with several jobs) each has its
// share, at least one, so that the jobs' threads together do not outnumber the processors.
// Thread counts only decide how fast a result comes: every result is the same for any count.
int ProcessorsPerPhoto();

// The processors this program may run on: those of the machine, or fewer when it was started
// on some of them only (taskset, a container's share).
int AvailableProcessors();

// Shares the processors among photos converted side by side for as long as it lives.
class ProcessorShare {
 public:
  explicit ProcessorShare(int photosSideBySide);
  ~ProcessorShare();
  // One of the photos side by side is done and no other takes its place: the photos still at
  // work share its processors from their next step on (the last photos of a batch).
  void leave();
  ProcessorShare(const ProcessorShare&) = delete;
  ProcessorShare& operator=(const ProcessorShare&) = delete;

 private:
  int previous_;
};

}  // namespace tessaro
