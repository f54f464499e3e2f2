// The structured-header records read into their generated classes through
// sfv_wire_support's item and parameter reads.

#include "services/network/public/cpp/structured_headers_wirram_reads.h"

#include <stdint.h>

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "services/network/public/cpp/structured_headers/structured_headers_wirram_test_util.h"

namespace network {
namespace {

using ondrel::structured_headers::Item;
using ondrel::structured_headers::Parameters;

wirram::StructuredHeadersParameterPtr ReadParameter(wirra::Message& message) {
  // Whatever the output held is replaced.
  auto out = wirram::StructuredHeadersParameter::New("old", Item("old"));
  const bool ok = ReadStructuredHeadersParameter(
      test::ParameterView(test::ParameterData(message), &message), &out);
  return ok ? std::move(out) : nullptr;
}

TEST(StructuredHeadersReadsTest, ParameterReadsKeyAndItem) {
  const std::pair<std::string, Item> cases[] = {
      {"", Item(int64_t{-1})},
      {"k", Item(int64_t{INT64_MIN})},
      {"k", Item(0.1)},
      {"k", Item("text")},
      {"k", Item("", Item::kTokenType)},
      {"k", Item(std::string("\0\xff", 2), Item::kByteSequenceType)},
      {"k", Item(true)},
      {"k", Item()},
  };
  for (const auto& [key, item] : cases) {
    SCOPED_TRACE(key + ":" + std::to_string(item.Type()));
    wirra::Message message = test::WriteParameter(key, item);
    ASSERT_TRUE(test::Validate<test::ParameterView>(message));
    wirram::StructuredHeadersParameterPtr read = ReadParameter(message);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->key, key);
    EXPECT_EQ(read->item, item);
  }

  // An absent union (refused by validation) leaves the fresh object's null item.
  wirra::Message message = test::WriteParameter("k", Item(int64_t{5}));
  test::ParameterData(message)->item.size = 0;
  wirram::StructuredHeadersParameterPtr read = ReadParameter(message);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->key, "k");
  EXPECT_TRUE(read->item.is_null());
}

TEST(StructuredHeadersReadsTest, ParameterizedItemReadsInOrderAndStopsAtTheFirstRefusal) {
  const Parameters three = {{"a", Item(int64_t{1})},
                            {"b", Item("bytes", Item::kByteSequenceType)},
                            {"c", Item("tok", Item::kTokenType)}};
  auto read = [](wirra::Message& message, bool* ok) {
    auto out = wirram::StructuredHeadersParameterizedItem::New(Item("old"),
                                                               Parameters{{"x", Item(false)}});
    *ok = ReadStructuredHeadersParameterizedItem(
        test::ParameterizedItemView(test::ParameterizedItemData(message), &message), &out);
    return out;
  };
  bool ok = false;

  wirra::Message whole = test::WriteParameterizedItem(Item(2.5), three);
  ASSERT_TRUE(test::Validate<test::ParameterizedItemView>(whole));
  auto out = read(whole, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(out->item, Item(2.5));
  EXPECT_EQ(out->parameters, three);

  // An element made null after validation is skipped: a fresh empty pair.
  test::ParameterElement(whole, 1).offset = 0;
  out = read(whole, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(out->parameters, (Parameters{three[0], {"", Item()}, three[2]}));

  // No array: no parameters.
  wirra::Message bare = test::WriteParameterizedItem(Item(int64_t{3}), three);
  test::ParameterizedItemData(bare)->parameters.offset = 0;
  out = read(bare, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(out->item, Item(int64_t{3}));
  EXPECT_TRUE(out->parameters.empty());

  // The second parameter's byte string loses its bytes: the read fails
  // there, the third stays fresh, and the output is still replaced.
  wirra::Message broken = test::WriteParameterizedItem(Item(int64_t{3}), three);
  test::ByteStringOf(test::ParameterElement(broken, 1).Get()->item)->data.offset = 0;
  out = read(broken, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(out->parameters, (Parameters{three[0], {"b", Item()}, {"", Item()}}));

  // A failing item: the parameters are not read.
  wirra::Message bad_item =
      test::WriteParameterizedItem(Item("x", Item::kByteSequenceType), three);
  test::ByteStringOf(test::ParameterizedItemData(bad_item)->item)->data.offset = 0;
  out = read(bad_item, &ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(out->item.is_null());
  EXPECT_TRUE(out->parameters.empty());
}

}  // namespace
}  // namespace network
