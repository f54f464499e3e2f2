/*
 * Exercises the accelerated video decoder interfaces end to end: fake implementations record what
 * arrives over a pipe, and tests compare the records with what was sent. The provider fake binds
 * the decoder receiver and client remote handed to it, after which decoder calls travel one way
 * and client reports the other. Later tests take single captured messages, inspect or overwrite
 * their bytes, and in one case dispatch them straight to a fake. A last, disabled test records
 * calls through proxies as seed files for the fuzzer whose receiver numbers it shares.
 */
#include <stdint.h>
#include <string.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "media/wirra/wirram/demuxer_stream.wirram.h"
#include "media/wirra/wirram/gpu_accelerated_video_decoder.wirram.h"
#include "wirra/public/cpp/bindings/associated_receiver.h"
#include "wirra/public/cpp/bindings/associated_remote.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/message_fuzzing.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace media::wirram {
namespace {

namespace wi = ::wirra::internal;
using wirra::test::CaptureMessage;
using wirra::test::ScopedValidationReportCapture;

using Provider = GpuAcceleratedVideoDecoderProvider;
using Decoder = GpuAcceleratedVideoDecoder;
using Client = GpuAcceleratedVideoDecoderClient;

// A config the provider fake accepts; a test that needs a refusal changes the profile afterwards.
VideoDecodeAccelerator::Config Vp9Config() {
  VideoDecodeAccelerator::Config config;
  config.profile = VP9PROFILE_PROFILE0;
  config.initial_expected_coded_size = gfx::Size(160, 120);
  return config;
}

// Records ids and lists in arrival order, and answers Flush and Reset at once, so a test sees a
// reply only if the request made the trip.
class DecoderImpl : public Decoder {
 public:
  void Decode(BitstreamBuffer buffer) override { decoded.push_back(buffer.id()); }
  void AssignPictureBuffers(std::vector<PictureBufferAssignmentPtr> list) override {
    assignments.push_back(std::move(list));
  }
  void ReusePictureBuffer(int32_t id) override { reused.push_back(id); }
  void Flush(FlushCallback callback) override { std::move(callback).Run(); }
  void Reset(ResetCallback callback) override { std::move(callback).Run(); }
  void SetOverlayInfo(const OverlayInfo&) override {}

  std::vector<int32_t> decoded;
  std::vector<std::vector<PictureBufferAssignmentPtr>> assignments;
  std::vector<int32_t> reused;
};

// Creates a decoder for VP9 profile 0 only.
class ProviderImpl : public Provider {
 public:
  void CreateAcceleratedVideoDecoder(const VideoDecodeAccelerator::Config& config,
                                     wirra::PendingAssociatedReceiver<Decoder> receiver,
                                     wirra::PendingAssociatedRemote<Client> client,
                                     CreateAcceleratedVideoDecoderCallback callback) override {
    const bool ok = config.profile == VP9PROFILE_PROFILE0;
    // The endpoints are bound only on success; otherwise they are destroyed unbound on return, and
    // the reply says false.
    if (ok) {
      decoder_receiver.Bind(std::move(receiver));
      this->client.Bind(std::move(client));
    }
    std::move(callback).Run(ok);
  }

  DecoderImpl decoder;
  // Declared after decoder, so it is destroyed first and cannot dispatch into a dead object.
  wirra::AssociatedReceiver<Decoder> decoder_receiver{&decoder};
  wirra::AssociatedRemote<Client> client;
};

class ClientImpl : public Client {
 public:
  void NotifyInitializationDone(bool) override {}
  void NotifyEndOfBitstreamBuffer(int32_t) override {}
  void ProvidePictureBuffers(uint32_t count, VideoPixelFormat format, uint32_t, gfx::Size size,
                             uint32_t target) override {
    requests.push_back({count, format, size, target});
  }
  void PictureReady(PicturePtr picture) override { pictures.push_back(std::move(picture)); }
  void DismissPictureBuffer(int32_t) override {}
  void NotifyError(int32_t error) override { errors.push_back(error); }

  // One ProvidePictureBuffers call, without its third argument, which no test here compares.
  struct Request {
    uint32_t count;
    VideoPixelFormat format;
    gfx::Size size;
    uint32_t target;
  };
  std::vector<Request> requests;
  std::vector<PicturePtr> pictures;
  std::vector<int32_t> errors;
};

// Sets all five flags, and uses a rect with four different values so that swapped coordinates
// would show in a comparison.
PicturePtr AllFlagsPicture() {
  return Picture::New(3, 9, gfx::Rect(1, 2, 30, 40), gfx::ColorSpace::CreateREC709(), true, true,
                      true, true, true);
}

class GpuDecoderWirramTest : public testing::Test {
 protected:
  base::test::TaskEnvironment env_;
};

// The provider's answer arrives unchanged in both forms; the synchronous
// request carries flags 5 and its reply the is-sync bit.
TEST_F(GpuDecoderWirramTest, ProviderAnswersInBothForms) {
  // The synchronous call blocks this thread until the reply comes, so the provider has to live on
  // another one.
  base::Thread service("service");
  ASSERT_TRUE(service.Start());
  std::unique_ptr<ProviderImpl> impl;
  std::unique_ptr<wirra::Receiver<Provider>> receiver;
  wirra::Remote<Provider> remote;
  base::WaitableEvent bound;
  // The receiver is created on the service thread because that is where its calls are to run. The
  // task writes through pointers to this test's locals, which is why the test waits on bound
  // before it goes on.
  service.task_runner()->PostTask(FROM_HERE, base::BindOnce(
      [](std::unique_ptr<ProviderImpl>* impl, std::unique_ptr<wirra::Receiver<Provider>>* receiver,
         wirra::PendingReceiver<Provider> pending, base::WaitableEvent* bound) {
        *impl = std::make_unique<ProviderImpl>();
        *receiver = std::make_unique<wirra::Receiver<Provider>>(impl->get(), std::move(pending));
        bound->Signal();
      },
      &impl, &receiver, remote.BindNewPipeAndPassReceiver(), &bound));
  bound.Wait();

  for (const bool vp9 : {true, false}) {
    VideoDecodeAccelerator::Config config = Vp9Config();
    if (!vp9)
      config.profile = H264PROFILE_MAIN;
    wirra::AssociatedRemote<Decoder> decoder;
    ClientImpl client;
    wirra::AssociatedReceiver<Client> client_end(&client);
    // Starts as the opposite of the expected answer, so the check below fails if the reply never
    // writes it.
    bool created = !vp9;
    ASSERT_TRUE(remote->CreateAcceleratedVideoDecoder(
        config, decoder.BindNewEndpointAndPassReceiver(), client_end.BindNewEndpointAndPassRemote(),
        &created));
    EXPECT_EQ(created, vp9);

    // Empty until the callback runs; an empty optional equals neither true nor false, so a missing
    // answer cannot pass for a refusal.
    std::optional<bool> async;
    base::RunLoop loop;
    wirra::AssociatedRemote<Decoder> decoder2;
    ClientImpl client2;
    wirra::AssociatedReceiver<Client> client_end2(&client2);
    remote->CreateAcceleratedVideoDecoder(
        config, decoder2.BindNewEndpointAndPassReceiver(), client_end2.BindNewEndpointAndPassRemote(),
        base::BindOnce([](std::optional<bool>* out, base::OnceClosure quit,
                          bool ok) { *out = ok; std::move(quit).Run(); },
                       &async, loop.QuitClosure()));
    loop.Run();
    EXPECT_EQ(async, vp9);
  }
  // Torn down on the thread that uses them, receiver before implementation, so no call can reach a
  // destroyed provider. Stop then joins the thread, so the task has finished before the locals it
  // points to go out of scope.
  service.task_runner()->PostTask(FROM_HERE, base::BindOnce(
      [](std::unique_ptr<ProviderImpl>* impl, std::unique_ptr<wirra::Receiver<Provider>>* receiver) {
        receiver->reset();
        impl->reset();
      },
      &impl, &receiver));
  service.Stop();

  ProviderImpl local;
  wirra::Message sync_request = CaptureMessage<Provider>([](Provider& p) {
    bool out;
    wirra::AssociatedRemote<Decoder> d;
    ClientImpl c;
    wirra::AssociatedReceiver<Client> r(&c);
    p.CreateAcceleratedVideoDecoder(Vp9Config(), d.BindNewEndpointAndPassReceiver(),
                                    r.BindNewEndpointAndPassRemote(), &out);
  });
  EXPECT_EQ(sync_request.flags(), 5u);
}

// Decoder calls and client reports over the provider's pipe: an empty
// assignment list and an assignment without textures are dispatched, the
// picture keeps its five flags, a flush is answered.
TEST_F(GpuDecoderWirramTest, DecoderAndClientShareTheProvidersPipe) {
  ProviderImpl impl;
  wirra::Remote<Provider> remote;
  wirra::Receiver<Provider> receiver(&impl, remote.BindNewPipeAndPassReceiver());
  wirra::AssociatedRemote<Decoder> decoder;
  ClientImpl client;
  wirra::AssociatedReceiver<Client> client_end(&client);
  remote->CreateAcceleratedVideoDecoder(Vp9Config(), decoder.BindNewEndpointAndPassReceiver(),
                                        client_end.BindNewEndpointAndPassRemote(), base::DoNothing());
  // The create request has to be delivered first: impl.client is bound only when the provider
  // handles it, and the test calls through it below.
  env_.RunUntilIdle();
  ASSERT_TRUE(impl.decoder_receiver.is_bound());

  // Two assignment messages follow each other: an empty list, then a list of two whose first entry
  // has no textures. The checks below rely on that order.
  decoder->AssignPictureBuffers({});
  std::vector<PictureBufferAssignmentPtr> list;
  list.push_back(PictureBufferAssignment::New(4, std::vector<uint32_t>{}));
  list.push_back(PictureBufferAssignment::New(5, std::vector<uint32_t>{11, 12}));
  decoder->AssignPictureBuffers(std::move(list));
  decoder->Decode(BitstreamBuffer(7, base::UnsafeSharedMemoryRegion::Create(64), 10));
  decoder->ReusePictureBuffer(5);
  bool flushed = false;
  decoder->Flush(base::BindOnce([](bool* f) { *f = true; }, &flushed));
  // An empty size is legal, unlike the negative one refused in the bad-message test: 0 by 0 has to
  // arrive as sent.
  impl.client->ProvidePictureBuffers(4, PIXEL_FORMAT_NV12, 1, gfx::Size(0, 0), 0x0DE1);
  impl.client->PictureReady(AllFlagsPicture());
  env_.RunUntilIdle();

  ASSERT_EQ(impl.decoder.assignments.size(), 2u);
  EXPECT_TRUE(impl.decoder.assignments[0].empty());
  ASSERT_EQ(impl.decoder.assignments[1].size(), 2u);
  EXPECT_TRUE(impl.decoder.assignments[1][0]->texture_ids.empty());
  EXPECT_EQ(impl.decoder.assignments[1][1]->texture_ids, (std::vector<uint32_t>{11, 12}));
  EXPECT_EQ(impl.decoder.decoded, std::vector<int32_t>{7});
  EXPECT_EQ(impl.decoder.reused, std::vector<int32_t>{5});
  EXPECT_TRUE(flushed);
  ASSERT_EQ(client.requests.size(), 1u);
  EXPECT_EQ(client.requests[0].size, gfx::Size(0, 0));
  EXPECT_EQ(client.requests[0].format, PIXEL_FORMAT_NV12);
  EXPECT_EQ(client.requests[0].target, 0x0DE1u);
  ASSERT_EQ(client.pictures.size(), 1u);
  const Picture& p = *client.pictures[0];
  EXPECT_EQ(p.visible_rect, gfx::Rect(1, 2, 30, 40));
  EXPECT_EQ(p.color_space, gfx::ColorSpace::CreateREC709());
  EXPECT_TRUE(p.allow_overlay && p.read_lock_fences_enabled && p.size_changed &&
              p.surface_texture && p.wants_promotion_hint);
}

// The five flags share one byte.
TEST_F(GpuDecoderWirramTest, PictureFlagsPackIntoOneByte) {
  // Running both values shows that the byte follows the flags: all set gives 1 + 2 + 4 + 8 + 16 =
  // 31, or 0x1F, and all clear gives 0, so the three upper bits stay zero too.
  for (const bool set : {true, false}) {
    PicturePtr picture = AllFlagsPicture();
    picture->allow_overlay = picture->read_lock_fences_enabled = picture->size_changed =
        picture->surface_texture = picture->wants_promotion_hint = set;
    wirra::Message m = CaptureMessage<Client>(
        [&](Client& c) { c.PictureReady(std::move(picture)); });
    const auto* params =
        reinterpret_cast<const internal::GpuAcceleratedVideoDecoderClient_PictureReady_Params_Data*>(
            m.payload());
    const uint8_t* record = reinterpret_cast<const uint8_t*>(params->picture.Get());
    EXPECT_EQ(record[32], set ? 0x1F : 0x00);
  }
}

// Bad messages never reach the implementation: each with the code the
// validator or the reader reports.
TEST_F(GpuDecoderWirramTest, BadMessagesAreRefusedWithTheirCodes) {
  DecoderImpl decoder;
  ClientImpl client;
  ProviderImpl provider;
  // Builds a fresh message per call: three valid assignments, ids 0 to 2 with one texture each,
  // for a case to damage.
  auto assignments = [] {
    return CaptureMessage<Decoder>([&](Decoder& d) {
      std::vector<PictureBufferAssignmentPtr> list;
      for (int i = 0; i < 3; ++i)
        list.push_back(PictureBufferAssignment::New(i, std::vector<uint32_t>{1}));
      d.AssignPictureBuffers(std::move(list));
    });
  };
  // A case makes a message and dispatches it to one fake, expecting code; text is compared only
  // where it is not null. Some messages come out of make still valid and are damaged in the loop
  // below, by name.
  struct Case {
    const char* name;
    std::function<wirra::Message()> make;
    std::function<bool(wirra::Message&)> dispatch;
    wi::ValidationError code;
    const char* text;
  };
  auto to_decoder = [&](wirra::Message& m) { return wirra::test::Dispatch<Decoder>(&decoder, m); };
  auto to_client = [&](wirra::Message& m) { return wirra::test::Dispatch<Client>(&client, m); };
  auto to_provider = [&](wirra::Message& m) {
    return wirra::test::Dispatch<Provider>(&provider, m);
  };
  const Case cases[] = {
      {"null assignment among three",
       [&] {
         wirra::Message m = assignments();
         auto* p = reinterpret_cast<internal::GpuAcceleratedVideoDecoder_AssignPictureBuffers_Params_Data*>(
             m.mutable_payload());
         // Skips the 8-byte array header to reach the 8-byte element pointers; zeroing the second
         // gives a null at index 1, the index the expected text names.
         uint64_t* elements = reinterpret_cast<uint64_t*>(
             reinterpret_cast<uint8_t*>(p->assignments.Get()) + 8);
         elements[1] = 0;
         return m;
       },
       to_decoder, wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
       "VALIDATION_ERROR_UNEXPECTED_NULL_POINTER: null in array expecting valid pointers "
       "(index 1 of 3 elements)"},
      {"negative picture buffer width",
       [] {
         return CaptureMessage<Client>([](Client& c) {
           c.ProvidePictureBuffers(1, PIXEL_FORMAT_I420, 1, gfx::Size(4, 4), 0x0DE1);
         });
       },
       to_client, wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, nullptr},
      {"pixel format beyond 39",
       [] {
         wirra::Message m = CaptureMessage<Client>([](Client& c) {
           c.ProvidePictureBuffers(1, PIXEL_FORMAT_I420, 1, gfx::Size(4, 4), 0x0DE1);
         });
         // Counting in 4-byte units, the header takes slots 0 and 1, the count slot 2 and the
         // format slot 3; 40 is the first value past the limit of 39.
         reinterpret_cast<int32_t*>(m.mutable_payload())[3] = 40;
         return m;
       },
       to_client, wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, nullptr},
      {"negative visible rect",
       [] { return CaptureMessage<Client>([](Client& c) { c.PictureReady(AllFlagsPicture()); }); },
       to_client, wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, nullptr},
      {"config profile out of range",
       [] {
         return CaptureMessage<Provider>([](Provider& p) {
           wirra::AssociatedRemote<Decoder> d;
           ClientImpl c;
           wirra::AssociatedReceiver<Client> r(&c);
           p.CreateAcceleratedVideoDecoder(Vp9Config(), d.BindNewEndpointAndPassReceiver(),
                                           r.BindNewEndpointAndPassRemote(), base::DoNothing());
         });
       },
       to_provider, wi::VALIDATION_ERROR_DESERIALIZATION_FAILED, nullptr},
      {"missing client endpoint",
       [] {
         // The empty braces leave the client endpoint invalid, so this message is bad as built and
         // needs no byte changes.
         return CaptureMessage<Provider>([](Provider& p) {
           wirra::AssociatedRemote<Decoder> d;
           p.CreateAcceleratedVideoDecoder(Vp9Config(), d.BindNewEndpointAndPassReceiver(), {},
                                           base::DoNothing());
         });
       },
       to_provider, wi::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New for each case, so last_code cannot be left over from the case before.
    ScopedValidationReportCapture capture;
    wirra::Message m = c.make();
    const std::string name = c.name;
    // These names must match the table exactly. A renamed case would skip its damage, its message
    // would be dispatched intact, and the expectation of a refusal would fail.
    if (name == "negative picture buffer width") {
      auto* p = reinterpret_cast<internal::GpuAcceleratedVideoDecoderClient_ProvidePictureBuffers_Params_Data*>(
          m.mutable_payload());
      // Slots 0 and 1 are the struct header, so slot 2 is the width and slot 3 the height: the
      // size becomes -1 by 4.
      reinterpret_cast<int32_t*>(p->dimensions.Get())[2] = -1;
    } else if (name == "negative visible rect") {
      auto* p = reinterpret_cast<internal::GpuAcceleratedVideoDecoderClient_PictureReady_Params_Data*>(
          m.mutable_payload());
      // After two header slots come x, y, width and height in slots 2 to 5, so the 30 by 40 rect
      // becomes 30 by -3.
      auto* rect = reinterpret_cast<int32_t*>(p->picture.Get()->visible_rect.Get());
      rect[5] = -3;  // height
    } else if (name == "config profile out of range") {
      auto* p = reinterpret_cast<internal::GpuAcceleratedVideoDecoderProvider_CreateAcceleratedVideoDecoder_Params_Data*>(
          m.mutable_payload());
      uint8_t* native = reinterpret_cast<uint8_t*>(p->config.Get());
      // The 8 bytes at offset 8 hold a pointer stored as a distance from its own position, so
      // adding both gives the address of the byte array. A stored 8, for instance, leads to native
      // + 16.
      uint8_t* bytes = native + 8 + *reinterpret_cast<uint64_t*>(native + 8);
      const int32_t bad = 9999;
      // Skips the array's 8-byte header and overwrites the first four bytes of the serialized
      // config; memcpy makes no alignment demand on that address.
      memcpy(bytes + 8, &bad, 4);
    }
    EXPECT_FALSE(c.dispatch(m));
    EXPECT_EQ(capture.last_code(), c.code);
    if (c.text) {
      EXPECT_EQ(capture.last_text(), c.text);
    }
  }
  EXPECT_TRUE(decoder.assignments.empty());
  EXPECT_TRUE(client.requests.empty());
  EXPECT_TRUE(client.pictures.empty());
}

// Writes the seeds of gpu_decode_wirram_fuzzer into $GPU_DECODE_SEED_DIR.
TEST(GpuDecodeWirramSeeds, DISABLED_WriteFuzzSeeds) {
  const char* dir = std::getenv("GPU_DECODE_SEED_DIR");
  // Without the variable the test stops here; building a std::string from a null pointer below
  // would be undefined.
  ASSERT_TRUE(dir);
  base::test::TaskEnvironment env;
  // The proxy of X writes its calls into capture rather than to a pipe, and the captured messages
  // go out as one fuzz input. The target byte has to agree with the switch in
  // gpu_decode_wirram_fuzzer: 0 decoder, 1 client, 2 provider, 3 demuxer stream.
  auto seed = [&]<typename X>(uint8_t target, const char* name, auto send) {
    wirra::test::MessageCapture capture;
    typename X::Proxy_ proxy(&capture);
    send(proxy);
    const std::vector<uint8_t> out = wirra::test::WriteFuzzInput(target, capture.messages);
    std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), out.size());
  };
  seed.operator()<Decoder>(0, "decoder", [](Decoder& d) {
    std::vector<PictureBufferAssignmentPtr> list;
    list.push_back(PictureBufferAssignment::New(0, std::vector<uint32_t>{1, 2, 3}));
    list.push_back(PictureBufferAssignment::New(1, std::vector<uint32_t>{}));
    d.AssignPictureBuffers(std::move(list));
    d.Decode(BitstreamBuffer(3, base::UnsafeSharedMemoryRegion::Create(64), 10));
    d.ReusePictureBuffer(1);
    d.Flush(base::DoNothing());
    d.Reset(base::DoNothing());
    d.SetOverlayInfo(OverlayInfo());
  });
  seed.operator()<Client>(1, "client", [](Client& c) {
    c.NotifyInitializationDone(true);
    c.ProvidePictureBuffers(4, PIXEL_FORMAT_I420, 3, gfx::Size(160, 120), 0x0DE1);
    c.PictureReady(AllFlagsPicture());
    c.NotifyEndOfBitstreamBuffer(3);
    c.DismissPictureBuffer(1);
    c.NotifyError(4);
  });
  seed.operator()<Provider>(2, "provider", [](Provider& p) {
    wirra::AssociatedRemote<Decoder> d;
    ClientImpl c;
    wirra::AssociatedReceiver<Client> r(&c);
    p.CreateAcceleratedVideoDecoder(Vp9Config(), d.BindNewEndpointAndPassReceiver(),
                                    r.BindNewEndpointAndPassRemote(), base::DoNothing());
  });
  // DemuxerStream has no fake here: only its proxy is needed to record requests, since nothing
  // answers them.
  seed.operator()<DemuxerStream>(3, "demuxer_stream", [](DemuxerStream& s) {
    s.Initialize(base::DoNothing());
    s.Read(base::DoNothing());
    s.EnableBitstreamConverter();
  });
}

}  // namespace
}  // namespace media::wirram
