#include "program/program_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

namespace tessaro {

namespace fs = std::filesystem;

namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsWritableFolder(const fs::path& folder) {
  std::error_code error;
  return fs::is_directory(folder, error) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

fs::path PerUserDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return fs::path(xdg) / "tessaro";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return fs::path(home) / ".local" / "share" / "tessaro";
  }
  return fs::temp_directory_path() / "tessaro";
}

// An installed program keeps its delivered data in the prefix's share/tessaro/Data, beside bin/.
fs::path InstalledDataFolder(const fs::path& executableFolder) {
  return executableFolder.parent_path() / "share" / "tessaro" / "Data";
}

// True when the data comes from an installed prefix rather than a folder beside the executable.
bool IsInstalledProgram(const fs::path& executableFolder) {
  std::error_code error;
  return !fs::is_directory(ProgramFolder::findEntry(executableFolder, "Data"), error) &&
         fs::is_directory(InstalledDataFolder(executableFolder), error);
}

// The copied data files belong to the user, whatever the permissions of the delivered ones.
void MakeWritableByOwner(const fs::path& folder) {
  std::error_code error;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    fs::permissions(it->path(), fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::add, error);
  }
}

}  // namespace

fs::path ProgramFolder::findEntry(const fs::path& folder, std::string_view name) {
  std::error_code error;
  const fs::path exact = folder / fs::path(name);
  if (fs::exists(exact, error)) return exact;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (EqualIgnoringCase(it->path().filename().string(), name)) return it->path();
  }
  return exact;
}

bool ProgramFolder::hasFolder(std::string_view name) const {
  std::error_code error;
  return fs::is_directory(child(name), error);
}

Status ProgramFolder::ensureFolder(std::string_view name) const {
  if (hasFolder(name)) return Status::Ok();
  std::error_code error;
  const fs::path folder = home_ / fs::path(name);
  fs::create_directories(folder, error);
  if (error) {
    return Status::Error("Cannot create the folder " + folder.string() + ": " + error.message());
  }
  return Status::Ok();
}

fs::path ResolveProgramHome(const fs::path& executableFolder, const fs::path& requestedHome) {
  std::error_code error;
  fs::path home = executableFolder;
  if (!requestedHome.empty()) {
    // Only the last folder of a requested home is made: a misspelt path above it stays missing,
    // and the program says so instead of building a tree of folders nobody asked for.
    home = fs::absolute(requestedHome, error);
    if (error) return requestedHome;
    fs::create_directory(home, error);
  } else if (IsInstalledProgram(executableFolder) || !IsWritableFolder(executableFolder)) {
    // An installed program never writes beside its executable, even in a writable prefix.
    home = PerUserDataFolder();
    fs::create_directories(home, error);
  }
  ProvideDeliveredData(executableFolder, home);
  return home;
}

void ProvideDeliveredData(const fs::path& executableFolder, const fs::path& home) {
  std::error_code error;
  const fs::path delivered = IsInstalledProgram(executableFolder)
                                 ? InstalledDataFolder(executableFolder)
                                 : ProgramFolder::findEntry(executableFolder, "Data");
  if (!fs::is_directory(home, error) || fs::equivalent(executableFolder, home, error) ||
      !fs::is_directory(delivered, error) ||
      fs::exists(ProgramFolder::findEntry(home, "Data"), error)) {
    return;
  }
  // Copying is best effort: a program folder that cannot take the files reports each missing
  // data file by name when it is read.
  fs::copy(delivered, home / "Data", fs::copy_options::recursive, error);
  MakeWritableByOwner(home / "Data");
}

}  // namespace tessaro
