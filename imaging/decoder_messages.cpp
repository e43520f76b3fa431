#include "imaging/decoder_messages.h"

#include <unistd.h>

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <string_view>

namespace tessaro {

namespace {

std::mutex errorStreamMutex;

// Where image reader messages go while a decode runs, and the handler that gets all others.
std::vector<std::string>* activeLines = nullptr;
QtMessageHandler previousHandler = nullptr;

bool IsImageReaderCategory(const char* category) {
  return category != nullptr && std::string_view(category).starts_with("qt.gui.imageio");
}

void CollectImageReaderMessages(QtMsgType type, const QMessageLogContext& context,
                                const QString& message) {
  if (activeLines != nullptr && IsImageReaderCategory(context.category)) {
    activeLines->push_back(message.toStdString());
    return;
  }
  // Qt hands out its default handler when no other was installed, so there is always one.
  if (previousHandler != nullptr) previousHandler(type, context, message);
}

void AppendLines(std::string_view text, std::vector<std::string>& lines) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    if (!line.empty()) lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

std::unique_lock<std::mutex> LockErrorStream() {
  return std::unique_lock<std::mutex>(errorStreamMutex);
}

DecoderMessages::DecoderMessages() : errorStreamLock_(LockErrorStream()) {
  activeLines = &lines_;
  previousHandler = qInstallMessageHandler(CollectImageReaderMessages);

  // libpng reports errors by writing to file descriptor 2 itself: point that at a temporary file
  // for the time of the decode.
  std::fflush(stderr);
  std::FILE* temporary = std::tmpfile();
  if (temporary == nullptr) return;
  capturedErrorStream_ = ::dup(::fileno(temporary));
  std::fclose(temporary);
  savedErrorStream_ = ::dup(STDERR_FILENO);
  if (capturedErrorStream_ < 0 || savedErrorStream_ < 0 ||
      ::dup2(capturedErrorStream_, STDERR_FILENO) < 0) {
    restoreErrorStream();
  }
}

DecoderMessages::~DecoderMessages() { finish(); }

void DecoderMessages::restoreErrorStream() {
  if (savedErrorStream_ >= 0) {
    ::dup2(savedErrorStream_, STDERR_FILENO);
    ::close(savedErrorStream_);
    savedErrorStream_ = -1;
  }
  if (capturedErrorStream_ >= 0) {
    ::close(capturedErrorStream_);
    capturedErrorStream_ = -1;
  }
}

std::vector<std::string> DecoderMessages::finish() {
  if (finished_) return lines_;
  finished_ = true;
  std::fflush(stderr);
  if (savedErrorStream_ >= 0 && capturedErrorStream_ >= 0) {
    std::string written;
    char buffer[4096];
    ::lseek(capturedErrorStream_, 0, SEEK_SET);
    for (ssize_t got; (got = ::read(capturedErrorStream_, buffer, sizeof buffer)) > 0;) {
      written.append(buffer, static_cast<std::size_t>(got));
    }
    AppendLines(written, lines_);
  }
  restoreErrorStream();
  if (activeLines == &lines_) {
    qInstallMessageHandler(previousHandler);
    activeLines = nullptr;
    previousHandler = nullptr;
  }
  errorStreamLock_.unlock();
  return lines_;
}

}  // namespace tessaro
