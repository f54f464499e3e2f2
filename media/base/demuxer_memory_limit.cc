/*
 * Returns fixed buffering limits, whatever the stream's configuration or demuxer type.
 */
#include "media/base/demuxer_memory_limit.h"

namespace media {

namespace {
// The 64-bit type carries into the products below.
constexpr uint64_t kMiB = 1024 * 1024;
constexpr uint64_t kAudioLimit = 12 * kMiB;
constexpr uint64_t kVideoLimit = 150 * kMiB;
}  // namespace

uint64_t GetDemuxerStreamAudioMemoryLimit(const AudioDecoderConfig*) {
  return kAudioLimit;
}

uint64_t GetDemuxerStreamVideoMemoryLimit(Demuxer::DemuxerTypes, const VideoDecoderConfig*) {
  return kVideoLimit;
}

uint64_t GetDemuxerMemoryLimit(Demuxer::DemuxerTypes) {
  // 12 + 150 = 162 MiB, or 169,869,312 bytes.
  return kAudioLimit + kVideoLimit;
}

}  // namespace media
