#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessaro::testing {

// One value of a JSON text as ReadJson found it. Objects keep their members in the order of the
// text, so that tests can check the order the program wrote them in.
struct JsonValue {
  enum class Kind { Null, Boolean, Number, String, Array, Object };

  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;                                        // a string's characters, in UTF-8
  std::vector<JsonValue> items;                            // an array's values
  std::vector<std::pair<std::string, JsonValue>> members;  // an object's names and values

  // The member of an object named name; nullptr for a missing member or a value of another kind.
  const JsonValue* find(const std::string& name) const;
};

// Reads text as exactly one JSON value with nothing but blanks around it, by the letter of the
// JSON grammar: no missing or trailing commas, no unquoted names or single quotes, no leading
// zeros, comments or raw control characters in strings; a name twice in one object is refused
// as well. Written for the tests, apart from the program's own JSON writing, so that a fault in
// the writer cannot hide in the reader. On a fault returns nothing and sets error to what was
// wrong and at which byte.
std::optional<JsonValue> ReadJson(const std::string& text, std::string& error);

}  // namespace tessaro::testing
