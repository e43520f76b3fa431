/*
 * Searches the constant kLevels table in order and hands out pointers or references into it, which
 * stay valid for the whole run.
 */
#include "program/level.h"

namespace tessaro {

const Level* FindLevel(Difficulty difficulty) {
  for (const Level& level : kLevels) {
    if (level.difficulty == difficulty) return &level;
  }
  return nullptr;
}

const Level* FindLevelOfSize(int stippleSize) {
  for (const Level& level : kLevels) {
    if (level.stippleSize == stippleSize) return &level;
  }
  return nullptr;
}

const Level& LevelOrHard(Difficulty difficulty) {
  const Level* level = FindLevel(difficulty);
  // Difficulty::None has no row and falls back here; the second lookup is dereferenced unchecked,
  // so kLevels must keep its Hard row.
  return level != nullptr ? *level : *FindLevel(Difficulty::Hard);
}

const Level& LevelOfSizeOrEasy(int stippleSize) {
  const Level* level = FindLevelOfSize(stippleSize);
  // Size 5 matches none of 8, 6 and 4, so it gives the Easy row, which must likewise exist.
  return level != nullptr ? *level : *FindLevel(Difficulty::Easy);
}

}  // namespace tessaro
