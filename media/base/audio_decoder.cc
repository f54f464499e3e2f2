/*
 * Supplies the base class defaults; bitstream conversion is off unless overridden.
 */
#include "media/base/audio_decoder.h"

namespace media {

AudioDecoder::AudioDecoder() = default;
AudioDecoder::~AudioDecoder() = default;

bool AudioDecoder::NeedsBitstreamConversion() const {
  return false;
}

}  // namespace media
