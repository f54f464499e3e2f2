#ifndef MEDIA_BASE_AUDIO_DISCARD_HELPER_H_
#define MEDIA_BASE_AUDIO_DISCARD_HELPER_H_

#include <cstddef>
#include <cstdint>

#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "media/base/audio_timestamp_helper.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_export.h"

namespace media {

class AudioBuffer;

// Drops priming, padding and decoder-delay frames from decoded audio and
// stamps what is kept with gap-free timestamps.
class MEDIA_EXPORT AudioDiscardHelper {
 public:
  AudioDiscardHelper(int sample_rate, size_t decoder_delay, bool delayed_discard);
  AudioDiscardHelper(const AudioDiscardHelper&) = delete;
  AudioDiscardHelper& operator=(const AudioDiscardHelper&) = delete;
  ~AudioDiscardHelper();

  // Frames in `duration`, rounded; 2^63 for the infinite duration.
  size_t TimeDeltaToFrames(base::TimeDelta duration) const;
  void Reset(size_t initial_discard);
  // True when `decoded_buffer` (trimmed and stamped) is to be output.
  bool ProcessBuffers(const DecoderBuffer::TimeInfo& time_info, AudioBuffer* decoded_buffer);

 private:
  const int sample_rate_;
  const size_t decoder_delay_;
  AudioTimestampHelper timestamp_helper_;
  size_t discard_frames_ = 0;
  base::TimeDelta last_input_timestamp_;
  const bool delayed_discard_;
  DecoderBuffer::DiscardPadding delayed_discard_padding_;
  size_t delayed_end_discard_ = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_DISCARD_HELPER_H_
