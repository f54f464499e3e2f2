/*
 * Defines the status type that media code reports success and failure with, and the plain data
 * structs that describe a playback. PipelineStatusTraits ties the code enum to TypedStatus, which
 * yields PipelineStatus; a PipelineStatusCallback delivers one such status and can run only once.
 * PipelineStatistics embeds an audio and a video PipelineInfo, so comparing two statistics also
 * compares the decoders in use.
 */
#ifndef MEDIA_BASE_PIPELINE_STATUS_H_
#define MEDIA_BASE_PIPELINE_STATUS_H_

#include <cstdint>
#include <ostream>
#include <string>

#include "base/functional/callback.h"
#include "base/time/time.h"
#include "gfx/geometry/size.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decoder.h"
#include "media/base/media_export.h"
#include "media/base/status.h"
#include "media/base/timestamp_constants.h"
#include "media/base/video_decoder_config.h"

namespace media {

// Codes 1, 4, 7, 10 and 20 are retired and have no text.
enum PipelineStatusCodes : StatusCodeType {
  // Each value is written out, so adding or removing a code doesn't renumber the others.
  PIPELINE_OK = 0,
  PIPELINE_ERROR_NETWORK = 2,
  PIPELINE_ERROR_DECODE = 3,
  PIPELINE_ERROR_ABORT = 5,
  PIPELINE_ERROR_INITIALIZATION_FAILED = 6,
  PIPELINE_ERROR_COULD_NOT_RENDER = 8,
  PIPELINE_ERROR_READ = 9,
  PIPELINE_ERROR_INVALID_STATE = 11,
  DEMUXER_ERROR_COULD_NOT_OPEN = 12,
  DEMUXER_ERROR_COULD_NOT_PARSE = 13,
  DEMUXER_ERROR_NO_SUPPORTED_STREAMS = 14,
  DECODER_ERROR_NOT_SUPPORTED = 15,
  CHUNK_DEMUXER_ERROR_APPEND_FAILED = 16,
  CHUNK_DEMUXER_ERROR_EOS_STATUS_DECODE_ERROR = 17,
  CHUNK_DEMUXER_ERROR_EOS_STATUS_NETWORK_ERROR = 18,
  AUDIO_RENDERER_ERROR = 19,
  PIPELINE_ERROR_EXTERNAL_RENDERER_FAILED = 21,
  DEMUXER_ERROR_DETECTED_HLS = 22,
  PIPELINE_ERROR_HARDWARE_CONTEXT_RESET = 23,
  PIPELINE_ERROR_DISCONNECTED = 24,
  // The highest code, not a count: it is 24 while only 20 codes are in use, because of the gaps.
  // It has to move when a larger code is added.
  PIPELINE_STATUS_MAX = PIPELINE_ERROR_DISCONNECTED,
};

struct MEDIA_EXPORT PipelineStatusTraits {
  using Codes = PipelineStatusCodes;
  // What group() returns for a PipelineStatus; it tells these codes from equal numbers of another
  // status type.
  static constexpr std::string_view Group() { return "PipelineStatus"; }
  // A status built with this code drops its message: PipelineStatus(PIPELINE_OK, "ignored") has an
  // empty message().
  static constexpr Codes OkEnumValue() { return PIPELINE_OK; }
};
using PipelineStatus = TypedStatus<PipelineStatusTraits>;
using PipelineStatusCallback = base::OnceCallback<void(PipelineStatus)>;

// The code's name ("PIPELINE_OK" for OK); empty for a code without one.
MEDIA_EXPORT std::string PipelineStatusToString(const PipelineStatus& status);
MEDIA_EXPORT std::ostream& operator<<(std::ostream& out, const PipelineStatus& status);

// Which decoder a stream uses.
template <typename DecoderTypeId>
struct PipelineInfo {
  bool is_platform_decoder = false;
  // The enumerator numbered 0 in either decoder enum, so two default infos compare equal.
  DecoderTypeId decoder_type = static_cast<DecoderTypeId>(0);

  friend bool operator==(const PipelineInfo& a, const PipelineInfo& b) {
    return a.is_platform_decoder == b.is_platform_decoder && a.decoder_type == b.decoder_type;
  }
  friend bool operator!=(const PipelineInfo& a, const PipelineInfo& b) { return !(a == b); }
};
using AudioPipelineInfo = PipelineInfo<AudioDecoderType>;
using VideoPipelineInfo = PipelineInfo<VideoDecoderType>;

// "{decoder_type:<name>,is_platform_decoder:<0|1>}".
MEDIA_EXPORT std::ostream& operator<<(std::ostream& out, const AudioPipelineInfo& info);
MEDIA_EXPORT std::ostream& operator<<(std::ostream& out, const VideoPipelineInfo& info);

struct MEDIA_EXPORT PipelineMetadata {
  PipelineMetadata();
  PipelineMetadata(const PipelineMetadata&);
  PipelineMetadata& operator=(const PipelineMetadata&);
  ~PipelineMetadata();

  bool has_audio = false;
  bool has_video = false;
  AudioDecoderConfig audio_decoder_config;
  VideoDecoderConfig video_decoder_config;
  // After rotation.
  gfx::Size natural_size;
  // An absolute point in time rather than a duration; by default it is the null Time.
  base::Time timeline_offset;
};

// Totals of a playback. Renderers report increments: counts and memory
// usages add up; averages and pipeline infos replace the stored ones.
struct MEDIA_EXPORT PipelineStatistics {
  PipelineStatistics();
  PipelineStatistics(const PipelineStatistics&);
  PipelineStatistics& operator=(const PipelineStatistics&);
  ~PipelineStatistics();

  // A new field has to be added to the definition by hand, or statistics that differ only there
  // compare equal.
  friend bool operator==(const PipelineStatistics& a, const PipelineStatistics& b);
  friend bool operator!=(const PipelineStatistics& a, const PipelineStatistics& b) {
    return !(a == b);
  }

  uint64_t audio_bytes_decoded = 0;
  uint64_t video_bytes_decoded = 0;
  uint32_t video_frames_decoded = 0;
  uint32_t video_frames_dropped = 0;
  uint32_t video_frames_power_efficient = 0;
  // Signed, so an increment can lower the total: 5000 followed by -2000 leaves 3000.
  int64_t audio_memory_usage = 0;
  int64_t video_memory_usage = 0;
  // kNoTimestamp stands for an average that is not known, which zero could not tell from a real
  // duration. Reports of 33 ms and then 40 ms leave 40 ms, neither their sum nor their mean.
  base::TimeDelta video_keyframe_distance_average = kNoTimestamp;
  base::TimeDelta video_frame_duration_average = kNoTimestamp;
  AudioPipelineInfo audio_pipeline_info;
  VideoPipelineInfo video_pipeline_info;
};

}  // namespace media

#endif  // MEDIA_BASE_PIPELINE_STATUS_H_
