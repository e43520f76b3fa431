#pragma once

#include <string>
#include <vector>

namespace tessaro {

// Collects what the image decoders say while one photo is decoded, instead of letting it reach
// the terminal: the messages Qt logs for its image readers and the lines libpng writes to the
// standard error stream by itself ("libpng error: ..."). Other log messages go on to the
// handler that was installed before. Collecting starts on construction and ends with
// finish() or destruction; one decode at a time, on the thread that decodes.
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

  int savedErrorStream_ = -1;
  int capturedErrorStream_ = -1;
  std::vector<std::string> lines_;
  bool finished_ = false;
};

}  // namespace tessaro
