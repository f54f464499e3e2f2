// Feeds arbitrary bytes to the generated validators of the test records.
// A record that passes is read, written again and must pass again; writing
// what was read back a second time gives the same bytes.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "base/check.h"
#include "tools/wirram_bindings/tests/cpp/containers.wirram.h"
#include "tools/wirram_bindings/tests/cpp/mapped.wirram.h"
#include "tools/wirram_bindings/tests/cpp/native.wirram.h"
#include "tools/wirram_bindings/tests/cpp/records.wirram.h"
#include "wirra/public/cpp/bindings/lib/message_fragment.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace {

namespace wi = ::wirra::internal;
namespace records = ::wirram_test::records;
namespace containers = ::wirram_test::containers;
namespace mapped = ::wirram_test::mapped;
namespace native = ::wirram_test::native;

template <typename T>
wirra::Message Write(T& value) {
  wirra::Message message(0, 0, 0, 0, nullptr);
  wi::MessageFragment<typename T::Data_> fragment(message);
  wi::Serializer<typename T::DataView, T>::Serialize(value, fragment);
  return message;
}

std::vector<uint8_t> Payload(const wirra::Message& message) {
  return std::vector<uint8_t>(message.payload(), message.payload() + message.payload_num_bytes());
}

// |num_handles|: the size of the handle table the bytes may index. The
// table holds no handles, so a record with handles is only read, not
// written back (its required handles read as invalid).
template <typename T>
void Run(const uint8_t* bytes, size_t size, size_t num_handles = 0) {
  // Wire objects are 8-aligned.
  std::vector<uint64_t> storage((size + 7) / 8);
  if (size)
    memcpy(storage.data(), bytes, size);
  wi::ValidationContext context(storage.data(), size, num_handles, 0);
  if (!T::Data_::Validate(size ? storage.data() : nullptr, &context) || !size)
    return;
  T first;
  using Reader = wi::Serializer<typename T::DataView, T>;
  if (!Reader::Deserialize(reinterpret_cast<const typename T::Data_*>(storage.data()), &first,
                           nullptr)) {
    return;
  }
  if (num_handles)
    return;
  wirra::Message again = Write(first);
  wi::ValidationContext again_context(again.payload(), again.payload_num_bytes(), 0, 0);
  CHECK(T::Data_::Validate(again.payload(), &again_context));
  T second;
  CHECK(Reader::Deserialize(reinterpret_cast<const typename T::Data_*>(again.payload()), &second,
                            &again));
  CHECK(Payload(Write(second)) == Payload(again));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wirra::test::ScopedValidationReportCapture capture;  // no logging
  if (size < 1)
    return 0;
  switch (data[0] % 11) {
    case 0:
      Run<records::Scalars>(data + 1, size - 1);
      break;
    case 1:
      Run<records::Versioned>(data + 1, size - 1);
      break;
    case 2:
      Run<records::WithOrdinals>(data + 1, size - 1);
      break;
    case 3:
      Run<containers::Containers>(data + 1, size - 1);
      break;
    case 4:
      Run<containers::Node>(data + 1, size - 1);
      break;
    case 5:
      Run<containers::Handles>(data + 1, size - 1, 8);
      break;
    case 6:
      Run<mapped::Uses>(data + 1, size - 1);
      break;
    case 7:
      Run<containers::Named>(data + 1, size - 1);
      break;
    case 8:
      Run<native::Carrier>(data + 1, size - 1);
      break;
    case 9:
      Run<mapped::InContainers>(data + 1, size - 1);
      break;
    case 10:
      Run<native::Batch>(data + 1, size - 1);
      break;
  }
  return 0;
}
