// Compositor frame records as a less privileged process could send them:
// validated and, when valid, read and written again. A frame that reads
// must write and validate again; nothing may crash. A file carries no
// handles, so copy requests (which need their sender endpoint) never pass
// validation here.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <utility>

#include "base/check.h"
#include "services/zell/public/wirram/compositing/compositor_frame.wirram.h"
#include "wirra/public/cpp/base/wirram_test_util.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using View = zell::wirram::CompositorFrameDataView;
  wirra::test::ScopedValidationReportCapture quiet;
  wirra::Message message(0, 0, 0, 0, nullptr);
  message.payload_buffer()->Allocate(size);
  if (size)
    memcpy(message.mutable_payload(), data, size);
  if (!wirra_base::test::ValidateRecord<View>(message))
    return 0;
  zell::wirram::CompositorFrame frame;
  if (!wirra::internal::Serializer<View, zell::wirram::CompositorFrame>::Deserialize(
          reinterpret_cast<const View::Data_*>(message.payload()), &frame, &message)) {
    return 0;
  }
  wirra::Message again = wirra_base::test::WriteRecord<View>(std::move(frame));
  CHECK(wirra_base::test::ValidateRecord<View>(again));
  return 0;
}
