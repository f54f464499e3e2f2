/*
 * Exercises buffer creation, preroll chains and queue merging with tiny one- or two-byte buffers.
 * Make() sets both timestamps to one value, and Describe() turns a merged queue into text so that
 * order can be compared in a single string. The death tests cover misuse that has to stop the
 * process: preroll cycles and empty queues.
 */
#include "media/base/stream_parser_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/base/timestamp_constants.h"

namespace media {
namespace {

scoped_refptr<StreamParserBuffer> Make(DemuxerStream::Type type, int track, int dts_ms) {
  // One real byte is needed, because null data would make an end-of-stream buffer.
  const uint8_t byte = 0;
  auto b = StreamParserBuffer::CopyFrom(&byte, 1, true, type, track);
  b->set_timestamp(base::Milliseconds(dts_ms));
  b->SetDecodeTimestamp(DecodeTimestamp::FromMicroseconds(dts_ms * 1000));
  return b;
}

std::string Describe(const BufferQueue& q) {
  std::string out;
  for (const auto& b : q) {
    // Each entry ends with a space, so expected strings have a trailing one.
    out += std::string(b->GetTypeName()) + ":" +
           std::to_string(b->GetDecodeTimestamp().InMicroseconds() / 1000) + " ";
  }
  return out;
}

TEST(StreamParserBufferTest, NewBuffersAndDecodeTimestamps) {
  const uint8_t data[] = {1, 2};
  auto b = StreamParserBuffer::CopyFrom(data, 2, true, DemuxerStream::VIDEO, 4);
  EXPECT_EQ(b->duration(), kNoTimestamp);
  EXPECT_TRUE(b->is_key_frame());
  EXPECT_EQ(b->GetConfigId(), -1);
  EXPECT_EQ(b->track_id(), 4);
  b->set_timestamp(base::Milliseconds(40));
  // No decode timestamp was set, so the presentation timestamp stands in for it.
  EXPECT_EQ(b->GetDecodeTimestamp().ToPresentationTime(), base::Milliseconds(40));

  auto eos = StreamParserBuffer::CreateEOSBuffer();
  EXPECT_TRUE(eos->end_of_stream());
  EXPECT_EQ(eos->type(), DemuxerStream::UNKNOWN);
  EXPECT_STREQ(eos->GetTypeName(), "unknown");
}

TEST(StreamParserBufferTest, PrerollChainFollowsItsBuffer) {
  auto main = Make(DemuxerStream::AUDIO, 1, 100);
  main->SetConfigId(3);
  auto preroll = Make(DemuxerStream::AUDIO, 1, 80);
  auto second = Make(DemuxerStream::AUDIO, 1, 60);
  // The inner link is made first, so second briefly takes 80 ms from preroll. Linking preroll to
  // main must then carry 100 ms and configuration 3 through both.
  preroll->SetPrerollBuffer(second);
  main->SetPrerollBuffer(preroll);
  for (const StreamParserBuffer* b : {preroll.get(), second.get()}) {
    EXPECT_EQ(b->timestamp(), base::Milliseconds(100));
    EXPECT_EQ(b->GetConfigId(), 3);
    EXPECT_EQ(b->GetDecodeTimestamp(), DecodeTimestamp::FromMicroseconds(100000));
  }
  EXPECT_EQ(preroll->discard_padding(),
            DecoderBuffer::DiscardPadding(kInfiniteDuration, base::TimeDelta()));
  main->set_timestamp(base::Milliseconds(7));
  // second is two links away, so this fails if the setter stops at the direct preroll.
  EXPECT_EQ(second->timestamp(), base::Milliseconds(7));
}

TEST(StreamParserBufferDeathTest, PrerollCycleIsRefused) {
  auto a = Make(DemuxerStream::AUDIO, 1, 0);
  auto b = Make(DemuxerStream::AUDIO, 1, 0);
  a->SetPrerollBuffer(b);
  // EXPECT_DEATH runs its statement in a child process, so here a still leads to b and b leads
  // nowhere.
  EXPECT_DEATH(b->SetPrerollBuffer(a), "preroll chain");
  EXPECT_DEATH(a->SetPrerollBuffer(a), "preroll chain");
  a->SetPrerollBuffer(nullptr);  // breaks the pair so both can be freed
}

TEST(StreamParserBufferTest, MergeInterleavesByDecodeTimeAudioFirstOnTies) {
  BufferQueueMap map;
  // Audio has the higher track id on purpose: winning the tie at 0 shows that stream type counts
  // before track id.
  map[2] = {Make(DemuxerStream::AUDIO, 2, 0), Make(DemuxerStream::AUDIO, 2, 20),
            Make(DemuxerStream::AUDIO, 2, 40)};
  map[1] = {Make(DemuxerStream::VIDEO, 1, 0), Make(DemuxerStream::VIDEO, 1, 33)};
  BufferQueue merged;
  EXPECT_TRUE(MergeBufferQueues(map, &merged));
  // After the tie at 0, audio 20 beats video 33, which in turn beats audio 40.
  EXPECT_EQ(Describe(merged), "audio:0 video:0 audio:20 video:33 audio:40 ");
  EXPECT_EQ(map[2].size(), 3u);  // the map is only read

  BufferQueue none;
  // A map without queues is a successful merge of nothing, unlike a map that holds an empty queue.
  EXPECT_TRUE(MergeBufferQueues({}, &none));
  EXPECT_TRUE(none.empty());

  BufferQueue ends_at_50 = {Make(DemuxerStream::VIDEO, 1, 50)};
  BufferQueueMap late;
  late[1] = {Make(DemuxerStream::VIDEO, 1, 40)};
  // 40 ms lies before the existing end at 50 ms, so the merge fails and the output keeps its one
  // buffer.
  EXPECT_FALSE(MergeBufferQueues(late, &ends_at_50));
  EXPECT_EQ(ends_at_50.size(), 1u);

  StreamParser parser;
  EXPECT_FALSE(parser.ProcessChunks(std::make_unique<BufferQueue>(merged)));
}

TEST(StreamParserBufferDeathTest, MergingAnEmptyQueueIsRefused) {
  BufferQueueMap map;
  // This creates an entry for track 1 with no buffers in it.
  map[1] = {};
  BufferQueue merged;
  EXPECT_DEATH(MergeBufferQueues(map, &merged), "empty queue");
}

}  // namespace
}  // namespace media
