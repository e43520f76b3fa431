/*
 * Parses JSON by recursive descent in one pass over the text. The methods of the reader share one
 * position: each starts at it and leaves it just past what it has read, and value() calls itself
 * through the object and array readers for nested values. A fault is thrown from any depth with
 * the position in its message, and ReadJson turns it into an empty result and an error text.
 */
#include "support/json_reader.h"

#include <cstdlib>
#include <stdexcept>

namespace tessaro::testing {

namespace {

// A fault in the text, thrown out of the reader's recursion and caught by ReadJson.
struct JsonFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Code 0xE9 takes the two-byte form: 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9. escapedCode
// passes no surrogates and nothing above 0x10FFFF.
void AppendUtf8(std::string& text, unsigned code) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}

  JsonValue document() {
    JsonValue value = this->value();
    skipBlanks();
    if (at_ != text_.size()) fail("text after the value");
    return value;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw JsonFault(what + " at byte " + std::to_string(at_));
  }

  bool atEnd() const { return at_ >= text_.size(); }
  // The '\0' at the end matches no token, so callers can test for a character without asking
  // atEnd() first.
  char peek() const { return atEnd() ? '\0' : text_[at_]; }

  void skipBlanks() {
    while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++at_;
  }

  void expect(char c) {
    if (atEnd() || peek() != c) fail(std::string("'") + c + "' expected");
    ++at_;
  }

  void expectWord(const std::string& word) {
    // A text that ends early, such as "nul", compares as different. Letters after the word are
    // left for the caller, which then finds no comma or bracket there.
    if (text_.compare(at_, word.size(), word) != 0) fail("unknown word");
    at_ += word.size();
  }

  JsonValue value() {
    skipBlanks();
    JsonValue value;
    switch (peek()) {
      case '{':
        value.kind = JsonValue::Kind::Object;
        readObject(value);
        break;
      case '[':
        value.kind = JsonValue::Kind::Array;
        readArray(value);
        break;
      case '"':
        value.kind = JsonValue::Kind::String;
        value.text = string();
        break;
      case 't':
        value.kind = JsonValue::Kind::Boolean;
        expectWord("true");
        value.boolean = true;
        break;
      case 'f':
        value.kind = JsonValue::Kind::Boolean;
        expectWord("false");
        break;
      case 'n': expectWord("null"); break;
      // Whatever starts no other value lands here, the end of the text included, and number()
      // refuses it unless it begins with a digit or a minus.
      default:
        value.kind = JsonValue::Kind::Number;
        value.number = number();
        break;
    }
    return value;
  }

  // True, past it, when the next character after blanks is the closing bracket.
  bool closes(char bracket) {
    skipBlanks();
    if (peek() != bracket) return false;
    ++at_;
    return true;
  }

  // After an entry: false, past it, at the closing bracket; true past the comma before the next
  // entry; a fault otherwise.
  bool another(char bracket) {
    if (closes(bracket)) return false;
    expect(',');
    return true;
  }

  void readObject(JsonValue& object) {
    expect('{');
    if (closes('}')) return;
    // Only an empty object may close before a name. After a comma the loop insists on a quoted
    // name, so {"a": 1,} fails at its closing brace.
    do {
      skipBlanks();
      if (peek() != '"') fail("a quoted member name expected");
      std::string name = string();
      if (object.find(name) != nullptr) fail("the member \"" + name + "\" twice");
      skipBlanks();
      expect(':');
      // std::move only casts here; the name is moved from inside emplace_back, after value() has
      // returned.
      object.members.emplace_back(std::move(name), value());
    } while (another('}'));
  }

  void readArray(JsonValue& array) {
    expect('[');
    if (closes(']')) return;
    do {
      // After a trailing comma value() meets the bracket and fails, which is how [1, 2,] is
      // refused.
      array.items.push_back(value());
    } while (another(']'));
  }

  unsigned hexQuad() {
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexDigit(peek());
      if (atEnd() || digit < 0) fail("four hex digits expected");
      code = code * 16 + static_cast<unsigned>(digit);
      ++at_;
    }
    return code;
  }

  unsigned escapedCode() {
    unsigned code = hexQuad();
    if (code >= 0xDC00 && code <= 0xDFFF) fail("a lone low surrogate");
    if (code >= 0xD800 && code <= 0xDBFF) {
      expect('\\');
      expect('u');
      const unsigned low = hexQuad();
      if (low < 0xDC00 || low > 0xDFFF) fail("a high surrogate without its low one");
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    return code;
  }

  std::string string() {
    expect('"');
    std::string text;
    while (true) {
      if (atEnd()) fail("an unended string");
      const char c = text_[at_++];
      if (c == '"') return text;
      // Where char is signed, the bytes of UTF-8 text are negative and would count as control
      // characters without the cast. From 0x20 up, raw bytes are copied unchanged and not checked
      // as UTF-8.
      if (static_cast<unsigned char>(c) < 0x20) fail("a raw control character in a string");
      if (c != '\\') {
        text += c;
        continue;
      }
      const char escape = atEnd() ? '\0' : text_[at_++];
      switch (escape) {
        case '"': text += '"'; break;
        case '\\': text += '\\'; break;
        case '/': text += '/'; break;
        case 'b': text += '\b'; break;
        case 'f': text += '\f'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'u': AppendUtf8(text, escapedCode()); break;
        default: fail("an unknown escape");
      }
    }
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  double number() {
    // The grammar is checked by hand because strtod alone would also take forms such as "+1", ".5"
    // or "inf".
    const std::size_t start = at_;
    if (peek() == '-') ++at_;
    // A leading zero ends the whole part, so in [01] the 1 is left over and another() fails on it.
    if (peek() == '0') {
      ++at_;
    } else if (IsDigit(peek())) {
      digits();
    } else {
      fail("a value expected");
    }
    if (peek() == '.') {
      ++at_;
      digits();
    }
    if (peek() == 'e' || peek() == 'E') {
      ++at_;
      if (peek() == '+' || peek() == '-') ++at_;
      digits();
    }
    return std::strtod(text_.substr(start, at_ - start).c_str(), nullptr);
  }

  void digits() {
    if (!IsDigit(peek())) fail("a digit expected");
    while (IsDigit(peek())) ++at_;
  }

  // Held by reference, so the text must outlive the reader; ReadJson uses the reader only within
  // one expression.
  const std::string& text_;
  std::size_t at_ = 0;
};

}  // namespace

const JsonValue* JsonValue::find(const std::string& name) const {
  for (const auto& [memberName, value] : members) {
    if (memberName == name) return &value;
  }
  return nullptr;
}

// error is written only on a fault, so after a success it keeps what the caller had in it.
// Exceptions other than JsonFault pass through.
std::optional<JsonValue> ReadJson(const std::string& text, std::string& error) {
  try {
    return Reader(text).document();
  } catch (const JsonFault& fault) {
    error = fault.what();
    return std::nullopt;
  }
}

}  // namespace tessaro::testing
