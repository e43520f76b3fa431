// The tests' JSON reader: what it takes and what it refuses, since the report tests rely on it
// to notice a report that is no JSON.
#include "support/json_reader.h"

#include <gtest/gtest.h>

namespace tessaro::testing {
namespace {

TEST(JsonReader, ReadsEveryKindOfValueKeepingTheMembersInOrder) {
  std::string error;
  const std::optional<JsonValue> read = ReadJson(
      "\r\n{\"b\": [1, -2.5e1, 0.25, 0], \"a\": {\"t\": true, \"f\": false, \"n\": null},\r\n"
      " \"s\": \"q\\\" \\\\ \\/ \\n\\t\\u00e9\\ud83d\\ude00\", \"e\": [], \"o\": {}}\n",
      error);
  // The ASSERT lines end the test on a failure, before the lines below dereference read or index
  // its members.
  ASSERT_TRUE(read.has_value()) << error;
  ASSERT_EQ(read->kind, JsonValue::Kind::Object);
  ASSERT_EQ(read->members.size(), 5u);
  const char* const names[] = {"b", "a", "s", "e", "o"};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(read->members[i].first, names[i]);

  const JsonValue& numbers = *read->find("b");
  ASSERT_EQ(numbers.items.size(), 4u);
  EXPECT_EQ(numbers.items[0].number, 1);
  // -2.5e1 covers sign, fraction and exponent at once. The values in this list are exact in
  // binary, so plain equality is enough.
  EXPECT_EQ(numbers.items[1].number, -25);
  EXPECT_EQ(numbers.items[2].number, 0.25);
  // A number of 0 is also the default of JsonValue, so the kind is what shows that the 0 was read.
  // The same goes for false below.
  EXPECT_EQ(numbers.items[3].kind, JsonValue::Kind::Number);
  const JsonValue& words = *read->find("a");
  EXPECT_TRUE(words.find("t")->boolean);
  EXPECT_EQ(words.find("f")->kind, JsonValue::Kind::Boolean);
  EXPECT_FALSE(words.find("f")->boolean);
  EXPECT_EQ(words.find("n")->kind, JsonValue::Kind::Null);
  EXPECT_EQ(read->find("s")->text, "q\" \\ / \n\t\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(read->find("e")->kind, JsonValue::Kind::Array);
  EXPECT_TRUE(read->find("e")->items.empty());
  EXPECT_EQ(read->find("o")->kind, JsonValue::Kind::Object);
  EXPECT_EQ(read->find("missing"), nullptr);
  EXPECT_EQ(numbers.find("b"), nullptr);  // an array has no members
}

TEST(JsonReader, RefusesWhatTheGrammarDoesNotAllow) {
  // Most entries break a single rule, so a reader that grows lax on one of them fails on the text
  // printed with it.
  const char* const faulty[] = {
      "",
      "{\"photos\": [{\"a\": 1}\r\n    {\"a\": 2}]}",  // a missing comma between entries
      "{\"a\": 1 \"b\": 2}",
      "[1, 2,]",
      "{\"a\": 1,}",
      "{a: 1}",
      "{'a': 1}",
      "{\"a\" 1}",
      "{\"a\": 1, \"a\": 2}",
      "[01]",
      "[1.]",
      "[.5]",
      "[+1]",
      "[1e]",
      "[nul]",
      "[True]",
      "[\"tab\there\"]",
      "[\"\\x41\"]",
      "[\"\\u12g4\"]",
      "[\"\\udc00\"]",
      "[\"unended]",
      "[1] [2]",
      "{\"a\": 1} // note",
      "[1",
      "{",
  };
  for (const char* text : faulty) {
    std::string error;
    EXPECT_FALSE(ReadJson(text, error).has_value()) << text;
    // The position is added by the reader's fail(), so this also checks that the refusal came with
    // a place in the text, even for the empty one.
    EXPECT_NE(error.find(" at byte "), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace tessaro::testing
