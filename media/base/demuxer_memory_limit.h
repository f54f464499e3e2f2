#ifndef MEDIA_BASE_DEMUXER_MEMORY_LIMIT_H_
#define MEDIA_BASE_DEMUXER_MEMORY_LIMIT_H_

#include <cstdint>

#include "media/base/audio_decoder_config.h"
#include "media/base/demuxer.h"
#include "media/base/media_export.h"
#include "media/base/video_decoder_config.h"

namespace media {

// Bytes of demuxed data a demuxer may keep buffered. The arguments are not
// consulted; configurations may be null.
MEDIA_EXPORT uint64_t GetDemuxerStreamAudioMemoryLimit(const AudioDecoderConfig* audio_config);
MEDIA_EXPORT uint64_t
GetDemuxerStreamVideoMemoryLimit(Demuxer::DemuxerTypes demuxer_type,
                                 const VideoDecoderConfig* video_config);
// The sum of the two.
MEDIA_EXPORT uint64_t GetDemuxerMemoryLimit(Demuxer::DemuxerTypes demuxer_type);

}  // namespace media

#endif  // MEDIA_BASE_DEMUXER_MEMORY_LIMIT_H_
