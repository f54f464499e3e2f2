#ifndef KELVAR_CORE_KV_COLOR_SPACE_H_
#define KELVAR_CORE_KV_COLOR_SPACE_H_

#include <cstdint>

#include "colormgmt/kvcms/kvcms.h"
#include "kelvar/core/kv_ref_cnt.h"

// Parametric transfer function, encoded value x to linear value y:
//   y = c * x + f            for 0 <= x < d
//   y = (a * x + b)^g + e    for x >= d
// Negative inputs mirror positive ones (the sign is carried through), so
// extended-range values keep their sign; a negative power base counts as 0.
// The colour-management module's own type.
using KvcmsTransferFunction = kvcms::TransferParams;

// Row-major 3x3 matrix; applied to column vectors (r, g, b). The
// colour-management module's own type.
using KvcmsMatrix3x3 = kvcms::Mat3;

// The seven parameters in the order g, a, b, c, d, e, f, and back.
void KvcmsTransferFunctionGet7(const KvcmsTransferFunction& tf, float out[7]);
KvcmsTransferFunction KvcmsTransferFunctionFrom7(const float in[7]);
// The nine entries row by row, and back.
void KvcmsMatrix3x3Get9(const KvcmsMatrix3x3& m, float out[9]);
KvcmsMatrix3x3 KvcmsMatrix3x3From9(const float in[9]);

// The product a * b, which applies b first.
KvcmsMatrix3x3 KvcmsMatrix3x3Concat(const KvcmsMatrix3x3& a, const KvcmsMatrix3x3& b);
// False (and |inverse| untouched) when m is singular or the result is not
// finite as floats.
bool KvcmsMatrix3x3Invert(const KvcmsMatrix3x3& m, KvcmsMatrix3x3* inverse);

// True when the parameters are finite and describe a curve of the form above
// that can be inverted: g > 0, a > 0, c >= 0, d >= 0, a linear piece that is
// not flat when it is used (d > 0), and a power base a * d + b not negative.
bool KvcmsTransferFunctionIsValid(const KvcmsTransferFunction& tf);
// Evaluated in double precision; NaN gives NaN.
float KvcmsTransferFunctionEval(const KvcmsTransferFunction& tf, float x);
// The inverse curve (linear to encoded) in the same parametric form; false
// (and |inv| untouched) when tf is not valid or has no such inverse.
bool KvcmsTransferFunctionInvert(const KvcmsTransferFunction& tf, KvcmsTransferFunction* inv);

namespace KvNamedTransferFn {
constexpr KvcmsTransferFunction kSRGB = {2.4f, 1 / 1.055f, 0.055f / 1.055f, 1 / 12.92f, 0.04045f,
                                         0.0f, 0.0f};
constexpr KvcmsTransferFunction k2Dot2 = {2.2f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
constexpr KvcmsTransferFunction kLinear = {1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
constexpr KvcmsTransferFunction kRec2020 = {2.22222f, 0.909672f, 0.0903276f, 0.222222f,
                                            0.0812429f, 0.0f, 0.0f};
}  // namespace KvNamedTransferFn

// RGB to XYZ matrices of the common primaries, chromatically adapted to D50.
namespace KvNamedGamut {
constexpr KvcmsMatrix3x3 kSRGB = {{{0.436028045f, 0.385100967f, 0.143090988f},
                                   {0.222478512f, 0.716897359f, 0.060624129f},
                                   {0.013926382f, 0.097092169f, 0.714191449f}}};
constexpr KvcmsMatrix3x3 kAdobeRGB = {{{0.609722322f, 0.205263939f, 0.149233740f},
                                       {0.311104106f, 0.625669233f, 0.063226661f},
                                       {0.019474036f, 0.060884997f, 0.744850966f}}};
constexpr KvcmsMatrix3x3 kDisplayP3 = {{{0.515102140f, 0.291964806f, 0.157153055f},
                                        {0.241181839f, 0.692236281f, 0.066581880f},
                                        {-0.001049390f, 0.041881776f, 0.784377614f}}};
constexpr KvcmsMatrix3x3 kRec2020 = {{{0.673458927f, 0.165660894f, 0.125100178f},
                                      {0.279033287f, 0.675337910f, 0.045628803f},
                                      {-0.001931364f, 0.029979404f, 0.797161960f}}};
constexpr KvcmsMatrix3x3 kXYZ = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
}  // namespace KvNamedGamut

// Chromaticities (CIE xy) of the three primaries and the white point.
struct KvColorSpacePrimaries {
  float fRX = 0, fRY = 0;
  float fGX = 0, fGY = 0;
  float fBX = 0, fBY = 0;
  float fWX = 0, fWY = 0;

  bool operator==(const KvColorSpacePrimaries&) const = default;

  // The RGB to XYZ matrix of these primaries, adapted from the white point to
  // D50 with the Bradford transform, computed in double precision. False (and
  // |to_xyzd50| untouched) for chromaticities outside [0, 1], a white point
  // with y = 0, or primaries that do not span a space. A primary with y = 0
  // (no luminance, such as the X and Z axes of XYZ itself) is fine: only its
  // direction matters.
  bool toXYZD50(KvcmsMatrix3x3* to_xyzd50) const;
};

// An RGB colour space: a transfer function and a gamut (RGB to XYZ D50).
// Immutable and shared; compare with KvColorSpace::Equals.
class KvColorSpace : public KvNVRefCnt<KvColorSpace> {
 public:
  // Process-wide instances.
  static kv_sp<KvColorSpace> MakeSRGB();
  static kv_sp<KvColorSpace> MakeSRGBLinear();
  // Null when the transfer function is not valid or the matrix is singular or
  // not finite. Values within 0.001 of sRGB (or linear sRGB) give the shared
  // instance.
  static kv_sp<KvColorSpace> MakeRGB(const KvcmsTransferFunction& transfer_fn,
                                     const KvcmsMatrix3x3& to_xyzd50);

  void transferFn(KvcmsTransferFunction* fn) const { *fn = fTransferFn; }
  void transferFn(float gabcdef[7]) const { KvcmsTransferFunctionGet7(fTransferFn, gabcdef); }
  void invTransferFn(KvcmsTransferFunction* fn) const { *fn = fInvTransferFn; }
  bool toXYZD50(KvcmsMatrix3x3* to_xyzd50) const {
    *to_xyzd50 = fToXYZD50;
    return true;
  }
  // Matrix taking linear RGB of this space to linear RGB of dst.
  void gamutTransformTo(const KvColorSpace* dst, KvcmsMatrix3x3* src_to_dst) const;

  bool isSRGB() const;
  bool gammaIsLinear() const;
  bool gammaCloseToSRGB() const;

  kv_sp<KvColorSpace> makeLinearGamma() const;
  kv_sp<KvColorSpace> makeSRGBGamma() const;

  uint32_t transferFnHash() const { return fTransferFnHash; }
  uint32_t toXYZD50Hash() const { return fToXYZD50Hash; }
  uint64_t hash() const { return (static_cast<uint64_t>(fTransferFnHash) << 32) | fToXYZD50Hash; }

  // Null equals only null.
  static bool Equals(const KvColorSpace* a, const KvColorSpace* b);

 private:
  friend class KvNVRefCnt<KvColorSpace>;
  KvColorSpace(const KvcmsTransferFunction& transfer_fn, const KvcmsMatrix3x3& to_xyzd50,
               const KvcmsTransferFunction& inv_transfer_fn);
  ~KvColorSpace() = default;

  KvcmsTransferFunction fTransferFn = {};
  KvcmsTransferFunction fInvTransferFn = {};
  KvcmsMatrix3x3 fToXYZD50 = {};
  uint32_t fTransferFnHash;
  uint32_t fToXYZD50Hash;
};

#endif  // KELVAR_CORE_KV_COLOR_SPACE_H_
