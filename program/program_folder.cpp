#include "program/program_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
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

bool HasData(const fs::path& home) {
  std::error_code error;
  return fs::exists(ProgramFolder::findEntry(home, "Data"), error);
}

// Copies the delivered data folder into home as "Data" by way of a hidden folder that takes the
// name only once every file is in it, so that a copy that fails leaves nothing behind.
std::error_code CopyDataFolder(const fs::path& delivered, const fs::path& home) {
  std::string name = (home / ".Data.copy-XXXXXX").string();
  if (::mkdtemp(name.data()) == nullptr) return {errno, std::generic_category()};
  const fs::path copy = name;
  std::error_code error;
  fs::copy(delivered, copy, fs::copy_options::recursive, error);
  // The folder made for the copy is its owner's alone; the copy is as open as the delivered one.
  fs::perms open = fs::perms::none;
  if (!error) open = fs::status(delivered, error).permissions();
  if (!error) fs::permissions(copy, open, error);
  if (!error) {
    MakeWritableByOwner(copy);
    fs::rename(copy, home / "Data", error);
  }
  std::error_code ignored;
  if (error) fs::remove_all(copy, ignored);
  return error;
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

ResolvedHome ResolveProgramHome(const fs::path& executableFolder, const fs::path& requestedHome) {
  std::error_code error;
  fs::path home = executableFolder;
  if (!requestedHome.empty()) {
    // Only the last folder of a requested home is made: a misspelt path above it stays missing,
    // and the program says so instead of building a tree of folders nobody asked for.
    home = fs::absolute(requestedHome, error);
    if (error) return {requestedHome};
    fs::create_directory(home, error);
  } else if (IsInstalledProgram(executableFolder) || !IsWritableFolder(executableFolder)) {
    // An installed program never writes beside its executable, even in a writable prefix.
    home = PerUserDataFolder();
    fs::create_directories(home, error);
  }
  Status delivered = ProvideDeliveredData(executableFolder, home);
  return {home, std::move(delivered)};
}

Status ProvideDeliveredData(const fs::path& executableFolder, const fs::path& home) {
  std::error_code error;
  const fs::path delivered = IsInstalledProgram(executableFolder)
                                 ? InstalledDataFolder(executableFolder)
                                 : ProgramFolder::findEntry(executableFolder, "Data");
  if (!fs::is_directory(home, error) || fs::equivalent(executableFolder, home, error) ||
      !fs::is_directory(delivered, error) || HasData(home)) {
    return Status::Ok();
  }
  const std::error_code failed = CopyDataFolder(delivered, home);
  // Another start of the program may have given the home its data meanwhile.
  if (!failed || HasData(home)) return Status::Ok();
  return Status::Error("Cannot copy the delivered data into " + home.string() + ": " +
                       failed.message());
}

}  // namespace tessaro
