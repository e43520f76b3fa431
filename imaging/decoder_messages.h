#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace tessaro {

// Collects what the image decoders say while one photo is decoded, instead of letting it reach
// the terminal: the messages Qt logs for its image readers and the lines libpng writes to the
// standard error stream by itself ("libpng error: ..."). Other log messages go on to the
// handler that was installed before. Collecting starts on construction and ends with
// finish() or destruction. Decodes on several threads take turns: the capture of the error
// stream and of Qt's log is the whole process's, so one collector works at a time.
class DecoderMessages {
 public:
  DecoderMessages();
  ~DecoderMessages();
  DecoderMessages(const DecoderMessages&) = delete;
  DecoderMessages& operator=(const DecoderMessages&) = delete;

  // Stops collecting and returns what the decoders said, one message a line: the logged
  // messages in order, then the lines written to the error stream.
  std::vector<std::string> finish();

 private:
  void restoreErrorStream();

  std::unique_lock<std::mutex> errorStreamLock_;
  int savedErrorStream_ = -1;
  int capturedErrorStream_ = -1;
  std::vector<std::string> lines_;
  bool finished_ = false;
};

// Holds the standard error stream for a writer on another thread, so that what it writes is not
// taken for a decoder's message while a photo is decoded.
std::unique_lock<std::mutex> LockErrorStream();

}  // namespace tessaro
