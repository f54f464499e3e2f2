// Writes the seed corpus of wirra_video_encode_accelerator_service_fuzzer:
// run platform_media_gpu_services_unittests with
// MEDIA_GPU_ENCODER_SEED_DIR=<dir>, --gtest_also_run_disabled_tests and
// --gtest_filter='*WriteFuzzSeeds'.
#include <stdint.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "media/gpu/wirram/video_encode_accelerator.wirram.h"
#include "media/wirra/wirram/test/wire_bytes.h"
#include "wirra/public/cpp/bindings/associated_group_controller.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/message_fuzzing.h"

namespace media::wirram {
namespace {

using Config = media::VideoEncodeAccelerator::Config;

// Keeps only the sending half of a new endpoint. The receiver is dropped at once, because the
// seeds need a client handle that can be serialized in Initialize and never wait for a
// notification on it.
wirra::PendingAssociatedRemote<VideoEncodeAcceleratorClient> NewClient() {
  wirra::PendingAssociatedRemote<VideoEncodeAcceleratorClient> client;
  (void)client.InitWithNewEndpointAndPassReceiver();
  return client;
}

// The DISABLED_ prefix keeps this out of ordinary runs, since it writes files instead of checking
// behaviour. Without the directory variable it stops here, before anything is sent or written.
TEST(WirraVideoEncodeAcceleratorSeeds, DISABLED_WriteFuzzSeeds) {
  const char* dir = std::getenv("MEDIA_GPU_ENCODER_SEED_DIR");
  ASSERT_TRUE(dir);
  base::test::TaskEnvironment env;
  // Turns one scripted series of calls into one seed file. `send` runs synchronously against a
  // proxy that records messages instead of delivering them, so no service answers, and a later
  // call in a script can't depend on an earlier reply.
  auto seed = [&](const char* name, auto send) {
    wirra::test::MessageCapture capture;
    VideoEncodeAccelerator::Proxy_ proxy(&capture);
    send(proxy);
    // A captured client endpoint has no pipe to be associated with: give it
    // an id of the sending side, as a real pipe would.
    for (wirra::Message& message : capture.messages) {
      // Only messages that carry an associated endpoint, here the Initialize calls, have ids to
      // rewrite. All of them get the same id, which is enough while each script passes a single
      // client. This must come before WriteFuzzInput so that the new id is in the bytes.
      for (uint32_t& id : *message.mutable_associated_endpoint_ids())
        id = wirra::kInterfaceIdNamespaceMask | 1;
    }
    const std::vector<uint8_t> out = wirra::test::WriteFuzzInput(0, capture.messages);
    // The directory must already exist, as the stream creates only the file. An older seed of the
    // same name is overwritten, and the temporary stream closes at the end of the statement.
    std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  };
  // A working encoder retuned and flushed.
  seed("vp8_retuned", [](VideoEncodeAccelerator& e) {
    e.Initialize(Config(media::PIXEL_FORMAT_I420, gfx::Size(64, 48), media::VP8PROFILE_ANY,
                        media::Bitrate::ConstantBitrate(300000), 30u, 10u),
                 NewClient(), media::test::NewRemote<MediaLog>(), base::DoNothing());
    e.SetBitrateAndFramerate(media::Bitrate::ConstantBitrate(100000), 60);
    media::VideoBitrateAllocation allocation;
    // Puts 200000 bps on spatial layer 0, temporal layer 0, so that the per-layer overload is
    // exercised as well as the single bitrate sent above.
    allocation.SetBitrate(0, 0, 200000);
    e.SetBitrateAllocationAndFramerate(allocation, 15);
    e.IsFlushSupported(base::DoNothing());
    e.Flush(base::DoNothing());
  });
  // A variable bitrate VP9 encoder with one layer, then changes it refuses.
  seed("vp9_variable_refused_changes", [](VideoEncodeAccelerator& e) {
    // The odd 33x17 size exercises dimensions that don't halve evenly for I420 chroma. The one
    // layer repeats the size, the 400000 target and the framerate of 24 from the configuration.
    Config config(media::PIXEL_FORMAT_I420, gfx::Size(33, 17), media::VP9PROFILE_PROFILE0,
                  media::Bitrate::VariableBitrate(400000, 600000), 24u, std::nullopt,
                  std::nullopt, false, Config::StorageType::kShmem, Config::ContentType::kDisplay,
                  {{33, 17, 400000, 24, 56, 1}});
    e.Initialize(config, NewClient(), media::test::NewRemote<MediaLog>(), base::DoNothing());
    // Changes two things at once: constant mode on an encoder set up as variable, and a framerate
    // of 0.
    e.SetBitrateAndFramerate(media::Bitrate::ConstantBitrate(100000), 0);
    e.Flush(base::DoNothing());
  });
  // Calls before Initialize, then a configuration nobody takes.
  seed("before_initialize_then_refused", [](VideoEncodeAccelerator& e) {
    // With no encoder yet, the service answers this flush with false. The bitrate change that
    // follows finds no bound client, so its error is reported to nobody.
    e.Flush(base::DoNothing());
    e.SetBitrateAndFramerate(media::Bitrate::ConstantBitrate(100000), 30);
    e.Initialize(Config(media::PIXEL_FORMAT_NV12, gfx::Size(8192, 8192), media::H264PROFILE_MAIN,
                        media::Bitrate::ConstantBitrate(0), 1000u),
                 NewClient(), media::test::NewRemote<MediaLog>(), base::DoNothing());
  });
}

}  // namespace
}  // namespace media::wirram
