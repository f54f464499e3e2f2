/*
 * Checks the item, parameter and parameterized item reads on messages built by the test utility's
 * writers. Several tests then change words of the message in place, some after validating it and
 * some without, to reach states that validation would refuse, such as null pointers and null
 * unions. Outputs mostly start with old contents, so that each expectation shows what a read
 * replaced and what it left alone.
 */
#include "services/network/public/cpp/structured_headers/structured_headers_wirram_traits.h"

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "services/network/public/cpp/structured_headers/structured_headers_wirram_test_util.h"
#include "wirra/public/cpp/bindings/lib/validation_errors.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network {
namespace {

using ondrel::structured_headers::Item;
using ondrel::structured_headers::ParameterizedItem;
using ondrel::structured_headers::Parameters;
using test::Parameter;
using test::ParameterView;
using test::ParameterizedItemView;
using test::WireItem;
using wirra::test::ScopedValidationReportCapture;
using ItemTraits = wirra::UnionTraits<wirram::StructuredHeadersItemDataView, Item>;

// Writes each kind of item under the key "k", checks the wire form, then reads it over an old
// string item.
TEST(StructuredHeadersTraitsTest, EachTagReadsAsItsTypeNumber) {
  // |payload| replaces the first payload byte of an inline value when set:
  // a null item's value and a boolean's upper bits are not read.
  const struct {
    // Names the case in the trace of a failure.
    const char* name;
    Item written;
    // -1 leaves the message as written, since any value from 0 up is stored.
    int payload;
    Item expected;
  } cases[] = {
      {"null, whatever its value", Item(), 7, Item()},
      {"integer", Item(int64_t{-999'999'999'999'999}), -1, Item(int64_t{-999'999'999'999'999})},
      {"decimal", Item(-1.5), -1, Item(-1.5)},
      {"string", Item("abc"), -1, Item("abc")},
      {"token of the same bytes", Item("abc", Item::kTokenType), -1,
       Item("abc", Item::kTokenType)},
      {"byte sequence", Item(std::string("\0\xff", 2), Item::kByteSequenceType), -1,
       Item(std::string("\0\xff", 2), Item::kByteSequenceType)},
      {"empty byte sequence", Item("", Item::kByteSequenceType), -1,
       Item("", Item::kByteSequenceType)},
      {"boolean", Item(true), -1, Item(true)},
      {"boolean from bit 0 only", Item(false), 3, Item(true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wirra::Message message = test::WriteParameter("k", c.written);
    WireItem& wire = test::ParameterData(message)->item;
    // A present union has a size word of 16; 0 there would make it null.
    EXPECT_EQ(wire.size, 16u);
    EXPECT_EQ(wire.tag, static_cast<uint32_t>(c.written.Type()));
    // The union's members share their bytes, so storing through f_null_value reaches the boolean
    // too. A false overwritten with 3 (binary 11) has bit 0 set and reads as true. This suits
    // inline values only: in the string cases the same bytes hold the pointer.
    if (c.payload >= 0)
      wire.data.f_null_value = static_cast<uint8_t>(c.payload);
    ASSERT_TRUE(test::Validate<ParameterView>(message));
    // A previous string payload is replaced.
    Parameter out{"old", Item("old")};
    ASSERT_TRUE(test::ReadParameter(message, &out));
    EXPECT_EQ(out.first, "k");
    EXPECT_EQ(out.second, c.expected);
  }
}

TEST(StructuredHeadersTraitsTest, StringsThatAreNotUtf8AreKeptAndCounted) {
  // Neither 0xff nor 0xfe can occur in UTF-8; the explicit length makes the string exactly these
  // two bytes.
  const std::string bad("\xff\xfe", 2);
  for (const Item::ItemType type : {Item::kStringType, Item::kTokenType}) {
    wirra::Message message = test::WriteParameter("k", Item(bad, type));
    // A new capture for each type keeps the counts apart. The key "k" is valid text, so the one
    // record comes from the value.
    ScopedValidationReportCapture capture;
    Parameter out;
    ASSERT_TRUE(test::ReadParameter(message, &out));
    EXPECT_EQ(out.second, Item(bad, type));
    EXPECT_EQ(capture.invalid_string_count(), 1u);
  }
  // A byte sequence is not text.
  wirra::Message message = test::WriteParameter(bad, Item(bad, Item::kByteSequenceType));
  // Key and value hold the same bad bytes here, yet the count is 1: the key is recorded and the
  // byte sequence is not.
  ScopedValidationReportCapture capture;
  Parameter out;
  ASSERT_TRUE(test::ReadParameter(message, &out));
  EXPECT_EQ(out.first, bad);
  EXPECT_EQ(capture.invalid_string_count(), 1u);
}

// A union is null when its size word is 0, whatever its tag and data say:
// validation refuses it where it is required, and a read leaves the
// output's item as it was without following the data word.
TEST(StructuredHeadersTraitsTest, NullItemUnionIsNotRead) {
  wirra::Message message = test::WriteParameter("k", Item("abc"));
  WireItem& item = test::ParameterData(message)->item;
  item.size = 0;
  // A data word pointing far outside the message, so a read that followed it could not pass
  // unnoticed.
  item.data.unknown = 0xdead'beef'0000;
  {
    ScopedValidationReportCapture capture;
    // Validation is shown to refuse the message, and the read is then run all the same to see how
    // it treats the null union by itself.
    EXPECT_FALSE(test::Validate<ParameterView>(message));
    EXPECT_EQ(capture.last_code(), wirra::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  }
  Parameter out{"old", Item(int64_t{5})};
  EXPECT_TRUE(test::ReadParameter(message, &out));
  // The key is new and the item is still the old 5, because the key is read before the union is
  // found null.
  EXPECT_EQ(out, Parameter("k", Item(int64_t{5})));

  // The written item is null as well, so keeping true shows that the union was skipped and not
  // read as a null item.
  ParameterizedItem whole(Item(true), {});
  wirra::Message pi = test::WriteParameterizedItem(Item(), {});
  test::ParameterizedItemData(pi)->item.size = 0;
  EXPECT_TRUE(test::ReadParameterizedItem(pi, &whole));
  EXPECT_EQ(whole, ParameterizedItem(Item(true), {}));
}

TEST(StructuredHeadersTraitsTest, NullByteSequenceReadsAsEmpty) {
  wirra::Message message = test::WriteParameter("k", Item("abc", Item::kByteSequenceType));
  // Offset 0 makes the pointer null while the tag stays, so the result is still a byte sequence,
  // with no bytes.
  test::ParameterData(message)->item.data.f_byte_sequence_value.offset = 0;
  Parameter out;
  ASSERT_TRUE(test::ReadParameter(message, &out));
  EXPECT_EQ(out.second, Item("", Item::kByteSequenceType));
}

// The byte sequence sits in the middle so that a test can break it and see both the parameter
// before it and the one after it.
const Parameters kThree = {{"a", Item(int64_t{1})},
                           {"b", Item("bytes", Item::kByteSequenceType)},
                           {"c", Item("tok", Item::kTokenType)}};

// As long as kThree but with other names and values, so a kept parameter cannot be mistaken for
// one that was read.
const Parameters kOld = {{"x", Item(int64_t{7})}, {"y", Item("y")}, {"z", Item(false)}};

// The second element is made null after validation, so what the read does
// with an element it skips shows whether the vector was kept or replaced.
TEST(StructuredHeadersTraitsTest, ParametersOverwriteInPlaceOnlyWhenLengthsMatch) {
  wirra::Message message = test::WriteParameterizedItem(Item("v"), kThree);
  ASSERT_TRUE(test::Validate<ParameterizedItemView>(message));
  test::ParameterElement(message, 1).offset = 0;

  // Three old parameters meet three elements, so the vector stays and the skipped middle one is
  // still "y".
  ParameterizedItem same(Item(), kOld);
  ASSERT_TRUE(test::ReadParameterizedItem(message, &same));
  EXPECT_EQ(same, ParameterizedItem(Item("v"), {{"a", Item(int64_t{1})},
                                                {"y", Item("y")},
                                                {"c", Item("tok", Item::kTokenType)}}));

  // Two old parameters meet three elements, so a new vector is made; its skipped middle one is the
  // empty name with a null item, and "y" is gone.
  ParameterizedItem shorter(Item(), {kOld[0], kOld[1]});
  ASSERT_TRUE(test::ReadParameterizedItem(message, &shorter));
  EXPECT_EQ(shorter, ParameterizedItem(Item("v"), {{"a", Item(int64_t{1})},
                                                   {"", Item()},
                                                   {"c", Item("tok", Item::kTokenType)}}));
}

TEST(StructuredHeadersTraitsTest, NullParametersArrayEmptiesTheList) {
  wirra::Message message = test::WriteParameterizedItem(Item(int64_t{3}), {});
  // Unlike a null item, which keeps the old one, a null array removes the three old parameters.
  test::ParameterizedItemData(message)->parameters.offset = 0;
  ParameterizedItem out(Item(), kOld);
  ASSERT_TRUE(test::ReadParameterizedItem(message, &out));
  EXPECT_EQ(out, ParameterizedItem(Item(int64_t{3}), {}));
}

TEST(StructuredHeadersTraitsTest, FailedByteSequenceStopsTheRead) {
  wirra::Message message = test::WriteParameterizedItem(Item(int64_t{3}), kThree);
  ASSERT_TRUE(test::Validate<ParameterizedItemView>(message));
  // The byte string record of the second parameter loses its bytes.
  test::ByteStringOf(test::ParameterElement(message, 1).Get()->item)->data.offset = 0;

  // The item 3 and parameter "a" are read before the failure. The second parameter shows where it
  // stopped: its key is already "b" while its item is still the old "y". The third is never
  // reached.
  ParameterizedItem out(Item(), kOld);
  EXPECT_FALSE(test::ReadParameterizedItem(message, &out));
  EXPECT_EQ(out, ParameterizedItem(Item(int64_t{3}),
                                   {{"a", Item(int64_t{1})}, {"b", Item("y")}, kOld[2]}));

  // The same failure through the item of the parameterized item itself.
  wirra::Message own = test::WriteParameterizedItem(Item("x", Item::kByteSequenceType), {});
  test::ByteStringOf(test::ParameterizedItemData(own)->item)->data.offset = 0;
  // The item is read first, so its failure leaves the parameters alone too; had the read gone on,
  // the empty array would have replaced kOld.
  ParameterizedItem untouched(Item("keep"), kOld);
  EXPECT_FALSE(test::ReadParameterizedItem(own, &untouched));
  EXPECT_EQ(untouched, ParameterizedItem(Item("keep"), kOld));
}

TEST(StructuredHeadersTraitsTest, GetTagIsTheTypeNumber) {
  const Item items[] = {Item(),
                        Item(int64_t{1}),
                        Item(2.0),
                        Item("s"),
                        Item("t", Item::kTokenType),
                        Item("b", Item::kByteSequenceType),
                        Item(false)};
  // The tag and the type belong to different enumerations, so they are compared as integers.
  for (const Item& item : items)
    EXPECT_EQ(static_cast<int>(ItemTraits::GetTag(item)), static_cast<int>(item.Type()));
}

}  // namespace
}  // namespace network
