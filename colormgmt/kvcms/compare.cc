/*
 * Judges whether two parsed profiles convert alike, and rewrites a profile so that it can serve as
 * the destination of a conversion. Likeness is measured by sending one fixed block of bytes
 * through each profile to the PCS identity profile and comparing the results. Preparation gives a
 * profile three parametric curves that can be inverted; it collects them in locals and changes the
 * profile only when nothing can fail any more. The one-curve variant runs that preparation on a
 * copy, then settles on a single curve for all three channels.
 */
#include <cstring>

#include "colormgmt/kvcms/kvcms.h"

namespace kvcms {

namespace {

constexpr uint32_t kCmyk = Signature('C', 'M', 'Y', 'K');

// Every byte value but four, scrambled; 84 RGB or 63 RGBA pixels.
constexpr uint8_t kTestBytes[252] = {
    138, 237, 106, 52, 242, 192, 105, 168, 255, 162, 218, 130, 103, 191,
    220, 55, 77, 182, 245, 116, 3, 64, 92, 127, 193, 205, 157, 243,
    198, 19, 12, 142, 239, 7, 161, 249, 111, 227, 233, 89, 128, 155,
    76, 11, 38, 10, 109, 47, 121, 20, 186, 6, 174, 81, 49, 163,
    177, 149, 93, 84, 122, 244, 221, 88, 131, 143, 23, 43, 75, 133,
    42, 153, 113, 60, 30, 110, 73, 195, 33, 56, 214, 199, 215, 246,
    5, 118, 141, 57, 50, 154, 137, 91, 148, 21, 197, 46, 208, 112,
    190, 228, 135, 2, 223, 241, 187, 15, 1, 210, 96, 83, 41, 45,
    151, 225, 178, 0, 202, 173, 175, 204, 248, 146, 189, 144, 247, 194,
    216, 181, 171, 180, 94, 226, 165, 164, 158, 22, 139, 229, 209, 167,
    27, 124, 36, 196, 102, 152, 85, 79, 78, 97, 34, 71, 100, 63,
    37, 28, 115, 9, 147, 26, 185, 114, 40, 14, 176, 74, 213, 250,
    166, 68, 120, 254, 39, 98, 230, 66, 69, 13, 48, 160, 129, 8,
    53, 188, 24, 134, 217, 123, 156, 206, 179, 54, 87, 82, 240, 35,
    201, 108, 145, 70, 62, 184, 4, 136, 90, 125, 235, 132, 126, 16,
    44, 119, 117, 224, 86, 238, 51, 234, 67, 29, 200, 251, 99, 140,
    159, 59, 104, 80, 169, 61, 172, 25, 232, 65, 107, 72, 203, 58,
    212, 219, 31, 95, 150, 18, 32, 231, 183, 211, 252, 236, 207, 253,
};

int AbsDiff(uint8_t a, uint8_t b) {
  return a > b ? a - b : b - a;
}

}  // namespace

bool ProfilesLookAlike(const ParsedProfile* a, const ParsedProfile* b) {
  if (a == b || std::memcmp(a, b, sizeof(ParsedProfile)) == 0) {
    return true;
  }
  // CMYK profiles take four channels a pixel and the others three, so a mixed pair cannot be fed
  // the same pixels.
  const bool a_cmyk = a->device_space == kCmyk;
  if (a_cmyk != (b->device_space == kCmyk)) {
    return false;
  }
  const PixelLayout layout = a_cmyk ? PixelLayout::kRgba8888 : PixelLayout::kRgb888;
  const size_t count = a_cmyk ? 63 : 84;
  uint8_t out_a[252], out_b[252];
  // A CMYK run writes only 63 * 3 = 189 bytes; the equal fill lets the comparison below run over
  // all 252.
  std::memset(out_a, 0xA5, sizeof(out_a));
  std::memset(out_b, 0xA5, sizeof(out_b));
  if (!ConvertPixels(kTestBytes, layout, AlphaMode::kUnpremultiplied, a, out_a,
                     PixelLayout::kRgb888, AlphaMode::kUnpremultiplied, PcsIdentityProfile(),
                     count) ||
      !ConvertPixels(kTestBytes, layout, AlphaMode::kUnpremultiplied, b, out_b,
                     PixelLayout::kRgb888, AlphaMode::kUnpremultiplied, PcsIdentityProfile(),
                     count)) {
    return false;
  }
  for (size_t i = 0; i < sizeof(out_a); ++i) {
    if (AbsDiff(out_a[i], out_b[i]) > 1) {
      return false;
    }
  }
  return true;
}

bool CurvesInvertTransfer(const ParsedProfile* profile, const TransferParams& p) {
  if (!profile || !profile->has_curves) {
    return false;
  }
  for (const ToneCurve& c : profile->curves) {
    // The negated form also rejects a NaN error. 1/512 is about half of one 8-bit code.
    if (!(MaxInverseError(c, p) < 1.0f / 512.0f)) {
      return false;
    }
  }
  return true;
}

bool PrepareAsDestination(ParsedProfile* profile) {
  if (profile->has_lut_from_pcs) {
    return true;
  }
  Mat3 inverse;
  if (!profile->has_curves || !profile->has_to_pcs || !InvertMat3(profile->to_pcs, &inverse)) {
    return false;
  }
  TransferParams params[3];
  for (int i = 0; i < 3; ++i) {
    const ToneCurve& c = profile->curves[i];
    TransferParams unused;
    // Only the existence of an inverse matters here, so the inverse itself is dropped.
    if (c.entry_count == 0 && InvertTransfer(c.params, &unused)) {
      params[i] = c.params;
      continue;
    }
    float error;
    if (!FitTransferToCurve(c, &params[i], &error)) {
      return false;
    }
  }
  // Zeroing a curve clears its entry count and table pointers, which is what marks it as
  // parametric.
  for (int i = 0; i < 3; ++i) {
    ToneCurve& c = profile->curves[i];
    std::memset(&c, 0, sizeof(c));
    c.params = params[i];
  }
  return true;
}

bool PrepareAsDestinationOneCurve(ParsedProfile* profile) {
  ParsedProfile copy;
  std::memcpy(&copy, profile, sizeof(copy));
  // With the flag left set, PrepareAsDestination would return at once and leave the curves as they
  // are.
  copy.has_lut_from_pcs = false;
  if (!PrepareAsDestination(&copy)) {
    return false;
  }
  int best = -1;
  float best_error = 0.0f;
  for (int i = 0; i < 3; ++i) {
    TransferParams inverse;
    if (!InvertTransfer(copy.curves[i].params, &inverse)) {
      return false;
    }
    float error = 0.0f;
    for (const ToneCurve& own : profile->curves) {
      const float e = MaxInverseError(own, inverse);
      if (!(e <= error)) {
        error = e;
      }
    }
    // Worst errors of 0.02, 0.01 and 0.03 pick the second curve; a tie keeps the earlier one.
    if (best < 0 || error < best_error) {
      best = i;
      best_error = error;
    }
  }
  // Taken out first, because the loop also overwrites the entry it was chosen from.
  ToneCurve chosen;
  std::memcpy(&chosen, &copy.curves[best], sizeof(chosen));
  for (ToneCurve& c : copy.curves) {
    std::memcpy(&c, &chosen, sizeof(c));
  }
  std::memcpy(profile, &copy, sizeof(copy));
  return true;
}

}  // namespace kvcms
