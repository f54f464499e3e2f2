/*
 * Holds the defaulted constructor and destructors of the demuxer interfaces.
 */
#include "media/base/demuxer.h"

namespace media {

DemuxerHost::~DemuxerHost() = default;

Demuxer::Demuxer() = default;
Demuxer::~Demuxer() = default;

}  // namespace media
