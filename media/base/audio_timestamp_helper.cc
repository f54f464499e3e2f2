/*
 * Turns a running frame count into timestamps by multiplying the whole count by the length of a
 * frame, so the rounding of single buffers does not add up. A base must be set before frames are
 * added or timestamps are read, and setting it again restarts the count at zero. AddFrames moves
 * the position; the timestamp, duration and distance queries start from it and leave it unchanged.
 */
#include "media/base/audio_timestamp_helper.h"

#include <cmath>

#include "base/check.h"
#include "base/check_op.h"
#include "base/numerics/safe_conversions.h"
#include "media/base/timestamp_constants.h"

namespace media {

base::TimeDelta AudioTimestampHelper::FramesToTime(int64_t frames, int samples_per_second) {
  CHECK_GT(samples_per_second, 0);
  // Split to keep frames * 1e6 inside 64 bits.
  const int64_t seconds = frames / samples_per_second;
  const int64_t rest = frames % samples_per_second;
  return base::Seconds(seconds) +
         base::Microseconds(rest * int64_t{1000000} / samples_per_second);
}

int64_t AudioTimestampHelper::TimeToFrames(base::TimeDelta time, int samples_per_second) {
  return base::saturated_cast<int64_t>(std::round(time.InSecondsF() * samples_per_second));
}

AudioTimestampHelper::AudioTimestampHelper(int samples_per_second)
    : base_timestamp_(kNoTimestamp) {
  CHECK_GT(samples_per_second, 0);
  microseconds_per_frame_ =
      static_cast<double>(int64_t{1000000}) / samples_per_second;
}

void AudioTimestampHelper::SetBaseTimestamp(base::TimeDelta base_timestamp) {
  base_timestamp_ = base_timestamp;
  frame_count_ = 0;
}

void AudioTimestampHelper::AddFrames(int64_t frame_count) {
  CHECK_NE(base_timestamp_, kNoTimestamp);
  frame_count_ += frame_count;
}

base::TimeDelta AudioTimestampHelper::GetTimestamp() const {
  return ComputeTimestamp(frame_count_);
}

base::TimeDelta AudioTimestampHelper::GetFrameDuration(int64_t frame_count) const {
  const base::TimeDelta end = ComputeTimestamp(frame_count_ + frame_count);
  const base::TimeDelta start = ComputeTimestamp(frame_count_);
  // With an infinite base both ends are equal, and returning here avoids subtracting one infinity
  // from another.
  if (end == start)
    return base::TimeDelta();
  return end - start;
}

int64_t AudioTimestampHelper::GetFramesToTarget(base::TimeDelta target) const {
  CHECK_NE(base_timestamp_, kNoTimestamp);
  if (target == GetTimestamp())
    return 0;
  const int64_t delta_us = (target - base_timestamp_).InMicroseconds();
  // Adding half a frame before the truncation picks the nearest frame: 1000 us at 44100 Hz is 44.1
  // frames, 44.6 with the half, so 44.
  const int64_t target_frame_count = static_cast<int64_t>(
      (static_cast<double>(delta_us) + 0.5 * microseconds_per_frame_) / microseconds_per_frame_);
  return target_frame_count - frame_count_;
}

base::TimeDelta AudioTimestampHelper::ComputeTimestamp(int64_t frame_count) const {
  CHECK_NE(base_timestamp_, kNoTimestamp);
  // Truncated after multiplying the full count: at 44100 Hz frame 2 lies at 45.35 us and gives 45.
  const double frames_us = std::trunc(frame_count * microseconds_per_frame_);
  return base_timestamp_ + base::Microseconds(base::saturated_cast<int64_t>(frames_us));
}

}  // namespace media
