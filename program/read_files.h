#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "program/program_folder.h"

namespace tessaro {

// Files a run reads, known by device and inode, so that a file about to be written can be told
// to be one of them however either is spelt: through a symbolic link, a linked folder or a
// second hard link.
class ReadFiles {
 public:
  // Adds the file at path, called what in messages ("the photo p.jpg"). A path that names no
  // existing file is left out: nothing is read from it.
  void add(const std::filesystem::path& path, const std::string& what);
  // Adds the files directly inside folder, each called kind and its path ("the data file ...").
  void addFilesIn(const std::filesystem::path& folder, const std::string& kind);
  // Adds the files the program reads from its program folder: those directly inside Data,
  // templates and Saved Stipples.
  void addProgramFiles(const ProgramFolder& folder);

  // What the read file at path is called, or nullptr when path names none of them.
  const std::string* sameFileAs(const std::filesystem::path& path) const;

 private:
  std::map<std::pair<dev_t, ino_t>, std::string> files_;
};

}  // namespace tessaro
