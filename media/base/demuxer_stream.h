#ifndef MEDIA_BASE_DEMUXER_STREAM_H_
#define MEDIA_BASE_DEMUXER_STREAM_H_

#include <cstdint>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_export.h"
#include "media/base/video_decoder_config.h"

namespace media {

enum class StreamLiveness : int32_t {
  kUnknown = 0,
  kRecorded = 1,
  kLive = 2,
};

// "unknown", "recorded", "live"; any other value prints "unknown".
MEDIA_EXPORT const char* GetStreamLivenessName(StreamLiveness liveness);

// One elementary stream of a demuxer, from which a decoder reads encoded
// buffers.
class MEDIA_EXPORT DemuxerStream {
 public:
  enum Type : int32_t {
    UNKNOWN = 0,
    AUDIO = 1,
    VIDEO = 2,
    TEXT = 3,
  };

  // The outcome of a read. Only kOk carries a buffer (possibly the end of
  // stream); the others come with null.
  enum Status : int32_t {
    kOk = 0,
    kAborted = 1,
    kConfigChanged = 2,
    kError = 3,
  };

  using ReadCB = base::OnceCallback<void(Status, scoped_refptr<DecoderBuffer>)>;

  // "unknown", "audio", "video", "text".
  static const char* GetTypeName(Type type);
  // "okay", "aborted", "config_changed", "error".
  static const char* GetStatusName(Status status);

  virtual void Read(ReadCB read_cb) = 0;
  virtual AudioDecoderConfig audio_decoder_config() = 0;
  virtual VideoDecoderConfig video_decoder_config() = 0;
  virtual Type type() const = 0;
  virtual StreamLiveness liveness() const;
  virtual void EnableBitstreamConverter();

 protected:
  virtual ~DemuxerStream();
};

}  // namespace media

#endif  // MEDIA_BASE_DEMUXER_STREAM_H_
