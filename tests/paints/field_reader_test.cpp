#include "paints/field_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_folders.h"

namespace tessaro {
namespace {

std::vector<std::string> ReadTexts(const std::string& contents, int count) {
  FieldReader reader(contents, "test.csv");
  std::vector<std::string> fields;
  for (int i = 0; i < count; ++i) {
    std::string field;
    EXPECT_TRUE(reader.readText(field, "a field").ok()) << "field " << i + 1;
    fields.push_back(field);
  }
  return fields;
}

struct TextCase {
  const char* name;
  std::string contents;
  std::vector<std::string> fields;
};

TEST(FieldReader, SplitsFieldsAtCommasAndLineEnds) {
  const std::vector<TextCase> cases = {
      {"commas and CR LF", "1,2\r\n3,4\r\n", {"1", "2", "3", "4"}},
      {"LF only", "1,2\n3\n", {"1", "2", "3"}},
      {"quoted fields keep commas", "\"Smith, Jones\",\"x\"\r\n", {"Smith, Jones", "x"}},
      {"a doubled quote is one quote", "\"say \"\"hi\"\"\",2", {"say \"hi\"", "2"}},
      {"empty quoted field", "\"\",\"b\"", {"", "b"}},
      {"leading blanks skipped, trailing blanks of unquoted fields dropped",
       "   a  ,\t b\r\n  \"  c \"",
       {"a", "b", "  c "}},
      {"text after a closing quote is ignored", "\"ab\"cd,e", {"ab", "e"}},
      {"a quote inside an unquoted field is kept", "ab\"c,d", {"ab\"c", "d"}},
      {"a read continues on the next line", "1\r\n2,3\r\n\r\n4", {"1", "2", "3", "4"}},
      {"a comma before a line end leaves an empty field", "a,\r\nb", {"a", "", "b"}},
      {"an unclosed quote ends at the line end", "\"abc\r\nd", {"abc", "d"}},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(ReadTexts(c.contents, static_cast<int>(c.fields.size())), c.fields) << c.name;
  }
}

TEST(FieldReader, QuotedTextReadsBackUnchanged) {
  const std::vector<std::string> texts = {"plain", "with, comma", "\"quoted\"", "a\"\"b", "", " "};
  std::string contents;
  for (const std::string& text : texts) contents += QuoteField(text) + ",";
  EXPECT_EQ(ReadTexts(contents, static_cast<int>(texts.size())), texts);
  EXPECT_EQ(QuoteField("a\"b"), "\"a\"\"b\"");
}

TEST(FieldReader, ReadsNumbersWithinTheRangeOfTheirTarget) {
  FieldReader reader(" 12 ,\"-7\", +3,255,-32768", "n.csv");
  std::int16_t count = 0;
  ASSERT_TRUE(reader.readNumber(count, "count").ok());
  EXPECT_EQ(count, 12);
  ASSERT_TRUE(reader.readNumber(count, "count").ok());
  EXPECT_EQ(count, -7);
  std::uint8_t component = 0;
  ASSERT_TRUE(reader.readNumber(component, "red").ok());
  EXPECT_EQ(component, 3);
  ASSERT_TRUE(reader.readNumber(component, "red").ok());
  EXPECT_EQ(component, 255);
  ASSERT_TRUE(reader.readNumber(count, "count").ok());
  EXPECT_EQ(count, -32768);
}

TEST(FieldReader, ReportsTheFileTheLineAndWhatIsWrong) {
  struct ErrorCase {
    const char* name;
    std::string contents;
    std::string message;
  };
  const std::vector<ErrorCase> cases = {
      {"not a number", "1\r\n2\r\nabc\r\n",
       "n.csv, line 3: the value is \"abc\", not a whole number"},
      {"a fraction", "1.5", "n.csv, line 1: the value is \"1.5\", not a whole number"},
      {"empty field", "1,,", "n.csv, line 1: the value is \"\", not a whole number"},
      {"above the component range", "\r\n\r\n256",
       "n.csv, line 3: the value is 256, outside 0..255"},
      {"below the component range", "-1", "n.csv, line 1: the value is -1, outside 0..255"},
      {"far too large", "99999999999999999999999",
       "n.csv, line 1: the value is 99999999999999999999999, far too large"},
      {"the file ends", "1,2\r\n\r\n", "n.csv, line 3: the value is missing: the file ends early"},
  };
  for (const ErrorCase& c : cases) {
    FieldReader reader(c.contents, "n.csv");
    Status status = Status::Ok();
    std::uint8_t component = 0;
    while (status.ok()) status = reader.readNumber(component, "the value");
    EXPECT_EQ(status.message(), c.message) << c.name;
  }
}

TEST(FieldReader, SixteenBitTargetsRefuseLargerNumbers) {
  FieldReader reader("32768", "n.csv");
  std::int16_t value = 5;
  EXPECT_EQ(reader.readNumber(value, "the count").message(),
            "n.csv, line 1: the count is 32768, outside -32768..32767");
  EXPECT_EQ(value, 5);
}

TEST(FieldReader, ReadWholeFileNamesTheMissingFile) {
  testing::TemporaryFolder folder;
  std::string contents = "old";
  const Status missing = ReadWholeFile(folder / "absent.txt", contents);
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.message().find((folder / "absent.txt").string()), std::string::npos);
  EXPECT_EQ(contents, "old");
  EXPECT_FALSE(ReadWholeFile(folder.path(), contents).ok());

  testing::WriteFile(folder / "some.txt", "a\r\nb");
  ASSERT_TRUE(ReadWholeFile(folder / "some.txt", contents).ok());
  EXPECT_EQ(contents, "a\r\nb");
}

}  // namespace
}  // namespace tessaro
