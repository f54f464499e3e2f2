// Feeds arbitrary bytes as a message of the fixture interface through the
// validators. A message that passes is read, written again and must pass
// again with the same values.

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "base/check.h"
#include "base/no_destructor.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/test/validation_report_capture.h"
#include "wirra/test/fixture_values.h"

namespace {

using namespace wirra::test::fixture;

std::vector<int32_t> ChainValues(const InnerValue& inner) {
  std::vector<int32_t> values;
  for (const InnerValue* i = &inner; i; i = i->next.get())
    values.push_back(i->value);
  return values;
}

void CheckRoundTrip(OuterValue& first, uint32_t name, uint32_t flags, bool response) {
  // Handles read from the fuzzer's empty table are invalid and would not
  // be accepted again.
  if (!first.handles.empty())
    return;
  const std::vector<int32_t> chain = ChainValues(first.inner);
  const auto values = first.values;
  const auto labels = first.labels;
  const auto name_value = first.name;
  Offsets offsets;
  wirra::Message again = BuildOuterMessage(first, &offsets, name, flags);
  CHECK(response ? ValidateSinkResponse(again) : ValidateSinkRequest(again));
  OuterValue second;
  CHECK(ReadOuter(reinterpret_cast<const Outer_Data*>(again.data() + offsets.outer), again,
                  &second));
  CHECK(ChainValues(second.inner) == chain);
  CHECK(second.values == values);
  CHECK(second.labels == labels);
  CHECK(second.name == name_value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static base::NoDestructor<wirra::test::ScopedValidationReportCapture> quiet;
  quiet->Clear();
  if (size < 1)
    return 0;
  // First byte: handle count (bits 0-1), associated id count (bits 2-3),
  // validate as a reply (bit 4). The rest is the message.
  const uint8_t control = data[0];
  std::vector<wirra::ScopedHandle> handles(control & 3);
  std::vector<uint32_t> ids((control >> 2) & 3, 7);
  const bool response = control & 0x10;
  wirra::Message message = wirra::Message::CreateFromReceivedData(
      base::span<const uint8_t>(data + 1, size - 1), std::move(handles), std::move(ids));

  const bool valid = response ? ValidateSinkResponse(message) : ValidateSinkRequest(message);
  CHECK(valid == quiet->reports().empty());
  if (!valid)
    return 0;
  const bool carries_outer = response || message.name() == kPutName;
  if (!carries_outer)
    return 0;
  const auto* params = reinterpret_cast<const OuterParams_Data*>(message.payload());
  OuterValue output;
  if (ReadOuter(params->o.Get(), message, &output))
    CheckRoundTrip(output, message.name(), message.flags(), response);
  return 0;
}
