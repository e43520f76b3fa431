#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace tessaro {

// Collects what the image decoders say while one photo is decoded, instead of letting it reach
// the terminal: the messages Qt logs for its image readers on the decoding thread and, for PNG
// photos, the lines libpng writes to the standard error stream by itself ("libpng error: ...").
// Other log messages go on to the handler that was installed before. Collecting starts on
// construction and ends with finish() or destruction.
// Photos decoded on several threads at once each hear only their own decoder's log. The
// error stream is the whole process's, so decodes that capture it take turns.
class DecoderMessages {
 public:
  enum class ErrorStream { Left, Captured };

  explicit DecoderMessages(ErrorStream errorStream);
  ~DecoderMessages();
  DecoderMessages(const DecoderMessages&) = delete;
  DecoderMessages& operator=(const DecoderMessages&) = delete;

  // Stops collecting and returns what the decoders said, one message a line: the logged
  // messages in order, then the lines written to the error stream.
  std::vector<std::string> finish();

 private:
  void captureErrorStream();
  void restoreErrorStream();

  std::unique_lock<std::mutex> errorStreamLock_;
  int savedErrorStream_ = -1;
  int capturedErrorStream_ = -1;
  std::vector<std::string> lines_;
  std::vector<std::string>* outerLines_ = nullptr;
  bool finished_ = false;
};

// Holds the standard error stream for a writer on another thread, so that what it writes is not
// taken for a decoder's message while a photo is decoded.
std::unique_lock<std::mutex> LockErrorStream();

}  // namespace tessaro
