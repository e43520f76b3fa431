#include "program/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/held_system_call.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::RunHoldingFirstCall;
using testing::TemporaryFolder;
using testing::WriteFile;

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// A write of target killed halfway, as a crash or a power cut would stop it.
void KillAWriteOf(const fs::path& target) {
  const pid_t child = ::fork();
  if (child == 0) {
    AtomicFile file(target);
    if (!file.open().ok()) ::_exit(1);
    file.write("half a pic");
    ::raise(SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
}

TEST(AtomicFile, WritesTargetsWhoseNamesLeaveNoRoomForATemporaryName) {
  TemporaryFolder folder;
  // 255 bytes is the longest name a folder takes; "é" makes sure no character is cut in two.
  for (const std::string& name : {std::string(249, 'a') + ".bmp", std::string(251, 'b') + ".bmp",
                                  std::string(248, 'c') + "\xC3\xA9" + "x.bmp"}) {
    SCOPED_TRACE(name.size());
    const Status written = WriteFileAtomically(folder / name, "picture");
    ASSERT_TRUE(written.ok()) << written.message();
    EXPECT_EQ(ReadFile(folder / name), "picture");
  }
  EXPECT_EQ(Entries(folder.path()).size(), 3u);
}

TEST(AtomicFile, RemovesTheTemporaryFilesOfKilledWritesOfTheSameTarget) {
  TemporaryFolder folder;
  const fs::path target = folder / "photo Easy PBS.BMP";
  for (int kill = 0; kill < 3; ++kill) ASSERT_NO_FATAL_FAILURE(KillAWriteOf(target));
  // Each write removed what the one killed before it left: the last one's file is left.
  ASSERT_EQ(Entries(folder.path()).size(), 1u);

  // Files that only look alike, or belong to another target, stay.
  WriteFile(folder / ".photo Easy PBS.BMP.notmine", "x");
  WriteFile(folder / ".photo Easy Painting.BMP.abc123", "x");
  ASSERT_TRUE(WriteFileAtomically(target, "whole picture").ok());
  EXPECT_EQ(ReadFile(target), "whole picture");
  EXPECT_EQ(Entries(folder.path()),
            (std::set<std::string>{"photo Easy PBS.BMP", ".photo Easy PBS.BMP.notmine",
                                   ".photo Easy Painting.BMP.abc123"}));
}

// A killed write's file also goes where it sits behind the name of a write that was in progress
// beside it and is done now.
TEST(AtomicFile, RemovesTheFileOfAKilledWriteBehindOneThatEnded) {
  TemporaryFolder folder;
  const fs::path target = folder / "photo Hard Painting.BMP";
  AtomicFile running(target);
  ASSERT_TRUE(running.open().ok());
  running.write("first");
  ASSERT_NO_FATAL_FAILURE(KillAWriteOf(target));
  ASSERT_TRUE(running.commit().ok());
  ASSERT_EQ(Entries(folder.path()).size(), 2u);  // the target and the killed write's file
  ASSERT_TRUE(WriteFileAtomically(target, "second").ok());
  EXPECT_EQ(ReadFile(target), "second");
  EXPECT_EQ(Entries(folder.path()), std::set<std::string>{"photo Hard Painting.BMP"});
}

TEST(AtomicFile, LeavesTheTemporaryFileOfAWriteInProgressAlone) {
  TemporaryFolder folder;
  const fs::path target = folder / "paintlist.txt";
  AtomicFile running(target);
  ASSERT_TRUE(running.open().ok());
  running.write("first");
  ASSERT_TRUE(WriteFileAtomically(target, "second").ok());
  EXPECT_EQ(Entries(folder.path()).size(), 2u);
  ASSERT_TRUE(running.commit().ok());
  EXPECT_EQ(ReadFile(target), "first");
  EXPECT_EQ(Entries(folder.path()), std::set<std::string>{"paintlist.txt"});
}

TEST(AtomicFile, ReplacesAnExistingFileWithoutTouchingItsContentsOrLeavingAnythingBehind) {
  TemporaryFolder folder;
  const fs::path target = folder / "photo Hard PBS.BMP";
  WriteFile(target, "previous picture");
  // A second name of the previous file keeps its contents: the new file is a file of its own.
  fs::create_hard_link(target, folder / "kept");
  for (const std::string contents : {"new picture", "newer picture"}) {
    const Status written = WriteFileAtomically(target, contents);
    ASSERT_TRUE(written.ok()) << written.message();
    EXPECT_EQ(ReadFile(target), contents);
  }
  EXPECT_EQ(ReadFile(folder / "kept"), "previous picture");
  EXPECT_EQ(Entries(folder.path()), (std::set<std::string>{"kept", "photo Hard PBS.BMP"}));
}

// The replaced contents are let go of after the new ones took the name: a reader that opened the
// previous file still reads all of it, and nothing but the target stays in the folder.
TEST(AtomicFile, LetsGoOfReplacedContentsWithoutDisturbingTheirReaders) {
  TemporaryFolder folder;
  const fs::path target = folder / "photo Hard Symbol Reference.BMP";
  const std::string sizes[] = {std::string(), std::string(5, 'a'), std::string(3 << 20, 'b')};
  for (const std::string& previous : sizes) {
    SCOPED_TRACE(previous.size());
    WriteFile(target, previous);
    std::FILE* reader = std::fopen(target.c_str(), "rb");
    ASSERT_NE(reader, nullptr);
    const std::string next = previous + "new";
    const Status written = WriteFileAtomically(target, next);
    ASSERT_TRUE(written.ok()) << written.message();
    std::string read(previous.size() + 1, '\0');
    read.resize(std::fread(read.data(), 1, read.size(), reader));
    std::fclose(reader);
    EXPECT_EQ(read, previous);
    EXPECT_EQ(ReadFile(target), next);
    EXPECT_EQ(Entries(folder.path()), (std::set<std::string>{target.filename().string()}));
  }
}

TEST(AtomicFile, ReplacesALinkInTheTargetsPlaceAndLeavesTheFileItNamesAlone) {
  TemporaryFolder folder;
  const fs::path target = folder / "paintlist.txt";
  WriteFile(folder / "elsewhere.txt", "other file");
  fs::create_symlink(folder / "elsewhere.txt", target);
  const Status written = WriteFileAtomically(target, "paint list");
  ASSERT_TRUE(written.ok()) << written.message();
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(ReadFile(target), "paint list");
  EXPECT_EQ(ReadFile(folder / "elsewhere.txt"), "other file");
  EXPECT_EQ(Entries(folder.path()), (std::set<std::string>{"elsewhere.txt", "paintlist.txt"}));
}

// A file this user may not write is not replaced, as cp would not write it; one marked
// read-only for everyone is not replaced even where the user's privileges would allow it (an
// administrator's). The refusal names the file and says why, before anything is written.
TEST(AtomicFile, RefusesToReplaceAFileTheUserMayNotWrite) {
  const bool privileged = ::geteuid() == 0;
  const struct {
    fs::perms permissions;
    bool refused;
  } cases[] = {
      {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, true},
      {fs::perms::owner_read | fs::perms::owner_exec, true},
      {fs::perms::none, true},
      // Writable by others than the owner only: the owner is kept out, an administrator not.
      {fs::perms::owner_read | fs::perms::group_write | fs::perms::others_write, !privileged},
      {fs::perms::owner_read | fs::perms::owner_write, false},
      {fs::perms::owner_write, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.permissions));
    TemporaryFolder folder;
    const fs::path target = folder / "ro.pdf";
    WriteFile(target, "kept pattern");
    fs::permissions(target, c.permissions);
    const Status written = WriteFileAtomically(target, "new pattern");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(target), c.refused ? "kept pattern" : "new pattern");
    EXPECT_EQ(Entries(folder.path()), std::set<std::string>{"ro.pdf"});
    if (c.refused) {
      EXPECT_EQ(written.message(),
                "Cannot write " + target.string() + ": the file is read-only (Permission denied)");
    } else {
      EXPECT_TRUE(written.ok()) << written.message();
    }
  }
}

// Room reserved ahead is only room: the file holds exactly what was written, whether the
// reservation was larger, smaller or exact.
TEST(AtomicFile, HoldsExactlyTheBytesWrittenWhateverRoomWasReserved) {
  TemporaryFolder folder;
  const std::string contents(100000, 'x');
  for (const std::uint64_t reserved :
       {std::uint64_t{0}, std::uint64_t{4096}, std::uint64_t{100000}, std::uint64_t{1} << 22}) {
    SCOPED_TRACE(reserved);
    const fs::path target = folder / "picture.bmp";
    AtomicFile file(target);
    ASSERT_TRUE(file.open().ok());
    file.reserve(reserved);
    file.write(contents);
    const Status written = file.commit();
    ASSERT_TRUE(written.ok()) << written.message();
    EXPECT_EQ(fs::file_size(target), contents.size());
    EXPECT_EQ(ReadFile(target), contents);
  }
}

// A write of the target in a child process is stopped at one step while other writes of the
// same target begin beside it, each making its temporary file and removing those of killed
// writes on the way: none may take the child's file, or the one it replaced, for a killed
// write's and remove it, nor may the child remove theirs. All writes succeed, and the folder
// holds the target alone.
TEST(AtomicFile, WritesOfOneTargetAtOnceNeverRemoveEachOthersFiles) {
  const struct {
    const char* step;  // where the child's write is stopped
    std::vector<long> calls;
    bool targetExists;
    int writersBeside;
  } cases[] = {
      // Between making its temporary file and locking it.
      {"locking", {SYS_flock}, false, 1},
      // About to rename the written file over the target, or to swap their names.
      {"renaming", testing::RenamingCalls(), false, 1},
      {"swapping", testing::RenamingCalls(), true, 1},
      // After the swap, about to remove the replaced file, which has the temporary's name: one
      // write beside takes the name for its own, where it was free, another follows.
      {"removing the replaced file", testing::UnlinkingCalls(), true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    TemporaryFolder folder;
    const fs::path target = folder / "photo Easy Painting.BMP";
    if (c.targetExists) WriteFile(target, "previous picture");
    std::vector<std::unique_ptr<AtomicFile>> beside;
    const std::optional<int> child = RunHoldingFirstCall(
        c.calls, [&] { return WriteFileAtomically(target, "child's picture").ok() ? 0 : 1; },
        [&] {
          for (int w = 0; w < c.writersBeside; ++w) {
            beside.push_back(std::make_unique<AtomicFile>(target));
            if (!beside.back()->open().ok()) beside.pop_back();
          }
        });
    if (!child) GTEST_SKIP() << "This system cannot stop a process at a system call";
    EXPECT_EQ(*child, 0) << "the child's write failed";
    ASSERT_EQ(beside.size(), static_cast<std::size_t>(c.writersBeside));
    for (std::size_t w = 0; w < beside.size(); ++w) {
      const std::string contents = "picture " + std::to_string(w);
      beside[w]->write(contents);
      const Status written = beside[w]->commit();
      EXPECT_TRUE(written.ok()) << written.message();
      EXPECT_EQ(ReadFile(target), contents);
    }
    EXPECT_EQ(Entries(folder.path()), std::set<std::string>{target.filename().string()});
  }
}

}  // namespace
}  // namespace tessaro
