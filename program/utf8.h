#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tessaro {

// One character of UTF-8 text: its code point and the number of bytes that encode it.
struct Utf8Character {
  char32_t codePoint;
  std::size_t length;
};

// The character whose encoding begins at text[i], or nothing when no valid one does: a stray or
// cut-off byte, an overlong form (a character that has a shorter one), a surrogate, or a value
// beyond U+10FFFF.
std::optional<Utf8Character> DecodeUtf8(std::string_view text, std::size_t i);

}  // namespace tessaro
