/*
 * Splits comma-separated text into fields and turns them into text or whole numbers, with errors
 * that name the line. readText and readInteger both go through readField, which uses seekField to
 * find the start of a field and takeField to consume it with its separator. afterComma_ links the
 * calls: it tells whether a further field must follow on the same line. ReadWholeFile reads a file
 * and refuses contents that are not plain text, and QuoteField writes text in the form takeField
 * reads back.
 */
#include "paints/field_reader.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

namespace tessaro {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// At most this many bytes of a field's text are quoted in a message.
constexpr std::size_t kExcerptBytes = 40;

// The text for a message: whole when short, else its start (not cutting a UTF-8 character) and
// the full length.
std::string Excerpt(std::string_view text) {
  if (text.size() <= kExcerptBytes) return std::string(text);
  // Counting bytes from 0, if byte 40 continues a character that begins at byte 39, end steps back
  // to 39 and the whole character is dropped.
  std::size_t end = kExcerptBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end)) + "... (" + std::to_string(text.size()) + " characters)";
}

}  // namespace

FieldReader::FieldReader(std::string contents, std::string displayName)
    : contents_(std::move(contents)), displayName_(std::move(displayName)) {}

bool FieldReader::atLineEnd() const {
  return position_ < contents_.size() &&
         (contents_[position_] == '\r' || contents_[position_] == '\n');
}

void FieldReader::skipLineEnd() {
  // The caller must have checked atLineEnd, as the byte at position_ is read without a bounds
  // test. CR LF counts as one line end, and so does a lone CR or LF.
  if (contents_[position_] == '\r' && position_ + 1 < contents_.size() &&
      contents_[position_ + 1] == '\n') {
    ++position_;
  }
  ++position_;
  ++line_;
}

bool FieldReader::seekField() {
  for (;;) {
    while (position_ < contents_.size() && IsBlank(contents_[position_])) ++position_;
    // Noted before the field is taken, because takeField may move line_ on to the next line.
    fieldLine_ = line_;
    // A comma promises another field, so "1," at the end of the file still yields an empty second
    // one. In the same way a line end after a comma means an empty field, while without a comma
    // empty lines are skipped.
    if (position_ >= contents_.size()) return afterComma_;
    if (!atLineEnd() || afterComma_) return true;
    skipLineEnd();
  }
}

std::string FieldReader::takeField() {
  std::string value;
  if (position_ < contents_.size() && contents_[position_] == '"') {
    ++position_;
    // A line end also closes a quoted field, so a forgotten quote cannot swallow the following
    // lines. For example, "a ""b""" x,5 gives a "b" and then 5.
    while (position_ < contents_.size() && !atLineEnd()) {
      const char c = contents_[position_++];
      if (c != '"') {
        value += c;
      } else if (position_ < contents_.size() && contents_[position_] == '"') {
        value += '"';
        ++position_;
      } else {
        break;
      }
    }
    // Whatever stands between the closing quote and the separator is not part of the field.
    while (position_ < contents_.size() && contents_[position_] != ',' && !atLineEnd()) {
      ++position_;
    }
  } else {
    const std::size_t start = position_;
    while (position_ < contents_.size() && contents_[position_] != ',' && !atLineEnd()) {
      ++position_;
    }
    value.assign(TrimBlanks(std::string_view(contents_).substr(start, position_ - start)));
  }
  afterComma_ = position_ < contents_.size() && contents_[position_] == ',';
  if (afterComma_) {
    ++position_;
  } else if (atLineEnd()) {
    skipLineEnd();
  }
  return value;
}

Status FieldReader::readField(std::string& value, std::string_view what) {
  if (recordFields_ > 0 && !afterComma_) {
    // The record's line ended with the field before; the error names that line.
    return error(std::string(what) + " is missing: " +
                 (atEnd() ? std::string("the file ends early")
                          : "the line ends after " + std::to_string(recordFields_) +
                                (recordFields_ == 1 ? " field" : " fields")));
  }
  if (!seekField()) return error(std::string(what) + " is missing: the file ends early");
  fieldStart_ = position_;
  value = takeField();
  if (recordFields_ >= 0) ++recordFields_;
  return Status::Ok();
}

Status FieldReader::readText(std::string& value, std::string_view what) {
  std::string field;
  if (Status read = readField(field, what); !read) return read;
  if (field.size() > kLongestField) {
    return error(std::string(what) + " is " + std::to_string(field.size()) +
                 " bytes long, more than the " + std::to_string(kLongestField) +
                 " a text field may hold");
  }
  value = std::move(field);
  return Status::Ok();
}

Status FieldReader::readInteger(long long& value, std::string_view what) {
  std::string field;
  if (Status read = readField(field, what); !read) return read;
  std::string_view digits = TrimBlanks(field);
  // from_chars accepts a minus but no plus, so one plus is dropped; "+-5" keeps it and is refused.
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
  long long number = 0;
  const auto [end, result] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // Checked before the range, since from_chars also reports overflow for a long run of digits
  // followed by other text. The empty test is needed because end then equals the start and would
  // pass.
  if (digits.empty() || end != digits.data() + digits.size()) {
    return error(std::string(what) + " is \"" + Excerpt(field) + "\", not a whole number");
  }
  if (result == std::errc::result_out_of_range) {
    return error(std::string(what) + " is " + Excerpt(digits) + ", far too large");
  }
  value = number;
  return Status::Ok();
}

Status FieldReader::outOfRange(long long number, std::string_view what, long long min,
                               long long max) const {
  return error(std::string(what) + " is " + std::to_string(number) + ", outside " +
               std::to_string(min) + ".." + std::to_string(max));
}

Status FieldReader::errorOnLine(int line, std::string_view what) const {
  return Status::Error(displayName_ + ", line " + std::to_string(line) + ": " + std::string(what));
}

bool FieldReader::atEnd() const {
  return contents_.find_first_not_of(" \t\r\n", position_) == std::string::npos;
}

bool FieldReader::inUnfinishedLastLine() const {
  // Searches from the start of the field read last; true means no line end follows it up to the
  // end of the contents.
  return contents_.find_first_of("\r\n", fieldStart_) == std::string::npos;
}

Status ReadWholeFile(const std::filesystem::path& path, std::string& contents) {
  const auto failure = [&](const std::string& reason) {
    return Status::Error("Cannot read " + path.string() + ": " + reason);
  };
  std::error_code error;
  // Some systems open a folder like a file and fail only on reading, which would give a less clear
  // reason.
  if (std::filesystem::is_directory(path, error)) return failure("it is a folder");
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return failure(errno != 0 ? std::strerror(errno) : "the file cannot be opened");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return failure("reading failed");
  std::string read = std::move(text).str();
  // Named first, as the reader's messages about the contents are.
  const auto noText = [&](const std::string& reason) {
    return Status::Error(path.string() + ": it is not a text file: " + reason);
  };
  // Tested before the NUL bytes, which UTF-16 text usually contains too, so that the message names
  // the encoding.
  if (read.starts_with("\xFF\xFE") || read.starts_with("\xFE\xFF")) {
    return noText("it holds UTF-16 text; save it as UTF-8 or plain text");
  }
  if (read.find('\0') != std::string::npos) return noText("it holds NUL bytes");
  // The byte order mark would otherwise become part of the first field.
  if (read.starts_with("\xEF\xBB\xBF")) read.erase(0, 3);
  contents = std::move(read);
  return Status::Ok();
}

std::string QuoteField(std::string_view text) {
  // Inner quotes are doubled, so 5" becomes "5""". A line end inside text would end the field when
  // takeField reads it.
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  quoted += '"';
  return quoted;
}

}  // namespace tessaro
