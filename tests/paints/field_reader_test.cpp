/*
 * Checks how comma-separated text is cut into fields, turned into numbers and reported when it is
 * wrong, and how a file is loaded before that. A reader keeps its place in the text, so successive
 * reads walk through the fields, and the line it has reached goes into its error messages. Reads
 * normally run on over line ends; beginRecord ties the following reads to one line. Several tests
 * read in a loop until the first failure, which must come, and then compare the whole message.
 * Failed reads and loads are also checked for leaving the caller's variable alone.
 */
#include "paints/field_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_folders.h"

namespace tessaro {
namespace {

// Reads count fields with one reader, so the position carries over from field to field. The field
// variable is new in each round: a failed read adds an empty text, not the previous one, and the
// comparison in the caller shows where it went wrong.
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

// The number of expected fields also decides how many reads are made; name appears only in failure
// messages.
struct TextCase {
  const char* name;
  std::string contents;
  std::vector<std::string> fields;
};

TEST(FieldReader, SplitsFieldsAtCommasAndLineEnds) {
  // Blank lines and line ends are skipped while looking for the next field, except after a comma:
  // in "a,\r\nb" the comma announces one more field, so the line end closes an empty one. Quotes
  // count only at the start of a field, and blanks inside them are kept.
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

TEST(FieldReader, ATextFieldHoldsAtMostTheLongestFieldLength) {
  // The limit is 500 bytes, as the messages below spell out, and it applies to the field's value,
  // not to the characters it takes up in the file.
  const std::string longest(kLongestField, 'a');
  const std::string quotes(kLongestField, '"');
  // These sit exactly at the limit. The last one takes 1002 bytes in the file, 500 doubled quotes
  // and the enclosing pair, yet its value is 500 bytes long.
  const std::vector<TextCase> fitting = {
      {"unquoted", longest + ",b", {longest, "b"}},
      {"quoted", "\"" + longest + "\"", {longest}},
      {"trailing blanks are not part of the field", longest + "   \r\n", {longest}},
      {"a doubled quote counts once", QuoteField(quotes), {quotes}},
  };
  for (const TextCase& c : fitting) {
    EXPECT_EQ(ReadTexts(c.contents, static_cast<int>(c.fields.size())), c.fields) << c.name;
  }

  // The message gives the full length even for a field of 4 << 20 = 4194304 bytes, so the reader
  // counts to the field's end.
  const struct {
    const char* name;
    std::string contents;
    std::string message;
  } tooLong[] = {
      {"unquoted", "1\r\n" + longest + "b,c",
       "t.csv, line 2: the name is 501 bytes long, more than the 500 a text field may hold"},
      {"quoted", "\"" + longest + "bb\"",
       "t.csv, line 1: the name is 502 bytes long, more than the 500 a text field may hold"},
      {"far too long", std::string(4 << 20, 'c'),
       "t.csv, line 1: the name is 4194304 bytes long, more than the 500 a text field may hold"},
  };
  for (const auto& c : tooLong) {
    FieldReader reader(c.contents, "t.csv");
    std::string value = "kept";
    Status status = Status::Ok();
    while (status.ok()) status = reader.readText(value, "the name");
    EXPECT_EQ(status.message(), c.message) << c.name;
    // Whatever the failed read leaves behind must not exceed the limit either.
    EXPECT_LE(value.size(), kLongestField) << c.name;
  }
}

// Quoting has to protect what a plain field would lose: the comma, the quotes, and the single
// blank that would otherwise be skipped.
TEST(FieldReader, QuotedTextReadsBackUnchanged) {
  const std::vector<std::string> texts = {"plain", "with, comma", "\"quoted\"", "a\"\"b", "", " "};
  std::string contents;
  for (const std::string& text : texts) contents += QuoteField(text) + ",";
  EXPECT_EQ(ReadTexts(contents, static_cast<int>(texts.size())), texts);
  EXPECT_EQ(QuoteField("a\"b"), "\"a\"\"b\"");
}

// The type of the target sets the range, so one reader can serve both widths in turn. Surrounding
// blanks, quotes and a plus sign are accepted, and 255 and -32768 are the outermost values their
// types hold.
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

TEST(FieldReader, QuotesOnlyAnExcerptOfALongBadField) {
  // 1 << 20 is 1048576, the count the message must show. The letters fail as no number and the
  // digits as too large a number, so both messages are checked for quoting just the first 40
  // characters.
  const std::string huge(1 << 20, 'x');
  const std::string digits(1 << 20, '9');
  for (const std::string& field : {huge, digits}) {
    FieldReader reader(field, "n.csv");
    long long value = 0;
    const Status status = reader.readInteger(value, "the value");
    ASSERT_FALSE(status.ok());
    EXPECT_LT(status.message().size(), 200u) << status.message().substr(0, 200);
    EXPECT_NE(status.message().find(field.substr(0, 40) + "... (1048576 characters)"),
              std::string::npos)
        << status.message().substr(0, 200);
  }
  // Not in the middle of a character: "é" is two bytes, the 40th byte its first.
  FieldReader reader(std::string(39, 'a') + "\xC3\xA9" + std::string(20, 'b'), "n.csv");
  long long value = 0;
  // A cut after 40 bytes would leave half a character in the message, so the excerpt stops after
  // the 39 letters.
  EXPECT_NE(reader.readInteger(value, "v").message().find("\"" + std::string(39, 'a') + "..."),
            std::string::npos);
}

TEST(FieldReader, ARecordEndingEarlyIsReportedOnItsOwnLine) {
  FieldReader reader("1,2,3\r\n4,5\r\n6,7,8\r\n", "r.csv");
  long long value = 0;
  for (int record = 1; record <= 2; ++record) {
    reader.beginRecord();
    for (int field = 1; field <= 3; ++field) {
      const Status status = reader.readInteger(value, "field " + std::to_string(field));
      if (record == 2 && field == 3) {
        EXPECT_EQ(status.message(),
                  "r.csv, line 2: field 3 is missing: the line ends after 2 fields");
      } else {
        EXPECT_TRUE(status.ok()) << status.message();
      }
    }
  }
  // The first field of a record may stand after empty lines; at the end the file ends early.
  FieldReader last("1\r\n\r\n2", "r.csv");
  last.beginRecord();
  ASSERT_TRUE(last.readInteger(value, "a").ok());
  last.beginRecord();
  ASSERT_TRUE(last.readInteger(value, "b").ok());
  EXPECT_EQ(value, 2);
  // Here the line and the file end together after one field, and the end of the file is what gets
  // reported.
  EXPECT_EQ(last.readInteger(value, "c").message(),
            "r.csv, line 3: c is missing: the file ends early");
}

// 32768 is one more than a signed 16-bit number can hold. It is refused, not wrapped to -32768,
// and the target keeps its 5.
TEST(FieldReader, SixteenBitTargetsRefuseLargerNumbers) {
  FieldReader reader("32768", "n.csv");
  std::int16_t value = 5;
  EXPECT_EQ(reader.readNumber(value, "the count").message(),
            "n.csv, line 1: the count is 32768, outside -32768..32767");
  EXPECT_EQ(value, 5);
}

// A failed load leaves contents as it was, and a folder in place of a file is a failure too. A
// successful load replaces the old text and keeps CR LF unchanged.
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

TEST(FieldReader, ReadWholeFileSkipsAByteOrderMarkAndRefusesWhatIsNoText) {
  testing::TemporaryFolder folder;
  std::string contents;
  testing::WriteFile(folder / "marked.csv",
                     "\xEF\xBB\xBF"
                     "12,\"a\"\r\n");
  // If the mark stayed in contents it would become part of the first field, and 12 would no longer
  // read as a number.
  ASSERT_TRUE(ReadWholeFile(folder / "marked.csv", contents).ok());
  FieldReader reader(contents, "marked.csv");
  long long value = 0;
  EXPECT_TRUE(reader.readInteger(value, "the count").ok());
  EXPECT_EQ(value, 12);

  const struct {
    const char* name;
    // The length 6 is passed along with each text because a string built from the literal alone
    // would stop at its first zero byte. The literals are split so that a digit after an escape is
    // not taken as part of it.
    std::string bytes;
  } cases[] = {{"utf16le.csv", std::string("\xFF\xFE"
                                           "1\0"
                                           "2\0",
                                           6)},
               {"utf16be.csv", std::string("\xFE\xFF"
                                           "\0"
                                           "1\0"
                                           "2",
                                           6)},
               {"unmarked utf16.csv", std::string("1\0"
                                                  "2\0"
                                                  ",\0",
                                                  6)},
               {"nul.csv", std::string("12,\0,3", 6)}};
  // What the four have in common is a zero byte, with or without a mark in front. Each must be
  // refused with its path in the message and with contents untouched.
  for (const auto& c : cases) {
    testing::WriteFile(folder / c.name, c.bytes);
    contents = "old";
    const Status status = ReadWholeFile(folder / c.name, contents);
    EXPECT_NE(status.message().find((folder / c.name).string() + ": it is not a text file"),
              std::string::npos)
        << c.name << ": " << status.message();
    EXPECT_EQ(contents, "old");
  }
}

}  // namespace
}  // namespace tessaro
