/*
 * Builds encoded buffers for container parsers, keeps preroll chains in step with the buffer they
 * belong to, and merges per-track queues into one decode-ordered queue. The factories funnel into
 * one private constructor, and setters on a buffer write through to the prerolls linked behind it.
 * Those walks end because SetPrerollBuffer() rejects a cycle before it links anything. The merge
 * compares effective decode timestamps, so a buffer without an explicit one is ordered by its
 * presentation timestamp.
 */
#include "media/base/stream_parser_buffer.h"

#include <utility>
#include <vector>

#include "base/check.h"
#include "base/check_op.h"
#include "media/base/timestamp_constants.h"

namespace media {

namespace {
// A negative int would turn into a huge size_t, so it is stopped here, before the base class
// constructor reads any data.
size_t CheckedSize(int size) {
  CHECK_GE(size, 0);
  return static_cast<size_t>(size);
}
}  // namespace

// static
scoped_refptr<StreamParserBuffer> StreamParserBuffer::CreateEOSBuffer() {
  // Null data is what makes the buffer an end-of-stream one.
  return base::WrapRefCounted(
      new StreamParserBuffer(nullptr, 0, nullptr, 0, false, DemuxerStream::UNKNOWN, 0));
}

// static
scoped_refptr<StreamParserBuffer> StreamParserBuffer::CopyFrom(const uint8_t* data,
                                                               int data_size,
                                                               bool is_key_frame,
                                                               Type type,
                                                               TrackId track_id) {
  return base::WrapRefCounted(
      new StreamParserBuffer(data, data_size, nullptr, 0, is_key_frame, type, track_id));
}

// static
scoped_refptr<StreamParserBuffer> StreamParserBuffer::CopyFrom(const uint8_t* data,
                                                               int data_size,
                                                               const uint8_t* side_data,
                                                               int side_data_size,
                                                               bool is_key_frame,
                                                               Type type,
                                                               TrackId track_id) {
  return base::WrapRefCounted(new StreamParserBuffer(data, data_size, side_data, side_data_size,
                                                     is_key_frame, type, track_id));
}

StreamParserBuffer::StreamParserBuffer(const uint8_t* data,
                                       int data_size,
                                       const uint8_t* side_data,
                                       int side_data_size,
                                       bool is_key_frame,
                                       Type type,
                                       TrackId track_id)
    : DecoderBuffer(data, CheckedSize(data_size), side_data, CheckedSize(side_data_size)),
      type_(type),
      track_id_(track_id) {
  // A buffer with data starts with its duration marked as unknown; an end-of-stream buffer has no
  // data and is left alone.
  if (data)
    set_duration(kNoTimestamp);
  if (is_key_frame)
    set_is_key_frame(true);
}

StreamParserBuffer::~StreamParserBuffer() = default;

DecodeTimestamp StreamParserBuffer::GetDecodeTimestamp() const {
  if (decode_timestamp_ == kNoDecodeTimestamp)
    return DecodeTimestamp::FromPresentationTime(timestamp());
  return decode_timestamp_;
}

void StreamParserBuffer::SetDecodeTimestamp(DecodeTimestamp timestamp) {
  for (StreamParserBuffer* b = this; b; b = b->preroll_buffer_.get())
    b->decode_timestamp_ = timestamp;
}

void StreamParserBuffer::SetConfigId(int config_id) {
  for (StreamParserBuffer* b = this; b; b = b->preroll_buffer_.get())
    b->config_id_ = config_id;
}

const char* StreamParserBuffer::GetTypeName() const {
  return DemuxerStream::GetTypeName(type_);
}

void StreamParserBuffer::SetPrerollBuffer(scoped_refptr<StreamParserBuffer> preroll) {
  // This runs before the link is made, since a cycle would make the chain setters loop forever.
  // Starting at preroll itself also catches a buffer being set as its own preroll.
  for (const StreamParserBuffer* b = preroll.get(); b; b = b->preroll_buffer_.get())
    CHECK(b != this) << "preroll chain would lead back to its buffer";
  preroll_buffer_ = std::move(preroll);
  if (!preroll_buffer_)
    return;
  preroll_buffer_->set_timestamp(timestamp());
  preroll_buffer_->SetConfigId(GetConfigId());
  // This passes on the effective value. If this buffer has just a presentation timestamp of 40 ms,
  // the preroll stores 40 ms as an explicit decode timestamp, which a later set_timestamp() does
  // not move.
  preroll_buffer_->SetDecodeTimestamp(GetDecodeTimestamp());
  // An infinite front discard drops the whole output. Just the direct preroll needs it, because
  // deeper ones got theirs when they were linked.
  preroll_buffer_->set_discard_padding({kInfiniteDuration, base::TimeDelta()});
}

void StreamParserBuffer::set_timestamp(base::TimeDelta timestamp) {
  // The qualified call skips virtual dispatch; otherwise each buffer would walk the rest of the
  // chain again.
  for (StreamParserBuffer* b = this; b; b = b->preroll_buffer_.get())
    b->DecoderBuffer::set_timestamp(timestamp);
}

bool MergeBufferQueues(const BufferQueueMap& buffer_queue_map, BufferQueue* merged_buffers) {
  CHECK(merged_buffers);
  struct Cursor {
    const BufferQueue* queue;
    size_t next;
  };
  std::vector<Cursor> cursors;
  cursors.reserve(buffer_queue_map.size());
  // Cursor order encodes the tie rule: audio queues first, then the others, each group in the
  // map's ascending track order. The first buffer's type classifies its whole queue.
  for (const bool audio_pass : {true, false}) {
    for (const auto& [track_id, queue] : buffer_queue_map) {
      CHECK(!queue.empty()) << "track " << track_id << " has an empty queue";
      if ((queue.front()->type() == DemuxerStream::AUDIO) == audio_pass)
        cursors.push_back({&queue, 0});
    }
  }
  if (cursors.empty())
    return true;

  // Existing output counts too: new buffers may not decode before the last one already there.
  DecodeTimestamp last = kNoDecodeTimestamp;
  if (!merged_buffers->empty())
    last = merged_buffers->back()->GetDecodeTimestamp();

  while (true) {
    Cursor* pick = nullptr;
    DecodeTimestamp pick_dts;
    for (Cursor& c : cursors) {
      if (c.next >= c.queue->size())
        continue;
      const DecodeTimestamp dts = (*c.queue)[c.next]->GetDecodeTimestamp();
      // The head of each unfinished queue is tested, not just the one picked. With output ending
      // at 50 ms, a head at 40 ms fails the merge at once.
      if (last != kNoDecodeTimestamp && dts < last)
        return false;
      // The strict comparison leaves a tie with the earlier cursor, which is how audio wins.
      if (!pick || dts < pick_dts) {
        pick = &c;
        pick_dts = dts;
      }
    }
    if (!pick)
      return true;
    // This adds a reference to the same buffer, so the source queues keep theirs and later changes
    // to the buffer show in both.
    merged_buffers->push_back((*pick->queue)[pick->next]);
    last = pick_dts;
    ++pick->next;
  }
}

StreamParser::InitParameters::InitParameters(base::TimeDelta duration) : duration(duration) {}

StreamParser::StreamParser() = default;
StreamParser::~StreamParser() = default;

bool StreamParser::ProcessChunks(std::unique_ptr<BufferQueue>) {
  return false;
}

}  // namespace media
