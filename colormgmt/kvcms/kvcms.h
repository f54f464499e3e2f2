// kvcms: ICC colour management.
//
// Profiles are read from caller-owned bytes into a plain `ParsedProfile`
// record without allocating or copying tag data; the record (and the table
// curves and grids it describes) points into the buffer, which must outlive
// it. Pixels convert between profiles, pixel layouts and alpha modes with
// `ConvertPixels`, which compiles a short program of operations and runs it
// 4, 8 or 16 pixels at a time, the width chosen once from the processor.
//
// Every operation reports failure by returning false (or +infinity for an
// error measure); nothing logs, throws or allocates. All arithmetic is single
// precision, and the fast log2/exp2/pow approximations below are used
// everywhere, so parse-time and per-pixel results agree bit for bit.
#ifndef COLORMGMT_KVCMS_KVCMS_H_
#define COLORMGMT_KVCMS_KVCMS_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "colormgmt/kvcms/kvcms_export.h"

namespace kvcms {

// ---------------------------------------------------------------------------
// Matrices.

// 3x3, row-major; applied to column vectors. Layout-compatible with the 2D
// library's KvcmsMatrix3x3.
struct Mat3 {
  float vals[3][3];

  friend bool operator==(const Mat3&, const Mat3&) = default;
};

// 3 rows of 4; the fourth column is an offset added after the 3x3 product.
struct Mat3x4 {
  float vals[3][4];
};

// Inverted in double precision; false when singular, when the reciprocal of
// the determinant leaves the float range, or when any entry is not finite.
KVCMS_EXPORT bool InvertMat3(const Mat3& src, Mat3* dst);
// a * b (b applies first).
KVCMS_EXPORT Mat3 MultiplyMat3(const Mat3& a, const Mat3& b);
// Bradford adaptation from the white (x, y) to D50. False for a chromaticity
// outside [0, 1] or a result that is not finite (a white with y = 0).
KVCMS_EXPORT bool AdaptWhiteToD50(float wx, float wy, Mat3* to_d50);
// Linear RGB to XYZ D50 for three primaries and a white point.
KVCMS_EXPORT bool PrimariesToPcsMatrix(float rx, float ry, float gx, float gy, float bx, float by,
                                       float wx, float wy, Mat3* to_xyzd50);

// ---------------------------------------------------------------------------
// Transfer functions and curves.

// g, a, b, c, d, e, f. g >= 0: c*x + f for x < d, (a*x + b)^g + e otherwise.
// g = -2, -3, -4 mark the PQ-like, HLG-like and inverse-HLG-like families.
// Odd-symmetric for negative x. Layout-compatible with KvcmsTransferFunction.
struct TransferParams {
  float g, a, b, c, d, e, f;

  friend bool operator==(const TransferParams&, const TransferParams&) = default;
};

enum class TransferKind : int {
  kInvalid = 0,
  kSrgbLike = 1,
  kPqLike = 2,
  kHlgLike = 3,
  kHlgInverseLike = 4,
};

// A / B / C / D / E / F of (max(A + B*x^C, 0) / (D + E*x^C))^F.
struct PqLikeNumbers {
  float A, B, C, D, E, F;
};
// R, G, a', b', c' and K - 1 (kept in a to f).
struct HlgLikeNumbers {
  float R, G, a, b, c, K_minus_1;
};

// A parametric curve when `entry_count` is 0, else a table of `entry_count`
// samples at `table8` (bytes), or big-endian u16 at `table16` when `table8`
// is null. Tables point into a profile buffer.
struct ToneCurve {
  uint32_t entry_count;
  union {
    TransferParams params;
    struct {
      const uint8_t* table8;
      const uint8_t* table16;
    };
  };
};

KVCMS_EXPORT const TransferParams* SrgbTransfer();
KVCMS_EXPORT const TransferParams* SrgbInverseTransfer();
KVCMS_EXPORT const TransferParams* IdentityTransfer();

KVCMS_EXPORT TransferKind ClassifyTransfer(const TransferParams& p, PqLikeNumbers* pq = nullptr,
                                           HlgLikeNumbers* hlg = nullptr);
KVCMS_EXPORT bool IsSrgbLikeTransfer(const TransferParams& p);
KVCMS_EXPORT bool IsPqLikeTransfer(const TransferParams& p);
KVCMS_EXPORT bool IsHlgLikeTransfer(const TransferParams& p);
KVCMS_EXPORT bool MakePqLikeTransfer(TransferParams* out, float A, float B, float C, float D,
                                     float E, float F);
KVCMS_EXPORT bool MakeHlgLikeTransfer(TransferParams* out, float K, float R, float G, float a,
                                      float b, float c);
KVCMS_EXPORT float EvaluateTransfer(const TransferParams& p, float x);
// `out` may be written even when false is returned.
KVCMS_EXPORT bool InvertTransfer(const TransferParams& p, TransferParams* out);

// Tables clamp x to [0, 1] (NaN to 1) and interpolate linearly.
KVCMS_EXPORT float EvaluateCurve(const ToneCurve& curve, float x);
// Largest |x - p(curve(x))| over max(entry_count, 256) evenly spaced x.
KVCMS_EXPORT float MaxInverseError(const ToneCurve& curve, const TransferParams& p);
KVCMS_EXPORT bool CurveInvertsTransfer(const ToneCurve& curve, const TransferParams& p);
// Number of leading samples (of `n`) within +-tol of one line through the
// curve's value at 0 (or through the origin when `start` is null).
KVCMS_EXPORT int FitLinearRun(const ToneCurve& curve, int n, float tol, float* slope, float* end,
                              float* start = nullptr);
// Turns a table that is the identity into the parametric identity.
KVCMS_EXPORT void CanonicalizeIdentityCurve(ToneCurve* curve);
// Fits sRGB-like parameters to a table curve of at least 2 entries.
KVCMS_EXPORT bool FitTransferToCurve(const ToneCurve& curve, TransferParams* out,
                                     float* max_error);

// Double-precision forms of the sRGB-like family for colour values (not
// pixels), where the fast power's error would show.
// True when `p` is finite and invertible: g > 0, a > 0, c >= 0, d >= 0,
// a * d + b >= 0, and a linear piece that is not flat where it is used.
KVCMS_EXPORT bool IsInvertibleTransfer(const TransferParams& p);
// Odd-symmetric like EvaluateTransfer; a negative power base counts as 0;
// NaN gives NaN.
KVCMS_EXPORT float EvaluateTransferExact(const TransferParams& p, float x);
// The inverse in the same form; false (and `out` untouched) when `p` is not
// invertible or the inverse is not finite.
KVCMS_EXPORT bool InvertTransferExact(const TransferParams& p, TransferParams* out);

KVCMS_EXPORT float FastLog2(float x);
KVCMS_EXPORT float FastExp2(float x);
KVCMS_EXPORT float FastPow(float x, float y);

// ---------------------------------------------------------------------------
// Profiles.

constexpr uint32_t Signature(char a, char b, char c, char d) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) |
         static_cast<uint32_t>(static_cast<uint8_t>(d));
}

// An A2Bx tag: A curves, grid, M curves, matrix, B curves.
struct DeviceToPcsLut {
  uint32_t in_count;  // 0 to 4; 0 means no A curves and no grid
  ToneCurve a_curves[4];
  uint8_t grid_points[4];
  const uint8_t* grid8;
  const uint8_t* grid16;
  uint32_t m_count;  // 0 or 3
  ToneCurve m_curves[3];
  Mat3x4 matrix;
  uint32_t out_count;  // 3
  ToneCurve b_curves[3];
  bool legacy16;  // from "mft2": 16-bit Lab in the legacy encoding
};

// A B2Ax tag: B curves, matrix, M curves, grid, A curves.
struct PcsToDeviceLut {
  uint32_t in_count;  // 3
  ToneCurve b_curves[3];
  uint32_t m_count;  // 0 or 3
  Mat3x4 matrix;
  ToneCurve m_curves[3];
  uint32_t out_count;  // 3 or 4; 0 means no grid and no A curves
  uint8_t grid_points[4];
  const uint8_t* grid8;
  const uint8_t* grid16;
  ToneCurve a_curves[4];
  bool legacy16;  // from "mft2": 16-bit Lab in the legacy encoding
  // "mft1" / "mft2" over XYZ: `matrix` (offsets 0) applies to the PCS values
  // before the B curves.
  bool legacy_matrix;
};

struct CicpValues {
  uint8_t color_primaries;
  uint8_t transfer_characteristics;
  uint8_t matrix_coefficients;
  uint8_t video_full_range_flag;
};

// Zero-filled before parsing so that records compare byte for byte; copy
// with memcpy to keep padding equal.
struct ParsedProfile {
  const uint8_t* data;
  uint32_t byte_size;
  uint32_t device_space;
  uint32_t connection_space;
  uint32_t tag_total;
  bool has_curves;
  ToneCurve curves[3];
  bool has_to_pcs;
  Mat3 to_pcs;  // column k is the colorant of channel k
  bool has_lut_to_pcs;
  DeviceToPcsLut lut_to_pcs;
  bool has_lut_from_pcs;
  PcsToDeviceLut lut_from_pcs;
  bool has_cicp;
  CicpValues cicp;
};

struct TagView {
  uint32_t signature;
  uint32_t type;
  uint32_t size;
  const uint8_t* bytes;
};

// Fills `profile` from `buffer`; true when it can be converted from (a
// device-to-PCS table chain, or curves and a to-PCS matrix). `intents` lists
// rendering intents 0 to 2 in order of preference for the A2Bx / B2Ax tags.
// On false the record is partly filled and must not be used.
KVCMS_EXPORT bool ParseProfile(const void* buffer, size_t length, const int* intents,
                               int intent_count, ParsedProfile* profile);
KVCMS_EXPORT const ParsedProfile* SrgbProfile();
KVCMS_EXPORT const ParsedProfile* PcsIdentityProfile();

KVCMS_EXPORT bool FindTag(const ParsedProfile* profile, uint32_t signature, TagView* view);
KVCMS_EXPORT void TagAtIndex(const ParsedProfile* profile, uint32_t index, TagView* view);
KVCMS_EXPORT bool ReadXyzTag(const TagView& view, float* x, float* y, float* z);
KVCMS_EXPORT bool ReadColorantMatrix(const TagView& r, const TagView& g, const TagView& b,
                                     Mat3* to_pcs);
KVCMS_EXPORT bool ReadAdaptationMatrix(const ParsedProfile* profile, Mat3* chad);
KVCMS_EXPORT bool ReadMediaWhitePoint(const ParsedProfile* profile, float* x, float* y,
                                      float* z);
KVCMS_EXPORT bool ReadCurve(const uint8_t* bytes, size_t size, ToneCurve* curve,
                            size_t* used = nullptr);
KVCMS_EXPORT bool ReadCurveRun(const uint8_t* tag, size_t size, size_t offset, uint32_t count,
                               ToneCurve* curves);
KVCMS_EXPORT bool ReadDeviceToPcsLut(const TagView& view, bool pcs_is_xyz, DeviceToPcsLut* lut);
KVCMS_EXPORT bool ReadPcsToDeviceLut(const TagView& view, bool pcs_is_xyz, PcsToDeviceLut* lut);

// ---------------------------------------------------------------------------
// Pixel conversion.

enum class PixelLayout : int {
  kA8 = 0,
  kA8Swapped,
  kG8,
  kG8Swapped,
  kRgba8888Indexed8,
  kBgra8888Indexed8,
  kRgb565,
  kBgr565,
  kRgba4444,
  kBgra4444,
  kRgb888,
  kBgr888,
  kRgba8888,
  kBgra8888,
  kRgba8888Srgb,
  kBgra8888Srgb,
  kRgba1010102,
  kBgra1010102,
  kRgb16x3Le,
  kBgr16x3Le,
  kRgba16x4Le,
  kBgra16x4Le,
  kRgb16x3Be,
  kBgr16x3Be,
  kRgba16x4Be,
  kBgra16x4Be,
  kRgbHalfUnit,
  kBgrHalfUnit,
  kRgbaHalfUnit,
  kBgraHalfUnit,
  kRgbHalf,
  kBgrHalf,
  kRgbaHalf,
  kBgraHalf,
  kRgbFloat,
  kBgrFloat,
  kRgbaFloat,
  kBgraFloat,  // 37
};

// Any other value behaves like kUnpremultiplied.
enum class AlphaMode : int {
  kOpaque = 0,
  kUnpremultiplied = 1,
  kPremultiplied = 2,
};

enum class ConvOp : uint8_t {
  kReadA8 = 0,
  kReadG8,
  kReadIndexed8,
  kRead4444,
  kRead565,
  kRead888,
  kRead8888,
  kRead1010102,
  kRead16x3Le,
  kRead16x4Le,
  kRead16x3Be,
  kRead16x4Be,
  kReadHalf3,
  kReadHalf4,
  kReadFloat3,
  kReadFloat4,
  kSwapRedBlue,  // 16
  kClampUnit,
  kInvertAll,
  kSetOpaque,
  kPremultiply,
  kUnpremultiply,
  kMatrix3,  // 22
  kMatrix3x4,
  kLabToXyz,
  kXyzToLab,
  kSrgbLikeR,  // 26
  kSrgbLikeG,
  kSrgbLikeB,
  kSrgbLikeA,
  kPqLikeR,  // 30
  kPqLikeG,
  kPqLikeB,
  kPqLikeA,
  kHlgLikeR,  // 34
  kHlgLikeG,
  kHlgLikeB,
  kHlgLikeA,
  kHlgInverseR,  // 38
  kHlgInverseG,
  kHlgInverseB,
  kHlgInverseA,
  kTableR,  // 42
  kTableG,
  kTableB,
  kTableA,
  kClutToPcs,  // 46
  kClutFromPcs,
  kWriteA8,  // 48
  kWriteG8,
  kWrite4444,
  kWrite565,
  kWrite888,
  kWrite8888,
  kWrite1010102,
  kWrite16x3Le,
  kWrite16x4Le,
  kWrite16x3Be,
  kWrite16x4Be,
  kWriteHalf3,
  kWriteHalf4,
  kWriteFloat3,
  kWriteFloat4,  // 62
  // Argument: OutputTables. Serves the operations after it from tables
  // where it can; they run as written where it cannot.
  kCurveTables,
};

// Operations and their arguments, filled in step. Sized for the longest
// program the builder can produce.
struct ConvProgram {
  static constexpr int kCapacity = 64;
  ConvOp ops[kCapacity];
  const void* args[kCapacity];
  int op_count;
  int arg_count;
};

KVCMS_EXPORT size_t BytesPerPixel(PixelLayout layout);

// Converts `count` pixels. Null profiles mean SrgbProfile(). Source and
// destination may be the same memory when both layouts have the same size.
// `palette` (256 RGBA entries) is needed for the indexed source layouts.
// False, before any pixel is touched, when the request cannot be honoured.
KVCMS_EXPORT bool ConvertPixelsWithPalette(const void* src, PixelLayout src_layout,
                                           AlphaMode src_alpha, const ParsedProfile* src_profile,
                                           void* dst, PixelLayout dst_layout, AlphaMode dst_alpha,
                                           const ParsedProfile* dst_profile, size_t count,
                                           const uint32_t* palette);
KVCMS_EXPORT bool ConvertPixels(const void* src, PixelLayout src_layout, AlphaMode src_alpha,
                                const ParsedProfile* src_profile, void* dst,
                                PixelLayout dst_layout, AlphaMode dst_alpha,
                                const ParsedProfile* dst_profile, size_t count);

// The operation for one curve on channel 0 to 3 (red, green, blue, alpha);
// false when the curve needs none (the identity, or an invalid one).
KVCMS_EXPORT bool ChooseCurveOp(const ToneCurve& curve, int channel, ConvOp* op,
                                const void** arg);

// The bytes an sRGB-like curve followed by ClampUnit and an 8-bit write
// gives, by bucket of the curve's input: bucket k holds the non-negative
// floats whose bit patterns have k in their upper 16 bits, up to below
// `kLimit`; bucket kBuckets stands for larger inputs and NaN. Each entry
// holds, for the lower 16 bits o of an input's pattern, a last offset T
// (bits 0-15), a byte b (16-23) and a width code c (24-31) of
// W = (c & 15) << (c >> 4): inputs with o > T give b + 1, those with
// T - W < o <= T are not in the table, the others give b. Negative inputs
// give 0 (the curve keeps their sign, and clamping takes it to 0).
struct OutputCurveTable {
  static constexpr float kLimit = 16.0f;
  static constexpr int kBuckets = 0x4180;  // the upper bits of kLimit
  uint32_t entries[kBuckets + 1];
  TransferParams params;

  // Whether a table can be made for `p`.
  KVCMS_EXPORT static bool Takes(const TransferParams& p);
  // A new table for `p` (a few milliseconds), or null when none can be made.
  KVCMS_EXPORT static std::unique_ptr<OutputCurveTable> Make(const TransferParams& p);
  // The process's table for `p`, made first when `build` is set; null when
  // none is made (a few are kept). Thread-safe; tables are never freed.
  KVCMS_EXPORT static const OutputCurveTable* Find(const TransferParams& p, bool build);
};

// The argument of ConvOp::kCurveTables, which stands before a program's
// last curves on red, green and blue: the tables of those curves (null for
// a channel without one), and what follows them, ClampUnit, then
// SetOpaque when `opaque`, SwapRedBlue when `swap`, and `write`.
struct OutputTables {
  const OutputCurveTable* channel[3];
  bool opaque;
  bool swap;
  ConvOp write;  // kWrite8888, kWrite888 or kWriteG8
};

// Local values a program's arguments may point at; must outlive the run.
struct ProgramStorage {
  TransferParams inverse_curves[3];
  Mat3 folded;
  ParsedProfile gray_destination;
};

// Builds the program ConvertPixelsWithPalette would run, without running
// it. The same refusals apply.
KVCMS_EXPORT bool BuildProgram(PixelLayout src_layout, AlphaMode src_alpha,
                               const ParsedProfile* src_profile, PixelLayout dst_layout,
                               AlphaMode dst_alpha, const ParsedProfile* dst_profile,
                               bool has_palette, const uint32_t* palette, ConvProgram* program,
                               ProgramStorage* storage);

// Runners: `count` pixels in blocks of 4, 8 or 16; the tail goes through a
// stack buffer, so exactly `count` pixels are read and written.
KVCMS_EXPORT void RunProgram4(const ConvOp* ops, const void* const* args, const void* src,
                              void* dst, int count, int src_bpp, int dst_bpp);
KVCMS_EXPORT void RunProgram8(const ConvOp* ops, const void* const* args, const void* src,
                              void* dst, int count, int src_bpp, int dst_bpp);
KVCMS_EXPORT void RunProgram16(const ConvOp* ops, const void* const* args, const void* src,
                               void* dst, int count, int src_bpp, int dst_bpp);

// One block of 4, 8 or 16 pixels from pixel `index` on; exactly that many
// pixels are read and written.
KVCMS_EXPORT void ExecuteProgram4(const ConvOp* ops, const void* const* args,
                                  const void* src_base, void* dst_base, size_t index,
                                  int src_bpp, int dst_bpp);
KVCMS_EXPORT void ExecuteProgram8(const ConvOp* ops, const void* const* args,
                                  const void* src_base, void* dst_base, size_t index,
                                  int src_bpp, int dst_bpp);
KVCMS_EXPORT void ExecuteProgram16(const ConvOp* ops, const void* const* args,
                                   const void* src_base, void* dst_base, size_t index,
                                   int src_bpp, int dst_bpp);

// Multilinear grid lookup of 4, 8 or 16 lanes: `inputs` (1 to 4) of r, g,
// b, a in [0, 1] in, `outputs` (3 or 4; 4 only with 3 inputs) to r, g, b
// (and a). Each channel pointer holds one float per lane.
KVCMS_EXPORT void SampleClut4(uint32_t inputs, uint32_t outputs, const uint8_t* points,
                              const uint8_t* grid8, const uint8_t* grid16, float* r, float* g,
                              float* b, float* a);
KVCMS_EXPORT void SampleClut8(uint32_t inputs, uint32_t outputs, const uint8_t* points,
                              const uint8_t* grid8, const uint8_t* grid16, float* r, float* g,
                              float* b, float* a);
KVCMS_EXPORT void SampleClut16(uint32_t inputs, uint32_t outputs, const uint8_t* points,
                               const uint8_t* grid8, const uint8_t* grid16, float* r, float* g,
                               float* b, float* a);

// 0 portable (4 lanes), 1 AVX2 (8 lanes), 2 AVX-512 (16 lanes).
KVCMS_EXPORT int ProcessorLevel();
KVCMS_EXPORT int DetectProcessorLevel();
// Makes the first detection choose level 0; no effect afterwards.
KVCMS_EXPORT void ForcePortableRunner();
// Tests: makes ProcessorLevel() return `level` (0 to 2) from now on, or the
// detected level again for -1. The caller checks that the CPU supports it.
KVCMS_EXPORT void SetProcessorLevelForTesting(int level);

// ---------------------------------------------------------------------------
// Whole-profile operations.

// True when both convert a fixed set of test colours to XYZ within one code.
KVCMS_EXPORT bool ProfilesLookAlike(const ParsedProfile* a, const ParsedProfile* b);
// True when each of the three curves is undone by `p` within 1/512.
KVCMS_EXPORT bool CurvesInvertTransfer(const ParsedProfile* profile, const TransferParams& p);
// Makes the curves invertible parametric ones so the profile can serve as a
// destination; on false the profile is unchanged.
KVCMS_EXPORT bool PrepareAsDestination(ParsedProfile* profile);
// As above with one curve for all three channels, dropping any B2A chain.
KVCMS_EXPORT bool PrepareAsDestinationOneCurve(ParsedProfile* profile);

}  // namespace kvcms

#endif  // COLORMGMT_KVCMS_KVCMS_H_
