/*
 * Exercises the value tree through its public interface, from type tags and ordering to dictionary
 * storage, dotted paths, list edits and debug text. Inputs come from chained Set() and Append()
 * calls or from JSON text through Parse(), so tests that use Parse() also depend on the JSON
 * reader. Whole trees are compared with the deep operator==. The tests share no state and can run
 * in any order.
 */
#include "base/values.h"

#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/json/json_reader.h"

namespace base {
namespace {

// A failed read is recorded as a non-fatal failure showing the text, and an empty dictionary lets
// the caller go on. ASSERT_TRUE would not compile here, since it needs a function returning void.
Value::Dict Parse(std::string_view json) {
  std::optional<Value::Dict> dict = JSONReader::ReadDict(json);
  EXPECT_TRUE(dict.has_value()) << json;
  return dict ? std::move(*dict) : Value::Dict();
}

// An entry's position in the table is its expected type, so the entries must follow the order of
// Value::Type: index 4, for example, is "text" and Type::STRING.
TEST(ValueTest, TypesAndGetters) {
  Value::BlobStorage blob = {1, 2};
  std::vector<Value> values;
  values.emplace_back();
  values.emplace_back(true);
  values.emplace_back(-4);
  values.emplace_back(2.5);
  values.emplace_back("text");
  values.emplace_back(blob);
  values.emplace_back(Value::Dict().Set("k", 1));
  values.emplace_back(Value::List().Append(1));
  for (size_t i = 0; i < values.size(); ++i) {
    const Value& v = values[i];
    const auto type = static_cast<Value::Type>(i);
    SCOPED_TRACE(Value::TypeToString(type));
    EXPECT_EQ(type, v.type());
    EXPECT_EQ(type == Value::Type::NONE, v.is_none());
    EXPECT_EQ(type == Value::Type::BOOLEAN, v.GetIfBool().has_value());
    EXPECT_EQ(type == Value::Type::INTEGER, v.GetIfInt().has_value());
    // Entries 2 and 3 both have a value here, since -4 converts to -4.0.
    EXPECT_EQ(type == Value::Type::INTEGER || type == Value::Type::DOUBLE, v.GetIfDouble().has_value());
    EXPECT_EQ(type == Value::Type::STRING, v.GetIfString() != nullptr);
    EXPECT_EQ(type == Value::Type::BINARY, v.GetIfBlob() != nullptr);
    EXPECT_EQ(type == Value::Type::DICT, v.GetIfDict() != nullptr);
    EXPECT_EQ(type == Value::Type::LIST, v.GetIfList() != nullptr);
    // Clone is deep and equal; each value equals only itself in the table.
    EXPECT_EQ(v, v.Clone());
    for (size_t j = 0; j < values.size(); ++j)
      EXPECT_EQ(i == j, v == values[j]);
  }
  EXPECT_EQ(-4.0, values[2].GetDouble());
  EXPECT_EQ("text", values[4].GetString());
  EXPECT_EQ(blob, values[5].GetBlob());
  EXPECT_EQ(Value::Type::STRING, Value(std::string("s")).type());
  EXPECT_EQ(Value(""), Value(Value::Type::STRING));
  EXPECT_EQ(Value(0.0), Value(Value::Type::DOUBLE));
  EXPECT_NE(Value(1), Value(1.0));

  std::ostringstream out;
  out << Value::Type::DICT << " " << Value::Type::NONE;
  EXPECT_EQ("dictionary null", out.str());
}

// The empty pattern accepts any death message. Nothing is coerced: "1" is not parsed as a number,
// and a boolean does not become a double, though an integer would. The last check is for an index
// outside an empty list.
TEST(ValueDeathTest, WrongTypeGetterChecks) {
  EXPECT_DEATH(Value("1").GetInt(), "");
  EXPECT_DEATH(Value(1).GetString(), "");
  EXPECT_DEATH(Value(true).GetDouble(), "");
  EXPECT_DEATH(Value::List()[0], "");
}

TEST(ValueTest, Ordering) {
  // By type first, then content.
  std::vector<Value> ascending;
  ascending.emplace_back();
  ascending.emplace_back(false);
  ascending.emplace_back(true);
  ascending.emplace_back(-1);
  ascending.emplace_back(7);
  // Comes after the integer 7, although it is smaller, because DOUBLE follows INTEGER in
  // Value::Type.
  ascending.emplace_back(-100.0);
  ascending.emplace_back("a");
  ascending.emplace_back("b");
  ascending.emplace_back(Value::BlobStorage{0});
  ascending.emplace_back(Value::Dict().Set("a", 2));
  ascending.emplace_back(Value::Dict().Set("b", 1));
  ascending.emplace_back(Value::List());
  ascending.emplace_back(Value::List().Append(1));
  // Only neighbours are compared, so a new entry must be put at its sorted place.
  for (size_t i = 0; i + 1 < ascending.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(ascending[i], ascending[i + 1]);
    EXPECT_FALSE(ascending[i + 1] < ascending[i]);
    EXPECT_LE(ascending[i], ascending[i]);
  }
}

// Each source lives in storage that its destination owns. The assignment must take the source's
// content out before freeing the old content, or it would read freed memory. Value, Dict and List
// declare their own move assignments, so all three are tried.
TEST(ValueTest, MoveAssignFromOwnChild) {
  Value v(Value::List().Append(Value::Dict().Set("k", "deep")).Append(2));
  v = std::move(v.GetList()[0]);
  ASSERT_TRUE(v.is_dict());
  EXPECT_EQ("deep", *v.GetDict().FindString("k"));

  Value::Dict dict = Value::Dict().Set("inner", Value::Dict().Set("x", 1));
  dict = std::move(*dict.FindDict("inner"));
  EXPECT_EQ(1, dict.FindInt("x"));

  Value::List list = Value::List().Append(Value::List().Append(5));
  list = std::move(list[0].GetList());
  EXPECT_EQ(5, list[0].GetInt());
}

TEST(ValueTest, TakePayloads) {
  Value s("abc");
  EXPECT_EQ("abc", std::move(s).TakeString());
  Value d(Value::Dict().Set("a", 1));
  Value::Dict taken = std::move(d).TakeDict();
  EXPECT_EQ(1, taken.FindInt("a"));
  EXPECT_TRUE(d.is_dict());
  EXPECT_TRUE(d.GetDict().empty());
}

TEST(ValueDictTest, SetFindAndIterate) {
  Value::Dict dict;
  Value* stored = dict.Set("b", 2);
  ASSERT_NE(nullptr, stored);
  EXPECT_EQ(2, stored->GetInt());
  // Stored values keep their address while other keys come and go.
  for (int i = 0; i < 100; ++i)
    dict.Set("k" + std::to_string(i), i);
  dict.Set("a", "x");
  dict.Remove("k5");
  EXPECT_EQ(stored, dict.Find("b"));
  EXPECT_EQ(Value(2), *stored);

  // Overwriting replaces the value (any type).
  EXPECT_EQ("s", dict.Set("b", "s")->GetString());
  // "a", "b" and k0 to k99 make 102 keys, removing "k5" leaves 101, and overwriting "b" adds none.
  EXPECT_EQ(101u, dict.size());

  // Keys come out in ascending order, and values can be changed in place.
  std::string previous;
  // The iterator yields a pair of references, so even this by-value binding aliases the stored
  // value, and assigning to `value` changes the dictionary. "a" and "b" hold strings by now and
  // are skipped.
  for (auto [key, value] : dict) {
    EXPECT_LT(previous, key);
    previous = key;
    if (value.is_int())
      value = Value(value.GetInt() * 2);
  }
  EXPECT_EQ(84, dict.FindInt("k42"));
  EXPECT_EQ("a", dict.begin()->first);

  auto it = dict.find("k42");
  ASSERT_NE(dict.end(), it);
  it = dict.erase(it);
  EXPECT_EQ("k43", it->first);
  EXPECT_FALSE(dict.contains("k42"));
  EXPECT_EQ(dict.end(), dict.find("k42"));
}

// Parsed and cloned dictionaries start with exactly the room they need;
// every value must keep its address and content while entries are added
// past that room, removed, extracted and re-added in any order.
TEST(ValueDictTest, ValuesKeepTheirAddressesThroughGrowthAndChurn) {
  const Value::Dict parsed = Parse(R"({"m": "a string longer than the small buffer", "c": [1, 2],
                                       "x": {"y": 1}, "a": 1, "a": 2})");
  EXPECT_EQ(4u, parsed.size());
  EXPECT_EQ(2, parsed.FindInt("a"));
  // The empty dictionary has no entries block until its first insertion, so it covers growth from
  // nothing.
  Value::Dict starts[] = {parsed.Clone(), Parse(R"({"b": 1})"), Value::Dict()};
  for (Value::Dict& dict : starts) {
    // The model to compare with: for each key, the address its value had when stored and a
    // separate deep copy of that value.
    std::map<std::string, std::pair<const Value*, Value>> expected;
    for (auto [key, value] : dict)
      expected.emplace(key, std::make_pair(&value, value.Clone()));
    for (int round = 0; round < 300; ++round) {
      // 37 and 101 share no factor, so any 101 successive rounds visit 101 different keys in
      // scattered order. Rounds 0, 101 and 202 all give "key0", which is added, removed (101 % 3
      // is 2) and added again.
      const std::string key = "key" + std::to_string((round * 37) % 101);
      // A removal round whose key is absent, such as round 2, falls through to the insertion.
      // Other rounds that meet a present key change nothing. Odd rounds use Remove() and even ones
      // Extract(), so both ways of freeing a slot are covered.
      if (round % 3 == 2 && expected.count(key)) {
        if (round % 2)
          EXPECT_TRUE(dict.Remove(key));
        else
          EXPECT_EQ(expected[key].second, dict.Extract(key));
        expected.erase(key);
      } else if (!expected.count(key)) {
        Value value(key + " holds a string longer than the small buffer");
        // The dictionary gets a clone, so the model keeps its own copy to compare the content with
        // later.
        const Value* stored = dict.Set(key, value.Clone());
        expected.emplace(key, std::make_pair(stored, std::move(value)));
      }
      ASSERT_EQ(expected.size(), dict.size());
    }
    for (const auto& [key, stored] : expected) {
      EXPECT_EQ(stored.first, dict.Find(key)) << key;
      EXPECT_EQ(stored.second, *dict.Find(key)) << key;
    }
    // Moving the dictionary keeps the values where they are.
    Value::Dict moved = std::move(dict);
    for (const auto& [key, stored] : expected)
      EXPECT_EQ(stored.first, moved.Find(key)) << key;
  }
}

TEST(ValueDictTest, TypedLookups) {
  const Value::Dict dict = Parse(R"({"b": true, "i": 3, "d": 1.5, "s": "t", "l": [1], "o": {"x": 1},
                                     "n": null, "big": 2147483648})");
  EXPECT_EQ(true, dict.FindBool("b"));
  EXPECT_EQ(3, dict.FindInt("i"));
  EXPECT_EQ(3.0, dict.FindDouble("i"));
  EXPECT_EQ(1.5, dict.FindDouble("d"));
  EXPECT_EQ("t", *dict.FindString("s"));
  EXPECT_EQ(1u, dict.FindList("l")->size());
  EXPECT_EQ(1, dict.FindDict("o")->FindInt("x"));
  // A stored null is still an entry: Find() returns a pointer to a none value, while a missing key
  // gives a null pointer.
  EXPECT_TRUE(dict.Find("n")->is_none());
  // Wrong types and missing keys give nothing.
  EXPECT_FALSE(dict.FindBool("i"));
  EXPECT_FALSE(dict.FindInt("d"));
  // 2147483648 is one more than the largest 32-bit integer, so there is no integer to return.
  EXPECT_FALSE(dict.FindInt("big"));
  EXPECT_FALSE(dict.FindInt("missing"));
  EXPECT_EQ(nullptr, dict.FindString("i"));
  EXPECT_EQ(nullptr, dict.FindDict("l"));
  EXPECT_EQ(nullptr, dict.FindList("o"));
  EXPECT_EQ(nullptr, dict.FindBlob("s"));
  EXPECT_EQ(nullptr, dict.Find("missing"));
}

TEST(ValueDictTest, RemoveExtractMerge) {
  Value::Dict dict = Parse(R"({"a": 1, "b": {"x": 1, "y": {"p": 1}}, "c": [1]})");
  EXPECT_TRUE(dict.Remove("a"));
  EXPECT_FALSE(dict.Remove("a"));
  std::optional<Value> c = dict.Extract("c");
  ASSERT_TRUE(c);
  EXPECT_EQ(1u, c->GetList().size());
  EXPECT_FALSE(dict.Extract("c"));

  // Dictionaries merge recursively; anything else is replaced.
  dict.Merge(Parse(R"({"b": {"y": {"q": 2}, "x": "new"}, "d": {"z": 1}})"));
  // "b" and its "y" are dictionaries on both sides, so "p" survives beside "q". "x" changes from 1
  // to "new", and "d" is simply added.
  EXPECT_EQ(Parse(R"({"b": {"x": "new", "y": {"p": 1, "q": 2}}, "d": {"z": 1}})"), dict);
  dict.Merge(Parse(R"({"b": 5})"));
  EXPECT_EQ(5, dict.FindInt("b"));

  dict.clear();
  EXPECT_TRUE(dict.empty());
}

TEST(ValueDictTest, DottedPaths) {
  // "a.b" is both a path to a nested dictionary and a literal key holding 1, and the empty string
  // is a key at two levels.
  Value::Dict dict = Parse(R"({"a": {"b": {"c": 7, "s": "x"}, "l": [1], "n": 3}, "a.b": 1, "": {"": 2}})");
  struct Case {
    const char* path;
    std::optional<int> expected;
  };
  // "a.b" gives nothing because the path reaches the nested dictionary, not the literal key. "."
  // splits into two empty components and finds 2, while "a..b" and "a.b." contain an empty
  // component that matches no key. "a.l.0" fails because paths do not index lists, and "a.b.c.d"
  // because 7 is not a dictionary.
  const Case kCases[] = {
      {"a.b.c", 7},       {"a.n", 3},       {"a.b.s", std::nullopt}, {"a.b.c.d", std::nullopt},
      {"a.l.0", std::nullopt}, {"a.x.c", std::nullopt}, {"a.b", std::nullopt}, {"a..b", std::nullopt},
      {"a.b.", std::nullopt},  {".", 2},         {"x", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.expected, dict.FindIntByDottedPath(c.path));
  }
  EXPECT_EQ("x", *dict.FindStringByDottedPath("a.b.s"));
  EXPECT_EQ(1u, dict.FindListByDottedPath("a.l")->size());
  EXPECT_EQ(2u, dict.FindDictByDottedPath("a.b")->size());
  // A key with a dot is reached only by Find().
  EXPECT_EQ(1, dict.FindInt("a.b"));

  // Setting creates missing dictionaries and overwrites the last component.
  EXPECT_EQ(true, dict.SetByDottedPath("a.new.deeper", true)->GetBool());
  EXPECT_EQ(true, dict.FindBoolByDottedPath("a.new.deeper"));
  dict.SetByDottedPath("a.b.c", "replaced");
  EXPECT_EQ("replaced", *dict.FindStringByDottedPath("a.b.c"));
  // It refuses to walk through a value that is not a dictionary.
  EXPECT_EQ(nullptr, dict.SetByDottedPath("a.n.x", 1));
  // The refused call left the integer as it was.
  EXPECT_EQ(3, dict.FindIntByDottedPath("a.n"));

  std::optional<Value> extracted = dict.ExtractByDottedPath("a.b.s");
  ASSERT_TRUE(extracted);
  EXPECT_EQ("x", extracted->GetString());
  EXPECT_FALSE(dict.ExtractByDottedPath("a.b.s"));
  EXPECT_TRUE(dict.RemoveByDottedPath("a.b.c"));
  EXPECT_FALSE(dict.RemoveByDottedPath("a.n.x"));
  EXPECT_TRUE(dict.FindDictByDottedPath("a.b")->empty());  // Kept, though empty.

  // Each call returns the temporary for the next one. The second finds "x" already there and adds
  // "z" to it instead of replacing it.
  Value::Dict built = Value::Dict().SetByDottedPath("x.y", 1).SetByDottedPath("x.z", 2);
  EXPECT_EQ(Parse(R"({"x": {"y": 1, "z": 2}})"), built);
}

TEST(ValueListTest, EditAndQuery) {
  Value::List list = Value::List().Append(1).Append("two").Append(3.0).Append(false).Append(1);
  EXPECT_EQ(5u, list.size());
  EXPECT_EQ(1, list.front().GetInt());
  EXPECT_EQ(1, list.back().GetInt());
  EXPECT_TRUE(list.contains(1));
  EXPECT_TRUE(list.contains("two"));
  EXPECT_TRUE(list.contains(std::string("two")));
  EXPECT_TRUE(list.contains(3.0));
  EXPECT_FALSE(list.contains(3));  // The double 3.0 is not the integer 3.
  EXPECT_TRUE(list.contains(false));
  EXPECT_FALSE(list.contains(true));
  EXPECT_FALSE(list.contains("three"));  // A string literal is not a bool.

  auto it = list.Insert(list.begin() + 1, Value("inserted"));
  EXPECT_EQ("inserted", it->GetString());
  // Removes the 1 at both ends; 3.0 and false differ in type and stay. The next two steps drop the
  // double and then "inserted", leaving "two" and false.
  EXPECT_EQ(2u, list.EraseValue(Value(1)));
  EXPECT_EQ(1u, list.EraseIf([](const Value& v) { return v.is_double(); }));
  list.erase(list.begin());
  ASSERT_EQ(2u, list.size());
  EXPECT_EQ("two", list[0].GetString());
  EXPECT_EQ(Value::List().Append("two").Append(false), list);
  EXPECT_EQ(list, list.Clone());
  list.erase(list.begin(), list.end());
  EXPECT_TRUE(list.empty());
}

TEST(ValueTest, DebugString) {
  Value::List list = Value::List()
                         .Append(Value::BlobStorage{1, 2, 3})
                         .Append(std::numeric_limits<double>::infinity())
                         .Append(Value::Dict().Set("k", 1));
  // Nesting indents by three spaces and the text ends with a newline. The blob and the infinity
  // appear as quoted strings.
  EXPECT_EQ(
      "[\n"
      "   \"<binary: 3 bytes>\",\n"
      "   \"Infinity\",\n"
      "   {\n"
      "      \"k\": 1\n"
      "   }\n"
      "]\n",
      list.DebugString());
  EXPECT_EQ(list.DebugString(), Value(list.Clone()).DebugString());
  std::ostringstream out;
  out << Value::Dict().Set("a", "b");
  EXPECT_EQ("{\n   \"a\": \"b\"\n}\n", out.str());
}

}  // namespace
}  // namespace base
