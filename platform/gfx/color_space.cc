/*
 * Describes a colour encoding by four ids (primaries, transfer, matrix, range) plus raw floats for
 * custom primaries and curves, and derives from them the matrices and curves a conversion needs.
 * Linear light is relative, with 1.0 standing for SDR white, so absolute curves need the white
 * level in nits. ToLinear and FromLinear first ask for a parametric function and fall back to
 * explicit formulas for curves that form cannot express. SetCustom stores raw floats according to
 * the ids already set, so the ids must be final before it runs.
 */
#include "gfx/color_space.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>

#include "base/check.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/stringprintf.h"

namespace gfx {

namespace {

using PrimaryID = ColorSpace::PrimaryID;
using TransferID = ColorSpace::TransferID;
using MatrixID = ColorSpace::MatrixID;
using RangeID = ColorSpace::RangeID;

constexpr float kD65X = 0.3127f, kD65Y = 0.3290f;
// CIE illuminant C.
constexpr float kCX = 0.310f, kCY = 0.316f;

// BT.709 style curve (also BT.601 and BT.2020): the inverse of
// V = 1.099 L^0.45 - 0.099 above L = 0.018, 4.5 L below.
constexpr KvcmsTransferFunction kBT709Fn = {1.f / 0.45f, 1.f / 1.099f, 0.099f / 1.099f,
                                            1.f / 4.5f, 0.081f, 0, 0};
// The inverse of V = 1.1115 L^0.45 - 0.1115, with V = 4 L near black. The fifth value is the
// switch point on the signal side: 4 * 0.0228 = 0.0912.
constexpr KvcmsTransferFunction kSMPTE240MFn = {1.f / 0.45f, 1.f / 1.1115f, 0.1115f / 1.1115f,
                                                0.25f, 0.0912f, 0, 0};

constexpr KvcmsTransferFunction Gamma(float g) {
  return {g, 1, 0, 0, 0, 0, 0};
}

// LOG and LOG_SQRT of H.273: V = 1 + log10(L) / k above a threshold, else 0.
constexpr float kLogK = 2.0f, kLogMin = 0.01f;
// Each threshold is 10^-k, where the curve itself reaches zero: 1 + log10(0.01) / 2 = 0. Changing
// k without its threshold would put a jump at the dark end.
constexpr float kLogSqrtK = 2.5f, kLogSqrtMin = 0.0031622776f;

// HLG reference display: nominal peak and system gamma.
constexpr float kHLGPeakNits = 1000.f;
// ToLinear raises scene light to this power and FromLinear applies the reciprocal, so both must
// use the same value to round-trip.
constexpr float kHLGSystemGamma = 1.2f;

bool IsCustomTransfer(TransferID id) {
  return id == TransferID::CUSTOM || id == TransferID::CUSTOM_HDR;
}

// Accepts raw values from 1 to kMaxValue. An id made by casting a number can lie past the last
// enumerator, and zero is refused as well.
template <typename E>
bool InRange(E value) {
  const auto v = static_cast<uint8_t>(value);
  return v != 0 && v <= static_cast<uint8_t>(E::kMaxValue);
}

// The switch has no default, so a compiler can warn when an enumerator is added without a name.
// Values outside the enum reach the nullptr at the end, which IdText turns into a number.
const char* PrimaryName(PrimaryID id) {
  switch (id) {
    case PrimaryID::INVALID: return "INVALID";
    case PrimaryID::BT709: return "BT709";
    case PrimaryID::BT470M: return "BT470M";
    case PrimaryID::BT470BG: return "BT470BG";
    case PrimaryID::SMPTE170M: return "SMPTE170M";
    case PrimaryID::SMPTE240M: return "SMPTE240M";
    case PrimaryID::FILM: return "FILM";
    case PrimaryID::BT2020: return "BT2020";
    case PrimaryID::SMPTEST428_1: return "SMPTEST428_1";
    case PrimaryID::SMPTEST431_2: return "SMPTEST431_2";
    case PrimaryID::P3: return "P3";
    case PrimaryID::XYZ_D50: return "XYZ_D50";
    case PrimaryID::ADOBE_RGB: return "ADOBE_RGB";
    case PrimaryID::APPLE_GENERIC_RGB: return "APPLE_GENERIC_RGB";
    case PrimaryID::WIDE_GAMUT_COLOR_SPIN: return "WIDE_GAMUT_COLOR_SPIN";
    case PrimaryID::CUSTOM: return "CUSTOM";
  }
  return nullptr;
}

const char* TransferName(TransferID id) {
  switch (id) {
    case TransferID::INVALID: return "INVALID";
    case TransferID::BT709: return "BT709";
    case TransferID::BT709_APPLE: return "BT709_APPLE";
    case TransferID::GAMMA18: return "GAMMA18";
    case TransferID::GAMMA22: return "GAMMA22";
    case TransferID::GAMMA24: return "GAMMA24";
    case TransferID::GAMMA28: return "GAMMA28";
    case TransferID::SMPTE170M: return "SMPTE170M";
    case TransferID::SMPTE240M: return "SMPTE240M";
    case TransferID::LINEAR: return "LINEAR";
    case TransferID::LOG: return "LOG";
    case TransferID::LOG_SQRT: return "LOG_SQRT";
    case TransferID::IEC61966_2_4: return "IEC61966_2_4";
    case TransferID::BT1361_ECG: return "BT1361_ECG";
    case TransferID::SRGB: return "SRGB";
    case TransferID::BT2020_10: return "BT2020_10";
    case TransferID::BT2020_12: return "BT2020_12";
    case TransferID::PQ: return "PQ";
    case TransferID::SMPTEST428_1: return "SMPTEST428_1";
    case TransferID::HLG: return "HLG";
    case TransferID::SRGB_HDR: return "SRGB_HDR";
    case TransferID::LINEAR_HDR: return "LINEAR_HDR";
    case TransferID::CUSTOM: return "CUSTOM";
    case TransferID::CUSTOM_HDR: return "CUSTOM_HDR";
    case TransferID::PIECEWISE_HDR: return "PIECEWISE_HDR";
    case TransferID::SCRGB_LINEAR_80_NITS: return "SCRGB_LINEAR_80_NITS";
  }
  return nullptr;
}

const char* MatrixName(MatrixID id) {
  switch (id) {
    case MatrixID::INVALID: return "INVALID";
    case MatrixID::RGB: return "RGB";
    case MatrixID::BT709: return "BT709";
    case MatrixID::FCC: return "FCC";
    case MatrixID::BT470BG: return "BT470BG";
    case MatrixID::SMPTE170M: return "SMPTE170M";
    case MatrixID::SMPTE240M: return "SMPTE240M";
    case MatrixID::YCOCG: return "YCOCG";
    case MatrixID::BT2020_NCL: return "BT2020_NCL";
    case MatrixID::BT2020_CL: return "BT2020_CL";
    case MatrixID::YDZDX: return "YDZDX";
    case MatrixID::GBR: return "GBR";
  }
  return nullptr;
}

const char* RangeName(RangeID id) {
  switch (id) {
    case RangeID::INVALID: return "INVALID";
    case RangeID::LIMITED: return "LIMITED";
    case RangeID::FULL: return "FULL";
    case RangeID::DERIVED: return "DERIVED";
  }
  return nullptr;
}

// Prints the raw number when there is no name, so an out-of-range id still shows up in ToString.
template <typename E>
std::string IdText(const char* name, E id) {
  if (name)
    return name;
  return base::NumberToString(static_cast<int>(id));
}

std::string FloatList(const float* values, size_t count) {
  std::string out = "[";
  for (size_t i = 0; i < count; ++i) {
    if (i)
      out += ", ";
    out += base::StringPrintf("%g", values[i]);
  }
  return out + "]";
}

// A total order on floats for sorting: -0 equals 0, NaN sorts last.
int CompareFloat(float a, float b) {
  const bool a_nan = std::isnan(a), b_nan = std::isnan(b);
  // With plain < a NaN would look equivalent to every number, which breaks the strict weak
  // ordering sorted containers need. Two NaNs tie here, and a NaN against a number goes after it.
  if (a_nan || b_nan)
    return a_nan == b_nan ? 0 : (a_nan ? 1 : -1);
  return a < b ? -1 : (b < a ? 1 : 0);
}

// The shifted seed makes the result depend on order, so the same floats in other positions
// generally hash differently.
size_t HashCombine(size_t seed, size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

size_t HashFloat(float f) {
  f += 0.0f;  // -0 and 0 hash alike, as they compare equal.
  uint32_t bits;
  // Copying the bytes reads the bit pattern without breaking the aliasing rules.
  std::memcpy(&bits, &f, sizeof(bits));
  return bits;
}

// Kr and Kb of the YUV matrices that have them.
bool GetKrKb(MatrixID id, double* kr, double* kb) {
  // Matrices not defined by such a pair return false and leave both outputs unwritten, so the
  // caller must test the result before reading them.
  switch (id) {
    case MatrixID::BT709:
      *kr = 0.2126, *kb = 0.0722;
      return true;
    case MatrixID::FCC:
      *kr = 0.30, *kb = 0.11;
      return true;
    case MatrixID::BT470BG:
    case MatrixID::SMPTE170M:
      *kr = 0.299, *kb = 0.114;
      return true;
    case MatrixID::SMPTE240M:
      *kr = 0.212, *kb = 0.087;
      return true;
    case MatrixID::BT2020_NCL:
    case MatrixID::BT2020_CL:
      *kr = 0.2627, *kb = 0.0593;
      return true;
    default:
      return false;
  }
}

// The offset becomes the fourth column, so it is added after the 3x3 product and is in units of
// the output.
Transform RowMajor3x3(const double m[3][3], const double offset[3]) {
  return Transform::RowMajor(m[0][0], m[0][1], m[0][2], offset[0],
                             m[1][0], m[1][1], m[1][2], offset[1],
                             m[2][0], m[2][1], m[2][2], offset[2],
                             0, 0, 0, 1);
}

}  // namespace

ColorSpace::ColorSpace(PrimaryID primaries, TransferID transfer, MatrixID matrix, RangeID range)
    : primaries_(primaries), transfer_(transfer), matrix_(matrix), range_(range) {}

ColorSpace::ColorSpace(PrimaryID primaries,
                       TransferID transfer,
                       MatrixID matrix,
                       RangeID range,
                       const KvcmsMatrix3x3* custom_primary_matrix,
                       const KvcmsTransferFunction* custom_transfer_fn)
    : ColorSpace(primaries, transfer, matrix, range) {
  std::array<float, 9> m{};
  if (custom_primary_matrix)
    KvcmsMatrix3x3Get9(*custom_primary_matrix, m.data());
  std::array<float, 7> p{};
  if (custom_transfer_fn)
    KvcmsTransferFunctionGet7(*custom_transfer_fn, p.data());
  // A null pointer means the value was not given. SetCustom also drops values the ids do not use,
  // so a matrix passed along with named primaries is not stored.
  SetCustom(custom_primary_matrix ? m.data() : nullptr,
            custom_transfer_fn ? p.data() : nullptr);
}

ColorSpace::ColorSpace(PrimaryID primaries,
                       TransferID transfer,
                       MatrixID matrix,
                       RangeID range,
                       const std::array<float, 9>& custom_primary_matrix,
                       const std::array<float, 7>& transfer_params)
    : ColorSpace(primaries, transfer, matrix, range) {
  SetCustom(custom_primary_matrix.data(), transfer_params.data());
}

namespace {

bool NearlyEqual(const float* a, const float* b, int count) {
  for (int i = 0; i < count; ++i) {
    // Written as a negated <= so that a NaN on either side counts as a mismatch. The tolerance is
    // absolute, per element.
    if (!(std::fabs(a[i] - b[i]) <= 1e-3f))
      return false;
  }
  return true;
}

}  // namespace

// Starts as CUSTOM and swaps in a named id wherever the matrix or curve matches one within
// tolerance. Primaries and transfer are matched independently, so known primaries with an unknown
// curve keep just the curve as raw floats.
ColorSpace::ColorSpace(const KvColorSpace& kv_color_space, bool is_hdr)
    : ColorSpace(PrimaryID::CUSTOM,
                 is_hdr ? TransferID::CUSTOM_HDR : TransferID::CUSTOM,
                 MatrixID::RGB,
                 RangeID::FULL) {
  KvcmsMatrix3x3 to_xyzd50 = {};
  kv_color_space.toXYZD50(&to_xyzd50);
  KvcmsTransferFunction fn = {};
  kv_color_space.transferFn(&fn);
  float m[9];
  KvcmsMatrix3x3Get9(to_xyzd50, m);
  float p[7];
  KvcmsTransferFunctionGet7(fn, p);

  // The first match wins. P3 and SMPTEST431_2 have the same red, green and blue and differ in
  // their white point.
  for (PrimaryID id : {PrimaryID::BT709, PrimaryID::P3, PrimaryID::BT2020, PrimaryID::ADOBE_RGB,
                       PrimaryID::SMPTEST431_2}) {
    KvcmsMatrix3x3 named = {};
    float n[9];
    if (ColorSpace(id, TransferID::LINEAR).GetPrimaryMatrix(&named)) {
      KvcmsMatrix3x3Get9(named, n);
      if (NearlyEqual(m, n, 9)) {
        primaries_ = id;
        break;
      }
    }
  }
  // Several ids share one curve, and the one listed here stands for them: a space built from
  // SMPTE170M or BT2020_10 comes back as BT709.
  for (TransferID id : {TransferID::SRGB, TransferID::LINEAR, TransferID::GAMMA22,
                        TransferID::GAMMA24, TransferID::BT709}) {
    KvcmsTransferFunction named = {};
    float n[7];
    if (ColorSpace(PrimaryID::BT709, id).GetTransferFunction(&named)) {
      KvcmsTransferFunctionGet7(named, n);
      if (NearlyEqual(p, n, 7)) {
        transfer_ = id;
        break;
      }
    }
  }
  // The HDR ids use the same curves as SRGB and LINEAR, but IsHDR and FullRangeEncodedValues
  // return true for them, so the flag would be lost without this swap.
  if (is_hdr && transfer_ == TransferID::SRGB)
    transfer_ = TransferID::SRGB_HDR;
  else if (is_hdr && transfer_ == TransferID::LINEAR)
    transfer_ = TransferID::LINEAR_HDR;
  // Has to come after the matching: it reads the final ids and keeps raw floats just for those
  // still custom. Run earlier, it would leave floats in a space that ended up with named ids, and
  // operator< would tell it apart from the same space built by name.
  SetCustom(m, p);
}

// A null pointer leaves the stored values alone. PIECEWISE_HDR takes two parameters, the joint and
// the level, where a custom curve takes seven.
void ColorSpace::SetCustom(const float* primary_matrix, const float* transfer_params) {
  if (primaries_ == PrimaryID::CUSTOM && primary_matrix)
    std::copy(primary_matrix, primary_matrix + 9, custom_primary_matrix_.begin());
  if (transfer_params) {
    if (IsCustomTransfer(transfer_))
      std::copy(transfer_params, transfer_params + 7, transfer_params_.begin());
    else if (transfer_ == TransferID::PIECEWISE_HDR)
      std::copy(transfer_params, transfer_params + 2, transfer_params_.begin());
  }
}

bool ColorSpace::HasCustomTransferParams() const {
  return IsCustomTransfer(transfer_) || transfer_ == TransferID::PIECEWISE_HDR;
}

// static
ColorSpace ColorSpace::CreateSRGB() {
  return ColorSpace(PrimaryID::BT709, TransferID::SRGB);
}
// static
ColorSpace ColorSpace::CreateSRGBLinear() {
  return ColorSpace(PrimaryID::BT709, TransferID::LINEAR);
}
// static
ColorSpace ColorSpace::CreateExtendedSRGB() {
  return ColorSpace(PrimaryID::BT709, TransferID::SRGB_HDR);
}
// static
ColorSpace ColorSpace::CreateSCRGBLinear80Nits() {
  return ColorSpace(PrimaryID::BT709, TransferID::SCRGB_LINEAR_80_NITS);
}
// static
ColorSpace ColorSpace::CreateDisplayP3D65() {
  return ColorSpace(PrimaryID::P3, TransferID::SRGB);
}
// static
ColorSpace ColorSpace::CreateHDR10() {
  return ColorSpace(PrimaryID::BT2020, TransferID::PQ);
}
// static
ColorSpace ColorSpace::CreateHLG() {
  return ColorSpace(PrimaryID::BT2020, TransferID::HLG);
}
// static
ColorSpace ColorSpace::CreateREC709() {
  return ColorSpace(PrimaryID::BT709, TransferID::BT709, MatrixID::BT709, RangeID::LIMITED);
}
// static
ColorSpace ColorSpace::CreateREC601() {
  return ColorSpace(PrimaryID::SMPTE170M, TransferID::SMPTE170M, MatrixID::SMPTE170M,
                    RangeID::LIMITED);
}
// static
ColorSpace ColorSpace::CreateJpeg() {
  return ColorSpace(PrimaryID::BT709, TransferID::SRGB, MatrixID::SMPTE170M, RangeID::FULL);
}
// static
ColorSpace ColorSpace::CreateCustom(const KvcmsMatrix3x3& to_xyzd50, TransferID transfer) {
  return ColorSpace(PrimaryID::CUSTOM, transfer, MatrixID::RGB, RangeID::FULL, &to_xyzd50,
                    nullptr);
}
// static
ColorSpace ColorSpace::CreateCustom(const KvcmsMatrix3x3& to_xyzd50,
                                    const KvcmsTransferFunction& fn) {
  return ColorSpace(PrimaryID::CUSTOM, TransferID::CUSTOM, MatrixID::RGB, RangeID::FULL,
                    &to_xyzd50, &fn);
}
// static
ColorSpace ColorSpace::CreateCustom(const KvColorSpacePrimaries& primaries, TransferID transfer) {
  KvcmsMatrix3x3 m = {};
  // Chromaticities that give no matrix yield a default ColorSpace, which callers can detect with
  // IsValid.
  if (!primaries.toXYZD50(&m))
    return ColorSpace();
  return CreateCustom(m, transfer);
}
// static
ColorSpace ColorSpace::CreatePiecewiseHDR(PrimaryID primaries,
                                          float sdr_joint,
                                          float hdr_level,
                                          const KvcmsMatrix3x3* custom_primary_matrix) {
  ColorSpace cs(primaries, TransferID::PIECEWISE_HDR, MatrixID::RGB, RangeID::FULL,
                custom_primary_matrix, nullptr);
  // Written straight into the array because the constructor got no transfer parameters. Nothing is
  // checked here; a joint or level out of range shows up later as IsValid returning false.
  cs.transfer_params_[0] = sdr_joint;
  cs.transfer_params_[1] = hdr_level;
  return cs;
}

bool ColorSpace::IsValid() const {
  if (!InRange(primaries_) || !InRange(transfer_) || !InRange(matrix_) || !InRange(range_))
    return false;
  if (primaries_ == PrimaryID::CUSTOM) {
    KvcmsMatrix3x3 inv = {};
    // The inverse itself is discarded; the call tests that the matrix is not singular, as
    // converting into this space needs the inverse.
    if (!KvcmsMatrix3x3Invert(KvcmsMatrix3x3From9(custom_primary_matrix_.data()), &inv))
      return false;
  }
  if (IsCustomTransfer(transfer_) &&
      !KvcmsTransferFunctionIsValid(KvcmsTransferFunctionFrom7(transfer_params_.data())))
    return false;
  if (transfer_ == TransferID::PIECEWISE_HDR) {
    const float joint = transfer_params_[0], level = transfer_params_[1];
    // The negated comparisons also reject NaN. A joint of 0 or 1 would divide by zero in ToLinear,
    // and an infinite level would pass >= 1, hence the extra test.
    if (!(joint > 0 && joint < 1) || !(level >= 1) || !std::isfinite(level))
      return false;
  }
  return true;
}

bool ColorSpace::IsHDR() const {
  switch (transfer_) {
    case TransferID::PQ:
    case TransferID::HLG:
    case TransferID::SRGB_HDR:
    case TransferID::LINEAR_HDR:
    case TransferID::CUSTOM_HDR:
    case TransferID::PIECEWISE_HDR:
    case TransferID::SCRGB_LINEAR_80_NITS:
      return true;
    default:
      return false;
  }
}

bool ColorSpace::IsToneMappedByDefault() const {
  return transfer_ == TransferID::PQ || transfer_ == TransferID::HLG;
}

// These curves are tied to absolute nits, so their value relative to SDR white moves with the
// white level. The other transfers give the same linear result for any valid level.
bool ColorSpace::IsAffectedBySDRWhiteLevel() const {
  return transfer_ == TransferID::PQ || transfer_ == TransferID::HLG ||
         transfer_ == TransferID::SCRGB_LINEAR_80_NITS;
}

// Looks at the transfer id and not at range_: a LIMITED space with IEC61966_2_4 still returns
// true.
bool ColorSpace::FullRangeEncodedValues() const {
  switch (transfer_) {
    case TransferID::SRGB_HDR:
    case TransferID::LINEAR_HDR:
    case TransferID::CUSTOM_HDR:
    case TransferID::PIECEWISE_HDR:
    case TransferID::SCRGB_LINEAR_80_NITS:
    case TransferID::IEC61966_2_4:
    case TransferID::BT1361_ECG:
      return true;
    default:
      return false;
  }
}

bool ColorSpace::IsSuitableForBlending() const {
  return IsValid() && matrix_ == MatrixID::RGB && transfer_ != TransferID::PQ &&
         transfer_ != TransferID::HLG;
}

// Copies the whole object first, so custom primaries and curve parameters survive the change.
ColorSpace ColorSpace::GetWithMatrixAndRange(MatrixID matrix, RangeID range) const {
  ColorSpace result = *this;
  result.matrix_ = matrix;
  result.range_ = range;
  return result;
}

// Returns null for a valid space too when its curve has no parametric form, such as PQ, HLG, LOG
// or PIECEWISE_HDR. Matrix and range are not carried over, so a YUV space yields the colour space
// of its RGB values.
kv_sp<KvColorSpace> ColorSpace::ToKvColorSpace(std::optional<float> sdr_white_level) const {
  if (!IsValid())
    return nullptr;
  KvcmsMatrix3x3 to_xyzd50 = {};
  KvcmsTransferFunction fn = {};
  if (!GetPrimaryMatrix(&to_xyzd50))
    return nullptr;
  if (!GetTransferFunction(&fn, sdr_white_level.value_or(kDefaultSDRWhiteLevel)))
    return nullptr;
  return KvColorSpace::MakeRGB(fn, to_xyzd50);
}

ColorSpace ColorSpace::GetAsFullRangeRGB() const {
  return GetWithMatrixAndRange(MatrixID::RGB, RangeID::FULL);
}

// Returns false for XYZ_D50 and CUSTOM, which GetPrimaryMatrix handles before calling here, and
// for ids outside the enum. The output is then left unwritten.
bool ColorSpace::GetPrimaries(KvColorSpacePrimaries* p) const {
  switch (primaries_) {
    case PrimaryID::BT709:
      *p = kSRGBPrimaries;
      return true;
    case PrimaryID::BT470M:
      *p = {0.67f, 0.33f, 0.21f, 0.71f, 0.14f, 0.08f, kCX, kCY};
      return true;
    case PrimaryID::BT470BG:
      *p = {0.64f, 0.33f, 0.29f, 0.60f, 0.15f, 0.06f, kD65X, kD65Y};
      return true;
    case PrimaryID::SMPTE170M:
    case PrimaryID::SMPTE240M:
      *p = {0.630f, 0.340f, 0.310f, 0.595f, 0.155f, 0.070f, kD65X, kD65Y};
      return true;
    case PrimaryID::FILM:
      *p = {0.681f, 0.319f, 0.243f, 0.692f, 0.145f, 0.049f, kCX, kCY};
      return true;
    case PrimaryID::BT2020:
      *p = kBT2020Primaries;
      return true;
    // These primaries are the axes of XYZ itself, with the white at equal parts of all three.
    case PrimaryID::SMPTEST428_1:
      *p = {1.f, 0.f, 0.f, 1.f, 0.f, 0.f, 1.f / 3, 1.f / 3};
      return true;
    case PrimaryID::SMPTEST431_2:
      *p = {0.680f, 0.320f, 0.265f, 0.690f, 0.150f, 0.060f, 0.314f, 0.351f};
      return true;
    case PrimaryID::P3:
      *p = kDisplayP3Primaries;
      return true;
    case PrimaryID::ADOBE_RGB:
      *p = {0.64f, 0.33f, 0.21f, 0.71f, 0.15f, 0.06f, kD65X, kD65Y};
      return true;
    case PrimaryID::APPLE_GENERIC_RGB:
      *p = {0.63002f, 0.34000f, 0.29505f, 0.60498f, 0.15501f, 0.07701f, kD65X, kD65Y};
      return true;
    case PrimaryID::WIDE_GAMUT_COLOR_SPIN:
      // Test primaries whose hues are rotated: red where green was, etc.
      *p = {0.01f, 0.98f, 0.01f, 0.01f, 0.98f, 0.01f, kD65X, kD65Y};
      return true;
    default:
      return false;
  }
}

// The two ids that are defined by a matrix come first; the rest go through chromaticities, where
// the conversion can still fail and return false.
bool ColorSpace::GetPrimaryMatrix(KvcmsMatrix3x3* to_xyzd50) const {
  if (primaries_ == PrimaryID::XYZ_D50) {
    *to_xyzd50 = KvNamedGamut::kXYZ;
    return true;
  }
  if (primaries_ == PrimaryID::CUSTOM) {
    *to_xyzd50 = KvcmsMatrix3x3From9(custom_primary_matrix_.data());
    return true;
  }
  KvColorSpacePrimaries p;
  return GetPrimaries(&p) && p.toXYZD50(to_xyzd50);
}

// Succeeds for curves that fit the seven-parameter form and returns false, with the output
// untouched, for LOG, LOG_SQRT, PQ, HLG and PIECEWISE_HDR. ToLinear and FromLinear use that result
// to choose their own formulas. The white level matters to SCRGB_LINEAR_80_NITS alone.
bool ColorSpace::GetTransferFunction(KvcmsTransferFunction* fn, float sdr_white_level) const {
  switch (transfer_) {
    case TransferID::BT709:
    case TransferID::SMPTE170M:
    case TransferID::BT2020_10:
    case TransferID::BT2020_12:
    case TransferID::IEC61966_2_4:
    case TransferID::BT1361_ECG:
      *fn = kBT709Fn;
      return true;
    case TransferID::BT709_APPLE:
      *fn = Gamma(1.961f);
      return true;
    case TransferID::GAMMA18:
      *fn = Gamma(1.801f);
      return true;
    case TransferID::GAMMA22:
      *fn = KvNamedTransferFn::k2Dot2;
      return true;
    case TransferID::GAMMA24:
      *fn = Gamma(2.4f);
      return true;
    case TransferID::GAMMA28:
      *fn = Gamma(2.8f);
      return true;
    case TransferID::SMPTE240M:
      *fn = kSMPTE240MFn;
      return true;
    case TransferID::LINEAR:
    case TransferID::LINEAR_HDR:
      *fn = KvNamedTransferFn::kLinear;
      return true;
    case TransferID::SRGB:
    case TransferID::SRGB_HDR:
      *fn = KvNamedTransferFn::kSRGB;
      return true;
    // The factor moves inside the power, because the form is (a V)^g: a = (52.37 / 48)^(1 / 2.6),
    // about 1.034.
    case TransferID::SMPTEST428_1:
      // L = 52.37 / 48 * V^2.6.
      *fn = {2.6f, static_cast<float>(std::pow(52.37 / 48.0, 1.0 / 2.6)), 0, 0, 0, 0, 0};
      return true;
    case TransferID::SCRGB_LINEAR_80_NITS:
      // An encoded 1.0 means 80 nits, so with SDR white at 160 nits it becomes 0.5. The negated
      // comparison rejects NaN along with zero and negative levels.
      if (!(sdr_white_level > 0) || !std::isfinite(sdr_white_level))
        return false;
      *fn = {1, 80.f / sdr_white_level, 0, 0, 0, 0, 0};
      return true;
    case TransferID::CUSTOM:
    case TransferID::CUSTOM_HDR: {
      const KvcmsTransferFunction custom = KvcmsTransferFunctionFrom7(transfer_params_.data());
      // An invalid custom curve is reported as a failure, which makes ToLinear and FromLinear
      // return NaN.
      if (!KvcmsTransferFunctionIsValid(custom))
        return false;
      *fn = custom;
      return true;
    }
    default:
      return false;
  }
}

// Fails when the forward curve is not parametric or cannot be inverted; FromLinear then falls
// through to its own formulas.
bool ColorSpace::GetInverseTransferFunction(KvcmsTransferFunction* fn,
                                            float sdr_white_level) const {
  KvcmsTransferFunction forward = {};
  return GetTransferFunction(&forward, sdr_white_level) &&
         KvcmsTransferFunctionInvert(forward, fn);
}

// Returns light relative to SDR white, or NaN for a transfer with no curve or a bad white level.
// With white at 200 nits, an HLG signal of 1 gives 1000 / 200 = 5.
float ColorSpace::ToLinear(float v, float sdr_white_level) const {
  KvcmsTransferFunction fn = {};
  if (GetTransferFunction(&fn, sdr_white_level))
    return KvcmsTransferFunctionEval(fn, v);
  if (!(sdr_white_level > 0) || !std::isfinite(sdr_white_level))
    return NAN;
  switch (transfer_) {
    case TransferID::LOG:
      // At v = 0 the formula would give 10^-2 = 0.01, so black needs its own case. A signal of 0.5
      // gives 10^-1 = 0.1.
      return v > 0 ? std::pow(10.f, (v - 1) * kLogK) : 0.f;
    case TransferID::LOG_SQRT:
      return v > 0 ? std::pow(10.f, (v - 1) * kLogSqrtK) : 0.f;
    case TransferID::PQ:
      return PQToNits(v) / sdr_white_level;
    case TransferID::HLG:
      // The inverse OETF gives scene light and the system gamma turns it into display light. A
      // signal of 0.5 is 1/12 of scene light, and (1/12)^1.2 * 1000 is about 50.7 nits.
      return kHLGPeakNits * std::pow(HLGInverseOETF(v), kHLGSystemGamma) / sdr_white_level;
    case TransferID::PIECEWISE_HDR: {
      if (!IsValid())
        return NAN;
      const float joint = transfer_params_[0], level = transfer_params_[1];
      // Up to the joint the sRGB curve is squeezed into [0, joint] and reaches 1 there. Above it
      // the value rises in a straight line from 1 to the level: with joint 0.5 and level 4, v =
      // 0.75 gives 1 + 0.5 * 3 = 2.5.
      if (v <= joint)
        return KvcmsTransferFunctionEval(KvNamedTransferFn::kSRGB, v / joint);
      return 1 + (v - joint) / (1 - joint) * (level - 1);
    }
    default:
      return NAN;
  }
}

// Mirrors ToLinear branch by branch, so a change to one formula needs its counterpart here. PQ and
// HLG clamp, so light above 10000 or 1000 nits encodes as 1 and does not round-trip.
float ColorSpace::FromLinear(float l, float sdr_white_level) const {
  KvcmsTransferFunction fn = {};
  if (GetInverseTransferFunction(&fn, sdr_white_level))
    return KvcmsTransferFunctionEval(fn, l);
  if (!(sdr_white_level > 0) || !std::isfinite(sdr_white_level))
    return NAN;
  switch (transfer_) {
    case TransferID::LOG:
      return l < kLogMin ? 0.f : 1 + std::log10(l) / kLogK;
    case TransferID::LOG_SQRT:
      return l < kLogSqrtMin ? 0.f : 1 + std::log10(l) / kLogSqrtK;
    case TransferID::PQ:
      return NitsToPQ(l * sdr_white_level);
    case TransferID::HLG: {
      // Zero and negative light both become 0, because a negative base with a fractional exponent
      // gives NaN.
      const float scene = l > 0 ? l * sdr_white_level / kHLGPeakNits : 0.f;
      return HLGOETF(std::pow(scene, 1 / kHLGSystemGamma));
    }
    case TransferID::PIECEWISE_HDR: {
      if (!IsValid())
        return NAN;
      const float joint = transfer_params_[0], level = transfer_params_[1];
      KvcmsTransferFunction inv = {};
      if (l <= 1 && KvcmsTransferFunctionInvert(KvNamedTransferFn::kSRGB, &inv))
        return joint * KvcmsTransferFunctionEval(inv, l);
      // A level of 1 leaves no HDR segment, and the division below would be by zero, so brighter
      // light gets the top signal. Otherwise, with joint 0.5 and level 4, l = 2.5 returns 0.5 +
      // 1.5 / 3 * 0.5 = 0.75.
      if (level <= 1)
        return 1;
      return joint + (l - 1) / (level - 1) * (1 - joint);
    }
    default:
      return NAN;
  }
}

// Builds the matrix from RGB to the stored channels, so decoding needs its inverse. Chroma rows
// get an offset of 0.5 to move signed differences into [0, 1]; GBR just reorders the channels and
// needs none.
Transform ColorSpace::GetTransferMatrix() const {
  const double zero[3] = {0, 0, 0};
  const double half[3] = {0, 0.5, 0.5};
  switch (matrix_) {
    case MatrixID::GBR: {
      const double m[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
      return RowMajor3x3(m, zero);
    }
    case MatrixID::YCOCG: {
      // The second output is the green difference and the third the red minus blue one.
      const double m[3][3] = {{0.25, 0.5, 0.25}, {-0.25, 0.5, -0.25}, {0.5, 0, -0.5}};
      return RowMajor3x3(m, half);
    }
    case MatrixID::YDZDX: {
      // The middle input passes straight through as luma; the other two outputs are its scaled
      // differences from the third and first inputs.
      const double m[3][3] = {{0, 1, 0}, {0, -0.5, 0.5 * 0.986566}, {0.5, -0.5 * 0.991902, 0}};
      return RowMajor3x3(m, half);
    }
    default:
      break;
  }
  double kr, kb;
  if (!GetKrKb(matrix_, &kr, &kb))
    return Transform();
  const double kg = 1 - kr - kb;
  // These divisors scale each colour difference to span -0.5 to 0.5. For BT709 u = 1.8556, so pure
  // blue gives 0.9278 / 1.8556 = 0.5, or 1 after the offset. Both chroma rows sum to zero, which
  // puts greys at exactly 0.5.
  const double u = 2 * (1 - kb), v = 2 * (1 - kr);
  const double m[3][3] = {{kr, kg, kb}, {-kr / u, -kg / u, (1 - kb) / u}, {(1 - kr) / v, -kg / v, -kb / v}};
  return RowMajor3x3(m, half);
}

// Maps values normalised by the largest code of the bit depth to nominal ones, where black is 0,
// white is 1 and neutral chroma is 0.5. It applies to stored values, before the inverse of
// GetTransferMatrix.
Transform ColorSpace::GetRangeAdjustMatrix(int bit_depth) const {
  DCHECK(bit_depth >= 8 && bit_depth <= 16) << "bit depth " << bit_depth;
  // DCHECK can compile to nothing, so the clamp keeps the shifts and scales below within the
  // supported depths.
  bit_depth = std::clamp(bit_depth, 8, 16);
  const double max = std::ldexp(1.0, bit_depth) - 1;
  const double step = std::ldexp(1.0, bit_depth - 8);
  // Ids with no usable matrix count as RGB, so their three channels share one scale and get no
  // chroma offset.
  const bool is_rgb = matrix_ == MatrixID::RGB || matrix_ == MatrixID::GBR ||
                      matrix_ == MatrixID::INVALID ||
                      static_cast<uint8_t>(matrix_) > static_cast<uint8_t>(MatrixID::kMaxValue);
  double scale[3] = {1, 1, 1};
  double offset[3] = {0, 0, 0};
  // DERIVED and INVALID take the other path and are treated as full range; for RGB that leaves the
  // identity.
  if (range_ == RangeID::LIMITED) {
    for (int i = 0; i < 3; ++i) {
      // Luma and RGB run from code 16 to 235, chroma from 16 to 240, in 8-bit steps.
      const double span = (is_rgb || i == 0) ? 219 : 224;
      // For 10-bit luma, step = 4 and the scale is 1023 / 876. Code 940 gives 940 / 876 - 16 / 219
      // = 1 and code 64 gives 0. The step cancels in the offset, so that is the same at any depth.
      scale[i] = max / (span * step);
      offset[i] = -16 / span;
    }
  } else if (!is_rgb) {
    // Full-range chroma is centred on 2^(n-1), slightly above 0.5.
    offset[1] = offset[2] = 0.5 - std::ldexp(1.0, bit_depth - 1) / max;
  }
  const double m[3][3] = {{scale[0], 0, 0}, {0, scale[1], 0}, {0, 0, scale[2]}};
  return RowMajor3x3(m, offset);
}

std::string ColorSpace::ToString() const {
  std::string out = "{primaries:" + IdText(PrimaryName(primaries_), primaries_) +
                    ", transfer:" + IdText(TransferName(transfer_), transfer_) +
                    ", matrix:" + IdText(MatrixName(matrix_), matrix_) +
                    ", range:" + IdText(RangeName(range_), range_);
  // Raw floats are printed just when the ids use them, and PIECEWISE_HDR shows the two it reads.
  if (primaries_ == PrimaryID::CUSTOM)
    out += ", custom_primary_matrix:" + FloatList(custom_primary_matrix_.data(), 9);
  if (IsCustomTransfer(transfer_))
    out += ", transfer_params:" + FloatList(transfer_params_.data(), 7);
  else if (transfer_ == TransferID::PIECEWISE_HDR)
    out += ", transfer_params:" + FloatList(transfer_params_.data(), 2);
  return out + "}";
}

size_t ColorSpace::GetHash() const {
  // Each id takes its own byte, so spaces without custom data hash differently whenever an id
  // differs.
  size_t h = static_cast<size_t>(primaries_) | static_cast<size_t>(transfer_) << 8 |
             static_cast<size_t>(matrix_) << 16 | static_cast<size_t>(range_) << 24;
  if (primaries_ == PrimaryID::CUSTOM)
    for (float f : custom_primary_matrix_)
      h = HashCombine(h, HashFloat(f));
  // Parameters are mixed in just for transfers that use them. The same condition must hold
  // wherever they are stored, or equal spaces could hash apart.
  if (HasCustomTransferParams())
    for (float f : transfer_params_)
      h = HashCombine(h, HashFloat(f));
  return h;
}

bool operator<(const ColorSpace& a, const ColorSpace& b) {
  const auto ids = [](const ColorSpace& c) {
    return std::array<uint8_t, 4>{static_cast<uint8_t>(c.primaries_),
                                  static_cast<uint8_t>(c.transfer_),
                                  static_cast<uint8_t>(c.matrix_),
                                  static_cast<uint8_t>(c.range_)};
  };
  // The ids decide first, and the raw floats break ties between spaces with the same four ids.
  if (ids(a) != ids(b))
    return ids(a) < ids(b);
  // The floats are compared whatever the ids are, which relies on unused entries keeping their
  // defaults. A nonzero result settles the order at the first difference; if none is found,
  // neither space is less.
  for (size_t i = 0; i < 9; ++i)
    if (int c = CompareFloat(a.custom_primary_matrix_[i], b.custom_primary_matrix_[i]))
      return c < 0;
  for (size_t i = 0; i < 7; ++i)
    if (int c = CompareFloat(a.transfer_params_[i], b.transfer_params_[i]))
      return c < 0;
  return false;
}

std::ostream& operator<<(std::ostream& out, const ColorSpace& color_space) {
  return out << color_space.ToString();
}

}  // namespace gfx
