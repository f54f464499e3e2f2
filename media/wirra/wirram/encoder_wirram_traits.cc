/*
 * Turns received wire views back into media structs and refuses a message by returning false. Each
 * Read pulls its fields from the view and stops at the first failure, with the range checks on the
 * encoder options placed between those steps. The encoder options and the audio buffer are built
 * from locals first, so a refused message leaves their output untouched.
 */
#include "media/wirra/wirram/encoder_wirram_traits.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "media/wirra/wirram/audio_encoder.wirram.h"
#include "media/wirra/wirram/supported_video_decoder_config.wirram.h"

namespace wirra {

bool StructTraits<media::wirram::SupportedVideoDecoderConfigDataView,
                  media::SupportedVideoDecoderConfig>::Read(
    media::wirram::SupportedVideoDecoderConfigDataView data,
    C* out) {
  // These reads write straight into out, so a failure at the third leaves both profiles already
  // overwritten.
  return data.ReadProfileMin(&out->profile_min) && data.ReadProfileMax(&out->profile_max) &&
         data.ReadCodedSizeMin(&out->coded_size_min) && data.ReadCodedSizeMax(&out->coded_size_max);
}

bool StructTraits<media::wirram::AudioEncoderConfigDataView, media::AudioEncoder::Options>::Read(
    media::wirram::AudioEncoderConfigDataView data,
    O* out) {
  O options;
  constexpr uint32_t kMinSampleRate = 3000;
  constexpr uint32_t kMaxSampleRate = 768000;
  constexpr uint8_t kMaxChannels = 32;
  if (!data.ReadCodec(&options.codec))
    return false;
  if (data.sample_rate() < kMinSampleRate || data.sample_rate() > kMaxSampleRate)
    return false;
  options.sample_rate = static_cast<int>(data.sample_rate());
  // Zero leaves the optional unset. Otherwise the clamp runs before the cast, so 3000000000
  // becomes 2147483647 rather than a negative int.
  if (data.bitrate() != 0) {
    options.bitrate =
        static_cast<int>(std::min<uint32_t>(data.bitrate(), std::numeric_limits<int32_t>::max()));
  }
  if (data.channel_count() > kMaxChannels)
    return false;
  options.channels = data.channel_count();
  *out = std::move(options);
  return true;
}

bool StructTraits<media::wirram::EncodedAudioBufferDataView, media::EncodedAudioBuffer>::Read(
    media::wirram::EncodedAudioBufferDataView data,
    B* out) {
  media::AudioParameters params;
  base::TimeDelta timestamp, duration;
  std::vector<uint8_t> bytes;
  if (!data.ReadParams(&params) || !data.ReadTimestamp(&timestamp) ||
      !data.ReadDuration(&duration) || !data.ReadData(&bytes)) {
    return false;
  }
  // The buffer owns its bytes as a heap array, so they are copied out of the vector that dies with
  // this call.
  auto owned = std::make_unique<uint8_t[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), owned.get());
  *out = B(params, std::move(owned), bytes.size(), base::TimeTicks() + timestamp, duration);
  return true;
}

}  // namespace wirra
