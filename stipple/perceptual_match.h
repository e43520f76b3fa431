#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "program/color.h"
#include "program/paint_record.h"
#include "stipple/color_difference.h"
#include "stipple/distinct_colors.h"

namespace tessaro {

class WorkerPool;

// The sampled colours of every stipple of a picture as the perceptual matching and reduction
// both read them: each distinct colour once, with its CIELAB value.
struct PerceptualColors {
  DistinctColors distinct;     // the distinct colours, and each stipple's place among them
  std::vector<LabColor> labs;  // of distinct.colors, in their order
};

// Groups the stipple colours (row by row) and converts each distinct one to Lab, on the pool.
PerceptualColors PerceptualColorsOf(std::span<const ColorValue> stippleColors, WorkerPool& pool);

// The nearest paint of one palette to a colour by CIEDE2000 in CIELAB, found exactly as a scan
// of every paint with DeltaE2000 would find it (among equally near paints the one at the highest
// position), but comparing only the few paints cheap lower bounds cannot rule out. The paints'
// Lab colours are computed once and split into a tree of boxes in (L*, a*, b*); a search walks
// the tree depth first, the nearer half of each box first, enters only boxes whose lower bound
// of the difference to the target leaves room, and compares the paints that their own bounds
// leave in by CIEDE2000, nearest bound first. Searches may run on several threads at once.
class PerceptualMatcher {
 public:
  struct Match {
    int index = 0;  // palette position; 0 when no paint could be chosen
    double distance = std::numeric_limits<double>::infinity();
  };

  explicit PerceptualMatcher(const Palette& palette);

  // The matcher of the palette, kept for the calling thread from call to call while the colours
  // of the palette stay the same, so that converting again with the same paints does not build
  // it again. The reference holds until the thread's next call.
  static const PerceptualMatcher& ofPalette(const Palette& palette);

  // The nearest paint to every stipple of colors, into paints (one for each stipple); each
  // distinct colour is searched once, on the pool's threads. differences, unless empty, receives
  // each distinct colour's CIEDE2000 difference to its paint, in the order of colors.labs.
  void nearestOfEach(const PerceptualColors& colors, std::span<int> paints, WorkerPool& pool,
                     std::span<double> differences = {}) const;

  // The nearest paint to a Lab colour among the positions for which skip[position] is false
  // (skip may be empty: no position is skipped) other than exclude (0 for none); index 0 where no
  // paint is left. hint, a position likely to be near (such as the paint of a like colour), only
  // speeds the search up; 0 for none.
  Match nearest(const LabColor& target, const std::vector<bool>& skip = {}, int hint = 0,
                int exclude = 0) const;

  // The nearest found.size() paints to a Lab colour, as nearest chooses them: into found, nearest
  // first and the later of equally near paints first; fewer where fewer paints are usable.
  // Returns how many were found. Every usable paint not found is at least as far as the last.
  std::size_t nearestFew(const LabColor& target, const std::vector<bool>& skip,
                         std::span<Match> found, int hint = 0, int exclude = 0) const;

  // A matcher of the same palette without the positions marked in leftOut: its searches find
  // what this one's find with those positions skipped, faster when many are left out.
  PerceptualMatcher without(const std::vector<bool>& leftOut) const;

  // How many palette positions the searches look among.
  std::size_t size() const { return paints_.size(); }

  // One of the searches nearestFewOfAlike makes together: the nearest found.size() paints to
  // target, as nearestFew(target, skip, found) finds them; count is set to how many were found.
  // known, a usable position with its difference to target (index 0 for none), is kept among
  // those found without comparing it again.
  struct FewSearch {
    LabColor target;
    Match known;
    std::span<Match> found;
    std::size_t count = 0;
  };

  // Makes searches alike in colour together, each finding what it would find alone (the found
  // lists all of one size), with far fewer comparisons when the colours are close: the nearest
  // paints to the middle of the colours are compared with every one of them, the farthest of
  // what those leave each colour bounds the paints worth a look for all, and the tree gathers
  // those once for the box around the colours. The first search's known position hints the
  // search at the middle.
  void nearestFewOfAlike(std::span<FewSearch> searches, const std::vector<bool>& skip) const;

  // The Lab colour of palette position index (1..count).
  const LabColor& labOf(int index) const { return labs_[static_cast<std::size_t>(index)]; }

 private:
  struct TreePaint {
    LabColor lab;
    double chroma;  // C*ab, for the bounds
    int index;
  };
  // A box of the tree: the smallest box around paints_[begin, end), and the largest chroma among
  // them. A box of more than a few paints is split in two at the median of its widest side, the
  // halves at firstChild and firstChild + 1; firstChild is 0 for a box that is not split.
  struct Box {
    LabColor low;
    LabColor high;
    double highestChroma;
    int begin;
    int end;
    int firstChild;
  };
  PerceptualMatcher() = default;
  // The matcher of the colours of palette positions 1, 2, ... in order.
  explicit PerceptualMatcher(std::span<const ColorValue> colors);
  // Builds the tree of the positions of labs_ not marked in leftOut (which may be empty).
  void plant(const std::vector<bool>& leftOut);
  void split(int box);

  std::vector<LabColor> labs_;     // by palette position, slot 0 unused
  std::vector<TreePaint> paints_;  // in the order of the tree's boxes
  std::vector<Box> boxes_;         // the whole palette's first
};

}  // namespace tessaro
