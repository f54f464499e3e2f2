// Feeds arbitrary messages to an encoder over the libvpx accelerator, so
// that hostile configurations (sizes, rates, layers, key-frame intervals),
// rate changes and flushes in any order meet the real encoder. Input: the
// message format of wirra::test::RunFuzzInput; the first byte is ignored.
#include <stddef.h>
#include <stdint.h>

#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "media_gpu/gpu_video_encode_accelerator_factory.h"
#include "media_gpu/wirra_video_encode_accelerator_service.h"
#include "wirra/public/cpp/test/message_fuzzing.h"

namespace {

void Run(uint8_t, std::vector<wirra::Message> messages) {
  media::WirraVideoEncodeAcceleratorService service(
      {base::BindRepeating(&media::GpuVideoEncodeAcceleratorFactory::CreateVEA), {}, {}, {}});
  wirra::test::FeedReceiver<media::wirram::VideoEncodeAccelerator>(&service, std::move(messages));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wirra::test::RunFuzzInput(data, size, &Run);
  return 0;
}
