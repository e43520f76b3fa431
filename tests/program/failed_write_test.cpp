// Every file writer of the program goes through the atomic writer: when the disk refuses the
// write, the previous file stays as it was, no half-written or temporary file is left behind,
// and the error names the file and the reason. The failures are real ones that hold for root
// as well: a file size limit (as on a full disk, the write itself fails), a folder that is a
// file, and a target that is a folder.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "imaging/bitmap_writer.h"
#include "imaging/dib_section.h"
#include "imaging/png_writer.h"
#include "paints/catalogue.h"
#include "paints/template_library.h"
#include "program/atomic_file.h"
#include "stipple/stipple_file.h"
#include "support/file_size_limit.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

using testing::FileSizeLimit;
using testing::ReadFile;
using testing::TemporaryFolder;
using testing::WriteFile;

namespace fs = std::filesystem;

constexpr rlim_t kLimit = 4;

struct Writer {
  const char* name;
  std::function<Status(const fs::path&)> write;
};

Status WriteSomeText(const fs::path& path) {
  return WriteFileAtomically(path, "one line\r\nand another\r\n");
}

Status WriteSomeAtomicFile(const fs::path& path) {
  AtomicFile file(path);
  if (Status opened = file.open(); !opened) return opened;
  for (int i = 0; i < 3; ++i) file.write("a piece\r\n");
  return file.commit();
}

Status WritePaintList(const fs::path& path) {
  ProgramData data;
  data.PaintSets = {PaintSet{}, PaintSet{"Acme Acrylics", true}, PaintSet{"Other", false}};
  return SavePaintList(path, data);
}

Status WriteBitmap(const fs::path& path) {
  cDIBSection image;
  image.Create(3, 2);
  image.Cls();
  return SaveBitmapFile(image, path);
}

Status WritePng(const fs::path& path) {
  cDIBSection image;
  image.Create(3, 2);
  image.Cls();
  return SavePngFile(image, path);
}

Status WriteStipples(const fs::path& path) {
  Palette paints;
  paints.append(PaintRecord{10, 20, 30, "Acme Acrylics", "A-1", "Slate", 2, {}});
  Grid<StippleCell> grid(2, 1);
  grid(1, 1) = StippleCell{1, 5, 5, 1};
  grid(2, 1) = StippleCell{1, 13, 5, 1};
  return WriteStippleFile(path, paints, grid, 2, 1, 16);
}

Status WriteTemplate(const fs::path& path) {
  Palette paints;
  paints.append(PaintRecord{10, 20, 30, "Acme Acrylics", "A-1", "Slate, \"dark\"", 0, {}});
  return WriteTemplateFile(path, paints);
}

void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.name; }

const Writer kWriters[] = {
    {"WriteFileAtomically", WriteSomeText},
    {"AtomicFile", WriteSomeAtomicFile},
    {"SavePaintList", WritePaintList},
    {"SaveBitmapFile", WriteBitmap},
    {"WriteStippleFile", WriteStipples},
    {"WriteTemplateFile", WriteTemplate},
    {"SavePngFile", WritePng},
};

std::vector<std::string> FolderContents(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

class FailedWrite : public ::testing::TestWithParam<Writer> {
 protected:
  void SetUp() override {
    // The same write without a limit succeeds and is larger than the limit, so the failures
    // below come from the limit and not from the writer.
    const fs::path sample = folder_ / "sample";
    ASSERT_TRUE(GetParam().write(sample)) << GetParam().name;
    ASSERT_GT(fs::file_size(sample), kLimit);
    fs::remove(sample);
  }

  TemporaryFolder folder_;
};

TEST_P(FailedWrite, KeepsThePreviousFileWhenTheWriteFails) {
  const fs::path target = folder_ / "target.out";
  WriteFile(target, "old");
  Status written = Status::Ok();
  {
    const FileSizeLimit limit(kLimit);
    written = GetParam().write(target);
  }
  ASSERT_FALSE(written);
  EXPECT_NE(written.message().find(target.string()), std::string::npos) << written.message();
  EXPECT_NE(written.message().find(std::strerror(EFBIG)), std::string::npos) << written.message();
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_EQ(FolderContents(folder_.path()), std::vector<std::string>{"target.out"});
}

TEST_P(FailedWrite, ReportsAFolderThatIsAFile) {
  const fs::path notAFolder = folder_ / "plain";
  WriteFile(notAFolder, "old");
  const fs::path target = notAFolder / "target.out";
  const Status written = GetParam().write(target);
  ASSERT_FALSE(written);
  EXPECT_NE(written.message().find(target.string()), std::string::npos) << written.message();
  EXPECT_NE(written.message().find(std::strerror(ENOTDIR)), std::string::npos) << written.message();
  EXPECT_EQ(ReadFile(notAFolder), "old");
}

TEST_P(FailedWrite, LeavesAFolderInTheTargetsPlaceAlone) {
  const fs::path target = folder_ / "target.out";
  fs::create_directory(target);
  WriteFile(target / "inside", "old");
  const Status written = GetParam().write(target);
  ASSERT_FALSE(written);
  EXPECT_NE(written.message().find(target.string()), std::string::npos) << written.message();
  EXPECT_NE(written.message().find(std::strerror(EISDIR)), std::string::npos) << written.message();
  EXPECT_EQ(ReadFile(target / "inside"), "old");
  EXPECT_EQ(FolderContents(folder_.path()), std::vector<std::string>{"target.out"});
}

INSTANTIATE_TEST_SUITE_P(Writers, FailedWrite, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tessaro
