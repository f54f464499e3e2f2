#ifndef MEDIA_BASE_AUDIO_TIMESTAMP_HELPER_H_
#define MEDIA_BASE_AUDIO_TIMESTAMP_HELPER_H_

#include <cstdint>

#include "base/time/time.h"
#include "media/base/media_export.h"

namespace media {

// Timestamps of a running frame count at a fixed rate, without drift.
class MEDIA_EXPORT AudioTimestampHelper {
 public:
  // frames * 1e6 / rate microseconds, in 64-bit integers, truncated.
  static base::TimeDelta FramesToTime(int64_t frames, int samples_per_second);
  // time * rate, rounded to the nearest frame (halves away from zero).
  static int64_t TimeToFrames(base::TimeDelta time, int samples_per_second);

  explicit AudioTimestampHelper(int samples_per_second);

  void SetBaseTimestamp(base::TimeDelta base_timestamp);
  base::TimeDelta base_timestamp() const { return base_timestamp_; }
  int64_t frame_count() const { return frame_count_; }

  void AddFrames(int64_t frame_count);
  base::TimeDelta GetTimestamp() const;
  base::TimeDelta GetFrameDuration(int64_t frame_count) const;
  int64_t GetFramesToTarget(base::TimeDelta target) const;

 private:
  base::TimeDelta ComputeTimestamp(int64_t frame_count) const;

  double microseconds_per_frame_;
  base::TimeDelta base_timestamp_;
  int64_t frame_count_ = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_TIMESTAMP_HELPER_H_
