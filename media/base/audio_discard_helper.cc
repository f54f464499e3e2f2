/*
 * Turns discard amounts given as times into frame counts and cuts them out of decoded buffers.
 * ProcessBuffers works in a fixed order: front frames still owed, an end cut postponed by the
 * previous call, then the front and end padding that apply to this buffer. Debts for the next call
 * stay in discard_frames_ and delayed_end_discard_, so buffers must come in decode order. After
 * the first input, output timestamps come from counting kept frames and not from the input's
 * times.
 */
#include "media/base/audio_discard_helper.h"

#include <algorithm>
#include <limits>

#include "base/check.h"
#include "base/check_op.h"
#include "media/base/audio_buffer.h"
#include "media/base/timestamp_constants.h"

namespace media {

AudioDiscardHelper::AudioDiscardHelper(int sample_rate,
                                       size_t decoder_delay,
                                       bool delayed_discard)
    : sample_rate_(sample_rate),
      decoder_delay_(decoder_delay),
      timestamp_helper_(sample_rate_),
      last_input_timestamp_(kNoTimestamp),
      delayed_discard_(delayed_discard) {
  CHECK_GT(sample_rate_, 0);
}

AudioDiscardHelper::~AudioDiscardHelper() = default;

size_t AudioDiscardHelper::TimeDeltaToFrames(base::TimeDelta duration) const {
  if (duration == kInfiniteDuration)
    return size_t{1} << 63;
  // Adding a half before the cast rounds to nearest: 1 ms at 44100 Hz is 44.1, then 44.6, then 44
  // frames.
  const double frames = duration.InSecondsF() * sample_rate_ + 0.5;
  if (frames <= 0)
    return 0;
  // Casting a double that size_t cannot hold is undefined, hence the clamp.
  if (frames >= static_cast<double>(std::numeric_limits<size_t>::max()))
    return std::numeric_limits<size_t>::max();
  return static_cast<size_t>(frames);
}

void AudioDiscardHelper::Reset(size_t initial_discard) {
  discard_frames_ = initial_discard;
  last_input_timestamp_ = kNoTimestamp;
  // With no base timestamp, the next ProcessBuffers call takes its base from its own input.
  timestamp_helper_.SetBaseTimestamp(kNoTimestamp);
  delayed_discard_padding_ = DecoderBuffer::DiscardPadding();
}

bool AudioDiscardHelper::ProcessBuffers(const DecoderBuffer::TimeInfo& time_info,
                                        AudioBuffer* decoded_buffer) {
  last_input_timestamp_ = time_info.timestamp;

  // Runs before the null check, so the base is the first input's time even if that input yields no
  // output. Negative times start at zero.
  if (timestamp_helper_.base_timestamp() == kNoTimestamp) {
    timestamp_helper_.SetBaseTimestamp(time_info.timestamp.is_positive() ? time_info.timestamp
                                                                         : base::TimeDelta());
  }

  if (!decoded_buffer) {
    if (delayed_discard_)
      delayed_discard_padding_ = time_info.discard_padding;
    return false;
  }

  const size_t original_frame_count = static_cast<size_t>(decoded_buffer->frame_count());
  DecoderBuffer::DiscardPadding current_discard_padding = time_info.discard_padding;
  if (delayed_discard_) {
    // The decoder runs one buffer behind: use the padding saved from the previous input and save
    // this input's for the next call.
    std::swap(current_discard_padding, delayed_discard_padding_);
  }

  // With 600 frames owed, a 480-frame buffer is dropped whole and the next one loses 120. A buffer
  // used up here returns before its padding is applied.
  if (discard_frames_ > 0) {
    const size_t decoded_frames = static_cast<size_t>(decoded_buffer->frame_count());
    const size_t frames_to_discard = std::min(discard_frames_, decoded_frames);
    discard_frames_ -= frames_to_discard;
    if (frames_to_discard == decoded_frames)
      return false;
    decoded_buffer->TrimStart(static_cast<int>(frames_to_discard));
  }

  if (delayed_end_discard_ > 0) {
    // A short buffer (end of stream) holds only part of the range.
    const size_t end =
        std::min(decoder_delay_, static_cast<size_t>(decoded_buffer->frame_count()));
    // With a delay of 512 and 100 frames held over, the range is 412 to 512. A last buffer of 450
    // frames loses 412 to 450; one of 300 gets an empty range.
    const size_t start = std::min(end, decoder_delay_ - std::min(decoder_delay_, delayed_end_discard_));
    decoded_buffer->TrimRange(static_cast<int>(start), static_cast<int>(end));
    delayed_end_discard_ = 0;
  }

  if (current_discard_padding.first.is_positive()) {
    const size_t decoded_frames = static_cast<size_t>(decoded_buffer->frame_count());
    size_t start_frame = 0;
    size_t discard_count;
    if (current_discard_padding.first == kInfiniteDuration) {
      discard_count = decoder_delay_ ? TimeDeltaToFrames(time_info.duration) : decoded_frames;
    } else {
      discard_count = TimeDeltaToFrames(current_discard_padding.first);
    }
    if (decoder_delay_) {
      const size_t frames_discarded_so_far = original_frame_count - decoded_frames;
      CHECK_LE(frames_discarded_so_far, decoder_delay_);
      // Output lags input by the decoder delay, so the cut starts that far in, less what this call
      // already removed: delay 100 with 40 gone starts at 60.
      start_frame = decoder_delay_ - frames_discarded_so_far;
    }
    if (start_frame >= decoded_frames)
      return false;
    const size_t frames_to_discard = std::min(discard_count, decoded_frames - start_frame);
    // Discarding 500 from frame 100 of a 480-frame buffer takes 380 here and leaves 120 for the
    // next one.
    discard_frames_ = discard_count - frames_to_discard;
    if (frames_to_discard == decoded_frames)
      return false;
    decoded_buffer->TrimRange(static_cast<int>(start_frame),
                              static_cast<int>(start_frame + frames_to_discard));
  }

  if (current_discard_padding.second.is_positive()) {
    const size_t decoded_frames = static_cast<size_t>(decoded_buffer->frame_count());
    size_t end_frames_to_discard = TimeDeltaToFrames(current_discard_padding.second);
    if (decoder_delay_) {
      if (decoder_delay_ >= original_frame_count)
        return false;
      // The input's last frames come out in the next buffer. With a delay of 100, an end discard
      // of 40 waits and removes frames 60 to 99 there; one of 250 takes 150 here and 100 from the
      // next front.
      if (decoder_delay_ > end_frames_to_discard) {
        delayed_end_discard_ = end_frames_to_discard;
        end_frames_to_discard = 0;
      } else {
        discard_frames_ = decoder_delay_;
        end_frames_to_discard -= decoder_delay_;
      }
    }
    if (end_frames_to_discard > decoded_frames)
      return false;
    if (end_frames_to_discard > 0) {
      if (end_frames_to_discard == decoded_frames)
        return false;
      decoded_buffer->TrimEnd(static_cast<int>(end_frames_to_discard));
    }
  }

  // Stamped after the cuts, so the clock advances by kept frames; dropped buffers return earlier
  // and leave no gap.
  decoded_buffer->set_timestamp(timestamp_helper_.GetTimestamp());
  timestamp_helper_.AddFrames(decoded_buffer->frame_count());
  return true;
}

}  // namespace media
