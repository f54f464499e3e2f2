// Links the sfv_wire_support shared library, not its core: the reads must
// resolve to its exports.
#include <gtest/gtest.h>

#include "services/network/public/cpp/structured_headers/structured_headers_wirram_test_util.h"

namespace network {
namespace {

TEST(SfvWireSupportExportSetTest, ReadsLink) {
  using ondrel::structured_headers::Item;
  wirra::Message message =
      test::WriteParameterizedItem(Item("t", Item::kTokenType), {{"a", Item(true)}});
  ondrel::structured_headers::ParameterizedItem out;
  ASSERT_TRUE(test::ReadParameterizedItem(message, &out));
  EXPECT_EQ(out, ondrel::structured_headers::ParameterizedItem(
                     ondrel::structured_headers::Item("t", ondrel::structured_headers::Item::kTokenType),
                     {{"a", ondrel::structured_headers::Item(true)}}));
  EXPECT_EQ(static_cast<int>(wirra::UnionTraits<wirram::StructuredHeadersItemDataView,
                                                ondrel::structured_headers::Item>::GetTag(out.item)),
            4);
}

}  // namespace
}  // namespace network
