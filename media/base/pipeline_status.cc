/*
 * Turns pipeline statuses and decoder information into text for logs and tests, and defines the
 * special members and the equality of the metadata and statistics structs. The stream operators
 * are thin layers over two helpers, one that names a status by its code and one that prints either
 * kind of decoder information.
 */
#include "media/base/pipeline_status.h"

namespace media {

// Looks at the code alone, so a message or other detail attached to the status does not appear in
// the text.
std::string PipelineStatusToString(const PipelineStatus& status) {
  switch (status.code()) {
// The # operator turns the argument into a string as written, so the text cannot drift from the
// enumerator's name: PIPELINE_OK gives "PIPELINE_OK".
#define NV_CASE(x) \
  case x:          \
    return #x;
    NV_CASE(PIPELINE_OK)
    NV_CASE(PIPELINE_ERROR_NETWORK)
    NV_CASE(PIPELINE_ERROR_DECODE)
    NV_CASE(PIPELINE_ERROR_ABORT)
    NV_CASE(PIPELINE_ERROR_INITIALIZATION_FAILED)
    NV_CASE(PIPELINE_ERROR_COULD_NOT_RENDER)
    NV_CASE(PIPELINE_ERROR_READ)
    NV_CASE(PIPELINE_ERROR_INVALID_STATE)
    NV_CASE(DEMUXER_ERROR_COULD_NOT_OPEN)
    NV_CASE(DEMUXER_ERROR_COULD_NOT_PARSE)
    NV_CASE(DEMUXER_ERROR_NO_SUPPORTED_STREAMS)
    NV_CASE(DECODER_ERROR_NOT_SUPPORTED)
    NV_CASE(CHUNK_DEMUXER_ERROR_APPEND_FAILED)
    NV_CASE(CHUNK_DEMUXER_ERROR_EOS_STATUS_DECODE_ERROR)
    NV_CASE(CHUNK_DEMUXER_ERROR_EOS_STATUS_NETWORK_ERROR)
    NV_CASE(AUDIO_RENDERER_ERROR)
    NV_CASE(PIPELINE_ERROR_EXTERNAL_RENDERER_FAILED)
    NV_CASE(DEMUXER_ERROR_DETECTED_HLS)
    NV_CASE(PIPELINE_ERROR_HARDWARE_CONTEXT_RESET)
    NV_CASE(PIPELINE_ERROR_DISCONNECTED)
#undef NV_CASE
  }
  // Reached for a code that has no case above. With no default label, a compiler can warn when a
  // new enumerator is not listed.
  return "";
}

std::ostream& operator<<(std::ostream& out, const PipelineStatus& status) {
  return out << PipelineStatusToString(status);
}

namespace {
// Works for any type with these two fields. The flag is printed as 1 or 0 whatever the stream's
// boolalpha setting, for example "is_platform_decoder:1".
template <typename Info>
std::ostream& PrintInfo(std::ostream& out, const Info& info) {
  return out << "{decoder_type:" << GetDecoderName(info.decoder_type)
             << ",is_platform_decoder:" << (info.is_platform_decoder ? 1 : 0) << "}";
}
}  // namespace

std::ostream& operator<<(std::ostream& out, const AudioPipelineInfo& info) {
  return PrintInfo(out, info);
}
std::ostream& operator<<(std::ostream& out, const VideoPipelineInfo& info) {
  return PrintInfo(out, info);
}

PipelineMetadata::PipelineMetadata() = default;
PipelineMetadata::PipelineMetadata(const PipelineMetadata&) = default;
PipelineMetadata& PipelineMetadata::operator=(const PipelineMetadata&) = default;
PipelineMetadata::~PipelineMetadata() = default;

PipelineStatistics::PipelineStatistics() = default;
PipelineStatistics::PipelineStatistics(const PipelineStatistics&) = default;
PipelineStatistics& PipelineStatistics::operator=(const PipelineStatistics&) = default;
PipelineStatistics::~PipelineStatistics() = default;

// Compares field by field, so a field added to the struct has to be added here too, or a change in
// it goes unnoticed.
bool operator==(const PipelineStatistics& a, const PipelineStatistics& b) {
  return a.audio_bytes_decoded == b.audio_bytes_decoded &&
         a.video_bytes_decoded == b.video_bytes_decoded &&
         a.video_frames_decoded == b.video_frames_decoded &&
         a.video_frames_dropped == b.video_frames_dropped &&
         a.video_frames_power_efficient == b.video_frames_power_efficient &&
         a.audio_memory_usage == b.audio_memory_usage &&
         a.video_memory_usage == b.video_memory_usage &&
         a.video_keyframe_distance_average == b.video_keyframe_distance_average &&
         a.video_frame_duration_average == b.video_frame_duration_average &&
         a.audio_pipeline_info == b.audio_pipeline_info &&
         a.video_pipeline_info == b.video_pipeline_info;
}

}  // namespace media
