/*
 * Defines the two buffering states, the reasons for a change between them, and a function that
 * turns a pair into text.
 */
#ifndef MEDIA_BASE_BUFFERING_STATE_H_
#define MEDIA_BASE_BUFFERING_STATE_H_

#include <cstdint>
#include <string>

#include "media/base/media_export.h"

namespace media {

enum BufferingState : int32_t {
  BUFFERING_HAVE_NOTHING = 0,
  BUFFERING_HAVE_ENOUGH = 1,
};

// A reason added here also needs a case in BufferingStateToString, or it prints without a suffix.
enum BufferingStateChangeReason : int32_t {
  BUFFERING_CHANGE_REASON_UNKNOWN = 0,
  DEMUXER_UNDERFLOW = 1,
  DECODER_UNDERFLOW = 2,
  REMOTING_NETWORK_CONGESTION = 3,
};

// "BUFFERING_HAVE_NOTHING" or "BUFFERING_HAVE_ENOUGH", with " (<REASON>)"
// for the three named reasons.
MEDIA_EXPORT std::string BufferingStateToString(BufferingState state,
                                                BufferingStateChangeReason reason);

}  // namespace media

#endif  // MEDIA_BASE_BUFFERING_STATE_H_
