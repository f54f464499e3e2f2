// The service library carries and exports the network value modules: a
// record written, validated and read through the library's code, and the
// structured-header reads, which reach sfv_wire_support's item and
// parameter reads through the service.

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "services/network/public/cpp/structured_headers/structured_headers_wirram_test_util.h"
#include "services/network/public/cpp/structured_headers_wirram_reads.h"
#include "services/network/public/wirram/http_request_headers.wirram.h"
#include "wirra/public/cpp/base/wirram_test_util.h"

namespace network {
namespace {

using ondrel::structured_headers::Item;

TEST(NetworkValuesLinkTest, RecordsRoundTripThroughTheSharedLibrary) {
  using View = wirram::HttpRequestHeadersDataView;
  std::vector<wirram::HttpRequestHeaderKeyValuePairPtr> headers;
  headers.push_back(wirram::HttpRequestHeaderKeyValuePair::New("Accept", "*/*"));
  headers.push_back(wirram::HttpRequestHeaderKeyValuePair::New("Range", "bytes=0-"));
  const wirram::HttpRequestHeaders written(std::move(headers));
  wirra::Message message = wirra_base::test::WriteRecord<View>(written);
  wirram::HttpRequestHeaders read;
  ASSERT_TRUE(wirra_base::test::ValidateAndRead<View>(message, &read));
  EXPECT_TRUE(read.Equals(written));

  // A null element is refused by the library's validator.
  wirra_base::test::MutableRecord<View>(message)->headers.Get()->at(1).offset = 0;
  EXPECT_FALSE(wirra_base::test::ValidateRecord<View>(message));
}

TEST(NetworkValuesLinkTest, StructuredHeadersReadThroughTheSupportLibrary) {
  wirra::Message message = test::WriteParameterizedItem(
      Item("t", Item::kTokenType), {{"a", Item(true)}, {"b", Item(int64_t{-7})}});
  ASSERT_TRUE(test::Validate<test::ParameterizedItemView>(message));
  wirram::StructuredHeadersParameterizedItemPtr out;
  ASSERT_TRUE(ReadStructuredHeadersParameterizedItem(
      test::ParameterizedItemView(test::ParameterizedItemData(message), &message), &out));
  EXPECT_EQ(out->item, Item("t", Item::kTokenType));
  EXPECT_EQ(out->parameters,
            (ondrel::structured_headers::Parameters{{"a", Item(true)}, {"b", Item(int64_t{-7})}}));
}

}  // namespace
}  // namespace network
