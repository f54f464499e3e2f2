/*
 * Builds a readable label from a buffering state and the reason for its change.
 */
#include "media/base/buffering_state.h"

namespace media {

std::string BufferingStateToString(BufferingState state, BufferingStateChangeReason reason) {
  // Any value other than BUFFERING_HAVE_NOTHING is shown as BUFFERING_HAVE_ENOUGH.
  std::string text =
      state == BUFFERING_HAVE_NOTHING ? "BUFFERING_HAVE_NOTHING" : "BUFFERING_HAVE_ENOUGH";
  switch (reason) {
    case DEMUXER_UNDERFLOW:
      return text + " (DEMUXER_UNDERFLOW)";
    case DECODER_UNDERFLOW:
      return text + " (DECODER_UNDERFLOW)";
    case REMOTING_NETWORK_CONGESTION:
      return text + " (REMOTING_NETWORK_CONGESTION)";
    // Unknown reasons add no suffix.
    default:
      return text;
  }
}

}  // namespace media
