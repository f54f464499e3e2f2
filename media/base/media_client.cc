/*
 * Holds one process-wide client pointer, null until SetMediaClient stores one, without owning it.
 */
#include "media/base/media_client.h"

namespace media {
namespace {

MediaClient* g_media_client = nullptr;

}  // namespace

void SetMediaClient(MediaClient* media_client) {
  g_media_client = media_client;
}

MediaClient* GetMediaClient() {
  return g_media_client;
}

}  // namespace media
