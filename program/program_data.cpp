#include "program/program_data.h"

namespace tessaro {

int StippleSizeOf(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Easy: return 8;
    case Difficulty::Medium: return 6;
    case Difficulty::Hard: return 4;
    case Difficulty::None: break;
  }
  return 0;
}

const char* StippleFileWord(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Easy: return "Easy";
    case Difficulty::Medium: return "Medium";
    default: return "Difficult";
  }
}

std::string ProgramData::stippleFilePath() const {
  return (folder.savedStipples() / (PhotoName + "-" + StippleFileWord(checkedDifficulty) + ".stp"))
      .string();
}

}  // namespace tessaro
