// Wire bytes of a structured-header parameter or parameterized item (chosen
// by the first byte), validated and, when valid, read through the traits.
// A validated message always reads, and every item read has the type of
// its tag.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "base/check.h"
#include "services/network/public/cpp/structured_headers/structured_headers_wirram_test_util.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace {

using ondrel::structured_headers::Item;
using ItemTraits = wirra::UnionTraits<network::wirram::StructuredHeadersItemDataView, Item>;

void CheckTag(const Item& item) {
  CHECK_EQ(static_cast<int>(ItemTraits::GetTag(item)), static_cast<int>(item.Type()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9)
    return 0;
  wirra::test::ScopedValidationReportCapture capture;
  wirra::Message message(0, 0, 0, 0, nullptr);
  message.payload_buffer()->Allocate(size - 1);
  memcpy(message.mutable_payload(), data + 1, size - 1);
  if (data[0] & 1) {
    if (!network::test::Validate<network::test::ParameterizedItemView>(message))
      return 0;
    ondrel::structured_headers::ParameterizedItem out(Item("old"), {{"x", Item(true)}});
    CHECK(network::test::ReadParameterizedItem(message, &out));
    CheckTag(out.item);
    for (const auto& parameter : out.params)
      CheckTag(parameter.second);
  } else {
    if (!network::test::Validate<network::test::ParameterView>(message))
      return 0;
    network::test::Parameter out;
    CHECK(network::test::ReadParameter(message, &out));
    CheckTag(out.second);
  }
  return 0;
}
