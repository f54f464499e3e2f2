// Drives one decoder over IPC as a hostile client would, with real packets
// (of a committed stream whose size changes, whole, damaged or made up) and
// the client's picture-buffer bookkeeping in any order: decodes, flushes,
// resets, buffers assigned on request or out of the blue, buffers handed
// back that the client does not hold, answers whose textures have texels
// of four bytes or repeat across buffers or planes, textures that fill the
// channel's budget or pass it. The decode accelerator over libvpx must
// never deliver a picture into a buffer it was not given (flawed answers
// give none), nor into one more often than it was given it and had it
// handed back; and once the client answers its buffer request and hands
// every buffer back, it must answer every flush (or close the decoder),
// unless the budget left the client no textures to answer with.
// Input: a program of one-byte operations, each followed by its arguments.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "base/check.h"
#include "base/check_op.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/time/time.h"
#include "media/gpu/test/ipc_decode_harness.h"

namespace {

namespace mw = media::wirram;

class Program {
 public:
  Program(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool done() const { return pos_ >= size_; }
  uint8_t Next() { return pos_ < size_ ? data_[pos_++] : 0; }

 private:
  const uint8_t* const data_;
  const size_t size_;
  size_t pos_ = 0;
};

// The client: keeps which buffers it was asked for, gave and holds.
class Client : public mw::GpuAcceleratedVideoDecoderClient {
 public:
  Client(gpu::CommandBufferStub* stub, wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder>* d)
      : stub_(stub), decoder_(d) {}

  void NotifyInitializationDone(bool) override {}
  void NotifyEndOfBitstreamBuffer(int32_t) override {}
  void ProvidePictureBuffers(uint32_t count, media::VideoPixelFormat, uint32_t per, gfx::Size size,
                             uint32_t target) override {
    request_ = Request{count, per, size, target};
    if (auto_assign)
      AnswerRequest();
  }
  void PictureReady(mw::PicturePtr picture) override {
    const int32_t id = picture->picture_buffer_id;
    // The client hands buffers back on its own time (also before it heard
    // of their picture), so it counts: the decoder fills a buffer once per
    // time it was given and once per time it was handed back, at most.
    CHECK_LE(++delivered_[id], given_[id] + handed_back_[id])
        << "a picture in buffer " << id << ", which the decoder does not have";
    held_.insert(id);
    if (auto_reuse)
      Reuse(id);
  }
  void DismissPictureBuffer(int32_t id) override {
    held_.erase(id);
    // The buffer's textures go, as a client's do: the budget gets them back.
    for (uint32_t service : textures_[id])
      stub_->texture_store()->Destroy(service);
    textures_.erase(id);
  }
  // A malformed assignment is refused each time (the decoder goes on);
  // once it was, the textures of flawed answers go.
  void NotifyError(int32_t) override {
    for (uint32_t service : flawed_textures_)
      stub_->texture_store()->Destroy(service);
    flawed_textures_.clear();
  }

  // Answers the open request with new buffers of its size.
  void AnswerRequest() {
    if (!request_)
      return;
    std::vector<mw::PictureBufferAssignmentPtr> list;
    for (uint32_t i = 0; i < request_->count; ++i)
      list.push_back(NewBuffer(next_id_++, request_->per, request_->size, request_->target));
    request_.reset();
    (*decoder_)->AssignPictureBuffers(std::move(list));
  }
  // An assignment nobody asked for: ids and texture counts from the input.
  void AssignAnything(Program& program) {
    std::vector<mw::PictureBufferAssignmentPtr> list;
    const int count = program.Next() % 4;
    for (int i = 0; i < count; ++i) {
      const int32_t id = static_cast<int8_t>(program.Next());
      const uint32_t textures = program.Next() % 4;
      list.push_back(NewBuffer(id, textures, gfx::Size(16 + program.Next(), 16), 0x0DE1));
    }
    (*decoder_)->AssignPictureBuffers(std::move(list));
  }
  void Reuse(int32_t id) {
    held_.erase(id);
    ++handed_back_[id];
    (*decoder_)->ReusePictureBuffer(id);
  }
  void ReuseAll() {
    while (!held_.empty())
      Reuse(*held_.begin());
  }
  // An answer to the open request (or to one of 2 buffers of 3 textures of
  // 16 + n x 16) with a flaw chosen by the input: textures of RGBA8 or
  // BGRA8, or one texture named in every buffer, or in every plane. It
  // gives no buffer (pictures in its ids break the first rule), and the
  // request stays open.
  void AnswerWithAFlaw(Program& program) {
    const uint8_t flaw = program.Next() % 4;
    const Request request =
        request_.value_or(Request{2, 3, gfx::Size(16 + program.Next(), 16), 0x0DE1});
    const uint32_t format = flaw == 0 ? 0x8058 : flaw == 1 ? 0x93A1 : 0x1908;
    std::vector<mw::PictureBufferAssignmentPtr> list;
    std::vector<uint32_t> first;
    for (uint32_t i = 0; i < request.count; ++i) {
      std::vector<uint32_t> ids;
      for (uint32_t t = 0; t < request.per; ++t) {
        if ((flaw == 2 && i > 0) || (flaw == 3 && t > 0)) {
          ids.push_back(flaw == 2 ? first[t] : ids[0]);
          continue;
        }
        const uint32_t service = NewTexture(request.target, format, request.size);
        flawed_textures_.push_back(service);
        ids.push_back(next_texture_ - 1);
      }
      if (i == 0)
        first = ids;
      list.push_back(mw::PictureBufferAssignment::New(next_flawed_id_++, std::move(ids)));
    }
    (*decoder_)->AssignPictureBuffers(std::move(list));
  }
  // A texture of what is left of the channel's budget, or one byte more
  // (refused); it stays to the end.
  void FillTheBudget(Program& program) {
    const gpu::ChannelBudget& budget = *stub_->channel()->budget();
    const uint64_t left = budget.limits().texture_bytes - budget.bytes() + program.Next() % 2;
    if (left > 0 && left <= static_cast<uint64_t>(INT32_MAX))
      NewTexture(0x0DE1, 0x1909, gfx::Size(static_cast<int>(left), 1));
  }
  // Whether a texture the client asked for was refused for the budget.
  bool refused() const { return refused_; }

  bool auto_assign = true;
  bool auto_reuse = true;

 private:
  struct Request {
    uint32_t count;
    uint32_t per;
    gfx::Size size;
    uint32_t target;
  };

  // A texture under the next client id (service id 0 when refused).
  uint32_t NewTexture(uint32_t target, uint32_t format, const gfx::Size& size) {
    const uint32_t service = stub_->texture_store()->Create(target, format, size);
    refused_ |= !service;
    stub_->BindClientTexture(next_texture_++, service);
    return service;
  }

  mw::PictureBufferAssignmentPtr NewBuffer(int32_t id, uint32_t textures, const gfx::Size& size,
                                           uint32_t target) {
    std::vector<uint32_t> ids;
    for (uint32_t t = 0; t < textures; ++t) {
      textures_[id].push_back(NewTexture(target, 0x1908, size));
      ids.push_back(next_texture_ - 1);
    }
    // What the decoder may take: a buffer it may then fill.
    ++given_[id];
    return mw::PictureBufferAssignment::New(id, std::move(ids));
  }

  gpu::CommandBufferStub* const stub_;
  wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder>* const decoder_;
  std::optional<Request> request_;
  std::map<int32_t, int> given_;
  std::map<int32_t, int> handed_back_;
  std::map<int32_t, int> delivered_;
  std::set<int32_t> held_;
  // The service ids of the textures given with each buffer id.
  std::map<int32_t, std::vector<uint32_t>> textures_;
  std::vector<uint32_t> flawed_textures_;
  bool refused_ = false;
  int32_t next_id_ = 1000;
  int32_t next_flawed_id_ = 50000;
  uint32_t next_texture_ = 1;
};

void Decode(wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder>& decoder,
            int32_t id,
            const std::vector<uint8_t>& bytes) {
  auto region = base::UnsafeSharedMemoryRegion::Create(bytes.size());
  if (!bytes.empty())
    memcpy(region.Map().memory(), bytes.data(), bytes.size());
  decoder->Decode(
      media::BitstreamBuffer(id, std::move(region), bytes.size(), 0, base::TimeDelta()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  media::test::IpcDecodeHarness harness(media::test::FuzzChannelLimits());
  static const std::vector<std::vector<uint8_t>> packets = [&] {
    media::VideoDecoderConfig config;
    std::vector<std::vector<uint8_t>> out;
    for (const auto& packet :
         harness.ReadVideoPackets(MEDIA_GPU_TEST_DATA_DIR "/resize.ivf", &config)) {
      out.emplace_back(packet->data(), packet->data() + packet->data_size());
    }
    CHECK(!out.empty());
    return out;
  }();

  auto provider = harness.BindProvider();
  wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder> decoder;
  Client client(harness.stub_, &decoder);
  wirra::AssociatedReceiver<mw::GpuAcceleratedVideoDecoderClient> receiver(&client);
  if (harness.Create(provider, media::test::IpcDecodeHarness::Vp9Config(), decoder, receiver) !=
      true) {
    return 0;
  }
  bool decoder_gone = false;
  decoder.set_disconnect_handler(base::BindOnce([](bool* gone) { *gone = true; }, &decoder_gone));
  int flushes = 0;
  int flushes_answered = 0;
  int32_t next_bitstream_id = 0;
  Program program(data, size);
  while (!program.done()) {
    switch (program.Next() % 14) {
      case 0:
        Decode(decoder, next_bitstream_id++, packets[program.Next() % packets.size()]);
        break;
      case 1: {
        std::vector<uint8_t> damaged = packets[program.Next() % packets.size()];
        if (!damaged.empty())
          damaged[program.Next() % damaged.size()] ^= program.Next();
        Decode(decoder, next_bitstream_id++, damaged);
        break;
      }
      case 2: {
        std::vector<uint8_t> made_up(program.Next() % 64);
        for (uint8_t& byte : made_up)
          byte = program.Next();
        Decode(decoder, next_bitstream_id++, made_up);
        break;
      }
      case 3:
        Decode(decoder, next_bitstream_id++, {});
        break;
      case 4:
        ++flushes;
        decoder->Flush(base::BindOnce([](int* answered) { ++*answered; }, &flushes_answered));
        break;
      case 5:
        decoder->Reset(base::DoNothing());
        break;
      case 6:
        client.Reuse(static_cast<int8_t>(program.Next()));
        break;
      case 7:
        client.AssignAnything(program);
        break;
      case 8:
        client.auto_assign = !client.auto_assign;
        break;
      case 9:
        client.auto_reuse = !client.auto_reuse;
        break;
      case 10:
        client.ReuseAll();
        break;
      case 11:
        harness.Settle();
        break;
      case 12:
        client.AnswerWithAFlaw(program);
        break;
      case 13:
        client.FillTheBudget(program);
        break;
    }
  }
  // The client now does its part: every flush must then be answered.
  client.auto_assign = true;
  client.auto_reuse = true;
  const auto answer = [&] {
    client.AnswerRequest();
    client.ReuseAll();
  };
  for (int i = 0; i < 4 && !decoder_gone; ++i) {
    answer();
    harness.Settle();
  }
  // On a loaded machine the hops between the threads may take longer than
  // four settles: more while a flush is unanswered.
  if (!decoder_gone && flushes_answered != flushes && !client.refused()) {
    harness.SettleUntil([&] {
      answer();
      return decoder_gone || flushes_answered == flushes;
    });
  }
  CHECK(decoder_gone || flushes_answered == flushes || client.refused())
      << flushes_answered << " of " << flushes << " flushes answered";
  return 0;
}
