#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cli/convert_command.h"

namespace tessaro {

// The photo files a batch converts, in order: each argument that is no folder as it is (a file
// that is missing or no picture fails when it is converted), and for each folder what lies
// directly inside it under a BMP, PNG or JPEG name, by name, folders left out (a link that
// leads nowhere fails when it is converted).
std::vector<std::filesystem::path> BatchPhotos(const std::vector<std::filesystem::path>& arguments);

// How one photo of a batch ended.
struct BatchEntry {
  std::filesystem::path photo;
  ExitCode code = ExitCode::Done;
  std::string message;  // why it failed
  std::string report;   // the photo's JSON summary when it was converted
};

// "tessaro-cli convert PHOTO..." with several photos: every photo is converted with the same
// options into the same folders by its own ConvertCommand, jobs of them at a time. A photo that
// fails is recorded with its message and the others go on. Two photos whose pictures would have
// the same file names (kodim01.bmp and jpeg/kodim01.jpg) are not both converted: the later one
// fails instead of overwriting the earlier one's pictures.
class BatchConvert {
 public:
  // options.photo and options.report are ignored: the photos are given here, and the report of
  // the batch is reportJson().
  BatchConvert(ConvertOptions options, std::vector<std::filesystem::path> photos, int jobs);

  // Converts every photo. Done when every photo was converted; BadInput when every photo that
  // failed was bad input (a photo, data file or template that cannot be used); Failure when any
  // photo failed otherwise, as when its pictures could not be written.
  ExitCode run();

  // Called, on the thread that converted it and never on two threads at once, as each photo
  // ends, with the number of photos ended so far.
  std::function<void(const BatchEntry&, int)> photoEnded;
  // Called, on the photo's thread, with each warning of the photo decoder and the note on a
  // conversion that held its final paints to the symbols.
  std::function<void(const std::string&)> warned;

  // The entries in the order of the photos.
  const std::vector<BatchEntry>& entries() const { return entries_; }
  int failures() const;
  // {"photos": [...]}: each converted photo's summary, or its "photo", "exit_status" and
  // "error" when it failed.
  std::string reportJson() const;

 private:
  BatchEntry convert(const std::filesystem::path& photo) const;
  // The batch's exit status, as run() returns it.
  ExitCode status() const;
  // The photo of an earlier entry whose pictures would share their names with photo i's.
  const std::filesystem::path* sameNamesAs(std::size_t i) const;

  ConvertOptions options_;
  int jobs_;
  std::vector<BatchEntry> entries_;
};

}  // namespace tessaro
