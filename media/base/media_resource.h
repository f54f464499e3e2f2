#ifndef MEDIA_BASE_MEDIA_RESOURCE_H_
#define MEDIA_BASE_MEDIA_RESOURCE_H_

#include <cstdint>
#include <vector>

#include "base/time/time.h"
#include "media/base/demuxer_stream.h"
#include "media/base/media_export.h"
#include "net/cookies/site_for_cookies.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace media {

// What a URL-type resource carries instead of streams.
struct MEDIA_EXPORT MediaUrlParams {
  MediaUrlParams(GURL media_url,
                 net::SiteForCookies site_for_cookies,
                 url::Origin top_frame_origin,
                 bool allow_credentials,
                 bool is_hls);
  MediaUrlParams(const MediaUrlParams&);
  MediaUrlParams& operator=(const MediaUrlParams&);
  ~MediaUrlParams();

  GURL media_url;
  net::SiteForCookies site_for_cookies;
  url::Origin top_frame_origin;
  bool allow_credentials;
  bool is_hls;
};

// A source of media: either demuxer streams or the parameters of a URL that
// a renderer opens itself.
class MEDIA_EXPORT MediaResource {
 public:
  enum Type : int32_t {
    STREAM = 0,
    URL = 1,
  };

  MediaResource();
  MediaResource(const MediaResource&) = delete;
  MediaResource& operator=(const MediaResource&) = delete;
  virtual ~MediaResource();

  // STREAM by default.
  virtual Type GetType() const;
  // Not owned.
  virtual std::vector<DemuxerStream*> GetAllStreams() = 0;
  // One process-wide default (empty URL, null site, a new opaque origin,
  // both flags false), made once on first use.
  virtual const MediaUrlParams& GetMediaUrlParams() const;
  virtual void ForwardDurationChangeToDemuxerHost(base::TimeDelta duration);

  // The first stream of `type` in GetAllStreams order; null when none.
  DemuxerStream* GetFirstStream(DemuxerStream::Type type);
};

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_RESOURCE_H_
