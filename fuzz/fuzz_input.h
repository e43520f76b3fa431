#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace tessaro::fuzzing {

// The fuzzer's bytes as a file for parsers that read from a path: an in-memory file reached
// through /proc/self/fd, so that no input touches the disk.
class InputFile {
 public:
  InputFile(const std::uint8_t* data, std::size_t size);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  int descriptor_ = -1;
  std::filesystem::path path_;
};

// A folder of its own for the files a target writes, in memory where /dev/shm exists, created on
// first use and removed when the process ends.
const std::filesystem::path& ScratchFolder();

// Stops the process with a message on stderr; libFuzzer keeps the input that led here.
[[noreturn]] void Fail(const char* what);

}  // namespace tessaro::fuzzing
