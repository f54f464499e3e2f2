#ifndef MEDIA_WIRRA_WIRRAM_MEDIA_PLAYER_PARAM_TRAITS_H_
#define MEDIA_WIRRA_WIRRAM_MEDIA_PLAYER_PARAM_TRAITS_H_

#include "media/wirra/wirram/media_param_traits.h"
#include "media_session/media_player_observer_status.h"

namespace wirra {

// The player's status as its observer hears it: 0..2.
template <>
struct NativeEnumParamTraits<MediaPlayerObserverStatus>
    : MediaEnumParamTraits<MediaPlayerObserverStatus, 2> {};

}  // namespace wirra

#endif  // MEDIA_WIRRA_WIRRAM_MEDIA_PLAYER_PARAM_TRAITS_H_
