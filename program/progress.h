#pragma once

#include <string>

namespace tessaro {

// What a long-running core routine reports while it works. The window's implementation shows the
// caption in the main window's title and, on ticks, keeps the window painting (throttled by a
// clock, so ticking is cheap); the headless one discards or prints them.
class Progress {
 public:
  virtual ~Progress() = default;
  virtual void caption(const std::string& text) = 0;
  // A point between rows, stipples or areas at which the window may process pending events.
  virtual void tick() = 0;
  // Whether a window shows the work canvas meanwhile. Drawing that only shows the work going on,
  // and that the routine erases or gives back afterwards, is left out when nobody sees it.
  virtual bool showsCanvas() const { return false; }
};

class SilentProgress final : public Progress {
 public:
  void caption(const std::string&) override {}
  void tick() override {}
};

}  // namespace tessaro
