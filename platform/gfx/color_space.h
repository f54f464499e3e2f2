#ifndef GFX_COLOR_SPACE_H_
#define GFX_COLOR_SPACE_H_

#include <stddef.h>
#include <stdint.h>

#include <array>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "gfx/color_math.h"
#include "gfx/geometry/transform.h"

namespace gfx {

// How pixel values map to colours: primaries, transfer function, the YUV
// matrix (RGB for no matrix) and the range of the encoded values.
//
// The four ids are one byte each and are stored as given, so a value out of
// range can be held (and IsValid() is false for it). A default-constructed
// colour space has every id INVALID and all custom parameters zero.
//
// Custom primaries are a row-major 3x3 matrix from linear RGB to XYZ (D50
// white); custom transfer functions are seven parameters g, a, b, c, d, e, f
// (see KvcmsTransferFunction). These are kept only for the ids that use them
// (PrimaryID::CUSTOM; TransferID::CUSTOM, CUSTOM_HDR and PIECEWISE_HDR) and
// are zero otherwise, so equality and hashing depend on them only there.
class ColorSpace {
 public:
  enum class PrimaryID : uint8_t {
    INVALID = 0,
    BT709 = 1,
    BT470M = 2,
    BT470BG = 3,
    SMPTE170M = 4,
    SMPTE240M = 5,
    FILM = 6,
    BT2020 = 7,
    SMPTEST428_1 = 8,
    SMPTEST431_2 = 9,
    P3 = 10,
    XYZ_D50 = 11,
    ADOBE_RGB = 12,
    APPLE_GENERIC_RGB = 13,
    WIDE_GAMUT_COLOR_SPIN = 14,
    CUSTOM = 15,
    kMaxValue = CUSTOM,
  };

  enum class TransferID : uint8_t {
    INVALID = 0,
    BT709 = 1,
    BT709_APPLE = 2,
    GAMMA18 = 3,
    GAMMA22 = 4,
    GAMMA24 = 5,
    GAMMA28 = 6,
    SMPTE170M = 7,
    SMPTE240M = 8,
    LINEAR = 9,
    LOG = 10,
    LOG_SQRT = 11,
    IEC61966_2_4 = 12,
    BT1361_ECG = 13,
    SRGB = 14,
    BT2020_10 = 15,
    BT2020_12 = 16,
    PQ = 17,
    SMPTEST428_1 = 18,
    HLG = 19,
    // sRGB extended to values below 0 and above 1.
    SRGB_HDR = 20,
    // Linear, extended to values above 1.
    LINEAR_HDR = 21,
    // Parametric, from the seven stored parameters.
    CUSTOM = 22,
    CUSTOM_HDR = 23,
    // sRGB up to a joint, then linear up to an HDR level (two parameters).
    PIECEWISE_HDR = 24,
    // Linear with 1.0 at 80 nits.
    SCRGB_LINEAR_80_NITS = 25,
    kMaxValue = SCRGB_LINEAR_80_NITS,
  };

  enum class MatrixID : uint8_t {
    INVALID = 0,
    RGB = 1,
    BT709 = 2,
    FCC = 3,
    BT470BG = 4,
    SMPTE170M = 5,
    SMPTE240M = 6,
    YCOCG = 7,
    BT2020_NCL = 8,
    BT2020_CL = 9,
    YDZDX = 10,
    GBR = 11,
    kMaxValue = GBR,
  };

  enum class RangeID : uint8_t {
    INVALID = 0,
    // Video range: 16-235 for luma and 16-240 for chroma (8 bits).
    LIMITED = 1,
    FULL = 2,
    // Full range, given by the transfer and matrix.
    DERIVED = 3,
    kMaxValue = DERIVED,
  };

  // The luminance of SDR white, in nits, unless a display says otherwise.
  static constexpr float kDefaultSDRWhiteLevel = 203.f;

  constexpr ColorSpace() = default;
  ColorSpace(PrimaryID primaries,
             TransferID transfer,
             MatrixID matrix = MatrixID::RGB,
             RangeID range = RangeID::FULL);
  // The RGB full-range space of a 2D-library colour space: named primaries
  // and transfers where its values are within 1e-3 of one (sRGB and linear
  // become SRGB_HDR and LINEAR_HDR with |is_hdr|), custom ones otherwise.
  explicit ColorSpace(const KvColorSpace& kv_color_space, bool is_hdr = false);
  // With custom parameters; each may be null, and each is kept only when the
  // matching id is a custom one.
  ColorSpace(PrimaryID primaries,
             TransferID transfer,
             MatrixID matrix,
             RangeID range,
             const KvcmsMatrix3x3* custom_primary_matrix,
             const KvcmsTransferFunction* custom_transfer_fn);
  // From the stored form: the ids and the raw 9 + 7 floats (see above for
  // which of them are kept).
  ColorSpace(PrimaryID primaries,
             TransferID transfer,
             MatrixID matrix,
             RangeID range,
             const std::array<float, 9>& custom_primary_matrix,
             const std::array<float, 7>& transfer_params);

  static ColorSpace CreateSRGB();
  static ColorSpace CreateSRGBLinear();
  // sRGB curve extended beyond [0, 1] (HDR-capable, suitable for blending).
  static ColorSpace CreateExtendedSRGB();
  static ColorSpace CreateSCRGBLinear80Nits();
  static ColorSpace CreateDisplayP3D65();
  // BT.2020 primaries with the PQ curve.
  static ColorSpace CreateHDR10();
  // BT.2020 primaries with the HLG curve.
  static ColorSpace CreateHLG();
  // YUV presets: BT.709 and BT.601 limited range, JPEG full range.
  static ColorSpace CreateREC709();
  static ColorSpace CreateREC601();
  static ColorSpace CreateJpeg();
  // RGB, full range, custom primaries.
  static ColorSpace CreateCustom(const KvcmsMatrix3x3& to_xyzd50, TransferID transfer);
  static ColorSpace CreateCustom(const KvcmsMatrix3x3& to_xyzd50, const KvcmsTransferFunction& fn);
  // Primaries from chromaticities; an invalid colour space when
  // KvColorSpacePrimaries::toXYZD50 refuses them.
  static ColorSpace CreateCustom(const KvColorSpacePrimaries& primaries, TransferID transfer);
  // sRGB up to |sdr_joint| (0 < joint < 1), then linear up to |hdr_level|
  // (at least 1) at an encoded 1.
  static ColorSpace CreatePiecewiseHDR(PrimaryID primaries,
                                       float sdr_joint,
                                       float hdr_level,
                                       const KvcmsMatrix3x3* custom_primary_matrix = nullptr);

  PrimaryID GetPrimaryID() const { return primaries_; }
  TransferID GetTransferID() const { return transfer_; }
  MatrixID GetMatrixID() const { return matrix_; }
  RangeID GetRangeID() const { return range_; }
  const std::array<float, 9>& custom_primary_matrix() const { return custom_primary_matrix_; }
  const std::array<float, 7>& transfer_params() const { return transfer_params_; }

  // Every id known and not INVALID, and the custom parameters usable: an
  // invertible primary matrix, and a transfer function that
  // KvcmsTransferFunctionIsValid accepts.
  bool IsValid() const;
  // An HDR transfer: values above 1 (or absolute luminances) are meaningful.
  bool IsHDR() const;
  // PQ and HLG content, which is tone-mapped to the display by default.
  bool IsToneMappedByDefault() const;
  // Converting to or from this space depends on the SDR white level.
  bool IsAffectedBySDRWhiteLevel() const;
  // Encoded values outside [0, 1] are meaningful (extended transfers).
  bool FullRangeEncodedValues() const;
  // Compositing may blend in this space: a valid RGB space whose transfer is
  // neither PQ nor HLG.
  bool IsSuitableForBlending() const;

  ColorSpace GetWithMatrixAndRange(MatrixID matrix, RangeID range) const;
  // The same primaries and transfer as RGB in full range.
  ColorSpace GetAsFullRangeRGB() const;
  // The 2D library's colour space of the primaries and transfer (the matrix
  // and range describe the encoding, not the space, and are not looked at);
  // the transfer's parametric form at |sdr_white_level| when given. Null for
  // invalid spaces and for curves without a parametric form.
  kv_sp<KvColorSpace> ToKvColorSpace(std::optional<float> sdr_white_level = std::nullopt) const;

  // The chromaticities of a named primaries id; false for INVALID, CUSTOM,
  // XYZ_D50 and unknown values.
  bool GetPrimaries(KvColorSpacePrimaries* primaries) const;
  // Linear RGB to XYZ (D50 white); false for INVALID and unknown values.
  bool GetPrimaryMatrix(KvcmsMatrix3x3* to_xyzd50) const;
  // The parametric form of the transfer from encoded to linear values, with
  // linear 1.0 at SDR white. False for curves that have none (PQ, HLG, LOG,
  // LOG_SQRT, PIECEWISE_HDR) and invalid ids.
  bool GetTransferFunction(KvcmsTransferFunction* fn,
                           float sdr_white_level = kDefaultSDRWhiteLevel) const;
  bool GetInverseTransferFunction(KvcmsTransferFunction* fn,
                                  float sdr_white_level = kDefaultSDRWhiteLevel) const;
  // Any transfer, from encoded to linear (1.0 at SDR white, |sdr_white_level|
  // nits) and back. PQ is absolute; HLG assumes a 1000-nit display with the
  // system gamma 1.2 applied per channel. NaN for invalid transfers.
  float ToLinear(float encoded, float sdr_white_level = kDefaultSDRWhiteLevel) const;
  float FromLinear(float linear, float sdr_white_level = kDefaultSDRWhiteLevel) const;

  // Full-range RGB (0..1) to YUV (0..1, chroma centred on 0.5) by the
  // matrix; identity for RGB, a permutation for GBR. BT2020_CL uses the
  // non-constant-luminance coefficients.
  Transform GetTransferMatrix() const;
  // Encoded values of |bit_depth| bits, normalised to 0..1, to the full
  // range that GetTransferMatrix() works in. Identity for FULL and DERIVED
  // RGB.
  Transform GetRangeAdjustMatrix(int bit_depth) const;

  std::string ToString() const;
  size_t GetHash() const;

  friend bool operator==(const ColorSpace&, const ColorSpace&) = default;
  friend bool operator<(const ColorSpace& a, const ColorSpace& b);

 private:
  void SetCustom(const float* primary_matrix, const float* transfer_params);
  bool HasCustomTransferParams() const;

  PrimaryID primaries_ = PrimaryID::INVALID;
  TransferID transfer_ = TransferID::INVALID;
  MatrixID matrix_ = MatrixID::INVALID;
  RangeID range_ = RangeID::INVALID;
  std::array<float, 9> custom_primary_matrix_{};
  std::array<float, 7> transfer_params_{};
};

std::ostream& operator<<(std::ostream& out, const ColorSpace& color_space);

}  // namespace gfx

template <>
struct std::hash<gfx::ColorSpace> {
  size_t operator()(const gfx::ColorSpace& cs) const { return cs.GetHash(); }
};

#endif  // GFX_COLOR_SPACE_H_
