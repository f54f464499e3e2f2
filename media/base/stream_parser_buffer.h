#ifndef MEDIA_BASE_STREAM_PARSER_BUFFER_H_
#define MEDIA_BASE_STREAM_PARSER_BUFFER_H_

#include <cstdint>
#include <deque>
#include <map>

#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "media/base/decoder_buffer.h"
#include "media/base/demuxer_stream.h"
#include "media/base/media_export.h"

namespace media {

// A point on the decode timeline, in µs. Converts from a presentation
// timestamp of the same count.
class DecodeTimestamp {
 public:
  constexpr DecodeTimestamp() = default;
  static constexpr DecodeTimestamp FromPresentationTime(base::TimeDelta timestamp) {
    return DecodeTimestamp(timestamp);
  }
  static constexpr DecodeTimestamp FromMicroseconds(int64_t us) {
    return DecodeTimestamp(base::Microseconds(us));
  }
  static constexpr DecodeTimestamp NoTimestamp() {
    return DecodeTimestamp(base::TimeDelta::Min());
  }

  constexpr base::TimeDelta ToPresentationTime() const { return ts_; }
  constexpr int64_t InMicroseconds() const { return ts_.InMicroseconds(); }
  constexpr bool is_no_timestamp() const { return ts_.is_min(); }

  friend constexpr auto operator<=>(DecodeTimestamp, DecodeTimestamp) = default;
  friend constexpr bool operator==(DecodeTimestamp, DecodeTimestamp) = default;

 private:
  constexpr explicit DecodeTimestamp(base::TimeDelta ts) : ts_(ts) {}
  base::TimeDelta ts_ = base::TimeDelta();
};

inline constexpr DecodeTimestamp kNoDecodeTimestamp = DecodeTimestamp::NoTimestamp();

// An encoded buffer as a container parser makes it: with its decode
// timestamp, configuration id, stream type, track and an optional preroll
// buffer that is decoded first and then discarded. The chain setters walk
// the preroll chain; a chain never holds a cycle (SetPrerollBuffer refuses
// one with a fatal check).
class MEDIA_EXPORT StreamParserBuffer : public DecoderBuffer {
 public:
  using Type = DemuxerStream::Type;
  using TrackId = int32_t;

  static scoped_refptr<StreamParserBuffer> CreateEOSBuffer();
  static scoped_refptr<StreamParserBuffer> CopyFrom(const uint8_t* data,
                                                    int data_size,
                                                    bool is_key_frame,
                                                    Type type,
                                                    TrackId track_id);
  static scoped_refptr<StreamParserBuffer> CopyFrom(const uint8_t* data,
                                                    int data_size,
                                                    const uint8_t* side_data,
                                                    int side_data_size,
                                                    bool is_key_frame,
                                                    Type type,
                                                    TrackId track_id);

  // The decode timestamp when set, else the presentation timestamp.
  DecodeTimestamp GetDecodeTimestamp() const;
  // Both setters also set every buffer down the preroll chain.
  void SetDecodeTimestamp(DecodeTimestamp timestamp);
  int GetConfigId() const { return config_id_; }
  void SetConfigId(int config_id);
  const char* GetTypeName() const;
  Type type() const { return type_; }
  TrackId track_id() const { return track_id_; }

  const scoped_refptr<StreamParserBuffer>& preroll_buffer() const { return preroll_buffer_; }
  // Makes `preroll` decode before this buffer: it takes this buffer's
  // timestamp, configuration and decode timestamp and its whole output is
  // discarded. `preroll` must not lead back to this buffer.
  void SetPrerollBuffer(scoped_refptr<StreamParserBuffer> preroll);

  bool is_duration_estimated() const { return duration_estimated_; }
  void set_is_duration_estimated(bool estimated) { duration_estimated_ = estimated; }

  // Sets the whole preroll chain's timestamp too.
  void set_timestamp(base::TimeDelta timestamp) override;

 private:
  StreamParserBuffer(const uint8_t* data,
                     int data_size,
                     const uint8_t* side_data,
                     int side_data_size,
                     bool is_key_frame,
                     Type type,
                     TrackId track_id);
  ~StreamParserBuffer() override;

  DecodeTimestamp decode_timestamp_ = kNoDecodeTimestamp;
  int config_id_ = -1;
  Type type_;
  TrackId track_id_;
  scoped_refptr<StreamParserBuffer> preroll_buffer_;
  bool duration_estimated_ = false;
};

using BufferQueue = std::deque<scoped_refptr<StreamParserBuffer>>;
using BufferQueueMap = std::map<StreamParserBuffer::TrackId, BufferQueue>;

// Interleaves the queues of `buffer_queue_map` into `merged_buffers` in
// decode order: audio queues before the others on ties, then lower track
// ids. False when decode order would go backwards (what was appended before
// stays). Every queue of the map must be non-empty.
MEDIA_EXPORT bool MergeBufferQueues(const BufferQueueMap& buffer_queue_map,
                                    BufferQueue* merged_buffers);

// The base of container parsers; the concrete ones live outside this
// library.
class MEDIA_EXPORT StreamParser {
 public:
  struct MEDIA_EXPORT InitParameters {
    explicit InitParameters(base::TimeDelta duration);
    base::TimeDelta duration;
    base::Time timeline_offset;
    int detected_audio_track_count = 0;
    int detected_video_track_count = 0;
  };

  StreamParser();
  StreamParser(const StreamParser&) = delete;
  StreamParser& operator=(const StreamParser&) = delete;
  virtual ~StreamParser();

  // This base cannot process chunks: destroys them and returns false.
  virtual bool ProcessChunks(std::unique_ptr<BufferQueue> buffer_queue);
};

}  // namespace media

#endif  // MEDIA_BASE_STREAM_PARSER_BUFFER_H_
