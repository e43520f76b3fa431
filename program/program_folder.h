#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "program/status.h"

namespace tessaro {

// The program folder and its own sub-folders. Names of the program's folders and data files are
// matched without regard to letter case, so "Data" and "data" name the same folder; a folder
// that does not exist yet is named with the spelling given here.
class ProgramFolder {
 public:
  ProgramFolder() = default;
  explicit ProgramFolder(std::filesystem::path home) : home_(std::move(home)) {}

  const std::filesystem::path& home() const { return home_; }

  // The entry of folder whose name equals name ignoring case, or folder / name when none does.
  static std::filesystem::path findEntry(const std::filesystem::path& folder,
                                         std::string_view name);

  std::filesystem::path child(std::string_view name) const { return findEntry(home_, name); }
  std::filesystem::path data() const { return child("Data"); }
  std::filesystem::path pictures() const { return child("Pictures"); }
  std::filesystem::path results() const { return child("Results"); }
  std::filesystem::path savedStipples() const { return child("Saved Stipples"); }
  std::filesystem::path templates() const { return child("templates"); }
  std::filesystem::path dataFile(std::string_view fileName) const {
    return findEntry(data(), fileName);
  }

  bool hasFolder(std::string_view name) const;
  // Creates the folder unless a folder of that name (in any letter case) exists.
  Status ensureFolder(std::string_view name) const;

 private:
  std::filesystem::path home_;
};

// The program folder chosen, and how giving it the delivered data went.
struct ResolvedHome {
  std::filesystem::path folder;
  Status deliveredData = Status::Ok();
};

// The program folder to use: the one given on the command line, else the executable's folder
// when it is writable, else the per-user data folder; an installed program, whose data sits in
// the prefix's share/tessaro/Data, always uses the per-user folder. A requested folder that is
// missing is created only when its parent exists; the per-user folder is created with its
// parents. A program folder without a "Data" folder receives a copy of the data files delivered
// beside the executable (or installed in the prefix); the copies are writable by their owner.
ResolvedHome ResolveProgramHome(const std::filesystem::path& executableFolder,
                                const std::filesystem::path& requestedHome);
// The copy is whole or not there: a copy that fails leaves no "Data" folder behind, so the next
// start copies again, and the failure names the program folder and the reason.
Status ProvideDeliveredData(const std::filesystem::path& executableFolder,
                            const std::filesystem::path& home);

}  // namespace tessaro
