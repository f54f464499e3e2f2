// Generic values through a message: every kind, nesting and its limit,
// duplicate keys.

#include <stdint.h>
#include <string.h>

#include <limits>
#include <utility>

#include "base/values.h"
#include "gtest/gtest.h"
#include "platform/wirra/public/cpp/base/test_records.wirram.h"
#include "wirra/public/cpp/base/values_wirram_traits.h"
#include "wirra/public/cpp/base/wirram_test_util.h"

namespace wirra_base {
namespace {

namespace wi = ::wirra::internal;
using test::Outcome;
using test::Receive;
using test::WriteRecord;
using wirra_base_test::wirram::ValueHolder;
using wirra_base_test::wirram::ValueHolderDataView;

// Wraps the value in a ValueHolder, so that it is read as a field of another record. *out is
// overwritten even when reading fails; callers must look at the outcome first.
Outcome RoundTrip(base::Value value, base::Value* out) {
  ValueHolder holder(std::move(value));
  wirra::Message message = WriteRecord<ValueHolderDataView>(holder);
  ValueHolder read;
  const Outcome outcome = Receive<ValueHolderDataView>(message, &read);
  *out = std::move(read.value);
  return outcome;
}

TEST(WirraBaseValuesTest, EveryKindRoundTrips) {
  // Covers containers inside containers, empty ones, a null list element and an empty key in a
  // single value.
  base::Value::Dict nested;
  nested.Set("list", base::Value::List().Append(base::Value()).Append(false).Append(
                         base::Value::Dict().Set("deep", "er")));
  nested.Set("empty dict", base::Value::Dict());
  nested.Set("empty list", base::Value::List());
  nested.Set("", "empty key");
  // The explicit length 8 keeps the NUL inside the string: four letters, the NUL and three more
  // letters. Without it the text would end at "with".
  const base::Value cases[] = {
      base::Value(),
      base::Value(true),
      base::Value(std::numeric_limits<int32_t>::min()),
      base::Value(-0.25),
      base::Value(std::numeric_limits<double>::infinity()),
      base::Value("h\xc3\xa9llo"),
      base::Value(std::string("with\0nul", 8)),
      base::Value(base::Value::BlobStorage{0, 255, 7}),
      base::Value(std::move(nested)),
  };
  for (const base::Value& value : cases) {
    SCOPED_TRACE(value.DebugString());
    // Starts as an integer equal to none of the cases, so that a stale result cannot pass for a
    // read one.
    base::Value read(123);
    const Outcome outcome = RoundTrip(value.Clone(), &read);
    ASSERT_TRUE(outcome.read);
    EXPECT_EQ(read, value);
    EXPECT_EQ(read.type(), value.type());
  }
}

// |levels| nested containers, alternating lists and dictionaries.
base::Value Nested(size_t levels) {
  base::Value value(1);
  // The value is built from the inside out: Nested(3) wraps 1 in a list, that in a dictionary and
  // that in a list, giving [{"k": [1]}].
  for (size_t i = 0; i < levels; ++i) {
    if (i % 2)
      value = base::Value(base::Value::Dict().Set("k", std::move(value)));
    else
      value = base::Value(base::Value::List().Append(std::move(value)));
  }
  return value;
}

TEST(WirraBaseValuesTest, NestingBeyondTheLimitIsRefused) {
  base::Value read;
  const Outcome at_limit = RoundTrip(Nested(wirra::kMaxValueNestingDepth), &read);
  EXPECT_TRUE(at_limit.read);
  EXPECT_EQ(read, Nested(wirra::kMaxValueNestingDepth));

  const Outcome over = RoundTrip(Nested(wirra::kMaxValueNestingDepth + 1), &read);
  // The message is well formed, so validation reports no error; the refusal comes from the depth
  // check while reading.
  EXPECT_EQ(over.code, wi::VALIDATION_ERROR_NONE);
  EXPECT_FALSE(over.read);

  // The record readers count the record itself as a level.
  base::Value::Dict dict;
  // The dictionary is level 1 and the 99 containers below it reach depth 100, which is just
  // allowed.
  dict.Set("k", Nested(wirra::kMaxValueNestingDepth - 1));
  wirra::Message ok = WriteRecord<wirram::DictionaryValueDataView>(dict);
  base::Value::Dict dict_read;
  EXPECT_TRUE(Receive<wirram::DictionaryValueDataView>(ok, &dict_read).read);
  // Set replaces the value under "k", and the innermost container is now at depth 101.
  dict.Set("k", Nested(wirra::kMaxValueNestingDepth));
  wirra::Message deep = WriteRecord<wirram::DictionaryValueDataView>(dict);
  EXPECT_FALSE(Receive<wirram::DictionaryValueDataView>(deep, &dict_read).read);

  base::Value::List list;
  // The outer list adds a level here as well, so the 100 containers inside it end at 101.
  list.Append(Nested(wirra::kMaxValueNestingDepth));
  wirra::Message deep_list = WriteRecord<wirram::ListValueDataView>(list);
  base::Value::List list_read;
  EXPECT_FALSE(Receive<wirram::ListValueDataView>(deep_list, &list_read).read);
}

TEST(WirraBaseValuesTest, FirstOfDuplicateKeysWins) {
  base::Value::Dict dict;
  dict.Set("a", 1);
  dict.Set("b", 2);
  wirra::Message message = WriteRecord<wirram::DictionaryValueDataView>(dict);
  // Rename key "b" to "a" in place.
  auto* data = test::MutableRecord<wirram::DictionaryValueDataView>(message);
  auto* keys = data->storage.Get()->keys.Get();
  ASSERT_EQ(keys->size(), 2u);
  char* second = keys->at(1).Get()->storage();
  // Confirms that the second key is the one holding 2 before it is changed. Both names are one
  // byte long, so the overwrite alters no size or offset.
  ASSERT_EQ(second[0], 'b');
  second[0] = 'a';
  base::Value::Dict read;
  ASSERT_TRUE(Receive<wirram::DictionaryValueDataView>(message, &read).read);
  // The entry with 2 came second under the repeated name and is dropped, while the read as a whole
  // succeeds.
  EXPECT_EQ(read, base::Value::Dict().Set("a", 1));
}

}  // namespace
}  // namespace wirra_base
