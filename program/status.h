#pragma once

#include <string>
#include <utility>

namespace tessaro {

// The outcome of an operation that can fail on outside input: success, or a message for the
// user that names what went wrong. Operations return it instead of throwing through the UI.
class [[nodiscard]] Status {
 public:
  static Status Ok() { return Status(); }
  static Status Error(std::string message) { return Status(std::move(message)); }

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& message() const { return message_; }

 private:
  Status() = default;
  explicit Status(std::string message) : failed_(true), message_(std::move(message)) {}

  bool failed_ = false;
  std::string message_;
};

}  // namespace tessaro
