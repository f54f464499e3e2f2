/*
 * Converts pixels by first building a short list of operations and arguments and then running it
 * at the width the processor allows. BuildProgram reads the source to floats, undoes its alpha
 * mode, goes through the profile connection space unless both profiles are the same object, and
 * clamps, packs and writes. Arguments are plain pointers into the profiles, the palette,
 * ProgramStorage and constants, so these must outlive the run. For long runs AddCurveTables adds a
 * step that looks the last curves up in tables.
 */
#include <cstring>

#include "colormgmt/kvcms/kvcms.h"

namespace kvcms {

namespace {

constexpr uint32_t kCmyk = Signature('C', 'M', 'Y', 'K');
constexpr uint32_t kLab = Signature('L', 'a', 'b', ' ');
constexpr int kLastLayout = static_cast<int>(PixelLayout::kBgraFloat);

constexpr Mat3 kIdentity3 = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Mat3x4 kIdentity3x4 = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};

// Table chains encode PCS values: XYZ with 1.0 at 32768/65535, and 16-bit
// legacy Lab with 100 (and the a*, b* range end) at 65280/65535. The
// matrix of a chain with M curves carries the XYZ factor itself.
constexpr float kXyzDecode = 65535.0f / 32768.0f;
constexpr float kXyzEncode = 32768.0f / 65535.0f;
constexpr float kLegacyLabDecode = 65535.0f / 65280.0f;
constexpr float kLegacyLabEncode = 65280.0f / 65535.0f;
constexpr Mat3 kXyzDecodeMat = {{{kXyzDecode, 0, 0}, {0, kXyzDecode, 0}, {0, 0, kXyzDecode}}};
constexpr Mat3 kXyzEncodeMat = {{{kXyzEncode, 0, 0}, {0, kXyzEncode, 0}, {0, 0, kXyzEncode}}};
constexpr Mat3 kLegacyLabDecodeMat = {
    {{kLegacyLabDecode, 0, 0}, {0, kLegacyLabDecode, 0}, {0, 0, kLegacyLabDecode}}};
constexpr Mat3 kLegacyLabEncodeMat = {
    {{kLegacyLabEncode, 0, 0}, {0, kLegacyLabEncode, 0}, {0, 0, kLegacyLabEncode}}};

// The matrix that decodes (or encodes) a chain's PCS values, or null.
const Mat3* PcsDecoding(uint32_t pcs, uint32_t m_count, bool legacy16, bool decode) {
  if (pcs == kLab) {
    // The results are static constants, so a program can keep their addresses. Lab that is not in
    // the legacy 16-bit encoding needs no rescaling.
    return legacy16 ? (decode ? &kLegacyLabDecodeMat : &kLegacyLabEncodeMat) : nullptr;
  }
  if (m_count == 0) {
    return decode ? &kXyzDecodeMat : &kXyzEncodeMat;
  }
  return nullptr;
}

constexpr size_t kBytesPerPixel[kLastLayout + 1] = {
    1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 4, 4, 4, 4, 4, 4, 6,
    6, 8, 8, 6, 6, 8, 8, 6, 6, 8, 8, 6, 6, 8, 8, 12, 12, 16, 16};

struct ProgramWriter {
  ConvProgram* program;

  // The longest program has 41 operations and 30 arguments.
  void Op(ConvOp op) {
    // The checks come before the writes, so a program that outgrew its arrays stops here instead
    // of writing past them.
    if (program->op_count >= ConvProgram::kCapacity) {
      __builtin_trap();
    }
    program->ops[program->op_count++] = op;
  }
  void Op(ConvOp op, const void* arg) {
    // Arguments carry no link to their operation. They are matched purely by order, so each has to
    // be appended together with the operation that takes it.
    Op(op);
    if (program->arg_count >= ConvProgram::kCapacity) {
      __builtin_trap();
    }
    program->args[program->arg_count++] = arg;
  }
  void Curves(const ToneCurve* curves, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
      ConvOp op;
      const void* arg;
      // Curves that need no operation are left out, so a channel may be missing from the program.
      if (ChooseCurveOp(curves[i], static_cast<int>(i), &op, &arg)) {
        Op(op, arg);
      }
    }
  }
};

bool IsParametricIdentity(const TransferParams& p) {
  return p.g == 1.0f && p.a == 1.0f && p.b == 0.0f && p.c == 0.0f && p.d == 0.0f &&
         p.e == 0.0f && p.f == 0.0f;
}

void AppendRead(ProgramWriter& w, int layout, const uint32_t* palette) {
  // The low bit of a layout only says that red and blue are swapped; the rest is the format.
  // Layout 13 gives 13 / 2 = 6, read as 8888, and its swap is added by the caller.
  switch (layout / 2) {
    case 0:
      w.Op(ConvOp::kReadA8);
      break;
    case 1:
      w.Op(ConvOp::kReadG8);
      break;
    case 2:
      w.Op(ConvOp::kReadIndexed8, palette);
      break;
    case 3:
      w.Op(ConvOp::kRead565);
      break;
    case 4:
      w.Op(ConvOp::kRead4444);
      break;
    case 5:
      w.Op(ConvOp::kRead888);
      break;
    case 6:
      w.Op(ConvOp::kRead8888);
      break;
    case 7:
      w.Op(ConvOp::kRead8888);
      for (int c = 0; c < 3; ++c) {
        // The three curves make the values linear right after reading. The sum works because the
        // R, G and B operations follow each other in ConvOp.
        w.Op(static_cast<ConvOp>(static_cast<int>(ConvOp::kSrgbLikeR) + c), SrgbTransfer());
      }
      break;
    case 8:
      w.Op(ConvOp::kRead1010102);
      break;
    case 9:
      w.Op(ConvOp::kRead16x3Le);
      break;
    case 10:
      w.Op(ConvOp::kRead16x4Le);
      break;
    case 11:
      w.Op(ConvOp::kRead16x3Be);
      break;
    case 12:
      w.Op(ConvOp::kRead16x4Be);
      break;
    case 13:
    case 15:
      w.Op(ConvOp::kReadHalf3);
      break;
    case 14:
    case 16:
      w.Op(ConvOp::kReadHalf4);
      break;
    case 17:
      w.Op(ConvOp::kReadFloat3);
      break;
    case 18:
      w.Op(ConvOp::kReadFloat4);
      break;
  }
}

void AppendWrite(ProgramWriter& w, int layout) {
  // There is no case 2, because LayoutsAccepted turns palette destinations away.
  switch (layout / 2) {
    case 0:
      w.Op(ConvOp::kWriteA8);
      break;
    case 1:
      w.Op(ConvOp::kWriteG8);
      break;
    case 3:
      w.Op(ConvOp::kWrite565);
      break;
    case 4:
      w.Op(ConvOp::kWrite4444);
      break;
    case 5:
      w.Op(ConvOp::kWrite888);
      break;
    case 6:
      w.Op(ConvOp::kWrite8888);
      break;
    case 7:
      // Mirrors the read: the linear values are encoded last, after clamping and alpha have been
      // dealt with.
      for (int c = 0; c < 3; ++c) {
        w.Op(static_cast<ConvOp>(static_cast<int>(ConvOp::kSrgbLikeR) + c),
             SrgbInverseTransfer());
      }
      w.Op(ConvOp::kWrite8888);
      break;
    case 8:
      w.Op(ConvOp::kWrite1010102);
      break;
    case 9:
      w.Op(ConvOp::kWrite16x3Le);
      break;
    case 10:
      w.Op(ConvOp::kWrite16x4Le);
      break;
    case 11:
      w.Op(ConvOp::kWrite16x3Be);
      break;
    case 12:
      w.Op(ConvOp::kWrite16x4Be);
      break;
    case 13:
    case 15:
      w.Op(ConvOp::kWriteHalf3);
      break;
    case 14:
    case 16:
      w.Op(ConvOp::kWriteHalf4);
      break;
    case 17:
      w.Op(ConvOp::kWriteFloat3);
      break;
    case 18:
      w.Op(ConvOp::kWriteFloat4);
      break;
  }
}

// Whether `op` takes an argument.
bool TakesArg(ConvOp op) {
  // Has to agree with what ProgramWriter appends. AddCurveTables counts arguments with it, and one
  // operation missing here would make it pick up the wrong pointers. The range test depends on the
  // order of ConvOp.
  return op == ConvOp::kReadIndexed8 || op == ConvOp::kMatrix3 || op == ConvOp::kMatrix3x4 ||
         (op >= ConvOp::kSrgbLikeR && op <= ConvOp::kClutFromPcs) || op == ConvOp::kCurveTables;
}

// Runs at least this long look their last curves up in tables; runs at
// least kBuildTablesPixels long make the tables when none are kept yet.
constexpr size_t kCurveTablesPixels = 1024;
constexpr size_t kBuildTablesPixels = 1 << 16;

// Puts a kCurveTables step before the program's last curves when they are
// sRGB-like curves on red, green and blue after a matrix or a grid,
// followed by ClampUnit, optional SetOpaque and SwapRedBlue, and an 8-bit
// write of gray, RGB or RGBA, and tables for them are at hand.
void AddCurveTables(ConvProgram* program, bool build, OutputTables* tables) {
  const ConvOp* ops = program->ops;
  int i = program->op_count - 1;
  // Four operations are the least that keep the steps back below inside the array: from i = 3, a
  // swap leads to 1 and SetOpaque to 0. The capacity checks leave room for the one operation and
  // argument added at the end.
  if (i < 3 || program->op_count >= ConvProgram::kCapacity ||
      program->arg_count >= ConvProgram::kCapacity) {
    return;
  }
  tables->write = ops[i];
  if (tables->write != ConvOp::kWrite8888 && tables->write != ConvOp::kWrite888 &&
      tables->write != ConvOp::kWriteG8) {
    return;
  }
  tables->swap = ops[i - 1] == ConvOp::kSwapRedBlue;
  i -= tables->swap ? 2 : 1;
  tables->opaque = ops[i] == ConvOp::kSetOpaque;
  i -= tables->opaque ? 1 : 0;
  if (ops[i] != ConvOp::kClampUnit) {
    return;
  }
  // The curves, each channel at most once.
  int first = i;
  bool seen[3] = {};
  // Stopping at first = 1 keeps ops[first - 1] valid for the check after the loop.
  while (first > 1 && ops[first - 1] >= ConvOp::kSrgbLikeR &&
         ops[first - 1] <= ConvOp::kSrgbLikeB) {
    const int c = static_cast<int>(ops[first - 1]) - static_cast<int>(ConvOp::kSrgbLikeR);
    if (seen[c]) {
      return;
    }
    seen[c] = true;
    --first;
  }
  const ConvOp before = ops[first - 1];
  if (first == i || (before != ConvOp::kMatrix3 && before != ConvOp::kMatrix3x4 &&
                     before != ConvOp::kClutToPcs && before != ConvOp::kClutFromPcs)) {
    return;
  }
  int arg = 0;
  // Finds the argument of the first output curve. In read, three curves, matrix, three curves,
  // clamp, write, first is 5 and the operations before it take 3 + 1 = 4 arguments, so arg is 4.
  for (int k = 0; k < first; ++k) {
    arg += TakesArg(ops[k]) ? 1 : 0;
  }
  // Channels without a curve stay null, as do red and blue for a gray write, which looks up green
  // only.
  tables->channel[0] = tables->channel[1] = tables->channel[2] = nullptr;
  for (int k = first; k < i; ++k) {
    const int c = static_cast<int>(ops[k]) - static_cast<int>(ConvOp::kSrgbLikeR);
    if (tables->write == ConvOp::kWriteG8 && c != 1) {
      continue;
    }
    const TransferParams& p =
        *static_cast<const TransferParams*>(program->args[arg + (k - first)]);
    tables->channel[c] = OutputCurveTable::Find(p, build);
    // Nothing in the program has changed yet, so without a table it simply runs as it was built.
    if (!tables->channel[c]) {
      return;
    }
  }
  // Moves the tail up from the back so that no entry is overwritten before it is copied. The
  // curves, clamp and write stay in the program behind the new step.
  for (int k = program->op_count; k > first; --k) {
    program->ops[k] = program->ops[k - 1];
  }
  for (int k = program->arg_count; k > arg; --k) {
    program->args[k] = program->args[k - 1];
  }
  program->ops[first] = ConvOp::kCurveTables;
  program->args[arg] = tables;
  ++program->op_count;
  ++program->arg_count;
}

}  // namespace

size_t BytesPerPixel(PixelLayout layout) {
  const int v = static_cast<int>(layout);
  // An unknown layout gives 0, which callers must test before dividing by it.
  return v >= 0 && v <= kLastLayout ? kBytesPerPixel[v] : 0;
}

// Picks the operation for one curve and channel. False means that the curve adds nothing, either
// because it is the identity or because its parameters have no valid kind. The argument points
// into the curve passed in, so that curve has to live until the program has run.
bool ChooseCurveOp(const ToneCurve& curve, int channel, ConvOp* op, const void** arg) {
  if (curve.entry_count != 0) {
    *op = static_cast<ConvOp>(static_cast<int>(ConvOp::kTableR) + channel);
    *arg = &curve;
    return true;
  }
  if (IsParametricIdentity(curve.params)) {
    return false;
  }
  ConvOp base;
  switch (ClassifyTransfer(curve.params)) {
    case TransferKind::kSrgbLike:
      base = ConvOp::kSrgbLikeR;
      break;
    case TransferKind::kPqLike:
      base = ConvOp::kPqLikeR;
      break;
    case TransferKind::kHlgLike:
      base = ConvOp::kHlgLikeR;
      break;
    case TransferKind::kHlgInverseLike:
      base = ConvOp::kHlgInverseR;
      break;
    case TransferKind::kInvalid:
    default:
      return false;
  }
  *op = static_cast<ConvOp>(static_cast<int>(base) + channel);
  *arg = &curve.params;
  return true;
}

namespace {

// Palette layouts (4 and 5) are read only, and only with a palette.
bool LayoutsAccepted(int src_layout, int dst_layout, bool has_palette) {
  if ((src_layout == 4 || src_layout == 5) && !has_palette) {
    return false;
  }
  if (src_layout < 0 || src_layout > kLastLayout) {
    return false;
  }
  return dst_layout >= 0 && dst_layout <= kLastLayout && dst_layout != 4 && dst_layout != 5;
}

// Reading the source: unit floats clamped, red and blue in their places.
void AppendSourceRead(ProgramWriter& w, int src_layout, const uint32_t* palette) {
  AppendRead(w, src_layout, palette);
  if (src_layout == 26 || src_layout == 28) {
    w.Op(ConvOp::kClampUnit);
  }
  if (src_layout & 1) {
    w.Op(ConvOp::kSwapRedBlue);
  }
}

// A gray destination takes its profile's curves with an identity matrix.
const ParsedProfile* GrayDestination(int dst_layout, const ParsedProfile* dst_profile,
                                     ProgramStorage* storage) {
  if (dst_layout != 2 && dst_layout != 3) {
    return dst_profile;
  }
  // Works on a copy because the caller's profile is const. With an identity matrix the device
  // values are XYZ, so green carries Y. The new address also differs from the source profile's, so
  // the conversion is not skipped even if the caller gave one profile for both sides.
  std::memcpy(&storage->gray_destination, dst_profile, sizeof(ParsedProfile));
  storage->gray_destination.to_pcs = kIdentity3;
  storage->gray_destination.has_to_pcs = true;
  return &storage->gray_destination;
}

void AppendSourceAlpha(ProgramWriter& w, const ParsedProfile* src_profile, AlphaMode src_alpha) {
  // The fourth CMYK channel is ink, not alpha, so the alpha mode is ignored.
  if (src_profile->device_space == kCmyk) {
    w.Op(ConvOp::kInvertAll);
  } else if (src_alpha == AlphaMode::kOpaque) {
    w.Op(ConvOp::kSetOpaque);
  } else if (src_alpha == AlphaMode::kPremultiplied) {
    // The curves that follow are not linear, so they must see the colour without its alpha factor.
    w.Op(ConvOp::kUnpremultiply);
  }
}

// A matrix-and-curves destination is reached through the inverses of its
// curves and matrix; false when one has none.
bool InvertDestination(const ParsedProfile* dst_profile, ProgramStorage* storage,
                       Mat3* dst_from_xyz) {
  if (!dst_profile->has_curves || !dst_profile->has_to_pcs) {
    return false;
  }
  for (int i = 0; i < 3; ++i) {
    // Only parametric curves are inverted here; a destination whose curves are still tables is
    // refused.
    if (dst_profile->curves[i].entry_count != 0 ||
        !InvertTransfer(dst_profile->curves[i].params, &storage->inverse_curves[i])) {
      return false;
    }
  }
  return InvertMat3(dst_profile->to_pcs, dst_from_xyz);
}

// From the source's device values to its connection space: through its
// lookup table, or its curves (the matrix is folded in later).
bool AppendSourceToPcs(ProgramWriter& w, const ParsedProfile* src_profile) {
  // Without a lookup table only the curves are added, and the values are not in XYZ yet. Both ways
  // of reaching the destination apply to_pcs themselves in that case.
  if (!src_profile->has_lut_to_pcs) {
    if (!src_profile->has_curves || !src_profile->has_to_pcs) {
      return false;
    }
    w.Curves(src_profile->curves, 3);
    return true;
  }
  const DeviceToPcsLut& lut = src_profile->lut_to_pcs;
  if (lut.in_count > 0) {
    w.Curves(lut.a_curves, lut.in_count);
    // The A curves can leave the unit range, while the grid covers just that range.
    w.Op(ConvOp::kClampUnit);
    w.Op(ConvOp::kClutToPcs, &lut);
  }
  if (lut.m_count == 3) {
    w.Curves(lut.m_curves, 3);
    // A byte comparison: a matrix with -0.0 entries counts as different and merely costs an
    // operation.
    if (std::memcmp(&lut.matrix, &kIdentity3x4, sizeof(Mat3x4)) != 0) {
      w.Op(ConvOp::kMatrix3x4, &lut.matrix);
    }
  }
  if (lut.out_count == 3) {
    w.Curves(lut.b_curves, 3);
  }
  if (const Mat3* decode =
          PcsDecoding(src_profile->connection_space, lut.m_count, lut.legacy16, true)) {
    w.Op(ConvOp::kMatrix3, decode);
  }
  // Chains end in XYZ whatever the profile's own connection space, so the destination side needs
  // to know one form only.
  if (src_profile->connection_space == kLab) {
    w.Op(ConvOp::kLabToXyz);
  }
  return true;
}

// From the connection space to a destination with a lookup table.
void AppendPcsToDestinationLut(ProgramWriter& w, const ParsedProfile* src_profile,
                               const ParsedProfile* dst_profile) {
  const PcsToDeviceLut& lut = dst_profile->lut_from_pcs;
  // A source with a lookup table has already arrived in XYZ; one with curves still needs its
  // matrix.
  if (!src_profile->has_lut_to_pcs) {
    w.Op(ConvOp::kMatrix3, &src_profile->to_pcs);
  }
  if (dst_profile->connection_space == kLab) {
    w.Op(ConvOp::kXyzToLab);
  }
  if (const Mat3* encode =
          PcsDecoding(dst_profile->connection_space, lut.m_count, lut.legacy16, false)) {
    w.Op(ConvOp::kMatrix3, encode);
  }
  // A legacy matrix acts ahead of the B curves, while the matrix that goes with M curves stands
  // between the B and the M curves.
  if (lut.legacy_matrix && std::memcmp(&lut.matrix, &kIdentity3x4, sizeof(Mat3x4)) != 0) {
    w.Op(ConvOp::kMatrix3x4, &lut.matrix);
  }
  if (lut.in_count == 3) {
    w.Curves(lut.b_curves, 3);
  }
  if (lut.m_count == 3) {
    if (std::memcmp(&lut.matrix, &kIdentity3x4, sizeof(Mat3x4)) != 0) {
      w.Op(ConvOp::kMatrix3x4, &lut.matrix);
    }
    w.Curves(lut.m_curves, 3);
  }
  if (lut.out_count != 0) {
    w.Op(ConvOp::kClampUnit);
    w.Op(ConvOp::kClutFromPcs, &lut);
    w.Curves(lut.a_curves, lut.out_count);
  }
}

// From the connection space to a matrix-and-curves destination: the
// source's matrix folded into the destination's inverse one, then the
// inverse curves.
void AppendPcsToDestinationCurves(ProgramWriter& w, const ParsedProfile* src_profile,
                                  const ParsedProfile* dst_profile, const Mat3& dst_from_xyz,
                                  ProgramStorage* storage) {
  const Mat3& to_xyz = src_profile->has_lut_to_pcs ? kIdentity3 : src_profile->to_pcs;
  // If both matrices are the same, the product would be the identity but for rounding, so no
  // operation is added.
  if (std::memcmp(&dst_profile->to_pcs, &to_xyz, sizeof(Mat3)) != 0) {
    // The right-hand factor acts first: source device values to XYZ, then XYZ to the
    // destination's. The product is kept in storage because the program holds only its address.
    storage->folded = MultiplyMat3(dst_from_xyz, to_xyz);
    w.Op(ConvOp::kMatrix3, &storage->folded);
  }
  for (int i = 0; i < 3; ++i) {
    ToneCurve curve;
    curve.entry_count = 0;
    curve.params = storage->inverse_curves[i];
    ConvOp op;
    const void* arg;
    if (ChooseCurveOp(curve, i, &op, &arg)) {
      // arg points into the local curve, which is gone after this pass of the loop, so the copy in
      // storage is passed instead.
      w.Op(op, &storage->inverse_curves[i]);
    }
  }
}

// The conversion between two different profiles, through the connection
// space; false when either profile cannot take part.
bool AppendProfileConversion(ProgramWriter& w, const ParsedProfile* src_profile,
                             const ParsedProfile* dst_profile, ProgramStorage* storage) {
  Mat3 dst_from_xyz;
  // dst_from_xyz is set only on the path without a lookup table, which is also the only one that
  // reads it below.
  if (!dst_profile->has_lut_from_pcs && !InvertDestination(dst_profile, storage, &dst_from_xyz)) {
    return false;
  }
  if (!AppendSourceToPcs(w, src_profile)) {
    return false;
  }
  if (dst_profile->has_lut_from_pcs) {
    AppendPcsToDestinationLut(w, src_profile, dst_profile);
  } else {
    AppendPcsToDestinationCurves(w, src_profile, dst_profile, dst_from_xyz, storage);
  }
  return true;
}

// Writing the destination: clamped unless it holds floats, its alpha,
// red and blue in their places.
void AppendDestinationWrite(ProgramWriter& w, int dst_layout, const ParsedProfile* dst_profile,
                            AlphaMode dst_alpha) {
  // Layouts up to 29 hold values from 0 to 1. From 30 on, half and float layouts keep whatever
  // lies outside, although 30 to 33 share their write operations with 26 to 29.
  if (dst_layout <= 29) {
    w.Op(ConvOp::kClampUnit);
  }
  if (dst_profile->device_space == kCmyk) {
    w.Op(ConvOp::kInvertAll);
  } else if (dst_alpha == AlphaMode::kOpaque) {
    w.Op(ConvOp::kSetOpaque);
  } else if (dst_alpha == AlphaMode::kPremultiplied) {
    // Comes after the clamp, so no colour ends up larger than its alpha.
    w.Op(ConvOp::kPremultiply);
  }
  if (dst_layout & 1) {
    w.Op(ConvOp::kSwapRedBlue);
  }
  AppendWrite(w, dst_layout);
}

}  // namespace

// Fills program and storage together; the program may point into storage, so the two have to stay
// alive together. After false the program can be half built and must not be run.
bool BuildProgram(PixelLayout src_layout_value, AlphaMode src_alpha,
                  const ParsedProfile* src_profile, PixelLayout dst_layout_value,
                  AlphaMode dst_alpha, const ParsedProfile* dst_profile, bool has_palette,
                  const uint32_t* palette, ConvProgram* program, ProgramStorage* storage) {
  const int src_layout = static_cast<int>(src_layout_value);
  const int dst_layout = static_cast<int>(dst_layout_value);
  program->op_count = 0;
  program->arg_count = 0;
  ProgramWriter w{program};

  if (!src_profile) {
    src_profile = SrgbProfile();
  }
  if (!dst_profile) {
    dst_profile = SrgbProfile();
  }
  // The destination is checked up front so that nothing is built for a
  // layout that cannot be written.
  if (!LayoutsAccepted(src_layout, dst_layout, has_palette)) {
    return false;
  }
  AppendSourceRead(w, src_layout, palette);
  dst_profile = GrayDestination(dst_layout, dst_profile, storage);
  AppendSourceAlpha(w, src_profile, src_alpha);
  // Compares addresses, not contents: two equal profiles in different objects still go through the
  // conversion.
  if (src_profile != dst_profile && !AppendProfileConversion(w, src_profile, dst_profile, storage)) {
    return false;
  }
  AppendDestinationWrite(w, dst_layout, dst_profile, dst_alpha);
  return true;
}

bool ConvertPixelsWithPalette(const void* src, PixelLayout src_layout, AlphaMode src_alpha,
                              const ParsedProfile* src_profile, void* dst,
                              PixelLayout dst_layout, AlphaMode dst_alpha,
                              const ParsedProfile* dst_profile, size_t count,
                              const uint32_t* palette) {
  const size_t s = BytesPerPixel(src_layout);
  const size_t t = BytesPerPixel(dst_layout);
  // Divided, so that absurd counts cannot wrap the product.
  constexpr size_t kMaxBytes = 2147483647;
  // Keeps both byte totals within int, the type the runners take: at 4 bytes per pixel the limit
  // is 536870911 pixels. A size of 0 passes here and is refused by BuildProgram, as its layout is
  // unknown.
  if ((s != 0 && count > kMaxBytes / s) || (t != 0 && count > kMaxBytes / t)) {
    return false;
  }
  // In place, pixels of different sizes would overwrite source pixels not yet read or fall behind
  // them.
  if (dst == src && s != t) {
    return false;
  }
  ConvProgram program;
  // Declared at this level, like the tables below, because the program points into both until the
  // runner returns.
  ProgramStorage storage;
  if (!BuildProgram(src_layout, src_alpha, src_profile, dst_layout, dst_alpha, dst_profile,
                    palette != nullptr, palette, &program, &storage)) {
    return false;
  }
  OutputTables tables;
  // A run of 1000 pixels gets no table step, 5000 uses tables that already exist, and 70000 may
  // also build them.
  if (count >= kCurveTablesPixels) {
    AddCurveTables(&program, count >= kBuildTablesPixels, &tables);
  }
  const int n = static_cast<int>(count);
  // The level chooses only the runner; the program is the same for all, and unknown levels take
  // the narrowest.
  switch (ProcessorLevel()) {
    case 2:
      RunProgram16(program.ops, program.args, src, dst, n, static_cast<int>(s),
                   static_cast<int>(t));
      break;
    case 1:
      RunProgram8(program.ops, program.args, src, dst, n, static_cast<int>(s),
                  static_cast<int>(t));
      break;
    default:
      RunProgram4(program.ops, program.args, src, dst, n, static_cast<int>(s),
                  static_cast<int>(t));
      break;
  }
  return true;
}

bool ConvertPixels(const void* src, PixelLayout src_layout, AlphaMode src_alpha,
                   const ParsedProfile* src_profile, void* dst, PixelLayout dst_layout,
                   AlphaMode dst_alpha, const ParsedProfile* dst_profile, size_t count) {
  // The null palette means that indexed source layouts are refused on this path.
  return ConvertPixelsWithPalette(src, src_layout, src_alpha, src_profile, dst, dst_layout,
                                  dst_alpha, dst_profile, count, nullptr);
}

}  // namespace kvcms
