#include "imaging/decoder_messages.h"

#include <unistd.h>

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstdio>
#include <string_view>

namespace tessaro {

namespace {

std::mutex errorStreamMutex;

// The log handler is Qt's one for the whole process: it is installed while any decode collects,
// and hands each image reader message to the collector of the thread that logs it.
std::mutex handlerMutex;
int collectors = 0;
std::atomic<QtMessageHandler> previousHandler{nullptr};
thread_local std::vector<std::string>* threadLines = nullptr;

bool IsImageReaderCategory(const char* category) {
  return category != nullptr && std::string_view(category).starts_with("qt.gui.imageio");
}

void CollectImageReaderMessages(QtMsgType type, const QMessageLogContext& context,
                                const QString& message) {
  if (threadLines != nullptr && IsImageReaderCategory(context.category)) {
    threadLines->push_back(message.toStdString());
    return;
  }
  // Qt hands out its default handler when no other was installed, so there is always one.
  if (const QtMessageHandler previous = previousHandler.load()) previous(type, context, message);
}

void StartCollecting() {
  const std::lock_guard lock(handlerMutex);
  if (collectors++ == 0) previousHandler.store(qInstallMessageHandler(CollectImageReaderMessages));
}

void StopCollecting() {
  const std::lock_guard lock(handlerMutex);
  if (--collectors == 0) qInstallMessageHandler(previousHandler.load());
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

DecoderMessages::DecoderMessages(ErrorStream errorStream) : outerLines_(threadLines) {
  threadLines = &lines_;
  StartCollecting();
  if (errorStream == ErrorStream::Captured) captureErrorStream();
}

DecoderMessages::~DecoderMessages() { finish(); }

void DecoderMessages::captureErrorStream() {
  errorStreamLock_ = LockErrorStream();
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
  if (errorStreamLock_.owns_lock()) {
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
    errorStreamLock_.unlock();
  }
  StopCollecting();
  threadLines = outerLines_;
  return lines_;
}

}  // namespace tessaro
