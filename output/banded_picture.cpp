#include "output/banded_picture.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "imaging/picture_writer.h"
#include "program/processor_share.h"

namespace tessaro {

namespace {

// More drawing threads than this gain little: the writing of the bands then takes longer than
// their drawing.
constexpr int kMostDrawingThreads = 4;

// Bands in flight per drawing thread: one being drawn while another waits to be written.
constexpr int kSlotsPerThread = 2;

// The threads that draw bands beside the writing thread; none where the photo has a single
// processor, and the writing thread draws each band itself.
int DrawingThreads(int asked, int bands) {
  int threads = asked;
  if (threads <= 0) {
    const int processors = ProcessorsPerPhoto();
    if (processors == 1) return 0;
    threads = std::min(processors, kMostDrawingThreads);
  }
  return std::clamp(threads, 1, std::max(bands, 1));
}

// The bands of the picture in the file's order, drawn ahead by the workers into a ring of slots.
// Band n of the file (0 the bottom band of a file stored bottom up, the top band of one stored
// top down) waits for slot n % slots to be written before it is
// drawn there, so at most slots bands are held at a time.
class BandRing {
 public:
  BandRing(int width, int height, bool fromTop, int slots, const BandDrawing& draw)
      : width_(width),
        height_(height),
        bands_((height + kBandRows - 1) / kBandRows),
        fromTop_(fromTop),
        draw_(draw),
        slots_(static_cast<std::size_t>(slots)) {}

  int bands() const { return bands_; }

  // Worker threads: draw the next band not yet taken until every band is drawn.
  void drawBands() {
    for (int n = next_.fetch_add(1); n < bands_; n = next_.fetch_add(1)) {
      Slot& slot = slotOf(n);
      {
        std::unique_lock lock(mutex_);
        const int slots = static_cast<int>(slots_.size());
        changed_.wait(lock,
                      [&] { return !slot.drawn && slot.band == (n < slots ? -1 : n - slots); });
      }
      drawBand(n);
    }
  }

  // Draws band n into its slot, once the band held there before is written.
  void drawBand(int n) {
    Slot& slot = slotOf(n);
    const int top = topOf(n);
    const int rows = std::min(kBandRows, height_ - top);
    bool made = true;
    if (slot.image.Height() == rows) {
      slot.image.Cls();
    } else {
      made = slot.image.CreateWhite(width_, rows);
    }
    if (made) draw_(slot.image, top);
    {
      const std::lock_guard lock(mutex_);
      slot.made = made;
      slot.band = n;
      slot.drawn = true;
    }
    changed_.notify_all();
  }

  // The writing thread: waits for band n, the one after the band handed back last.
  const cDIBSection* waitFor(int n) {
    Slot& slot = slotOf(n);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return slot.drawn && slot.band == n; });
    return slot.made ? &slot.image : nullptr;
  }

  // The writing thread: band n is written; its slot takes the band slots further on.
  void handBack(int n) {
    {
      const std::lock_guard lock(mutex_);
      slotOf(n).drawn = false;
    }
    changed_.notify_all();
  }

 private:
  struct Slot {
    cDIBSection image;
    int band = -1;  // the band the slot holds or held last
    bool drawn = false;
    bool made = false;
  };

  int topOf(int n) const { return (fromTop_ ? n : bands_ - 1 - n) * kBandRows; }
  Slot& slotOf(int n) { return slots_[static_cast<std::size_t>(n) % slots_.size()]; }

  int width_;
  int height_;
  int bands_;
  bool fromTop_;  // the file stores the top band first
  const BandDrawing& draw_;
  std::vector<Slot> slots_;
  std::atomic<int> next_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
};

}  // namespace

Status PictureTooLarge(const std::filesystem::path& path, int width, int height) {
  return Status::Error("Cannot write " + path.string() + ": a picture of " + std::to_string(width) +
                       " x " + std::to_string(height) + " pixels cannot be made");
}

Status WriteInBands(const std::filesystem::path& path, int width, int height, PictureFormat format,
                    const BandDrawing& draw, Progress& progress, int threads,
                    const std::function<void()>& beforeReplacing) {
  const auto waitForEarlierPictures = [&] {
    if (beforeReplacing) beforeReplacing();
  };
  if (!cDIBSection::CanHold(width, height)) {
    waitForEarlierPictures();
    return PictureTooLarge(path, width, height);
  }
  PictureBandWriter writer(path, width, height, format);
  if (Status opened = writer.open(); !opened) {
    waitForEarlierPictures();
    return opened;
  }
  const int bands = (height + kBandRows - 1) / kBandRows;
  const int drawing = DrawingThreads(threads, bands);
  BandRing ring(width, height, writer.bandsFromTop(), std::max(kSlotsPerThread * drawing, 1), draw);
  std::vector<std::thread> workers;
  workers.reserve(static_cast<std::size_t>(drawing));
  for (int i = 0; i < drawing; ++i) workers.emplace_back([&ring] { ring.drawBands(); });
  bool made = true;
  for (int n = 0; n < ring.bands(); ++n) {
    if (drawing == 0) ring.drawBand(n);
    const cDIBSection* band = ring.waitFor(n);
    if (band == nullptr) {
      made = false;
    } else if (made) {
      writer.write(*band);
    }
    ring.handBack(n);
    progress.tick();
  }
  for (std::thread& worker : workers) worker.join();
  waitForEarlierPictures();
  if (!made) return PictureTooLarge(path, width, height);
  return writer.commit();
}

}  // namespace tessaro
