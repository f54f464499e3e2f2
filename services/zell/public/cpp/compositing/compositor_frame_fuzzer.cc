// Compositor frames as a less privileged process could send them. The
// first byte picks the form of the rest: even, a compositor frame record,
// validated and, when valid, read into a zell::CompositorFrame and written
// again (a frame that reads must write and validate again); odd, the payload of a
// SubmitCompositorFrame message, run through the frame sink's request
// validator and stub into an implementation that keeps nothing. Nothing may
// crash. A file carries no handles, so copy requests (which need their
// sender endpoint) never pass validation here.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <optional>
#include <utility>

#include "base/check.h"
#include "services/zell/public/wirram/compositing/compositor_frame.wirram.h"
#include "services/zell/public/wirram/compositing/compositor_frame_sink.wirram.h"
#include "wirra/public/cpp/base/wirram_test_util.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace {

class NullSink : public zell::wirram::CompositorFrameSink {
 public:
  void SetNeedsBeginFrame(bool) override {}
  void SetWantsAnimateOnlyBeginFrames() override {}
  void SubmitCompositorFrame(const zell::LocalSurfaceId&,
                             zell::CompositorFrame frame,
                             const std::optional<zell::HitTestRegionList>&,
                             uint64_t) override {
    CHECK(!frame.render_pass_list.empty());
  }
  void SubmitCompositorFrameSync(const zell::LocalSurfaceId&,
                                 zell::CompositorFrame,
                                 const std::optional<zell::HitTestRegionList>&,
                                 uint64_t,
                                 SubmitCompositorFrameSyncCallback) override {}
  void DidNotProduceFrame(const zell::BeginFrameAck&) override {}
  void DidAllocateSharedBitmap(base::ReadOnlySharedMemoryRegion, const gpu::Mailbox&) override {}
  void DidDeleteSharedBitmap(const gpu::Mailbox&) override {}
  void InitializeCompositorFrameSinkType(zell::wirram::CompositorFrameSinkType) override {}
};

void ReadRecord(const uint8_t* data, size_t size) {
  using View = zell::wirram::CompositorFrameDataView;
  wirra::Message message(0, 0, 0, 0, nullptr);
  message.payload_buffer()->Allocate(size);
  if (size)
    memcpy(message.mutable_payload(), data, size);
  if (!wirra_base::test::ValidateRecord<View>(message))
    return;
  zell::CompositorFrame frame;
  if (!wirra::internal::Serializer<View, zell::CompositorFrame>::Deserialize(
          reinterpret_cast<const View::Data_*>(message.payload()), &frame, &message)) {
    return;
  }
  wirra::Message again = wirra_base::test::WriteRecord<View>(std::move(frame));
  CHECK(wirra_base::test::ValidateRecord<View>(again));
}

void DispatchSubmit(const uint8_t* data, size_t size) {
  wirra::Message message(zell::wirram::internal::kCompositorFrameSink_SubmitCompositorFrame_Name, 0,
                         0, 0, nullptr);
  message.payload_buffer()->Allocate(size);
  if (size)
    memcpy(message.mutable_payload(), data, size);
  zell::wirram::CompositorFrameSinkRequestValidator validator;
  if (!validator.Accept(&message))
    return;
  NullSink sink;
  zell::wirram::CompositorFrameSinkStubDispatch::Accept(&sink, &message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  wirra::test::ScopedValidationReportCapture quiet;
  if (data[0] % 2 == 0)
    ReadRecord(data + 1, size - 1);
  else
    DispatchSubmit(data + 1, size - 1);
  return 0;
}
