#ifndef MEDIA_BASE_BITRATE_H_
#define MEDIA_BASE_BITRATE_H_

#include <cstdint>
#include <string>

#include "media/base/media_export.h"

namespace media {

// A constant or variable bitrate.
class MEDIA_EXPORT Bitrate {
 public:
  enum class Mode : int32_t { kConstant = 0, kVariable = 1 };

  constexpr Bitrate() = default;
  static constexpr Bitrate ConstantBitrate(uint32_t target_bps) {
    return Bitrate(Mode::kConstant, target_bps, 0);
  }
  static constexpr Bitrate VariableBitrate(uint32_t target_bps, uint32_t peak_bps) {
    return Bitrate(Mode::kVariable, target_bps, peak_bps);
  }

  friend bool operator==(const Bitrate&, const Bitrate&) = default;

  Mode mode() const { return mode_; }
  uint32_t target_bps() const { return target_bps_; }
  uint32_t peak_bps() const { return peak_bps_; }
  // "CBR: %d bps" or "VBR: target %d bps, peak %d bps".
  std::string ToString() const;

 private:
  constexpr Bitrate(Mode mode, uint32_t target_bps, uint32_t peak_bps)
      : mode_(mode), target_bps_(target_bps), peak_bps_(peak_bps) {}

  Mode mode_ = Mode::kConstant;
  uint32_t target_bps_ = 0;
  uint32_t peak_bps_ = 0;
};

// Bitrates per spatial and temporal layer with their sum.
class MEDIA_EXPORT VideoBitrateAllocation {
 public:
  static constexpr size_t kMaxSpatialLayers = 5;
  static constexpr size_t kMaxTemporalLayers = 4;

  explicit VideoBitrateAllocation(Bitrate::Mode mode = Bitrate::Mode::kConstant);

  // Only for variable mode, with a peak that is non-zero and not below the
  // sum.
  bool SetPeakBps(uint32_t peak_bps);
  // False, changing nothing, when the sum would leave 32 bits.
  bool SetBitrate(size_t spatial_index, size_t temporal_index, uint32_t bitrate_bps);
  uint32_t GetBitrateBps(size_t spatial_index, size_t temporal_index) const;
  uint32_t GetSumBps() const { return sum_.target_bps(); }
  uint32_t GetPeakBps() const { return sum_.peak_bps(); }
  Bitrate GetSumBitrate() const { return sum_; }
  Bitrate::Mode GetMode() const { return sum_.mode(); }
  std::string ToString() const;

  friend bool operator==(const VideoBitrateAllocation&, const VideoBitrateAllocation&) = default;

 private:
  Bitrate sum_;
  uint32_t bitrates_[kMaxSpatialLayers][kMaxTemporalLayers] = {};
};

enum class SVCScalabilityMode : int32_t {
  kL1T2 = 0,
  kL1T3,
  kL2T1,
  kL2T2,
  kL2T3,
  kL3T1,
  kL3T2,
  kL3T3,
  kL2T1h,
  kL2T2h,
  kL2T3h,
  kS2T1,
  kS2T2,
  kS2T3,
  kS2T1h,
  kS2T2h,
  kS2T3h,
  kS3T1,
  kS3T2,
  kS3T3,
  kS3T1h,
  kS3T2h,
  kS3T3h,
  kL2T2Key,
  kL2T2KeyShift,
  kL2T3Key,
  kL2T3KeyShift,
  kL3T2Key,
  kL3T2KeyShift,
  kL3T3Key,
  kL3T3KeyShift,
};

// "L1T2" ...; empty for other values.
MEDIA_EXPORT const char* GetScalabilityModeName(SVCScalabilityMode mode);

// 2 Mbit/s at 1280x720 and 30 frames per second, scaled by area and rate;
// clamped to 10 kbit/s .. 2^32 - 1.
MEDIA_EXPORT uint32_t GetDefaultVideoEncodeBitrate(int width, int height, uint32_t framerate);

}  // namespace media

#endif  // MEDIA_BASE_BITRATE_H_
