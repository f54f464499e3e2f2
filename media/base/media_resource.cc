#include "media/base/media_resource.h"

#include <utility>

#include "base/no_destructor.h"

namespace media {

MediaUrlParams::MediaUrlParams(GURL media_url,
                               net::SiteForCookies site_for_cookies,
                               url::Origin top_frame_origin,
                               bool allow_credentials,
                               bool is_hls)
    : media_url(std::move(media_url)),
      site_for_cookies(std::move(site_for_cookies)),
      top_frame_origin(std::move(top_frame_origin)),
      allow_credentials(allow_credentials),
      is_hls(is_hls) {}
MediaUrlParams::MediaUrlParams(const MediaUrlParams&) = default;
MediaUrlParams& MediaUrlParams::operator=(const MediaUrlParams&) = default;
MediaUrlParams::~MediaUrlParams() = default;

MediaResource::MediaResource() = default;
MediaResource::~MediaResource() = default;

MediaResource::Type MediaResource::GetType() const {
  return STREAM;
}

const MediaUrlParams& MediaResource::GetMediaUrlParams() const {
  static const base::NoDestructor<MediaUrlParams> kDefault(GURL(), net::SiteForCookies(),
                                                           url::Origin(), false, false);
  return *kDefault;
}

void MediaResource::ForwardDurationChangeToDemuxerHost(base::TimeDelta) {}

DemuxerStream* MediaResource::GetFirstStream(DemuxerStream::Type type) {
  for (DemuxerStream* stream : GetAllStreams()) {
    if (stream->type() == type)
      return stream;
  }
  return nullptr;
}

}  // namespace media
