#include "cli/batch_convert.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <system_error>
#include <thread>

#include "imaging/photo_import.h"
#include "program/processor_share.h"

namespace tessaro {

namespace {

bool IsPhotoFile(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  // Lower-cased first, so "A.JPG" matches ".jpg"; tolower needs an unsigned char because a
  // negative value is undefined.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".bmp" || extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

std::vector<std::filesystem::path> PhotosInFolder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> photos;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    // Whatever bears a photo's name but is no folder is the user's photo to hear about: a link
    // that leads nowhere, or something other than a file, fails with its reason.
    if (!entry.is_directory(error) && IsPhotoFile(entry.path())) photos.push_back(entry.path());
  }
  std::sort(photos.begin(), photos.end());
  return photos;
}

// Every line of a JSON text but the first indented by two more blanks, for nesting it.
std::string Indented(const std::string& json) {
  std::string text;
  for (std::size_t i = 0; i < json.size(); ++i) {
    text += json[i];
    // A line end that closes the text gets no blanks after it, so no stray indent trails.
    if (json[i] == '\n' && i + 1 < json.size()) text += "  ";
  }
  return text;
}

// The text without its line ends at the end.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

std::vector<std::filesystem::path> BatchPhotos(
    const std::vector<std::filesystem::path>& arguments) {
  std::vector<std::filesystem::path> photos;
  for (const std::filesystem::path& argument : arguments) {
    std::error_code error;
    if (std::filesystem::is_directory(argument, error)) {
      const std::vector<std::filesystem::path> inside = PhotosInFolder(argument);
      photos.insert(photos.end(), inside.begin(), inside.end());
    } else {
      photos.push_back(argument);
    }
  }
  return photos;
}

BatchConvert::BatchConvert(ConvertOptions options, std::vector<std::filesystem::path> photos,
                           int jobs)
    : options_(std::move(options)), jobs_(std::max(jobs, 1)) {
  // Otherwise every photo's ConvertCommand would write its own summary to the same report path.
  options_.report.clear();
  for (std::filesystem::path& photo : photos) {
    BatchEntry& entry = entries_.emplace_back();
    entry.photo = std::move(photo);
  }
}

// Compares names alone, whether or not the earlier photo converted, and returns the first match,
// or null when photo i is the first of its name.
const std::filesystem::path* BatchConvert::sameNamesAs(std::size_t i) const {
  const std::string name = PhotoNameOf(entries_[i].photo.filename().string());
  for (std::size_t j = 0; j < i; ++j) {
    if (PhotoNameOf(entries_[j].photo.filename().string()) == name) return &entries_[j].photo;
  }
  return nullptr;
}

BatchEntry BatchConvert::convert(const std::filesystem::path& photo) const {
  ConvertOptions options = options_;
  options.photo = photo;
  SilentProgress silent;
  ConvertCommand command(options, silent);
  command.warned = warned;
  BatchEntry entry;
  entry.photo = photo;
  entry.code = command.run(entry.message);
  // A failed photo keeps an empty report; its message is used instead.
  if (entry.code == ExitCode::Done) entry.report = command.reportJson();
  return entry;
}

ExitCode BatchConvert::run() {
  std::atomic<std::size_t> next{0};
  std::mutex ended;
  int endedCount = 0;
  const int workers = std::min<int>(jobs_, static_cast<int>(entries_.size()));
  // The jobs share as many processors as there are jobs, so that each photo's own worker threads
  // are fewer when several photos are converted at once; a job that finds no photo left gives
  // its share to the photos still at work.
  ProcessorShare share(workers, jobs_);
  const auto work = [&] {
    for (std::size_t i = next++; i < entries_.size(); i = next++) {
      BatchEntry entry;
      entry.photo = entries_[i].photo;
      if (const std::filesystem::path* earlier = sameNamesAs(i)) {
        entry.code = ExitCode::BadInput;
        entry.message = "The photo " + entry.photo.string() +
                        " is not converted: its pictures would replace those of " +
                        earlier->string() + ", which has the same name.";
      } else {
        entry = convert(entry.photo);
      }
      const std::lock_guard lock(ended);
      entries_[i] = std::move(entry);
      ++endedCount;
      if (photoEnded) photoEnded(entries_[i], endedCount);
    }
    share.leave();
  };
  std::vector<std::jthread> threads;
  for (int t = 1; t < workers; ++t) threads.emplace_back(work);
  work();
  threads.clear();  // joins them
  return status();
}

ExitCode BatchConvert::status() const {
  if (failures() == 0) return ExitCode::Done;
  const bool allBadInput = std::all_of(entries_.begin(), entries_.end(), [](const BatchEntry& e) {
    return e.code == ExitCode::Done || e.code == ExitCode::BadInput;
  });
  return allBadInput ? ExitCode::BadInput : ExitCode::Failure;
}

// Entries start out as Done, so this gives 0 before run().
int BatchConvert::failures() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const BatchEntry& e) {
    return e.code != ExitCode::Done;
  }));
}

std::string BatchConvert::reportJson() const {
  std::string json = "{\r\n  \"photos\": [";
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const BatchEntry& entry = entries_[i];
    json += i > 0 ? ",\r\n    " : "\r\n    ";
    if (entry.code == ExitCode::Done) {
      // The summary loses its final line end so that a comma can follow, and its later lines move
      // four blanks right to match the first.
      json += Indented(Indented(Trimmed(entry.report)));
    } else {
      json += "{\"photo\": " + JsonString(entry.photo.string()) +
              ", \"exit_status\": " + std::to_string(static_cast<int>(entry.code)) +
              ", \"error\": " + JsonString(entry.message) + "}";
    }
  }
  // An empty batch closes the bracket at once, giving "photos": [].
  json += entries_.empty() ? "]\r\n}\r\n" : "\r\n  ]\r\n}\r\n";
  return json;
}

}  // namespace tessaro
