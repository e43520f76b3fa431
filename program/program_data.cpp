/*
 * Looks up a difficulty's stipple size and file word, and builds the stipple file's path, such as
 * Rose-Difficult.stp for a photo named Rose.
 */
#include "program/program_data.h"

namespace tessaro {

int StippleSizeOf(Difficulty difficulty) {
  const Level* level = FindLevel(difficulty);
  return level != nullptr ? level->stippleSize : 0;
}

const char* StippleFileWord(Difficulty difficulty) { return LevelOrHard(difficulty).fileWord; }

std::string ProgramData::stippleFilePath() const {
  return (folder.savedStipples() / (PhotoName + "-" + StippleFileWord(checkedDifficulty) + ".stp"))
      .string();
}

}  // namespace tessaro
