#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

#include "program/status.h"

namespace tessaro {

// Reads the text files of the catalogue, templates, stipple files and symbol shapes: a stream of
// fields separated by commas or line ends (CR LF or LF). Leading blanks of a field are skipped.
// A field that begins with a double quote runs to the closing quote and may contain commas; a
// doubled quote inside it stands for one quote. Any other field runs to the next comma or line
// end, without its trailing blanks. Lines that hold no field at all are passed over, so a read
// that asks for more fields than a line holds continues on the next line. The reader only ever
// looks at the fields it is asked for.
//
// The files hold one record a line. After beginRecord() the first field of a record may stand
// on a later line, but its further fields must stand on the same line: a record that ends
// early is reported on its own line, not with the first field of the next one.
//
// Failed reads return an error naming the file, the line and what is wrong; a field's text is
// quoted in it only as a short excerpt.
//
// A text field holds at most kLongestField bytes: real names are a few dozen bytes, and a longer
// text would be carried into every picture and chart that shows it.
inline constexpr std::size_t kLongestField = 500;

class FieldReader {
 public:
  // displayName names the file in error messages.
  FieldReader(std::string contents, std::string displayName);

  // what names the field in error messages, e.g. "the red value of paint 3". A text longer than
  // kLongestField is refused.
  Status readText(std::string& value, std::string_view what);
  Status readInteger(long long& value, std::string_view what);
  void beginRecord() { recordFields_ = 0; }

  // A decimal integer that must lie in min..max; the default range is that of the target.
  template <std::integral T>
  Status readNumber(T& value, std::string_view what, T min = std::numeric_limits<T>::min(),
                    T max = std::numeric_limits<T>::max()) {
    long long number = 0;
    if (Status read = readInteger(number, what); !read) return read;
    if (number < min || number > max) return outOfRange(number, what, min, max);
    value = static_cast<T>(number);
    return Status::Ok();
  }

  // The line (from 1) of the field read last, or of the reading position before any field.
  int line() const { return fieldLine_; }
  // "<file>, line <n>: <what>" for the line of the field read last, or for the line given.
  Status error(std::string_view what) const { return errorOnLine(fieldLine_, what); }
  Status errorOnLine(int line, std::string_view what) const;
  // True when the field read last stands on a last line that has no line end: the file was cut
  // off there if it was written with a line end after every line.
  bool inUnfinishedLastLine() const;
  // True when nothing but blanks and line ends follows the field read last.
  bool atEnd() const;

 private:
  // Moves to the first character of the next field; false at the end of the contents.
  bool seekField();
  std::string takeField();
  // The next field, of any length.
  Status readField(std::string& value, std::string_view what);
  Status outOfRange(long long number, std::string_view what, long long min, long long max) const;
  bool atLineEnd() const;
  void skipLineEnd();

  std::string contents_;
  std::string displayName_;
  std::size_t position_ = 0;
  int line_ = 1;
  int fieldLine_ = 1;
  std::size_t fieldStart_ = 0;
  int recordFields_ = -1;  // fields read of the current record; -1 outside records
  // The last field ended at a comma, so the next one starts on the same line even if empty.
  bool afterComma_ = false;
};

// Reads a whole text file into contents, without a UTF-8 byte-order mark at its start. A file
// holding NUL bytes (as UTF-16 text does) or beginning with a UTF-16 byte-order mark is refused
// as no text file; the error names the path and the reason.
Status ReadWholeFile(const std::filesystem::path& path, std::string& contents);

// Lines end with CR LF in every text file the program writes.
inline constexpr std::string_view kLineEnd = "\r\n";

// A text field as the program writes it: in double quotes, a quote inside doubled.
std::string QuoteField(std::string_view text);

}  // namespace tessaro
