/*
 * Checks the reader through its public entry points: what an accepted document becomes, and which
 * message, line and column a rejected one gives. Most tests walk a table of inputs and
 * expectations in one loop, with SCOPED_TRACE naming the row that fails. Accepted input is judged
 * by comparing Values, by the text the JSON writer gives back, or against std::from_chars for
 * doubles. ExpectError() is the shared check for rejected input and takes one ErrorCase. The
 * random numbers come from a fixed seed, so a failure repeats from run to run.
 */
#include "base/json/json_reader.h"

#include <stddef.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json_writer.h"
#include "base/values.h"
#include <gtest/gtest.h>

namespace base {
namespace {

using namespace std::string_literals;

// Documents that read and write back to their canonical text; reading the
// canonical text gives an equal value.
TEST(JSONReaderTest, RoundTrips) {
  // `canonical` is the writer's compact form: no spaces between tokens, keys in byte order, and
  // doubles marked by a fraction or an exponent.
  struct Case {
    std::string input;
    std::string canonical;
  };
  // The number rows also show the type chosen. 1e2 has an exponent and is read as a double, so it
  // returns as 100.0 and not 100; 123456789012 does not fit in 32 bits and returns with ".0" for
  // the same reason.
  const Case kCases[] = {
      {"null", "null"},
      {" true ", "true"},
      {"\t\r\nfalse\n", "false"},
      {"0", "0"},
      {"-0", "0"},
      {"-12", "-12"},
      {"1.5", "1.5"},
      {"1.0", "1.0"},
      {"-0.0", "-0.0"},
      {"1e2", "100.0"},
      {"1E+2", "100.0"},
      {"2.5e-3", "0.0025"},
      {"1e-400", "0.0"},
      {"123456789012", "123456789012.0"},
      {"1.7976931348623157e308", "1.7976931348623157e+308"},
      {"5e-324", "5e-324"},
      {"0.1", "0.1"},
      {R"("")", R"("")"},
      {R"("a\"b\\c\/d")", R"("a\"b\\c/d")"},
      {R"("\b\f\n\r\t")", R"("\b\f\n\r\t")"},
      {R"("\u0041\u00e9\u4e2d")", "\"A\xC3\xA9\xE4\xB8\xAD\""},
      {R"("\ud83d\ude00")", "\"\xF0\x9F\x98\x80\""},
      {R"("\u0000")", R"("\u0000")"},
      {R"("\u001f\u007f")", R"("\u001F\u007F")"},
      {"\"\xE2\x80\xA8\"", R"("\u2028")"},
      {"\"\xEF\xBF\xBF\xF4\x8F\xBF\xBF\"", "\"\xEF\xBF\xBF\xF4\x8F\xBF\xBF\""},  // Noncharacters.
      {"[]", "[]"},
      {"{}", "{}"},
      {"[ 1 , [ ] , { } , \"x\" ]", R"([1,[],{},"x"])"},
      {R"({"b": 1, "a": [true, null], "c": {"d": "e"}})", R"({"a":[true,null],"b":1,"c":{"d":"e"}})"},
      {R"({"k": 1, "k": 2})", R"({"k":2})"},  // The last of a repeated key wins.
      {R"({"k": {"x": 1}, "j": 0, "k": [3]})", R"({"j":0,"k":[3]})"},
      {R"({"": ""})", R"({"":""})"},
      {R"({"\u00e9": 1, "e": 2, "z": 3})", "{\"e\":2,\"z\":3,\"\xC3\xA9\":1}"},  // Byte order.
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    std::optional<Value> value = JSONReader::Read(c.input);
    ASSERT_TRUE(value.has_value());
    std::optional<std::string> written = WriteJson(*value);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(c.canonical, *written);
    // Matching text alone would not show that the reader accepts what the writer produces, such as
    // the "e+308" spelling, so the written text is parsed again.
    std::optional<Value> reread = JSONReader::Read(*written);
    ASSERT_TRUE(reread.has_value());
    EXPECT_EQ(*value, *reread);
    // The pretty form reads back to the same value too.
    std::optional<std::string> pretty = WriteJsonWithOptions(*value, JSONWriter::OPTIONS_PRETTY_PRINT);
    ASSERT_TRUE(pretty.has_value());
    // Read() returns an optional here, and an empty one compares unequal to a Value, so a failed
    // read fails the expectation without being dereferenced.
    EXPECT_EQ(*value, JSONReader::Read(*pretty));
  }
}

TEST(JSONReaderTest, NumberTypes) {
  struct Case {
    const char* input;
    Value expected;
  };
  // The first rows sit on both sides of the 32-bit limits: 2147483647 stays an integer, and
  // 2147483648 becomes a double. The last two need digits and exponent weighed together:
  // 0.0001e312 is 1e308 and in range, although an exponent of 312 on its own would be too large.
  const Case kCases[] = {
      {"2147483647", Value(2147483647)},
      {"2147483648", Value(2147483648.0)},
      {"-2147483648", Value(std::numeric_limits<int>::min())},
      {"-2147483649", Value(-2147483649.0)},
      {"9999999999", Value(9999999999.0)},
      {"18446744073709551616", Value(18446744073709551616.0)},
      {"-0", Value(0)},
      {"1.0", Value(1.0)},
      {"1e0", Value(1.0)},
      {"-1e-400", Value(-0.0)},
      {"0.000000000000000000001e-303", Value(0.0)},
      {"1000e305", Value(1e308)},
      {"0.0001e312", Value(1e308)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    std::optional<Value> value = JSONReader::Read(c.input);
    ASSERT_TRUE(value.has_value());
    // The type is compared separately, so an integer read as a double is caught whatever Value
    // equality says about numbers of different types.
    EXPECT_EQ(c.expected.type(), value->type());
    EXPECT_EQ(c.expected, *value);
  }
  // Ordinary comparison treats -0.0 and 0.0 as equal, so only the sign bit shows that a negative
  // number rounded to zero kept its sign.
  EXPECT_TRUE(std::signbit(JSONReader::Read("-1e-400")->GetDouble()));
  EXPECT_TRUE(std::signbit(JSONReader::Read("-0.0")->GetDouble()));
  // GetIfInt() is how callers ask for a 32-bit integer.
  EXPECT_FALSE(JSONReader::Read("2147483648")->GetIfInt().has_value());
  // 5.0 has a whole value, but its fraction makes it a double, and GetIfInt() does not convert it
  // back.
  EXPECT_FALSE(JSONReader::Read("5.0")->GetIfInt().has_value());
}

// Doubles are read to the correctly rounded value, whichever way the reader
// takes: the bits equal those of the full conversion, for numbers at the
// edges of the short forms (2^53, 10^22, 19 digits) and for random ones.
TEST(JSONReaderTest, DoublesRoundCorrectly) {
  // 9007199254740993 is 2^53 + 1, which no double can hold; it lies midway between two doubles and
  // rounds to the even one, 9007199254740992. 1e22 is the last power of ten that a double holds
  // exactly, so 1e23 already needs rounding.
  std::vector<std::string> inputs = {
      "9007199254740992",     "9007199254740993",     "9007199254740993.0",
      "9007199254740992e22",  "9007199254740993e-22", "1e22",
      "1e23",                 "1e-22",                "1e-23",
      "123456789012345678e3", "1234567890123456789",  "12345678901234567890",
      "0.1",                  "0.3",                  "2.2250738585072014e-308",
      "4.9e-324",             "1.7976931348623157e308", "0.0000000000000000001",
      "0.00000000000000000001", "-0.0e5",             "3000000000",
      "-9999999999.5",        "89255.0e-22",          "1.448997445238699",
  };
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    // The draw is below 2 * 10^18 and so has at most 19 digits. Cutting it from the right to a
    // random length keeps the first digit, so no number gains a leading zero, which JSON forbids.
    std::string text = std::to_string(rng() % 2000000000000000000u);
    text.resize(1 + rng() % text.size());
    // The insertion point runs from 1 to the length, so a digit stands before the point, but the
    // point may land at the very end.
    if (rng() % 2)
      text.insert(1 + rng() % text.size(), ".");
    // JSON requires a digit after the point: "123." would be rejected, so it becomes "123.5".
    if (text.back() == '.')
      text.push_back('5');
    // The exponent lies between -35 and 34. With at most 19 digits before it, the number stays far
    // inside the double range, so neither conversion can report an overflow.
    if (rng() % 2)
      text += "e" + std::to_string(static_cast<int>(rng() % 70) - 35);
    // The sign goes on last, because the steps above count positions from the first digit.
    if (rng() % 2)
      text.insert(0, "-");
    inputs.push_back(text);
  }
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    double expected = 0;
    ASSERT_EQ(std::from_chars(input.data(), input.data() + input.size(), expected).ec,
              std::errc());
    // Inside a list the number is followed by a bracket rather than by the end of the input.
    std::optional<Value> value = JSONReader::Read("[" + input + "]");
    ASSERT_TRUE(value.has_value());
    const Value& item = value->GetList()[0];
    // Whole numbers that fit in 32 bits arrive as integers. A double represents those exactly, so
    // a plain comparison is enough.
    if (item.is_int()) {
      EXPECT_EQ(expected, item.GetInt());
      continue;
    }
    ASSERT_TRUE(item.is_double());
    const double read = item.GetDouble();
    // Comparing the bytes catches an error in the last bit and also tells -0.0 from 0.0, which ==
    // would not; the input -0.0e5 depends on that.
    EXPECT_EQ(0, std::memcmp(&read, &expected, sizeof(read))) << read << " vs " << expected;
  }
}

// One rejected document with its expected error. `input` is a std::string because some rows
// contain a NUL byte, which the s literals keep. `line` and `column` are 1-based, and columns
// count bytes, not characters.
struct ErrorCase {
  std::string input;
  int options;
  const char* message;
  int line;
  int column;
};

// Both entry points must reject the document, and the detailed one must give the exact message and
// position. A failed ASSERT returns from this helper only, so a caller's loop still goes on to its
// next row.
void ExpectError(const ErrorCase& c) {
  SCOPED_TRACE(testing::Message() << "input: \"" << c.input << "\" options " << c.options);
  JSONReader::Result result = JSONReader::ReadAndReturnValueWithError(c.input, c.options);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(c.message, result.error().message);
  EXPECT_EQ(c.line, result.error().line);
  EXPECT_EQ(c.column, result.error().column);
  EXPECT_FALSE(JSONReader::Read(c.input, c.options).has_value());
}

TEST(JSONReaderTest, MalformedDocuments) {
  // Rows that use this set hold errors that no extension lifts, such as a byte order mark or NaN.
  const int kAll = JSON_PARSE_ALL_EXTENSIONS;
  const ErrorCase kCases[] = {
      // Structure.
      {"", 0, "Unexpected end of input.", 1, 1},
      {"   ", 0, "Unexpected end of input.", 1, 4},
      {"{", 0, "Unexpected end of input.", 1, 2},
      {"[1,", 0, "Unexpected end of input.", 1, 4},
      {"[1 2]", 0, "Unexpected token.", 1, 4},
      {"{\"a\" 1}", 0, "Expected ':' after dictionary key.", 1, 6},
      {"{\"a\":}", 0, "Unexpected token.", 1, 6},
      {"{a:1}", 0, "Dictionary keys must be quoted.", 1, 2},
      {"{1:1}", kAll, "Dictionary keys must be quoted.", 1, 2},
      {"[1]]", 0, "Unexpected data after root element.", 1, 4},
      {"1 2", 0, "Unexpected data after root element.", 1, 3},
      {"{} x", kAll, "Unexpected data after root element.", 1, 4},
      {"[1}", 0, "Unexpected token.", 1, 3},
      {"{\"a\":1]", 0, "Unexpected token.", 1, 7},
      {"[,]", kAll, "Unexpected token.", 1, 2},
      {"\xEF\xBB\xBF{}", kAll, "Unexpected token.", 1, 1},  // No byte order mark.
      // Trailing commas.
      {"[1,]", 0, "Trailing comma not allowed.", 1, 3},
      {"{\"a\":1 , }", 0, "Trailing comma not allowed.", 1, 8},
      {"[1,,]", JSON_ALLOW_TRAILING_COMMAS, "Unexpected token.", 1, 4},
      {"[,]", JSON_ALLOW_TRAILING_COMMAS, "Unexpected token.", 1, 2},
      // Literals.
      {"tru", 0, "Unexpected end of input.", 1, 4},
      {"trux", 0, "Unexpected token.", 1, 4},
      {"True", 0, "Unexpected token.", 1, 1},
      {"nulll", 0, "Unexpected data after root element.", 1, 5},
      {"NaN", kAll, "Unexpected token.", 1, 1},
      {"Infinity", kAll, "Unexpected token.", 1, 1},
      {"undefined", kAll, "Unexpected token.", 1, 1},
      {"'x'", kAll, "Unexpected token.", 1, 1},
      // Numbers.
      {"01", 0, "Invalid number.", 1, 2},
      {"-01", 0, "Invalid number.", 1, 3},
      {"00", 0, "Invalid number.", 1, 2},
      {"1.", 0, "Invalid number.", 1, 3},
      {"1.e5", 0, "Invalid number.", 1, 3},
      {".5", 0, "Unexpected token.", 1, 1},
      {"-", 0, "Invalid number.", 1, 2},
      {"-a", 0, "Invalid number.", 1, 2},
      {"+1", 0, "Unexpected token.", 1, 1},
      {"1e", 0, "Invalid number.", 1, 3},
      {"1e+", 0, "Invalid number.", 1, 4},
      {"[1E-]", 0, "Invalid number.", 1, 5},
      {"0x10", 0, "Unexpected data after root element.", 1, 2},
      {"1e400", 0, "Number out of range.", 1, 1},
      {"[-1e309]", 0, "Number out of range.", 1, 2},
      {"1e99999999999999999999", 0, "Number out of range.", 1, 1},
      {"1" + std::string(400, '0'), 0, "Number out of range.", 1, 1},
      // Escapes.
      {R"("\a")", 0, "Invalid escape sequence.", 1, 2},
      {R"("\v")", 0, "Invalid escape sequence.", 1, 2},
      {R"("\x41")", 0, "Invalid escape sequence.", 1, 2},
      {R"("\x4")", kAll, "Invalid escape sequence.", 1, 2},
      {R"("\u12")", 0, "Invalid escape sequence.", 1, 2},
      {R"("ab\u12G4")", 0, "Invalid escape sequence.", 1, 4},
      {R"("\U0041")", 0, "Invalid escape sequence.", 1, 2},
      {"\"\\", 0, "Unexpected end of input.", 1, 3},
      {R"("\ud800")", 0, "Unpaired surrogate in Unicode escape.", 1, 2},
      {R"("\udc00\ud800")", 0, "Unpaired surrogate in Unicode escape.", 1, 2},
      {R"("x\ud800\u0041")", 0, "Unpaired surrogate in Unicode escape.", 1, 3},
      {R"("\ud800\ud800")", 0, "Unpaired surrogate in Unicode escape.", 1, 2},
      // Strings.
      {"\"abc", 0, "Unexpected end of input.", 1, 5},
      {"\"a\nb\"", 0, "Control character in string.", 1, 3},
      {"\"a\tb\"", JSON_ALLOW_NEWLINES_IN_STRINGS, "Control character in string.", 1, 3},
      {"\"a\0b\""s, 0, "Control character in string.", 1, 3},
      {"[\"\xFF\"]", 0, "Invalid UTF-8 sequence.", 1, 3},
      {"\"\xC0\xAF\"", 0, "Invalid UTF-8 sequence.", 1, 2},          // Overlong.
      {"\"\xED\xA0\x80\"", 0, "Invalid UTF-8 sequence.", 1, 2},      // Surrogate.
      {"\"\xF4\x90\x80\x80\"", 0, "Invalid UTF-8 sequence.", 1, 2},  // Above U+10FFFF.
      {"\"ab\xE4\xB8\"", 0, "Invalid UTF-8 sequence.", 1, 4},        // Truncated.
      // Outside strings.
      {"\xFF", kAll, "Unexpected token.", 1, 1},
      {"[\xC3\xA9]", kAll, "Unexpected token.", 1, 2},
      {"[1,\0]"s, kAll, "Unexpected token.", 1, 4},
      {"\0"s, 0, "Unexpected token.", 1, 1},
      {"[1]\0"s, 0, "Unexpected data after root element.", 1, 4},
      {"\v1", kAll, "Unexpected token.", 1, 1},
      // Comments.
      {"// c\n1", 0, "Unexpected token.", 1, 1},
      {"[1 /* c", JSON_ALLOW_COMMENTS, "Unterminated comment.", 1, 4},
      {"[1 / 2]", JSON_ALLOW_COMMENTS, "Unexpected token.", 1, 4},
      // Positions on later lines count from the last '\n'.
      {"{\n  \"a\": 1,\n  \"b\": x\n}", 0, "Unexpected token.", 3, 8},
      {"[\r\n1,\r\n]", 0, "Trailing comma not allowed.", 2, 2},
  };
  for (const ErrorCase& c : kCases)
    ExpectError(c);
}

TEST(JSONReaderTest, EveryTruncationFails) {
  // The root is a dictionary whose closing brace is the last byte, so no shorter prefix is a
  // complete document. A bare number would not do: 12 cut short is still the valid 1. The escapes,
  // the three-byte character and the literals let cuts fall inside tokens too.
  const std::string kDocument =
      "{\"name\": \"caf\\u00e9 \xE4\xB8\xAD\", \"list\": [1, -2.5e3, true, false, null,"
      " {\"nested\": [\"\\ud83d\\ude00\", \"\\n\"]}], \"n\": 0}";
  ASSERT_TRUE(JSONReader::Read(kDocument).has_value());
  for (int options : {static_cast<int>(JSON_PARSE_RFC), static_cast<int>(JSON_PARSE_ALL_EXTENSIONS)}) {
    // Starts with the empty prefix and stops one byte short of the whole document, which is valid.
    for (size_t length = 0; length < kDocument.size(); ++length) {
      // A copy of exactly `length` bytes, so that a read past the end shows
      // up under the address sanitizer.
      const std::string prefix = kDocument.substr(0, length);
      JSONReader::Result result = JSONReader::ReadAndReturnValueWithError(prefix, options);
      ASSERT_FALSE(result.has_value()) << length;
      EXPECT_FALSE(result.error().message.empty());
      EXPECT_EQ(1, result.error().line);
      EXPECT_GE(result.error().column, 1);
      // An error at the end of the input is one column past the last byte: a three-byte prefix may
      // report column 4 at most.
      EXPECT_LE(result.error().column, static_cast<int>(length) + 1);
    }
  }
}

// Each view ends inside a longer buffer whose next byte would complete the token or extend the
// number. A parser that looked one byte too far would accept "[1" by finding the bracket behind
// it.
TEST(JSONReaderTest, NeverReadsPastTheView) {
  const std::string buffer = "[1]";
  EXPECT_FALSE(JSONReader::Read(std::string_view(buffer.data(), 2)).has_value());
  const std::string text = "\"abc\"";
  EXPECT_FALSE(JSONReader::Read(std::string_view(text.data(), 4)).has_value());
  const std::string literal = "true";
  EXPECT_FALSE(JSONReader::Read(std::string_view(literal.data(), 3)).has_value());
  const std::string number = "12";
  // Here the shorter text is valid by itself, so an overread would show as 12 instead of 1.
  EXPECT_EQ(Value(1), JSONReader::Read(std::string_view(number.data(), 1)));
}

// Builds `depth` openers followed by as many closers, so depth 2 with square brackets gives [[]].
std::string Nested(size_t depth, char open, char close) {
  return std::string(depth, open) + std::string(depth, close);
}

TEST(JSONReaderTest, NestingDepth) {
  EXPECT_TRUE(JSONReader::Read(Nested(200, '[', ']')).has_value());
  // The opener that exceeds the limit is itself the offending byte, so with 200 levels allowed the
  // error is at column 201.
  ExpectError({Nested(201, '[', ']'), 0, "Too much nesting.", 1, 201});

  std::string dicts;
  // Builds 200 dictionaries, each the value of the key "a" in the one around it, with the number 1
  // innermost.
  for (int i = 0; i < 200; ++i)
    dicts += "{\"a\":";
  dicts += "1" + std::string(200, '}');
  EXPECT_TRUE(JSONReader::Read(dicts).has_value());
  // The enclosing list is level 201, which shows that lists and dictionaries count toward one
  // shared limit.
  EXPECT_FALSE(JSONReader::Read("[" + dicts + "]").has_value());

  // Only containers use up depth: [[1]] needs two levels, and the number inside adds none.
  EXPECT_TRUE(JSONReader::Read("[[1]]", 0, 2).has_value());
  EXPECT_FALSE(JSONReader::Read("[[1]]", 0, 1).has_value());
  // A limit of zero still admits a root that is not a container.
  EXPECT_TRUE(JSONReader::Read("7", 0, 0).has_value());
  EXPECT_FALSE(JSONReader::Read("[]", 0, 0).has_value());

  // A larger limit is capped at 1000.
  EXPECT_TRUE(JSONReader::Read(Nested(1000, '[', ']'), 0, 1000000).has_value());
  EXPECT_FALSE(JSONReader::Read(Nested(1001, '[', ']'), 0, 1000000).has_value());

  // A million unclosed brackets fail without exhausting the stack.
  const std::string deep(1000000, '[');
  // The text also lacks its closing brackets, but the depth error wins because it arises at the
  // 201st opener, long before the input ends.
  ExpectError({deep, 0, "Too much nesting.", 1, 201});
  EXPECT_FALSE(JSONReader::Read(deep, 0, 1000000).has_value());
}

// Strings are scanned several bytes at a time: every byte that ends a plain
// run must be found wherever it falls in a word.
TEST(JSONReaderTest, StringBytesAtEveryOffset) {
  struct Case {
    std::string body;      // Between the quotes, after the padding.
    std::string expected;  // The string read, after the padding.
    const char* error;     // Or the error, at the column of the body.
  };
  // The rows cover the edges of the special bytes. 0x1F is the last control character and is
  // refused, 0x7F is ordinary text, and from 0x80 on a byte must belong to a valid UTF-8 sequence.
  const Case kCases[] = {
      {"\\n", "\n", nullptr},
      {"\\\"", "\"", nullptr},
      {"\xC3\xA9", "\xC3\xA9", nullptr},
      {"\x7F", "\x7F", nullptr},
      {"\x01", "", "Control character in string."},
      {"\x1F", "", "Control character in string."},
      {"\x80", "", "Invalid UTF-8 sequence."},
      {"\xFF", "", "Invalid UTF-8 sequence."},
  };
  for (const Case& c : kCases) {
    // Offsets 0 to 17 put the body at each position of an 8-byte word at least twice.
    for (size_t offset = 0; offset <= 17; ++offset) {
      const std::string padding(offset, 'a');
      // The nine trailing letters are more than one 8-byte word, so the plain text after the
      // special byte has to be picked up correctly as well.
      const std::string json = "\"" + padding + c.body + "bbbbbbbbb\"";
      SCOPED_TRACE(json);
      JSONReader::Result result = JSONReader::ReadAndReturnValueWithError(json);
      if (c.error) {
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(c.error, result.error().message);
        // The opening quote is column 1 and the padding fills the next `offset` columns, so with
        // three padding bytes the body starts at column 5.
        EXPECT_EQ(static_cast<int>(offset) + 2, result.error().column);
      } else {
        ASSERT_TRUE(result.has_value()) << result.error().message;
        EXPECT_EQ(padding + c.expected + "bbbbbbbbb", result->GetString());
      }
    }
  }
}

// Strings with escapes and non-ASCII text are put together in pieces: text
// of every length between the special bytes, and strings far longer than a
// piece, read the same as a key, a value and the whole document.
TEST(JSONReaderTest, LongStringsWithEscapes) {
  // `json` is the spelling in the document and `text` is what it must decode to. Some characters
  // appear both raw and escaped, with the same text.
  struct Piece {
    const char* json;
    const char* text;
  };
  const Piece kPieces[] = {
      {"\\n", "\n"},
      {"\\\"", "\""},
      {"\xC3\xA9", "\xC3\xA9"},
      {"\xE4\xB8\xAD", "\xE4\xB8\xAD"},
      {"\\u00e9", "\xC3\xA9"},
      {"\\ud83d\\ude00", "\xF0\x9F\x98\x80"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  std::string json, text;
  for (size_t i = 0; i < 400; ++i) {
    // Plain runs cycle through lengths 0 to 36 and the pieces through 7 entries. Since 37 and 7
    // share no factor, the first 259 rounds pair each length with each piece.
    const std::string plain(i % 37, static_cast<char>('a' + i % 26));
    json += plain + kPieces[i % std::size(kPieces)].json;
    text += plain + kPieces[i % std::size(kPieces)].text;
    // Only rounds 49, 99 and so on up to 399 are checked. `json` and `text` are not reset, so each
    // check works on a longer string than the one before.
    if (i % 50 != 49)
      continue;
    SCOPED_TRACE(i);
    EXPECT_EQ(Value(text), JSONReader::Read("\"" + json + "\""));
    std::optional<Value::Dict> dict =
        JSONReader::ReadDict("{\"" + json + "\": [\"" + json + "\"], \"k\": 1}");
    ASSERT_TRUE(dict.has_value());
    const Value::List* list = dict->FindList(text);
    ASSERT_TRUE(list);
    EXPECT_EQ(Value(text), (*list)[0]);
    // A bad byte after all of it is reported where it is.
    JSONReader::Result result = JSONReader::ReadAndReturnValueWithError("\"" + json + "\x01\"");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(static_cast<int>(json.size()) + 2, result.error().column);
  }
}

TEST(JSONReaderTest, InvalidCharactersReplaced) {
  struct Case {
    std::string input;
    std::string expected;
  };
  const Case kCases[] = {
      {"\"a\xFF" "b\"", "a\xEF\xBF\xBD" "b"},
      // One replacement per maximal ill-formed subsequence.
      {"\"\xE4\xB8\"", "\xEF\xBF\xBD"},
      {"\"\xC0\xAF\"", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\"\xED\xA0\x80\"", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {R"("\ud800")", "\xEF\xBF\xBD"},
      {R"("\udc00x")", "\xEF\xBF\xBDx"},
      {R"("\ud800\u0041")", "\xEF\xBF\xBD" "A"},
      {R"("\ud800\ud83d\ude00")", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
      {"\"\xF0\x9F\x98\x80\"", "\xF0\x9F\x98\x80"},  // Valid text is untouched.
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    std::optional<Value> value = JSONReader::Read(c.input, JSON_REPLACE_INVALID_CHARACTERS);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(c.expected, value->GetString());
  }
}

TEST(JSONReaderTest, Extensions) {
  struct Case {
    std::string input;
    int options;
    Value expected;
  };
  // Each row names the one option it needs. A raw newline appears under two of them, as the
  // control character option admits it without the newline option.
  Case cases[] = {
      {"[1,]", JSON_ALLOW_TRAILING_COMMAS, Value(Value::List().Append(1))},
      {"{\"a\":1,}", JSON_ALLOW_TRAILING_COMMAS, Value(Value::Dict().Set("a", 1))},
      {"[[],]", JSON_ALLOW_TRAILING_COMMAS, Value(Value::List().Append(Value::List()))},
      {"\"a\nb\rc\"", JSON_ALLOW_NEWLINES_IN_STRINGS, Value("a\nb\rc")},
      {"\"a\tb\x01\0\""s, JSON_ALLOW_CONTROL_CHARS_IN_STRINGS, Value("a\tb\x01\0"s)},
      {"\"a\nb\"", JSON_ALLOW_CONTROL_CHARS_IN_STRINGS, Value("a\nb")},
      {R"("\v")", JSON_ALLOW_VERT_TAB, Value("\v")},
      {R"("\x41\xe9")", JSON_ALLOW_X_ESCAPES, Value("A\xC3\xA9")},
      {"// lead\n[1, /* mid */ 2] // tail", JSON_ALLOW_COMMENTS,
       Value(Value::List().Append(1).Append(2))},
      {"/**/1/***/", JSON_ALLOW_COMMENTS, Value(1)},
      {"{\"a\"/*x*/:/*y*/1}", JSON_ALLOW_COMMENTS, Value(Value::Dict().Set("a", 1))},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.input);
    // Three reads per row: the named option is enough, adding the other extensions changes
    // nothing, and strict parsing refuses the text, so the row really depends on its option.
    EXPECT_EQ(c.expected, JSONReader::Read(c.input, c.options));
    EXPECT_EQ(c.expected, JSONReader::Read(c.input, JSON_PARSE_ALL_EXTENSIONS));
    EXPECT_FALSE(JSONReader::Read(c.input, JSON_PARSE_RFC).has_value());
  }
  // Comment marks inside a string are plain text, even when comments are allowed.
  EXPECT_EQ(Value("/* no comment */"), JSONReader::Read(R"("/* no comment */")", JSON_ALLOW_COMMENTS));
}

TEST(JSONReaderTest, ReadDict) {
  std::optional<Value::Dict> dict = JSONReader::ReadDict(R"({"a": {"b": [1]}})");
  ASSERT_TRUE(dict.has_value());
  EXPECT_EQ(1, dict->FindListByDottedPath("a.b")->front().GetInt());
  // This text is valid JSON and fails only because its root is a list; the next one fails to parse
  // at all. ReadDict() gives the same empty result for both.
  EXPECT_FALSE(JSONReader::ReadDict("[1]").has_value());
  EXPECT_FALSE(JSONReader::ReadDict("{").has_value());
  EXPECT_FALSE(JSONReader::ReadDict(R"({"a":1,})").has_value());
  EXPECT_TRUE(JSONReader::ReadDict(R"({"a":1,})", JSON_ALLOW_TRAILING_COMMAS).has_value());
}

TEST(JSONReaderTest, SmallObjectKeepsKeysInByteOrder) {
  // Bytes order as unsigned: non-ASCII after DEL, after ASCII letters.
  std::optional<Value::Dict> dict = JSONReader::ReadDict(
      "{\"\xC3\xA9\": 1, \"b\": 2, \"\": 3, \"ab\": 4, \"B\": 5, \"a\": 6, \"\x7F\": 7, "
      "\"\xC3\xA9\": 8, \"a\": 9}");
  ASSERT_TRUE(dict.has_value());
  // Keys and values are collected in iteration order, so the two lists below check the sorting and
  // also which copy of a repeated key survived.
  std::vector<std::string> keys;
  std::vector<int> values;
  for (const auto [key, value] : *dict) {
    keys.push_back(key);
    values.push_back(value.GetInt());
  }
  EXPECT_EQ((std::vector<std::string>{"", "B", "a", "ab", "b", "\x7F", "\xC3\xA9"}), keys);
  // The key a appears with 6 and then 9, and the two-byte key with 1 and then 8; 9 and 8 remain.
  EXPECT_EQ((std::vector<int>{3, 5, 9, 4, 2, 7, 8}), values);
}

TEST(JSONReaderTest, DecodedKeysKeepTheirTextThroughNesting) {
  // Keys with escapes or non-ASCII text at every level, some long enough to
  // grow the decoding buffer while the dictionaries around them are open;
  // an escaped key repeats a plain one, and the later of the two wins.
  const std::string long_key(40, 'q');
  const std::string text = "{\"\\u00e9" + long_key + "\": {\"in\\ner\": {\"\xC3\xA9\": 1, \"" +
                           long_key + "\\t\": [{\"\\u0061\": 2, \"a\": 3}]}, \"x\": 4}, " +
                           "\"a\": 5, \"\\u0061\": 6, \"\\/" + long_key + "\": {\"\\\"\": 7}}";
  std::optional<Value::Dict> dict = JSONReader::ReadDict(text);
  ASSERT_TRUE(dict.has_value()) << text;
  // The expected tree is built with Set() and Append(), so the comparison does not rely on the
  // reader for both sides.
  Value::Dict expected;
  expected.Set("a", 6);
  expected.Set("/" + long_key, Value::Dict().Set("\"", 7));
  expected.Set(
      "\xC3\xA9" + long_key,
      Value::Dict()
          .Set("in\ner", Value::Dict()
                             .Set("\xC3\xA9", 1)
                             .Set(long_key + "\t", Value::List().Append(Value::Dict().Set("a", 3))))
          .Set("x", 4));
  EXPECT_EQ(expected, *dict);
  // A key's replaced bytes are decoded too.
  std::optional<Value::Dict> replaced =
      JSONReader::ReadDict("{\"k\xFF\": {\"\xFE\": 1}}", JSON_REPLACE_INVALID_CHARACTERS);
  ASSERT_TRUE(replaced.has_value());
  // The path is the two decoded keys joined by a dot, with U+FFFD in place of the bytes FF and FE.
  EXPECT_EQ(1, replaced->FindIntByDottedPath("k\xEF\xBF\xBD.\xEF\xBF\xBD"));
}

TEST(JSONReaderTest, LargeObjectKeepsKeysSortedAndUnique) {
  // Keys in descending order with every key given twice.
  std::string text = "{";
  for (int i = 999; i >= 0; --i) {
    // The last digit of the value tells the copies apart: k423 comes first with 4230 and then with
    // 4231.
    for (int copy = 0; copy < 2; ++copy)
      text += "\"k" + std::to_string(i) + "\":" + std::to_string(i * 10 + copy) + ",";
  }
  // Overwrites the comma left after the last member, which strict parsing would refuse.
  text.back() = '}';
  std::optional<Value::Dict> dict = JSONReader::ReadDict(text);
  ASSERT_TRUE(dict.has_value());
  EXPECT_EQ(1000u, dict->size());
  // The empty string sorts before any key that starts with k, so the first comparison holds.
  std::string previous;
  for (const auto [key, value] : *dict) {
    // A strict comparison proves order and uniqueness at once, as a repeated key would equal the
    // one before it. The order is by bytes and not by number, so k10 comes before k9.
    EXPECT_LT(previous, key);
    previous = key;
  }
  EXPECT_EQ(4231, dict->FindInt("k423"));
}

}  // namespace
}  // namespace base
