/*
 * Gives path-based parsers their input as an in-memory file and provides one scratch folder per
 * process. An InputFile's path names its open descriptor, so it is usable only while that object
 * lives. Setup errors end the process through Fail.
 */
#include "fuzz_input.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tessaro::fuzzing {

InputFile::InputFile(const std::uint8_t* data, std::size_t size)
    : descriptor_(::memfd_create("fuzz-input", MFD_CLOEXEC)) {
  if (descriptor_ < 0) Fail("memfd_create failed");
  std::size_t written = 0;
  // write may take fewer bytes than asked, so the rest is sent again; a result of 0 also fails,
  // which rules out an endless loop.
  while (written < size) {
    const ssize_t n = ::write(descriptor_, data + written, size - written);
    if (n <= 0) Fail("writing the input file failed");
    written += static_cast<std::size_t>(n);
  }
  path_ = "/proc/self/fd/" + std::to_string(descriptor_);
}

InputFile::~InputFile() { ::close(descriptor_); }

namespace {

struct Scratch {
  Scratch() {
    // Memory-backed where there is such a folder: the writers sync every file they write.
    std::error_code error;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "tessaro-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real name.
    if (::mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp failed");
    path = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

}  // namespace

const std::filesystem::path& ScratchFolder() {
  static const Scratch scratch;
  return scratch.path;
}

void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  // abort skips static destructors, so a failed check leaves the scratch folder behind.
  std::abort();
}

}  // namespace tessaro::fuzzing
