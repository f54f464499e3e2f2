// Wire bytes of one media session or playback record (chosen by the first
// byte), validated as a receiver would and, when valid, read into the media
// session library's values, the 2D library's bitmap or the generated
// classes. Neither step may read outside the message or fail a check,
// whatever the bytes.
#include <stddef.h>
#include <stdint.h>

#include <iterator>

#include "kelvar/core/kv_bitmap.h"
#include "media/wirra/wirram/watch_time_recorder.wirram.h"
#include "media/wirra/wirram/webrtc_video_perf.wirram.h"
#include "services/media_session/public/wirram/audio_focus.wirram.h"
#include "services/media_session/public/wirram/media_session.wirram.h"
#include "services/network/public/cpp/record_fuzzing.h"

namespace {

namespace ms = media_session::wirram;

template <typename View, typename T>
void Check(wirra::Message& message) {
  network::test::CheckRecord<View, T>(message);
}

using Checker = void (*)(wirra::Message&);
constexpr Checker kCheckers[] = {
    &Check<ms::MediaSessionInfoDataView, ms::MediaSessionInfo>,
    &Check<ms::MediaImageDataView, media_session::MediaImage>,
    &Check<ms::MediaMetadataDataView, media_session::MediaMetadata>,
    &Check<ms::MediaPositionDataView, media_session::MediaPosition>,
    &Check<ms::MediaImageBitmapDataView, KvBitmap>,
    &Check<ms::RemotePlaybackMetadataDataView, ms::RemotePlaybackMetadata>,
    &Check<ms::MediaSessionDebugInfoDataView, ms::MediaSessionDebugInfo>,
    &Check<ms::AudioFocusRequestStateDataView, ms::AudioFocusRequestState>,
    &Check<media::wirram::SecondaryPlaybackPropertiesDataView,
           media::wirram::SecondaryPlaybackProperties>,
    &Check<media::wirram::PlaybackPropertiesDataView, media::wirram::PlaybackProperties>,
    &Check<media::wirram::WebrtcVideoStreamKeyDataView, media::wirram::WebrtcVideoStreamKey>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return network::test::RunRecordFuzzInput(kCheckers, std::size(kCheckers), data, size);
}
