#include "program/program_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "support/file_size_limit.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

TEST(ProgramFolder, FindsItsFoldersWhateverTheirLetterCase) {
  TemporaryFolder home;
  fs::create_directory(home / "data");
  fs::create_directory(home / "RESULTS");
  testing::WriteFile(home / "data" / "SYMBOLS.TXT", "0");
  const ProgramFolder folder(home.path());

  EXPECT_EQ(folder.data(), home / "data");
  EXPECT_EQ(folder.results(), home / "RESULTS");
  EXPECT_EQ(folder.dataFile("Symbols.txt"), home / "data" / "SYMBOLS.TXT");
  // A folder that does not exist yet is named with the program's own spelling.
  EXPECT_EQ(folder.savedStipples(), home / "Saved Stipples");
}

TEST(ProgramFolder, EnsureFolderKeepsAFolderOfAnotherCaseAndCreatesMissingOnes) {
  TemporaryFolder home;
  fs::create_directory(home / "results");
  const ProgramFolder folder(home.path());

  ASSERT_TRUE(folder.ensureFolder("Results").ok());
  ASSERT_TRUE(folder.ensureFolder("Pictures").ok());

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(home.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Pictures", "results"}));
  EXPECT_TRUE(fs::is_directory(home / "Pictures"));
  EXPECT_TRUE(folder.hasFolder("PICTURES"));
}

TEST(ProgramFolder, EnsureFolderReportsAFolderThatCannotBeCreated) {
  TemporaryFolder home;
  testing::WriteFile(home / "blocker", "a file where the program folder should be");
  const ProgramFolder folder(home / "blocker");

  const Status status = folder.ensureFolder("Results");
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.message().find("Results"), std::string::npos) << status.message();
}

// The delivered data beside an executable: a catalogue and a paint list.
void DeliverData(const TemporaryFolder& executable) {
  fs::create_directory(executable / "Data");
  testing::WriteFile(executable / "Data" / "tessaropaint.csv", "0\r\n");
  testing::WriteFile(executable / "Data" / "paintlist.txt", "Delivered Set\r\n");
}

TEST(ProgramHome, ARequestedHomeReceivesTheDeliveredDataOnce) {
  TemporaryFolder executable;
  TemporaryFolder requested;
  DeliverData(executable);

  EXPECT_EQ(ResolveProgramHome(executable.path(), requested.path()).folder, requested.path());
  EXPECT_EQ(testing::ReadFile(requested / "Data" / "tessaropaint.csv"), "0\r\n");
  EXPECT_EQ(testing::ReadFile(requested / "Data" / "paintlist.txt"), "Delivered Set\r\n");

  // The user's own data files, their paint list above all, are never replaced by the delivered
  // ones, not even when the delivered ones change.
  testing::WriteFile(requested / "Data" / "tessaropaint.csv", "1\r\n");
  testing::WriteFile(requested / "Data" / "paintlist.txt", "Own Set\r\n");
  testing::WriteFile(executable / "Data" / "paintlist.txt", "Other Delivered Set\r\n");
  ResolveProgramHome(executable.path(), requested.path());
  EXPECT_EQ(testing::ReadFile(requested / "Data" / "tessaropaint.csv"), "1\r\n");
  EXPECT_EQ(testing::ReadFile(requested / "Data" / "paintlist.txt"), "Own Set\r\n");
}

// A home that takes no byte, as on a full disk: the copy fails, and the failure says where and
// why instead of leaving a "Data" folder with empty files that would be read as the user's.
TEST(ProgramHome, AHomeThatCannotTakeTheDeliveredDataSaysWhyAndKeepsNoPartOfIt) {
  TemporaryFolder executable;
  TemporaryFolder requested;
  DeliverData(executable);

  ResolvedHome full;
  {
    const testing::FileSizeLimit noNewBytes(0);
    full = ResolveProgramHome(executable.path(), requested.path());
  }
  EXPECT_EQ(full.folder, requested.path());
  EXPECT_EQ(full.deliveredData.message(), "Cannot copy the delivered data into " +
                                              requested.path().string() + ": " +
                                              std::generic_category().message(EFBIG));
  EXPECT_TRUE(fs::is_empty(requested.path()));

  // With room again, the next start copies the data.
  const ResolvedHome later = ResolveProgramHome(executable.path(), requested.path());
  EXPECT_TRUE(later.deliveredData.ok()) << later.deliveredData.message();
  EXPECT_EQ(testing::ReadFile(requested / "Data" / "paintlist.txt"), "Delivered Set\r\n");
}

TEST(ProgramHome, ARequestedHomeIsCreatedOnlyInAnExistingFolder) {
  TemporaryFolder executable;
  TemporaryFolder parent;
  fs::create_directory(executable / "Data");
  testing::WriteFile(executable / "Data" / "tessaropaint.csv", "0\r\n");

  EXPECT_EQ(ResolveProgramHome(executable.path(), parent / "new").folder, parent / "new");
  EXPECT_EQ(testing::ReadFile(parent / "new" / "Data" / "tessaropaint.csv"), "0\r\n");

  // A misspelt path: nothing of it is made.
  ResolveProgramHome(executable.path(), parent / "Pictrues" / "tessaro" / "home");
  EXPECT_FALSE(fs::exists(parent / "Pictrues"));
}

TEST(ProgramHome, AWritableExecutableFolderIsTheProgramFolder) {
  TemporaryFolder executable;
  EXPECT_EQ(ResolveProgramHome(executable.path(), {}).folder, executable.path());
}

// An installed prefix: the executables in bin/, the delivered data read-only in
// share/tessaro/Data. The prefix itself may be writable (an install into a home folder).
TEST(ProgramHome, AnInstalledProgramUsesThePerUserFolderWithAWritableCopyOfItsData) {
  TemporaryFolder prefix;
  TemporaryFolder user;
  fs::create_directories(prefix / "bin");
  const fs::path installed = prefix / "share" / "tessaro" / "Data";
  fs::create_directories(installed);
  testing::WriteFile(installed / "paintlist.txt", "1\r\n");
  fs::permissions(installed / "paintlist.txt",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const char* previous = std::getenv("XDG_DATA_HOME");
  const std::string saved = previous != nullptr ? previous : "";
  ::setenv("XDG_DATA_HOME", user.path().c_str(), 1);

  const fs::path home = ResolveProgramHome(prefix / "bin", {}).folder;

  if (previous != nullptr) {
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(home, user / "tessaro");
  EXPECT_EQ(testing::ReadFile(user / "tessaro" / "Data" / "paintlist.txt"), "1\r\n");
  // The user's paint sets are saved into the copy, so it must be writable.
  const fs::perms copied = fs::status(user / "tessaro" / "Data" / "paintlist.txt").permissions();
  EXPECT_NE(copied & fs::perms::owner_write, fs::perms::none);
  EXPECT_FALSE(fs::exists(prefix / "bin" / "Data"));

  // A home named on the command line receives the installed data as well.
  TemporaryFolder requested;
  EXPECT_EQ(ResolveProgramHome(prefix / "bin", requested.path()).folder, requested.path());
  EXPECT_EQ(testing::ReadFile(requested / "Data" / "paintlist.txt"), "1\r\n");
}

}  // namespace
}  // namespace tessaro
