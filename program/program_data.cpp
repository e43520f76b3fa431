/*
 * Looks up what a difficulty implies for stipples: their size, with 0 when no level matches, and
 * the path of the photo's saved file.
 */
#include "program/program_data.h"

namespace tessaro {

int StippleSizeOf(Difficulty difficulty) {
  const Level* level = FindLevel(difficulty);
  return level != nullptr ? level->stippleSize : 0;
}

const char* StippleFileWord(Difficulty difficulty) { return LevelOrHard(difficulty).fileWord; }

std::filesystem::path StippleFilePath(const ProgramFolder& folder, const std::string& photoName,
                                      Difficulty difficulty) {
  // savedStipples() searches the disk at every call, so an existing folder spelt in other letter
  // case is used.
  return folder.savedStipples() / (photoName + "-" + StippleFileWord(difficulty) + ".stp");
}

std::string ProgramData::stippleFilePath() const {
  return StippleFilePath(folder, PhotoName, checkedDifficulty).string();
}

}  // namespace tessaro
