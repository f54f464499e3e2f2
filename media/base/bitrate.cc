/*
 * Keeps a table of layer bitrates in step with its total, and also formats bitrates, names
 * scalability modes and derives a default encode bitrate. The allocation's mode, sum and peak live
 * together in sum_, which SetBitrate and SetPeakBps replace as a whole. In variable mode the peak
 * stays non-zero and at or above the sum; in constant mode it stays 0.
 */
#include "media/base/bitrate.h"

#include <algorithm>
#include <limits>

#include "base/check_op.h"
#include "base/strings/stringprintf.h"

namespace media {

std::string Bitrate::ToString() const {
  if (mode_ == Mode::kConstant)
    return base::StringPrintf("CBR: %d bps", static_cast<int>(target_bps_));
  return base::StringPrintf("VBR: target %d bps, peak %d bps", static_cast<int>(target_bps_),
                            static_cast<int>(peak_bps_));
}

// Variable mode starts with a peak of 1 because a peak of 0 is not allowed there, even while the
// sum is 0.
VideoBitrateAllocation::VideoBitrateAllocation(Bitrate::Mode mode)
    : sum_(mode == Bitrate::Mode::kVariable ? Bitrate::VariableBitrate(0, 1) : Bitrate()) {}

bool VideoBitrateAllocation::SetPeakBps(uint32_t peak_bps) {
  // The zero test is needed on its own: with a sum of 0, a peak of 0 would pass the comparison.
  if (sum_.mode() != Bitrate::Mode::kVariable || peak_bps == 0 || peak_bps < sum_.target_bps())
    return false;
  sum_ = Bitrate::VariableBitrate(sum_.target_bps(), peak_bps);
  return true;
}

bool VideoBitrateAllocation::SetBitrate(size_t spatial_index,
                                        size_t temporal_index,
                                        uint32_t bitrate_bps) {
  CHECK_LT(spatial_index, kMaxSpatialLayers);
  CHECK_LT(temporal_index, kMaxTemporalLayers);
  const uint32_t current = bitrates_[spatial_index][temporal_index];
  // Keeps the unsigned subtraction below from wrapping.
  if (sum_.target_bps() < current)
    return false;
  // The new rate replaces the old one in the sum: with a sum of 1500, changing a layer from 1000
  // to 200 gives 500 + 200 = 700. Adding in 64 bits lets the overflow be seen.
  const uint64_t new_sum = uint64_t{sum_.target_bps() - current} + bitrate_bps;
  if (new_sum > std::numeric_limits<uint32_t>::max())
    return false;
  const uint32_t sum = static_cast<uint32_t>(new_sum);
  // The peak rises with the sum but does not fall with it: lowering the sum from 1000 to 200
  // leaves a peak of 1000.
  sum_ = sum_.mode() == Bitrate::Mode::kVariable
             ? Bitrate::VariableBitrate(sum, std::max(sum_.peak_bps(), sum))
             : Bitrate::ConstantBitrate(sum);
  // Stored after the last check, so a refused call leaves table and sum as they were.
  bitrates_[spatial_index][temporal_index] = bitrate_bps;
  return true;
}

uint32_t VideoBitrateAllocation::GetBitrateBps(size_t spatial_index, size_t temporal_index) const {
  CHECK_LT(spatial_index, kMaxSpatialLayers);
  CHECK_LT(temporal_index, kMaxTemporalLayers);
  return bitrates_[spatial_index][temporal_index];
}

std::string VideoBitrateAllocation::ToString() const {
  size_t temporal_counts[kMaxSpatialLayers] = {};
  size_t active = 0;
  for (size_t s = 0; s < kMaxSpatialLayers; ++s) {
    for (size_t t = 0; t < kMaxTemporalLayers; ++t) {
      // Ends up one past the highest non-zero temporal layer: zeros before it are printed, as in
      // {0, 0, 50}, and trailing zeros are dropped.
      if (bitrates_[s][t])
        temporal_counts[s] = t + 1;
    }
    active += temporal_counts[s] ? 1 : 0;
  }
  if (active == 0)
    return "Empty VideoBitrateAllocation";
  std::string text = base::StringPrintf("active spatial layers: %zu, {", active);
  bool first_layer = true;
  for (size_t s = 0; s < kMaxSpatialLayers; ++s) {
    if (!temporal_counts[s])
      continue;
    text += base::StringPrintf("%sSL#%zu: {", first_layer ? "" : ", ", s);
    first_layer = false;
    for (size_t t = 0; t < temporal_counts[s]; ++t)
      text += base::StringPrintf("%s%u", t ? ", " : "", bitrates_[s][t]);
    text += "}";
  }
  text += "}, mode ";
  if (sum_.mode() == Bitrate::Mode::kConstant)
    text += "CBR";
  else
    text += base::StringPrintf("VBR with peak bps %u", sum_.peak_bps());
  return text;
}

// The names are indexed by enum value, so their order must follow SVCScalabilityMode exactly.
const char* GetScalabilityModeName(SVCScalabilityMode mode) {
  static constexpr const char* kNames[] = {
      "L1T2",           "L1T3",     "L2T1",           "L2T2",     "L2T3",           "L3T1",
      "L3T2",           "L3T3",     "L2T1h",          "L2T2h",    "L2T3h",          "S2T1",
      "S2T2",           "S2T3",     "S2T1h",          "S2T2h",    "S2T3h",          "S3T1",
      "S3T2",           "S3T3",     "S3T1h",          "S3T2h",    "S3T3h",          "L2T2_KEY",
      "L2T2_KEY_SHIFT", "L2T3_KEY", "L2T3_KEY_SHIFT", "L3T2_KEY", "L3T2_KEY_SHIFT", "L3T3_KEY",
      "L3T3_KEY_SHIFT"};
  const int value = static_cast<int>(mode);
  if (value < 0 || value >= static_cast<int>(std::size(kNames)))
    return "";
  return kNames[value];
}

uint32_t GetDefaultVideoEncodeBitrate(int width, int height, uint32_t framerate) {
  const uint64_t rate = std::clamp<uint64_t>(framerate, 1, 300);
  // Negative sides count as 0, so two negatives cannot make a positive area, and widening the
  // first factor keeps the product from overflowing int.
  const uint64_t area =
      std::clamp<int64_t>(int64_t{std::max(width, 0)} * std::max(height, 0), 1, 64000000);
  // 2e6 x 300 x 64e6 < 2^64: no saturation is needed within the clamps.
  const uint64_t quotient = uint64_t{2000000} * rate * area / (uint64_t{1280} * 720 * 30);
  return static_cast<uint32_t>(std::clamp<uint64_t>(quotient, 10000, 4294967295u));
}

}  // namespace media
