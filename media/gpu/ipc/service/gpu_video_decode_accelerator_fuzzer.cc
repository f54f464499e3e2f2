// Drives one decoder over IPC as a hostile client would, with real packets
// (of a committed stream whose size changes, whole, damaged or made up) and
// the client's picture-buffer bookkeeping in any order: decodes, flushes,
// resets, buffers assigned on request or out of the blue, buffers handed
// back that the client does not hold. The decode accelerator over libvpx
// must never deliver a picture into a buffer it was not given, nor into one
// more often than it was given it and had it handed back; and once the
// client answers its buffer request and hands every buffer back, it must
// answer every flush (or close the decoder).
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
  void DismissPictureBuffer(int32_t id) override { held_.erase(id); }
  // A malformed assignment is refused each time (the decoder goes on).
  void NotifyError(int32_t) override {}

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

  bool auto_assign = true;
  bool auto_reuse = true;

 private:
  struct Request {
    uint32_t count;
    uint32_t per;
    gfx::Size size;
    uint32_t target;
  };

  mw::PictureBufferAssignmentPtr NewBuffer(int32_t id, uint32_t textures, const gfx::Size& size,
                                           uint32_t target) {
    std::vector<uint32_t> ids;
    for (uint32_t t = 0; t < textures; ++t) {
      const uint32_t service = stub_->texture_store()->Create(target, 0x1908, size);
      stub_->BindClientTexture(next_texture_, service);
      ids.push_back(next_texture_++);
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
  int32_t next_id_ = 1000;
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
  media::test::IpcDecodeHarness harness;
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
    switch (program.Next() % 12) {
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
  if (!decoder_gone && flushes_answered != flushes) {
    harness.SettleUntil([&] {
      answer();
      return decoder_gone || flushes_answered == flushes;
    });
  }
  CHECK(decoder_gone || flushes_answered == flushes)
      << flushes_answered << " of " << flushes << " flushes answered";
  return 0;
}
