/*
 * Checks parsing, serializing and the value types of structured headers, mostly with tables that
 * pair an input with an expected value or a refusal. Short builder functions make the expected
 * values, and the PrintTo overloads, which gtest finds by argument-dependent lookup, render them
 * when a comparison fails. Parse tests compare whole values, serialize tests compare exact text,
 * and the canonical-form test chains the two steps. The large-header tests generate their input
 * and the expected result from the same loop bounds and the same rule for repeats. The tests share
 * only constants, so they do not depend on running order.
 */
#include "ondrel/structured_headers.h"

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ondrel {
namespace structured_headers {

// Readable failure messages.
void PrintTo(const Item& item, std::ostream* os) {
  // Each case must call the accessor that fits the type, because a wrong one ends the process.
  // GetString serves strings, tokens and byte sequences alike, so the prefix is what tells those
  // three apart in a message.
  switch (item.Type()) {
    case Item::kNullType:
      *os << "null";
      return;
    case Item::kIntegerType:
      *os << "int " << item.GetInteger();
      return;
    case Item::kDecimalType:
      *os << "dec " << item.GetDecimal();
      return;
    case Item::kStringType:
      *os << "str \"" << item.GetString() << "\"";
      return;
    case Item::kTokenType:
      *os << "tok " << item.GetString();
      return;
    // Byte sequences can hold unprintable bytes, so only the length is shown. Two different
    // sequences of equal length therefore print the same: Bytes("a") and Bytes("b") both give
    // bytes[1].
    case Item::kByteSequenceType:
      *os << "bytes[" << item.GetString().size() << "]";
      return;
    case Item::kBooleanType:
      *os << "bool " << item.GetBoolean();
      return;
  }
}

// Writes parameters in stored order and spells out the value even when it is true, so a bare key a
// appears as ";a=bool 1" and not in its header form.
void PrintParams(const Parameters& params, std::ostream* os) {
  for (const auto& [key, value] : params) {
    *os << ";" << key << "=";
    PrintTo(value, os);
  }
}

void PrintTo(const ParameterizedItem& item, std::ostream* os) {
  PrintTo(item.item, os);
  PrintParams(item.params, os);
}

// Angle brackets mark a single member and round ones an inner list. The loop runs over the items
// in both cases, so a malformed single member with no items or with two can still be printed; a
// plain integer 1 gives "<int 1 >".
void PrintTo(const ParameterizedMember& member, std::ostream* os) {
  *os << (member.member_is_inner_list ? "(" : "<");
  for (const ParameterizedItem& item : member.member) {
    PrintTo(item, os);
    *os << " ";
  }
  *os << (member.member_is_inner_list ? ")" : ">");
  PrintParams(member.params, os);
}

void PrintTo(const Dictionary& dict, std::ostream* os) {
  for (const auto& [key, member] : dict) {
    *os << key << ":";
    PrintTo(member, os);
    *os << ", ";
  }
}

namespace {

using std::string_literals::operator""s;

// The type has to be passed explicitly, since an Item made from text alone is a string item and
// would not equal a token with the same characters.
Item Tok(std::string s) {
  return Item(std::move(s), Item::kTokenType);
}

// Takes the decoded bytes, not their base64 text. Content with a zero byte needs the s suffix, as
// in "\0\0"s; a plain literal would be cut at the first zero when converted to std::string.
Item Bytes(std::string s) {
  return Item(std::move(s), Item::kByteSequenceType);
}

ParameterizedItem PI(Item item, Parameters params = {}) {
  return ParameterizedItem(std::move(item), std::move(params));
}

// Builds a member that is not an inner list. It differs from Inner with the same one item, which
// the equality test relies on.
ParameterizedMember Single(Item item, Parameters params = {}) {
  return ParameterizedMember(std::move(item), std::move(params));
}

// Builds an inner list; the items carry their own parameters, while params belongs to the list as
// a whole. An empty vector is valid and stands for "()".
ParameterizedMember Inner(std::vector<ParameterizedItem> items, Parameters params = {}) {
  return ParameterizedMember(std::move(items), std::move(params));
}

// Converts to an empty optional of whatever type a table expects, so the parse and serialize
// tables can share one name for a refusal.
const std::nullopt_t kFails = std::nullopt;

// ---------------------------------------------------------------------------
// Items

struct ItemCase {
  // A std::string rather than a character pointer, so that an input with an embedded zero byte
  // reaches the parser at full length.
  std::string input;
  std::optional<ParameterizedItem> expected;
};

// Digit limits apply to each part of a number: "1234567890123.0" is refused for its 13 integer
// digits although it has only 14 digits in total. Base64 padding may be complete or absent but not
// partial, so ":YQ==:" and ":YQ:" pass while ":YQ=:" fails. In ":iZ==:" the characters stand for
// 34 and 25; the byte is 34 * 4 + 25 / 16 = 137, or 0x89, and the four low bits of 25 are dropped.
TEST(StructuredHeadersParseTest, Items) {
  const ItemCase kCases[] = {
      // Integers: 15 digits are the limit, leading zeros and a lone minus
      // zero are fine.
      {"42", PI(Item(42))},
      {"-42", PI(Item(-42))},
      {"0042", PI(Item(42))},
      {"-0042", PI(Item(-42))},
      {"-0", PI(Item(0))},
      {"00", PI(Item(0))},
      {"999999999999999", PI(Item(int64_t{999999999999999}))},
      {"-999999999999999", PI(Item(int64_t{-999999999999999}))},
      {"1234567890123456", kFails},
      {"-1234567890123456", kFails},
      {"+42", kFails},
      {"--42", kFails},
      {"- 42", kFails},
      {"-", kFails},
      {"-a", kFails},
      {"4-2", kFails},
      {"1e5", kFails},
      // Decimals: at most 12 integer and 3 fractional digits.
      {"4.5", PI(Item(4.5))},
      {"-4.5", PI(Item(-4.5))},
      {"01.50", PI(Item(1.5))},
      {"1.000", PI(Item(1.0))},
      {"-0.0", PI(Item(0.0))},
      {"123456789012.123", PI(Item(123456789012.123))},
      {"-123456789012.123", PI(Item(-123456789012.123))},
      {"1234567890123.0", kFails},
      {"123456789012345.0", kFails},
      {"123456789012.1234", kFails},
      {"0.1234", kFails},
      {"1.", kFails},
      {"1..4", kFails},
      {"1.5.4", kFails},
      {".5", kFails},
      {"-.5", kFails},
      // Strings: printable ASCII, only \" and \\ escapes.
      {"\"hello world\"", PI(Item("hello world"))},
      {"\"\"", PI(Item(""))},
      {"\"   \"", PI(Item("   "))},
      {"\"a \\\"quote\\\"\"", PI(Item("a \"quote\""))},
      {"\"back\\\\slash\"", PI(Item("back\\slash"))},
      {"\"~!#$%&'()*+,-./:;<=>?@[]^_`{|}\"", PI(Item("~!#$%&'()*+,-./:;<=>?@[]^_`{|}"))},
      {"\"\\n\"", kFails},
      {"\"\\'\"", kFails},
      {"\"unterminated", kFails},
      {"\"ends in escape\\\"", kFails},
      {"\"trailing backslash\\", kFails},
      {"\"tab\there\"", kFails},
      {"\"del\x7f\"", kFails},
      {"\"nul\0\""s, kFails},
      {"\"\xc3\xa9\"", kFails},
      // Tokens: ALPHA or '*' first, then tchar, ':' and '/'.
      {"foo123/456", PI(Tok("foo123/456"))},
      {"*foo", PI(Tok("*foo"))},
      {"*", PI(Tok("*"))},
      {"FooBar", PI(Tok("FooBar"))},
      {"a_b-c.d3:f%00/*", PI(Tok("a_b-c.d3:f%00/*"))},
      {"!#$%&'*+-.^_`|~", kFails},
      {"_foo", kFails},
      {"foo,bar", kFails},
      {"foo(bar)", kFails},
      {"foo\"bar\"", kFails},
      {"foo bar", kFails},
      {"1abc", kFails},
      // Byte sequences: standard alphabet; padding may be absent, and
      // non-zero trailing bits are ignored.
      {":aGVsbG8=:", PI(Bytes("hello"))},
      {"::", PI(Bytes(""))},
      {":aGVsbG8:", PI(Bytes("hello"))},
      {":aGk=:", PI(Bytes("hi"))},
      {":aGk:", PI(Bytes("hi"))},
      {":YQ==:", PI(Bytes("a"))},
      {":YQ:", PI(Bytes("a"))},
      {":iZ==:", PI(Bytes("\x89"))},
      {":/+Ah:", PI(Bytes("\xff\xe0\x21"))},
      {":AAA=:", PI(Bytes("\0\0"s))},
      {":cHJldGVuZCB0aGlzIGlzIGJpbmFyeSBjb250ZW50Lg==:",
       PI(Bytes("pretend this is binary content."))},
      {":=aGVsbG8=:", kFails},
      {":a=GVsbG8=:", kFails},
      {":aGVsbG8==:", kFails},
      {":YQ=:", kFails},
      {":YQ===:", kFails},
      {":Y:", kFails},
      {":aGVsbG8.:", kFails},
      {":aGVsbG8=", kFails},
      {":aGVsb G8=:", kFails},
      {":    :", kFails},
      {":aGVsbG!8=:", kFails},
      {":aGVsbG8=!:", kFails},
      {":_-Ah:", kFails},
      // Booleans.
      {"?1", PI(Item(true))},
      {"?0", PI(Item(false))},
      {"?2", kFails},
      {"?", kFails},
      {"?01", kFails},
      {"?True", kFails},
      {"? 1", kFails},
      // Surrounding space: SP only, and nothing else may follow.
      {"  42  ", PI(Item(42))},
      {"\t42", kFails},
      {"42\t", kFails},
      {"", kFails},
      {"   ", kFails},
      {"42 43", kFails},
      {"42,", kFails},
      {"1, 2", kFails},
      {"(1)", kFails},
      {"=1", kFails},
      {"@1659578233", kFails},
      {"%\"display\"", kFails},
  };
  for (const ItemCase& c : kCases) {
    // Adds the input to any failure in this iteration, as the printed values alone would not
    // identify the row.
    SCOPED_TRACE(testing::Message() << "input: " << c.input);
    // Comparing optionals covers refusal, item, parameters and parameter order in a single
    // expectation.
    EXPECT_EQ(ParseItem(c.input), c.expected);
  }
}

// Spaces may stand between the semicolon and the key and nowhere else inside a parameter: "1;
// a=2" parses, while "1 ;a=2", "1;a =2" and "1;a= 2" do not, and a tab is refused even after the
// semicolon. A key without "=" means true, but "=" with nothing after it is an error. Inner lists
// cannot be parameter values.
TEST(StructuredHeadersParseTest, Parameters) {
  const ItemCase kCases[] = {
      {"5; foo=bar", PI(Item(5), {{"foo", Tok("bar")}})},
      {"2; foourl=\"https://foo.example.com/\"",
       PI(Item(2), {{"foourl", Item("https://foo.example.com/")}})},
      {"1;a=2;b", PI(Item(1), {{"a", Item(2)}, {"b", Item(true)}})},
      {"1;a;b=?0", PI(Item(1), {{"a", Item(true)}, {"b", Item(false)}})},
      {"tok;s=\"x\";b=:AA==:;d=-4.5;t=*u",
       PI(Tok("tok"),
          {{"s", Item("x")}, {"b", Bytes("\0"s)}, {"d", Item(-4.5)}, {"t", Tok("*u")}})},
      // Key characters at both ends of the set.
      {"1;*a=2", PI(Item(1), {{"*a", Item(2)}})},
      {"1;a*_-.9=2", PI(Item(1), {{"a*_-.9", Item(2)}})},
      {"1;   a=2", PI(Item(1), {{"a", Item(2)}})},
      // A repeated key keeps its first position and takes the last value.
      {"1;a=1;b=2;a=3", PI(Item(1), {{"a", Item(3)}, {"b", Item(2)}})},
      {"1 ;a=2", kFails},
      {"1;a =2", kFails},
      {"1;a= 2", kFails},
      {"1;\ta=2", kFails},
      {"1;A=2", kFails},
      {"1;aB=2", kFails},
      {"1;9a=2", kFails},
      {"1;_a=2", kFails},
      {"1;", kFails},
      {"1;;a", kFails},
      {"1;a=", kFails},
      {"1;a=;b", kFails},
      {"1;a=(1)", kFails},
      {"1;a=2,", kFails},
  };
  for (const ItemCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "input: " << c.input);
    EXPECT_EQ(ParseItem(c.input), c.expected);
  }
}

// ParseBareItem allows surrounding spaces but refuses parameters, which ParseItem would accept. An
// empty optional never equals an Item, so comparing directly with a value also checks that parsing
// succeeded.
TEST(StructuredHeadersParseTest, BareItem) {
  EXPECT_EQ(ParseBareItem(" tok "), Tok("tok"));
  EXPECT_EQ(ParseBareItem("\"s\""), Item("s"));
  EXPECT_EQ(ParseBareItem("1;a"), std::nullopt);
  EXPECT_EQ(ParseBareItem(""), std::nullopt);
}

// The string item of a registration header keeps its text; other kinds are
// told apart by type.
TEST(StructuredHeadersParseTest, ItemKinds) {
  std::optional<ParameterizedItem> item = ParseItem("\"https://r.example/x\";debug");
  ASSERT_TRUE(item.has_value());
  EXPECT_TRUE(item->item.is_string());
  EXPECT_EQ(item->item.GetString(), "https://r.example/x");
  // Must be an ASSERT, since the next line indexes the first parameter.
  ASSERT_EQ(item->params.size(), 1u);
  EXPECT_EQ(item->params[0].first, "debug");

  // Without quotes, https is a valid token, so parsing succeeds. Code that needs a quoted string
  // has to test is_string() and not just the presence of a result.
  std::optional<ParameterizedItem> token = ParseItem("https");
  ASSERT_TRUE(token.has_value());
  EXPECT_TRUE(token->item.is_token());
  EXPECT_FALSE(token->item.is_string());
}

// ---------------------------------------------------------------------------
// Lists

struct ListCase {
  std::string input;
  // An empty List and an empty optional mean different things here: a blank header is a valid list
  // with no members, whereas nullopt is a refusal.
  std::optional<List> expected;
};

// Tabs are accepted around commas but not between the items of an inner list, where only spaces
// separate. Parameters bind to what stands directly before them: in "(1;a 2)" the key belongs to
// the item 1, in "();a" to the list. After "b=2; " the word cde_456 is therefore another parameter
// of abc with the value true, and only the comma starts a new member. A comma must be followed by
// a member, so "1, 2," fails.
TEST(StructuredHeadersParseTest, Lists) {
  const ListCase kCases[] = {
      {"", List{}},
      {"   ", List{}},
      {"sugar, tea, rum", List{Single(Tok("sugar")), Single(Tok("tea")), Single(Tok("rum"))}},
      {"1,2", List{Single(Item(1)), Single(Item(2))}},
      {"1 , 2", List{Single(Item(1)), Single(Item(2))}},
      {"1,\t 2", List{Single(Item(1)), Single(Item(2))}},
      {"1\t,2", List{Single(Item(1)), Single(Item(2))}},
      {"abc;a=1;b=2; cde_456, (ghi;jk=4 l);q=\"9\";r=w",
       List{Single(Tok("abc"), {{"a", Item(1)}, {"b", Item(2)}, {"cde_456", Item(true)}}),
            Inner({PI(Tok("ghi"), {{"jk", Item(4)}}), PI(Tok("l"))},
                  {{"q", Item("9")}, {"r", Tok("w")}})}},
      {"(\"foo\" \"bar\"), (\"baz\"), (\"bat\" \"one\"), ()",
       List{Inner({PI(Item("foo")), PI(Item("bar"))}), Inner({PI(Item("baz"))}),
            Inner({PI(Item("bat")), PI(Item("one"))}), Inner({})}},
      {"(\"foo\"; a=1;b=2);lvl=5, (\"bar\" \"baz\");lvl=1",
       List{Inner({PI(Item("foo"), {{"a", Item(1)}, {"b", Item(2)}})}, {{"lvl", Item(5)}}),
            Inner({PI(Item("bar")), PI(Item("baz"))}, {{"lvl", Item(1)}})}},
      {"( 1  2 )", List{Inner({PI(Item(1)), PI(Item(2))})}},
      {"( )", List{Inner({})}},
      {"()", List{Inner({})}},
      {"();a", List{Inner({}, {{"a", Item(true)}})}},
      {"1, 2,", kFails},
      {",1", kFails},
      {"1,,2", kFails},
      {"1 2", kFails},
      {"\t1", kFails},
      // OWS after a member is taken by the list rule, even at the end.
      {"1, 2\t", List{Single(Item(1)), Single(Item(2))}},
      {"(1,2)", kFails},
      {"(1\t2)", kFails},
      {"(1", kFails},
      {"(1 2", kFails},
      {"(1)(2)", kFails},
      {"(1)a", kFails},
      {"((1))", kFails},
      {"(1;a 2)", List{Inner({PI(Item(1), {{"a", Item(true)}}), PI(Item(2))})}},
      {"(1 ;a)", kFails},
      {"1;a=(2)", kFails},
  };
  for (const ListCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "input: " << c.input);
    EXPECT_EQ(ParseList(c.input), c.expected);
  }
}

// ---------------------------------------------------------------------------
// Dictionaries

struct DictionaryCase {
  std::string input;
  // A plain vector of pairs states count and order directly, without passing through the
  // Dictionary constructor, which would merge repeated keys.
  std::optional<std::vector<Dictionary::value_type>> expected;
};

// A key without "=" gets the value true and can still carry parameters, as c does in "c; foo=bar".
// A repeated key replaces the whole member, parameters included: "a=1;x, a" leaves a as true with
// no trace of x.
TEST(StructuredHeadersParseTest, Dictionaries) {
  // The literal with \x86 is split in two because a hex escape takes as many hex digits as follow;
  // joined, the b of "blet" would become part of the escape.
  const DictionaryCase kCases[] = {
      {"", std::vector<Dictionary::value_type>{}},
      {"en=\"Applepie\", da=:w4ZibGV0w6ZydGU=:",
       {{{"en", Single(Item("Applepie"))},
         {"da", Single(Bytes("\xc3\x86" "blet\xc3\xa6rte"))}}}},
      {"a=?0, b, c; foo=bar",
       {{{"a", Single(Item(false))},
         {"b", Single(Item(true))},
         {"c", Single(Item(true), {{"foo", Tok("bar")}})}}}},
      {"rating=1.5, feelings=(joy sadness)",
       {{{"rating", Single(Item(1.5))},
         {"feelings", Inner({PI(Tok("joy")), PI(Tok("sadness"))})}}}},
      {"a=(1 2), b=3, c=4;aa=bb, d=(5 6);valid",
       {{{"a", Inner({PI(Item(1)), PI(Item(2))})},
         {"b", Single(Item(3))},
         {"c", Single(Item(4), {{"aa", Tok("bb")}})},
         {"d", Inner({PI(Item(5)), PI(Item(6))}, {{"valid", Item(true)}})}}}},
      {"a=1,b=2", {{{"a", Single(Item(1))}, {"b", Single(Item(2))}}}},
      {"a=1 ,\tb=2", {{{"a", Single(Item(1))}, {"b", Single(Item(2))}}}},
      {"*a=1", {{{"*a", Single(Item(1))}}}},
      {"a=()", {{{"a", Inner({})}}}},
      // The last value of a repeated key wins, in the key's first place.
      {"a=1, b=2, a=3", {{{"a", Single(Item(3))}, {"b", Single(Item(2))}}}},
      {"a=1;x, a", {{{"a", Single(Item(true))}}}},
      {"A=1", kFails},
      {"aB=1", kFails},
      {"1=1", kFails},
      {"_a=1", kFails},
      {"a =1", kFails},
      {"a= 1", kFails},
      {"a=1,", kFails},
      {",a=1", kFails},
      {"a=1 b=2", kFails},
      {"a=1;b=2;c=(3)", kFails},
      {"a=1,,b=2", kFails},
      {"\ta=1", kFails},
      {"a=1\t", {{{"a", Single(Item(1))}}}},
      {"a=", kFails},
      {"a=;b", kFails},
  };
  for (const DictionaryCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "input: " << c.input);
    std::optional<Dictionary> parsed = ParseDictionary(c.input);
    // Refusals are settled here so that the code below can dereference both optionals.
    if (!c.expected) {
      EXPECT_EQ(parsed, std::nullopt);
      continue;
    }
    // A failed ASSERT leaves the whole test function, so the remaining rows would not run. It is
    // needed because parsed is dereferenced next.
    ASSERT_TRUE(parsed.has_value());
    // Compare member by member so the order is checked too.
    ASSERT_EQ(parsed->size(), c.expected->size());
    // Position in the expected vector; the equal sizes asserted just before keep it in range.
    size_t i = 0;
    for (const auto& [key, member] : *parsed) {
      EXPECT_EQ(key, (*c.expected)[i].first);
      EXPECT_EQ(member, (*c.expected)[i].second);
      ++i;
    }
  }
}

// ---------------------------------------------------------------------------
// Large headers: thousands of keys, every third one repeated later in
// reverse order with a new value.

constexpr int kManyKeys = 3000;

// Selects 0, 3, 6 and so on up to 2997, which is 1000 of the 3000 keys. The loops that write the
// input and those that build the expected value both use it, so a change here keeps them in step.
bool IsRepeated(int i) {
  return i % 3 == 0;
}

TEST(StructuredHeadersParseTest, ManyParametersKeepFirstPlaceAndLastValue) {
  std::string text = "x";
  for (int i = 0; i < kManyKeys; ++i)
    text += ";p" + std::to_string(i) + "=" + std::to_string(i);
  // The second pass writes bare keys from p2997 down to p0, so p3 changes from 3 to true while p1
  // and p2 keep their numbers. The final repeat has to find the very first key stored.
  for (int i = kManyKeys - 1; i >= 0; --i) {
    if (IsRepeated(i))
      text += ";p" + std::to_string(i);
  }
  // Filled directly with one entry per key in first-pass order, so no merging is involved in
  // making the expected value.
  Parameters expected;
  for (int i = 0; i < kManyKeys; ++i)
    expected.emplace_back("p" + std::to_string(i), IsRepeated(i) ? Item(true) : Item(i));

  EXPECT_EQ(ParseItem(text), PI(Tok("x"), expected));
  // Covers the same parameters on a list member. The parentheses around the List are required, as
  // braces do not stop the preprocessor from splitting macro arguments at commas.
  EXPECT_EQ(ParseList(text + ", y"),
            (List{Single(Tok("x"), expected), Single(Tok("y"))}));
  // One uppercase key at the very end must refuse the entire header, however much was parsed
  // before it.
  EXPECT_EQ(ParseItem(text + ";P=1"), std::nullopt);
}

TEST(StructuredHeadersParseTest, ManyDictionaryKeysKeepFirstPlaceAndLastValue) {
  std::string text;
  // Records each pair as it appears in the text, repeats included, which makes 4000 entries for
  // 3000 distinct keys. It later feeds the Dictionary constructor.
  std::vector<Dictionary::value_type> written;
  // Appends one member to the text and to written together. The caller must pass a value text and
  // a member that mean the same, for example "1;a" with the integer 1 carrying a.
  auto add = [&](int i, std::string value, ParameterizedMember member) {
    if (!text.empty())
      text += ", ";
    text += "k" + std::to_string(i) + "=" + value;
    written.emplace_back("k" + std::to_string(i), std::move(member));
  };
  for (int i = 0; i < kManyKeys; ++i)
    add(i, std::to_string(i) + ";a", Single(Item(i), {{"a", Item(true)}}));
  // Repeats switch from an integer with a parameter to an inner list without one, so k3 goes from
  // "3;a" to "(t3)". A merge that kept the old parameter or the old kind would fail the
  // comparison.
  for (int i = kManyKeys - 1; i >= 0; --i) {
    if (IsRepeated(i))
      add(i, "(t" + std::to_string(i) + ")", Inner({PI(Tok("t" + std::to_string(i)))}));
  }
  std::vector<Dictionary::value_type> expected;
  for (int i = 0; i < kManyKeys; ++i) {
    expected.emplace_back("k" + std::to_string(i),
                          IsRepeated(i) ? Inner({PI(Tok("t" + std::to_string(i)))})
                                        : Single(Item(i), {{"a", Item(true)}}));
  }

  std::optional<Dictionary> parsed = ParseDictionary(text);
  ASSERT_TRUE(parsed.has_value());
  // Copied into a vector so that the order of the pairs is compared as well as their content.
  EXPECT_EQ(std::vector<Dictionary::value_type>(parsed->begin(), parsed->end()), expected);
  // The constructor merges repeated keys the same way.
  EXPECT_EQ(Dictionary(written), *parsed);
  // Looks up by key a member that was not repeated, since 2 is not a multiple of 3, and which
  // therefore keeps its first value.
  EXPECT_EQ(parsed->at("k2"), Single(Item(2), {{"a", Item(true)}}));
  EXPECT_EQ(ParseDictionary(text + ", K=1"), std::nullopt);
}

// ---------------------------------------------------------------------------
// Serialization

struct SerializeCase {
  Item item;
  std::optional<std::string> expected;
};

// Integers are limited to 15 digits on both sides of zero. The smallest int64_t has no positive
// counterpart, so a range check must not negate it first. Decimals keep at least one fractional
// digit, because "1" would parse back as an integer. Byte sequences are written with full padding.
// An empty string is valid as "", but an empty token has no text form and is refused.
TEST(StructuredHeadersSerializeTest, BareItems) {
  const SerializeCase kCases[] = {
      {Item(), kFails},
      {Item(0), "0"},
      {Item(-42), "-42"},
      {Item(int64_t{999999999999999}), "999999999999999"},
      {Item(int64_t{-999999999999999}), "-999999999999999"},
      {Item(int64_t{1000000000000000}), kFails},
      {Item(int64_t{-1000000000000000}), kFails},
      {Item(std::numeric_limits<int64_t>::min()), kFails},
      {Item(std::numeric_limits<int64_t>::max()), kFails},
      {Item(1.0), "1.0"},
      {Item(0.0), "0.0"},
      {Item(-0.0), "0.0"},
      {Item(1.5), "1.5"},
      {Item(-0.25), "-0.25"},
      {Item(1.125), "1.125"},
      {Item(999999999999.999), "999999999999.999"},
      {Item(-999999999999.999), "-999999999999.999"},
      {Item(1e12), kFails},
      {Item(-1e12), kFails},
      {Item(1e300), kFails},
      {Item(std::numeric_limits<double>::infinity()), kFails},
      {Item(-std::numeric_limits<double>::infinity()), kFails},
      {Item(std::nan("")), kFails},
      {Item("foo"), "\"foo\""},
      {Item(""), "\"\""},
      {Item("say \"hi\" \\o/"), "\"say \\\"hi\\\" \\\\o/\""},
      {Item(" ~"), "\" ~\""},
      {Item("line\nbreak"), kFails},
      {Item("tab\t"), kFails},
      {Item("\x7f"), kFails},
      {Item("\xc3\xa9"), kFails},
      {Item("nul\0"s), kFails},
      {Tok("foo123/456"), "foo123/456"},
      {Tok("*"), "*"},
      {Tok("a:b/c!#$%&'*+-.^_`|~"), "a:b/c!#$%&'*+-.^_`|~"},
      {Tok(""), kFails},
      {Tok("1a"), kFails},
      {Tok("_a"), kFails},
      {Tok("a b"), kFails},
      {Tok("a,b"), kFails},
      {Tok("a\"b"), kFails},
      {Tok("a;b"), kFails},
      {Bytes(""), "::"},
      {Bytes("a"), ":YQ==:"},
      {Bytes("ab"), ":YWI=:"},
      {Bytes("abc"), ":YWJj:"},
      {Bytes("hello"), ":aGVsbG8=:"},
      {Bytes("\x89"), ":iQ==:"},
      {Bytes("\xff\xe0\x21"), ":/+Ah:"},
      {Bytes("\0\0"s), ":AAA=:"},
      {Item(true), "?1"},
      {Item(false), "?0"},
  };
  for (const SerializeCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "item: " << testing::PrintToString(c.item));
    EXPECT_EQ(SerializeBareItem(c.item), c.expected);
    // Without parameters, SerializeItem has to give the same text or the same refusal as
    // SerializeBareItem.
    EXPECT_EQ(SerializeItem(c.item), c.expected);
  }
}

// Three fractional digits, halves to even, judged on the decimal value.
TEST(StructuredHeadersSerializeTest, DecimalRounding) {
  // In the halfway cases the last kept digit ends up even: 0.0015 lies between 0.001 and 0.002 and
  // goes up, 0.0025 lies between 0.002 and 0.003 and goes down. Values that round to zero lose
  // their sign, so -0.0004 gives "0.0". A carry can reach the integer part, as 1.9999 becomes
  // "2.0".
  const struct {
    double value;
    const char* expected;
  } kCases[] = {
      {0.0005, "0.0"},         {0.0015, "0.002"},   {0.0025, "0.002"},
      {0.0035, "0.004"},       {-0.0015, "-0.002"}, {-0.0025, "-0.002"},
      {0.0004, "0.0"},         {-0.0004, "0.0"},    {1.0004, "1.0"},
      {1.2346, "1.235"},       {123.4564, "123.456"}, {1.9999, "2.0"},
      {-1.9999, "-2.0"},       {0.1, "0.1"},        {0.30000000000000004, "0.3"},
      {999999999999.9994, "999999999999.999"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "value: " << c.value);
    EXPECT_EQ(SerializeBareItem(Item(c.value)), std::optional<std::string>(c.expected));
  }
  // Rounding that carries into a 13th integer digit is refused.
  EXPECT_EQ(SerializeBareItem(Item(999999999999.9999)), std::nullopt);
}

// A true parameter is written as the key alone, while false needs its value, hence ";a" next to
// ";b=?0".
TEST(StructuredHeadersSerializeTest, ItemsWithParameters) {
  EXPECT_EQ(SerializeItem(PI(Item(1), {{"a", Item(true)}, {"b", Item(false)}, {"c", Tok("x")}})),
            "1;a;b=?0;c=x");
  EXPECT_EQ(SerializeItem(PI(Tok("t"), {{"*k.9", Item(1.5)}})), "t;*k.9=1.5");
  EXPECT_EQ(SerializeItem(PI(Item(1))), "1");

  // Parameters can be built with these keys without complaint; it is the serializer that checks
  // them and returns nullopt.
  const char* const kBadKeys[] = {"", "A", "aB", "1a", "_a", "a b", "a=b", "\xc3\xa9"};
  for (const char* key : kBadKeys) {
    SCOPED_TRACE(key);
    EXPECT_EQ(SerializeItem(PI(Item(1), {{key, Item(1)}})), std::nullopt);
  }
  // Parameter values go through the bare-item rules.
  EXPECT_EQ(SerializeItem(PI(Item(1), {{"a", Item()}})), std::nullopt);
  EXPECT_EQ(SerializeItem(PI(Item(1), {{"a", Item("\n")}})), std::nullopt);
  // A null item is refused even when its parameters are valid.
  EXPECT_EQ(SerializeItem(PI(Item(), {{"a", Item(1)}})), std::nullopt);
}

TEST(StructuredHeadersSerializeTest, Lists) {
  // No members gives an empty string, which is a success and distinct from nullopt.
  EXPECT_EQ(SerializeList({}), "");
  EXPECT_EQ(SerializeList({Single(Tok("sugar")), Single(Tok("tea"), {{"hot", Item(true)}})}),
            "sugar, tea;hot");
  EXPECT_EQ(SerializeList({Inner({PI(Item(1), {{"a", Item(2)}}), PI(Item("x"))},
                                 {{"lvl", Item(5)}}),
                           Inner({})}),
            "(1;a=2 \"x\");lvl=5, ()");
  // Members that have no single text form are refused.
  EXPECT_EQ(SerializeList({ParameterizedMember({}, false, {})}), std::nullopt);
  EXPECT_EQ(SerializeList({ParameterizedMember({PI(Item(1)), PI(Item(2))}, false, {})}),
            std::nullopt);
  // A single member keeps its parameters on the member itself. Parameters on the contained item
  // have no place in the text, so they cause a refusal and are not dropped silently.
  EXPECT_EQ(SerializeList({ParameterizedMember({PI(Item(1), {{"a", Item(1)}})}, false, {})}),
            std::nullopt);
  // 1 << 60 is 1152921504606846976, well past 15 digits. A single bad member refuses the whole
  // list, even after a good one.
  EXPECT_EQ(SerializeList({Single(Item(1)), Single(Item(int64_t{1} << 60))}), std::nullopt);
  EXPECT_EQ(SerializeList({Inner({PI(Tok(""))})}), std::nullopt);
  EXPECT_EQ(SerializeList({Inner({}, {{"A", Item(true)}})}), std::nullopt);
}

TEST(StructuredHeadersSerializeTest, Dictionaries) {
  EXPECT_EQ(SerializeDictionary(Dictionary()), "");
  // True is shortened to the bare key only when it is a direct member value, as for b and c.
  // Inside the inner list of d it has to be written as ?1, since there is no key to imply it.
  Dictionary dict({{"a", Single(Item(false))},
                   {"b", Single(Item(true))},
                   {"c", Single(Item(true), {{"foo", Tok("bar")}})},
                   {"d", Inner({PI(Item(true))})},
                   {"e", Single(Item(1.25), {{"x", Item(true)}})}});
  EXPECT_EQ(SerializeDictionary(dict), "a=?0, b, c;foo=bar, d=(?1), e=1.25;x");

  const char* const kBadKeys[] = {"", "A", "1", "a b", "a,"};
  for (const char* key : kBadKeys) {
    SCOPED_TRACE(key);
    EXPECT_EQ(SerializeDictionary(Dictionary({{key, Single(Item(1))}})), std::nullopt);
  }
  EXPECT_EQ(SerializeDictionary(Dictionary({{"a", Single(Item())}})), std::nullopt);
  // A default-constructed member is refused too, unlike Inner({}), which has the text "()".
  EXPECT_EQ(SerializeDictionary(Dictionary({{"a", ParameterizedMember()}})), std::nullopt);
}

// Parsing then serializing gives the canonical text of each form.
TEST(StructuredHeadersSerializeTest, CanonicalForms) {
  // The last three fields are the outputs of the item, list and dictionary paths; a null pointer
  // expects that path to give no text. One input can suit several parsers with different meanings:
  // "a;b=?1; c=?0" is a token with parameters as an item, but a key with the implied value true as
  // a dictionary.
  const struct {
    const char* input;
    const char* item;
    const char* list;
    const char* dictionary;
  } kCases[] = {
      {"  1  ", "1", "1", nullptr},
      {"0042", "42", "42", nullptr},
      {"-0", "0", "0", nullptr},
      {"-0.0", "0.0", "0.0", nullptr},
      {"1.50", "1.5", "1.5", nullptr},
      {"1.000", "1.0", "1.0", nullptr},
      {":aGVsbG8:", ":aGVsbG8=:", ":aGVsbG8=:", nullptr},
      {":iZ==:", ":iQ==:", ":iQ==:", nullptr},
      {"a;b=?1; c=?0", "a;b;c=?0", "a;b;c=?0", "a;b;c=?0"},
      {"a", "a", "a", "a"},
      {"a=?1", nullptr, nullptr, "a"},
      {"a=?1;x=1", nullptr, nullptr, "a;x=1"},
      {"1 ,\t2", nullptr, "1, 2", nullptr},
      {"( 1  2 );q=1", nullptr, "(1 2);q=1", nullptr},
      {"a=1,b=(x y)", nullptr, nullptr, "a=1, b=(x y)"},
      {"a=1, b=2, a=3", nullptr, nullptr, "a=3, b=2"},
      {"\"\\\"\\\\\"", "\"\\\"\\\\\"", "\"\\\"\\\\\"", nullptr},
  };
  // Null has to be caught before the conversion, because a std::string must not be built from a
  // null pointer.
  auto opt = [](const char* s) { return s ? std::optional<std::string>(s) : std::nullopt; };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    std::optional<ParameterizedItem> item = ParseItem(c.input);
    // A refusal by the parser and one by the serializer both end up as nullopt, so a null column
    // does not say which of the two steps refused.
    EXPECT_EQ(item ? SerializeItem(*item) : std::nullopt, opt(c.item));
    std::optional<List> list = ParseList(c.input);
    EXPECT_EQ(list ? SerializeList(*list) : std::nullopt, opt(c.list));
    std::optional<Dictionary> dict = ParseDictionary(c.input);
    EXPECT_EQ(dict ? SerializeDictionary(*dict) : std::nullopt, opt(c.dictionary));
  }
}

// ---------------------------------------------------------------------------
// Value types

TEST(StructuredHeadersItemTest, TypesAndAccessors) {
  // The type numbers are the wire tags of an item.
  EXPECT_EQ(Item().Type(), 0);
  EXPECT_EQ(Item(int64_t{7}).Type(), 1);
  EXPECT_EQ(Item(7.5).Type(), 2);
  EXPECT_EQ(Item("s").Type(), 3);
  // Building from the bare numbers 4 and 5 also checks that they are accepted as string-valued
  // types.
  EXPECT_EQ(Item(std::string("t"), static_cast<Item::ItemType>(4)).Type(), 4);
  EXPECT_EQ(Item(std::string("b"), static_cast<Item::ItemType>(5)).Type(), 5);
  EXPECT_EQ(Item(true).Type(), 6);

  EXPECT_TRUE(Item().is_null());
  EXPECT_EQ(Item(int64_t{-7}).GetInteger(), -7);
  EXPECT_EQ(Item(7.5).GetDecimal(), 7.5);
  EXPECT_FALSE(Item(false).GetBoolean());
  EXPECT_EQ(Tok("t").GetString(), "t");
  EXPECT_EQ(Bytes("\0x"s).GetString(), "\0x"s);

  Item big("a long enough string to live on the heap", Item::kTokenType);
  // take_string is called on an rvalue and hands over the text. The item keeps its type
  // afterwards, as checked below, but its remaining content is not something to rely on.
  std::string taken = std::move(big).take_string();
  EXPECT_EQ(taken, "a long enough string to live on the heap");
  EXPECT_TRUE(big.is_token());  // NOLINT(bugprone-use-after-move)
}

// The type takes part in equality: integer 1, decimal 1.0 and true all differ, and so do a string,
// a token and a byte sequence with the same characters.
TEST(StructuredHeadersItemTest, Equality) {
  EXPECT_EQ(Item(), Item());
  EXPECT_EQ(Item(1), Item(int64_t{1}));
  EXPECT_NE(Item(1), Item(1.0));
  EXPECT_NE(Item(1), Item(true));
  EXPECT_NE(Item("a"), Tok("a"));
  EXPECT_NE(Tok("a"), Bytes("a"));
  EXPECT_NE(Item("a"), Item("b"));
  EXPECT_EQ(PI(Item(1), {{"a", Item(2)}}), PI(Item(1), {{"a", Item(2)}}));
  EXPECT_NE(PI(Item(1), {{"a", Item(2)}}), PI(Item(1), {{"a", Item(3)}}));
  // Parameter order is part of the value.
  EXPECT_NE(PI(Item(1), {{"a", Item(1)}, {"b", Item(1)}}),
            PI(Item(1), {{"b", Item(1)}, {"a", Item(1)}}));
  EXPECT_NE(Single(Item(1)), Inner({PI(Item(1))}));
}

using StructuredHeadersItemDeathTest = testing::Test;

// gtest runs suites whose names end in DeathTest ahead of the others. The second argument of
// EXPECT_DEATH is a pattern matched against the error output of the dying process, so rewording a
// check or renaming one of these predicates can break the test.
TEST_F(StructuredHeadersItemDeathTest, WrongAccessorOrType) {
  EXPECT_DEATH((void)Item("s").GetInteger(), "is_integer");
  EXPECT_DEATH((void)Item(1).GetString(), "is_string");
  EXPECT_DEATH((void)Item().GetBoolean(), "is_boolean");
  EXPECT_DEATH((void)Item(true).GetDecimal(), "is_decimal");
  EXPECT_DEATH(Item("1", Item::kIntegerType), "not a string-valued item type");
  EXPECT_DEATH((void)Dictionary().at("a"), "no dictionary member a");
  // The size_t argument selects access by position, as opposed to the lookup by key used
  // elsewhere. Position 0 is already out of range in an empty dictionary.
  EXPECT_DEATH((void)Dictionary()[size_t{0}], "index");
}

TEST(StructuredHeadersDictionaryTest, KeysStayUniqueAndOrdered) {
  // The second b overwrites the value of the first without moving it, leaving b=3 and a=2 in that
  // order.
  Dictionary dict({{"b", Single(Item(1))}, {"a", Single(Item(2))}, {"b", Single(Item(3))}});
  ASSERT_EQ(dict.size(), 2u);
  EXPECT_EQ(dict.begin()->first, "b");
  EXPECT_EQ(dict[size_t{0}], Single(Item(3)));
  EXPECT_EQ(dict.at("a"), Single(Item(2)));
  EXPECT_TRUE(dict.contains("a"));
  EXPECT_FALSE(dict.contains("c"));
  EXPECT_EQ(dict.find("c"), dict.end());

  // Assigning through a key that is absent appends a member, while the next line replaces an
  // existing one where it stands. That is why the final text starts with b and ends with c.
  dict["c"] = Single(Tok("x"));
  dict["b"] = Inner({});
  EXPECT_EQ(SerializeDictionary(dict), "b=(), a=2, c=x");
}

}  // namespace
}  // namespace structured_headers
}  // namespace ondrel
