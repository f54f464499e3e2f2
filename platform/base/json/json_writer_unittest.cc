#include "base/json/json_writer.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json/json_reader.h"
#include "base/json/string_escape.h"
#include "base/strings/string_util.h"
#include "base/values.h"

namespace base {
namespace {

using namespace std::string_literals;

Value::Dict SampleDict() {
  return Value::Dict()
      .Set("int", 1)
      .Set("list", Value::List().Append(true).Append(Value()).Append(Value::Dict()))
      .Set("empty", Value::List())
      .Set("nested", Value::Dict().Set("s", "x"));
}

TEST(JSONWriterTest, CompactAndPretty) {
  EXPECT_EQ(R"({"empty":[],"int":1,"list":[true,null,{}],"nested":{"s":"x"}})",
            WriteJson(SampleDict()));
  EXPECT_EQ(
      "{\n"
      "   \"empty\": [],\n"
      "   \"int\": 1,\n"
      "   \"list\": [\n"
      "      true,\n"
      "      null,\n"
      "      {}\n"
      "   ],\n"
      "   \"nested\": {\n"
      "      \"s\": \"x\"\n"
      "   }\n"
      "}\n",
      WriteJsonWithOptions(SampleDict(), JSONWriter::OPTIONS_PRETTY_PRINT));
  EXPECT_EQ("7\n", WriteJsonWithOptions(Value(7), JSONWriter::OPTIONS_PRETTY_PRINT));

  std::string out = "old";
  EXPECT_TRUE(JSONWriter::Write(Value(Value::List().Append(-3)), &out));
  EXPECT_EQ("[-3]", out);
}

TEST(JSONWriterTest, Doubles) {
  struct Case {
    double value;
    const char* preserved;
    const char* omitted;  // With OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION.
  };
  const Case kCases[] = {
      {1.0, "1.0", "1"},
      {-0.0, "-0.0", "0"},
      {0.1, "0.1", "0.1"},
      {-2.5, "-2.5", "-2.5"},
      {1.0 / 3, "0.3333333333333333", "0.3333333333333333"},
      {2147483648.0, "2147483648.0", "2147483648"},
      {1e20, "1e+20", "1e+20"},  // Beyond int64: stays a double.
      {1e18, "1e+18", "1000000000000000000"},
      {9223372036854775808.0, "9.223372036854776e+18", "9.223372036854776e+18"},
      {-9223372036854775808.0, "-9.223372036854776e+18", "-9223372036854775808"},
      {1e-7, "1e-7", "1e-7"},
      {5e-324, "5e-324", "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308", "1.7976931348623157e+308"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.preserved);
    std::optional<std::string> text = WriteJson(Value(c.value));
    EXPECT_EQ(c.preserved, text);
    EXPECT_EQ(c.omitted,
              WriteJsonWithOptions(Value(c.value), JSONWriter::OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION));
    // The preserved text reads back to the same double, as a double.
    std::optional<Value> back = JSONReader::Read(*text);
    ASSERT_TRUE(back && back->is_double());
    EXPECT_EQ(c.value, back->GetDouble());
    EXPECT_EQ(std::signbit(c.value), std::signbit(back->GetDouble()));
  }
}

TEST(JSONWriterTest, DoublesMatchShortestFixedText) {
  // Doubles from 1e-5 up to 1e11 are written from their integer digits or
  // from a short search for their fraction digits where those suffice; the
  // text must be what the shortest fixed formatting gives.
  std::vector<double> values = {1.0,  -1.0, 10.0,   4294967296.0, 99999999999.0, -99999999999.0,
                                0.5,  0.1,  1e-5,   0.3,          123.456,       1.0 / 3,
                                2.5e-5, 98765.4321, 0.000123};
  for (int e = -16; e < 37; ++e) {
    const double power = std::ldexp(1.0, e);
    values.insert(values.end(), {power, std::nextafter(power, 0.0), std::nextafter(power, 1e300),
                                 power * 3});
  }
  uint64_t state = 1;
  auto next = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return state >> 16;
  };
  for (int i = 0; i < 3000; ++i) {
    values.push_back(static_cast<double>(next() % 100000000000u + 1));
    // A decimal of up to 15 digits with up to 12 after the point, and the
    // doubles next to it.
    std::string text = std::to_string(next() % 1000000000000000u);
    const size_t fraction = next() % 13;
    if (text.size() <= fraction)
      text.insert(0, fraction - text.size() + 1, '0');
    text.insert(text.size() - fraction, ".");
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    values.insert(values.end(), {d, -d, std::nextafter(d, 0.0), std::nextafter(d, 1e300)});
    values.push_back(std::ldexp(static_cast<double>(next() % 100000), -static_cast<int>(next() % 30)));
  }
  for (double d : values) {
    if (!(std::fabs(d) >= 1e-5 && std::fabs(d) < 1e11))
      continue;
    char buffer[64];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof(buffer), d, std::chars_format::fixed);
    std::string expected(buffer, r.ptr);
    if (expected.find('.') == std::string::npos)
      expected += ".0";
    EXPECT_EQ(expected, WriteJson(Value(d))) << d;
  }
}

TEST(JSONWriterTest, LongStrings) {
  // Long strings are escaped in pieces; characters, escapes and invalid
  // sequences falling across the piece boundaries come out whole.
  struct Case {
    std::string unit;
    std::string escaped;
  };
  const Case kCases[] = {
      {"ab\xE4\xB8\xAD", "ab\xE4\xB8\xAD"},
      {"\x01\xF0\x9F\x98\x80", "\\u0001\xF0\x9F\x98\x80"},
      {"x\xE4\xB8", "x\xEF\xBF\xBD"},
      {"\xE2\x80\xA8q\"", "\\u2028q\\\""},
      {"0123456789abcdef", "0123456789abcdef"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.escaped);
    std::string input, escaped;
    while (input.size() < 3 * 4096 + 7) {
      input += c.unit;
      escaped += c.escaped;
    }
    EXPECT_EQ("\"" + escaped + "\"", WriteJson(Value(input)));
    EXPECT_EQ("{\"" + escaped + "\":[\"" + escaped + "\"]}",
              WriteJson(Value::Dict().Set(input, Value::List().Append(input))));
    std::string out;
    EscapeJSONString(input, /*put_in_quotes=*/false, &out);
    EXPECT_EQ(escaped, out);
    // A short text written after a long one holds nothing of it.
    EXPECT_EQ("[\"x\"]", WriteJson(Value::List().Append("x")));
  }
}

TEST(JSONWriterTest, Unwritable) {
  const double kNonFinite[] = {std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
  for (double d : kNonFinite) {
    EXPECT_FALSE(WriteJson(Value(d)));
    EXPECT_FALSE(WriteJson(Value::List().Append(1).Append(d)));
  }

  const Value::BlobStorage kBlob = {1, 2, 3};
  EXPECT_FALSE(WriteJson(Value(kBlob)));
  EXPECT_FALSE(WriteJson(Value::Dict().Set("b", kBlob)));
  // Omitted blobs vanish from containers, but a blob root has no text at all.
  const int kOmit = JSONWriter::OPTIONS_OMIT_BINARY_VALUES;
  EXPECT_EQ(R"({"a":1,"c":[2]})",
            WriteJsonWithOptions(
                Value::Dict().Set("a", 1).Set("b", kBlob).Set("c", Value::List().Append(kBlob).Append(2)),
                kOmit));
  EXPECT_EQ("[]", WriteJsonWithOptions(Value::List().Append(kBlob), kOmit));
  EXPECT_EQ("[\n   1\n]\n", WriteJsonWithOptions(Value::List().Append(kBlob).Append(1).Append(kBlob),
                                                  kOmit | JSONWriter::OPTIONS_PRETTY_PRINT));
  EXPECT_FALSE(WriteJsonWithOptions(Value(kBlob), kOmit));

  // A failed write leaves no partial text behind.
  std::string out = "old";
  EXPECT_FALSE(JSONWriter::Write(Value(Value::List().Append(1).Append(kBlob)), &out));
  EXPECT_EQ("", out);
}

TEST(JSONWriterTest, DepthLimit) {
  auto nested = [](int depth) {
    Value v(Value::Type::LIST);
    for (int i = 1; i < depth; ++i)
      v = Value(Value::List().Append(std::move(v)));
    return v;
  };
  std::optional<std::string> text = WriteJson(nested(1000));
  ASSERT_TRUE(text);
  EXPECT_EQ(std::string(1000, '[') + std::string(1000, ']'), *text);
  EXPECT_TRUE(JSONReader::Read(*text, JSON_PARSE_RFC, 1000));
  EXPECT_FALSE(WriteJson(nested(1001)));
  // The debug text of an over-deep value still prints.
  EXPECT_NE(std::string::npos, nested(1001).DebugString().find("\"...\""));
}

TEST(JSONWriterTest, EscapesStrings) {
  struct Case {
    std::string input;
    std::string escaped;
    bool valid_utf8;
  };
  const Case kCases[] = {
      {"plain", "plain", true},
      {"q\"b\\s/", "q\\\"b\\\\s/", true},
      {"\b\f\n\r\t", "\\b\\f\\n\\r\\t", true},
      {"\x01\x1F\x7F"s + '\0', "\\u0001\\u001F\\u007F\\u0000", true},
      {"<\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80>", "<\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80>", true},
      {"\xE2\x80\xA8\xE2\x80\xA9", "\\u2028\\u2029", true},
      // Invalid UTF-8: one U+FFFD per maximal ill-formed subsequence.
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b", false},
      {"\xE4\xB8", "\xEF\xBF\xBD", false},
      {"\xE4\xB8" "\n", "\xEF\xBF\xBD\\n", false},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", false},
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", false},
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", false},
      {"\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    std::string out = "prefix:";
    EXPECT_EQ(c.valid_utf8, EscapeJSONString(c.input, /*put_in_quotes=*/false, &out));
    EXPECT_EQ("prefix:" + c.escaped, out);
    EXPECT_EQ("\"" + c.escaped + "\"", GetQuotedJSONString(c.input));
    // Plain text is scanned several bytes at a time: the case must come out
    // the same wherever it falls in a word, in short strings and long, as a
    // value or as a key.
    for (size_t offset = 0; offset <= 17; ++offset) {
      const std::string padding(offset, 'a');
      const std::pair<std::string, std::string> kPadded[] = {
          {padding + c.input + "bbbbbbbbb", padding + c.escaped + "bbbbbbbbb"},
          {padding + c.input, padding + c.escaped},
          {c.input + padding, c.escaped + padding},
      };
      for (const auto& [input, escaped] : kPadded) {
        std::string padded;
        EXPECT_EQ(c.valid_utf8, EscapeJSONString(input, /*put_in_quotes=*/false, &padded));
        EXPECT_EQ(escaped, padded) << offset;
        EXPECT_EQ("{\"" + escaped + "\":\"" + escaped + "\"}",
                  WriteJson(Value::Dict().Set(input, input)))
            << offset;
      }
    }

    // Values and keys holding the string write valid UTF-8 JSON that reads
    // back; valid text reads back unchanged.
    std::optional<std::string> text = WriteJson(Value::Dict().Set(c.input, c.input));
    ASSERT_TRUE(text);
    EXPECT_TRUE(IsStringUTF8AllowingNoncharacters(*text));
    std::optional<Value::Dict> back = JSONReader::ReadDict(*text);
    ASSERT_TRUE(back);
    if (c.valid_utf8) {
      EXPECT_EQ(c.input, *back->FindString(c.input));
    }
  }
}

}  // namespace
}  // namespace base
