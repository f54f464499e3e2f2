/*
 * Parses ICC profiles into ParsedProfile records that point into the caller's buffer rather than
 * copying tables, so the buffer must outlive the record. ParseProfile checks the header and the
 * bounds of the whole tag table first; FindTag and the readers rely on that and check just the
 * contents of their own tag. Curves and a matrix are read from the TRC and XYZ tags, then lookup
 * tables for the preferred intents, in either the legacy or the newer chain format. Sizes and
 * offsets come from the file, so sums and products of them are formed in 64 bits before they are
 * compared.
 */
#include <cmath>
#include <cstring>

#include "colormgmt/kvcms/kvcms.h"

namespace kvcms {

namespace {

constexpr uint32_t kRgb = Signature('R', 'G', 'B', ' ');
constexpr uint32_t kGray = Signature('G', 'R', 'A', 'Y');
constexpr uint32_t kXyz = Signature('X', 'Y', 'Z', ' ');
constexpr uint32_t kLab = Signature('L', 'a', 'b', ' ');
constexpr uint32_t kAcsp = Signature('a', 'c', 's', 'p');
constexpr uint32_t kCurv = Signature('c', 'u', 'r', 'v');
constexpr uint32_t kPara = Signature('p', 'a', 'r', 'a');
constexpr uint32_t kMft1 = Signature('m', 'f', 't', '1');
constexpr uint32_t kMft2 = Signature('m', 'f', 't', '2');
constexpr uint32_t kMab = Signature('m', 'A', 'B', ' ');
constexpr uint32_t kMba = Signature('m', 'B', 'A', ' ');
constexpr uint32_t kSf32 = Signature('s', 'f', '3', '2');
constexpr uint32_t kCicp = Signature('c', 'i', 'c', 'p');

// The 128-byte header and the 4-byte tag count after it; 12-byte tag entries follow.
constexpr size_t kHeaderSize = 132;

// ICC numbers are big-endian and may lie at any address, so they are put together from bytes.
uint16_t ReadU16(const uint8_t* p) {
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

uint32_t ReadU32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// Signed 16.16 fixed point: 0x00018000 gives 1.5 and 0xFFFF0000 gives -1.
float ReadS15Fixed16(const uint8_t* p) {
  return static_cast<float>(static_cast<int32_t>(ReadU32(p))) * (1.0f / 65536.0f);
}

// Columns are the red, green and blue primaries adapted to D50, so each row adds up to the white:
// 63195 / 65536 = 0.9643 for X.
constexpr Mat3 kSrgbToPcs = {{{28578 / 65536.0f, 25241 / 65536.0f, 9376 / 65536.0f},
                              {14581 / 65536.0f, 46981 / 65536.0f, 3972 / 65536.0f},
                              {912 / 65536.0f, 6362 / 65536.0f, 46799 / 65536.0f}}};
constexpr Mat3 kIdentityMat = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// Clearing the whole record also zeroes its padding, which keeps records comparable byte for byte.
// The data pointer stays null, so FindTag finds nothing in a built-in profile.
ParsedProfile MakeBuiltin(const TransferParams& curve, const Mat3& to_pcs) {
  ParsedProfile p;
  std::memset(&p, 0, sizeof(p));
  p.device_space = kRgb;
  p.connection_space = kXyz;
  p.has_curves = true;
  for (ToneCurve& c : p.curves) {
    c.entry_count = 0;
    c.params = curve;
  }
  p.has_to_pcs = true;
  p.to_pcs = to_pcs;
  return p;
}

const ParsedProfile kSrgbProfile = MakeBuiltin(
    {2.4f, 0.9478673f, 0.0521327f, 0.07739938f, 0.04045f, 0.0f, 0.0f}, kSrgbToPcs);
const ParsedProfile kPcsIdentityProfile =
    MakeBuiltin({1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, kIdentityMat);

// Checks nothing itself. The index must be below the tag count, and ParseProfile must have found
// the tag to lie in the buffer with at least the 4 bytes read for its type.
bool ReadTagEntry(const ParsedProfile* profile, uint32_t index, TagView* view) {
  const uint8_t* entry = profile->data + kHeaderSize + 12u * static_cast<size_t>(index);
  view->signature = ReadU32(entry);
  view->bytes = profile->data + ReadU32(entry + 4);
  view->size = ReadU32(entry + 8);
  view->type = ReadU32(view->bytes);
  return true;
}

// Grid bytes needed for `channels` inputs and `outputs` entries per node;
// 64-bit, at most 255^4 * 4 * 2.
uint64_t GridBytes(const uint8_t* points, uint32_t channels, uint32_t outputs, uint32_t width) {
  uint64_t nodes = 1;
  for (uint32_t i = 0; i < channels; ++i) {
    nodes *= points[i];
  }
  return nodes * outputs * width;
}

// Points curves and grid at the tables of a legacy tag, which follow each other without gaps:
// input curves, grid, output curves. Nothing is checked here, so LegacyTablesFit must have passed
// for the same numbers. Of each pair of 8-bit and 16-bit grid pointers just the matching one is
// set; the other keeps the null it had from clearing the record.
void AttachTables(const uint8_t* tables, uint32_t width, uint32_t in_entries,
                  uint32_t out_entries, uint32_t in_channels, uint32_t out_channels,
                  ToneCurve* in_curves, const uint8_t* points, const uint8_t** grid8,
                  const uint8_t** grid16, ToneCurve* out_curves) {
  const uint8_t* p = tables;
  for (uint32_t i = 0; i < in_channels; ++i) {
    in_curves[i].entry_count = in_entries;
    in_curves[i].table8 = width == 1 ? p : nullptr;
    in_curves[i].table16 = width == 1 ? nullptr : p;
    p += static_cast<size_t>(width) * in_entries;
  }
  if (width == 1) {
    *grid8 = p;
  } else {
    *grid16 = p;
  }
  p += GridBytes(points, in_channels, out_channels, width);
  for (uint32_t j = 0; j < out_channels; ++j) {
    out_curves[j].entry_count = out_entries;
    out_curves[j].table8 = width == 1 ? p : nullptr;
    out_curves[j].table16 = width == 1 ? nullptr : p;
    p += static_cast<size_t>(width) * out_entries;
  }
}

// Three channels each way with 17 grid points and 8-bit tables need 256 * 3 + 17^3 * 3 + 256 * 3 =
// 16275 bytes. Bytes left over are accepted.
bool LegacyTablesFit(size_t available, uint32_t width, uint32_t in_entries, uint32_t out_entries,
                     uint32_t in_channels, uint32_t out_channels, const uint8_t* points) {
  const uint64_t total = uint64_t{width} * in_entries * in_channels +
                         GridBytes(points, in_channels, out_channels, width) +
                         uint64_t{width} * out_entries * out_channels;
  return total <= available;
}

// Reads the header of a "mft1" / "mft2" tag shared by both directions.
// `grid_inputs` is the channel count the grid spans.
bool ReadLegacyHeader(const TagView& view, uint32_t grid_inputs, uint8_t* points,
                      uint32_t* width, uint32_t* in_entries, uint32_t* out_entries,
                      size_t* table_offset) {
  const uint8_t g = view.bytes[10];
  // Interpolation needs two nodes on an axis. Legacy tags give one count, which is used for all
  // axes.
  if (g < 2) {
    return false;
  }
  for (uint32_t i = 0; i < grid_inputs; ++i) {
    points[i] = g;
  }
  // 8-bit tags have fixed curves of 256 entries and tables right after 48 bytes. 16-bit ones store
  // both entry counts there, which moves their tables to 52.
  if (view.type == kMft1) {
    *width = 1;
    *in_entries = *out_entries = 256;
    *table_offset = 48;
    return true;
  }
  *width = 2;
  *in_entries = ReadU16(view.bytes + 48);
  *out_entries = ReadU16(view.bytes + 50);
  *table_offset = 52;
  return *in_entries >= 2 && *in_entries <= 4096 && *out_entries >= 2 && *out_entries <= 4096;
}

// The size test makes sure that the fixed fields, up to byte 47 or 51, can be read before
// ReadLegacyHeader does so.
bool IsLegacy(const TagView& view) {
  return (view.type == kMft1 && view.size >= 48) || (view.type == kMft2 && view.size >= 52);
}

// Grid of a "mAB " / "mBA " tag at `offset`, spanning `inputs` channels with
// `outputs` entries per node.
bool ReadModernGrid(const TagView& view, uint32_t offset, uint32_t inputs, uint32_t outputs,
                    uint8_t* points, const uint8_t** grid8, const uint8_t** grid16) {
  // A grid starts with 16 bytes of points per axis, the precision byte and 3 bytes of padding.
  if (uint64_t{view.size} < uint64_t{offset} + 20) {
    return false;
  }
  const uint8_t* grid = view.bytes + offset;
  // Bytes per grid value, 1 or 2, which also serves as the width in the size check at the end.
  const uint8_t precision = grid[16];
  if (precision == 1) {
    *grid8 = grid + 20;
  } else if (precision == 2) {
    *grid16 = grid + 20;
  } else {
    return false;
  }
  for (uint32_t i = 0; i < inputs; ++i) {
    // Unlike in legacy tags, each axis has its own count.
    points[i] = grid[i];
    if (points[i] < 2) {
      return false;
    }
  }
  return uint64_t{view.size} >=
         uint64_t{offset} + 20 + GridBytes(points, inputs, outputs, precision);
}

// Twelve fixed-point numbers: nine for the 3x3 part by rows, then the three offsets that form the
// fourth column. The factor applies to the offsets too.
bool ReadModernMatrix(const TagView& view, uint32_t offset, float factor, Mat3x4* m) {
  if (uint64_t{view.size} < uint64_t{offset} + 48) {
    return false;
  }
  const uint8_t* p = view.bytes + offset;
  for (int i = 0; i < 9; ++i) {
    m->vals[i / 3][i % 3] = ReadS15Fixed16(p + 4 * i) * factor;
  }
  for (int i = 0; i < 3; ++i) {
    m->vals[i][3] = ReadS15Fixed16(p + 36 + 4 * i) * factor;
  }
  return true;
}

}  // namespace

const ParsedProfile* SrgbProfile() {
  return &kSrgbProfile;
}

const ParsedProfile* PcsIdentityProfile() {
  return &kPcsIdentityProfile;
}

// When a signature occurs twice, the first entry wins. The view points into the profile's buffer.
bool FindTag(const ParsedProfile* profile, uint32_t signature, TagView* view) {
  if (!profile || !view || !profile->data) {
    return false;
  }
  for (uint32_t i = 0; i < profile->tag_total; ++i) {
    const uint8_t* entry = profile->data + kHeaderSize + 12u * static_cast<size_t>(i);
    if (ReadU32(entry) == signature) {
      return ReadTagEntry(profile, i, view);
    }
  }
  return false;
}

// An index out of range leaves `view` as it was, so callers that can't rule that out should
// initialize it.
void TagAtIndex(const ParsedProfile* profile, uint32_t index, TagView* view) {
  if (!profile || !view || !profile->data || index >= profile->tag_total) {
    return;
  }
  ReadTagEntry(profile, index, view);
}

// The numbers start after the 4-byte type and 4 reserved bytes, hence 8 + 12 = 20.
bool ReadXyzTag(const TagView& view, float* x, float* y, float* z) {
  if (view.type != kXyz || view.size < 20) {
    return false;
  }
  *x = ReadS15Fixed16(view.bytes + 8);
  *y = ReadS15Fixed16(view.bytes + 12);
  *z = ReadS15Fixed16(view.bytes + 16);
  return true;
}

// Each tag fills one column. On failure the columns before the bad tag have already been written.
bool ReadColorantMatrix(const TagView& r, const TagView& g, const TagView& b, Mat3* to_pcs) {
  const TagView* views[3] = {&r, &g, &b};
  for (int col = 0; col < 3; ++col) {
    if (!ReadXyzTag(*views[col], &to_pcs->vals[0][col], &to_pcs->vals[1][col],
                    &to_pcs->vals[2][col])) {
      return false;
    }
  }
  return true;
}

bool ReadAdaptationMatrix(const ParsedProfile* profile, Mat3* chad) {
  TagView view;
  if (!FindTag(profile, Signature('c', 'h', 'a', 'd'), &view) || view.type != kSf32 ||
      view.size < 44) {
    return false;
  }
  for (int i = 0; i < 9; ++i) {
    chad->vals[i / 3][i % 3] = ReadS15Fixed16(view.bytes + 8 + 4 * i);
  }
  return true;
}

bool ReadMediaWhitePoint(const ParsedProfile* profile, float* x, float* y, float* z) {
  TagView view;
  return FindTag(profile, Signature('w', 't', 'p', 't'), &view) && ReadXyzTag(view, x, y, z);
}

// Reads a sampled or parametric curve. A sampled one keeps a pointer to its big-endian entries; a
// parametric one has an entry count of 0 and its parameters filled in, which is how the two are
// told apart. `used`, which may be null, receives the length without padding, so that ReadCurveRun
// can find the next curve. The curve may have been written to even when false is returned.
bool ReadCurve(const uint8_t* bytes, size_t size, ToneCurve* curve, size_t* used) {
  if (!bytes || !curve || size < 4) {
    return false;
  }
  const uint32_t type = ReadU32(bytes);
  if (type == kCurv) {
    if (size < 12) {
      return false;
    }
    const uint32_t n = ReadU32(bytes + 8);
    // The count can be anything up to 2^32 - 1, so doubling it needs 64 bits.
    const uint64_t needed = 12 + 2 * uint64_t{n};
    if (size < needed) {
      return false;
    }
    if (used) {
      *used = static_cast<size_t>(needed);
    }
    if (n >= 2) {
      curve->entry_count = n;
      curve->table8 = nullptr;
      curve->table16 = bytes + 12;
      return true;
    }
    // No entries mean the identity, and a single one is a gamma in 8.8 fixed point: 0x0233 is 563
    // / 256 = 2.19921875.
    curve->entry_count = 0;
    curve->params = {n == 1 ? ReadU16(bytes + 12) / 256.0f : 1.0f, 1.0f, 0, 0, 0, 0, 0};
    return true;
  }
  if (type == kPara) {
    if (size < 12) {
      return false;
    }
    // Parameter bytes by function type, 4 for each number: type 3 has g, a, b, c and d, which
    // makes 20.
    static constexpr uint32_t kParamBytes[5] = {4, 12, 16, 20, 28};
    const uint16_t t = ReadU16(bytes + 8);
    if (t > 4) {
      return false;
    }
    const size_t needed = 12 + kParamBytes[t];
    if (size < needed) {
      return false;
    }
    if (used) {
      *used = needed;
    }
    const uint8_t* q = bytes + 12;
    // Type 0 is a plain gamma. With a = 1 and d = 0 the power piece covers all non-negative
    // inputs.
    TransferParams p = {ReadS15Fixed16(q), 1.0f, 0, 0, 0, 0, 0};
    switch (t) {
      case 0:
        break;
      case 1:
      case 2:
        p.a = ReadS15Fixed16(q + 4);
        p.b = ReadS15Fixed16(q + 8);
        // The next step divides by a.
        if (p.a == 0.0f) {
          return false;
        }
        // The power piece starts where its base a * x + b reaches zero: a = 1 and b = -0.1 give d
        // = 0.1. Below that c stays 0, so the linear piece is the constant f.
        p.d = -p.b / p.a;
        if (t == 2) {
          // One offset serves both pieces, so the curve is continuous at d.
          p.e = p.f = ReadS15Fixed16(q + 12);
        }
        break;
      case 3:
        p.a = ReadS15Fixed16(q + 4);
        p.b = ReadS15Fixed16(q + 8);
        p.c = ReadS15Fixed16(q + 12);
        p.d = ReadS15Fixed16(q + 16);
        break;
      case 4:
        p.a = ReadS15Fixed16(q + 4);
        p.b = ReadS15Fixed16(q + 8);
        p.c = ReadS15Fixed16(q + 12);
        p.d = ReadS15Fixed16(q + 16);
        p.e = ReadS15Fixed16(q + 20);
        p.f = ReadS15Fixed16(q + 24);
        break;
    }
    curve->entry_count = 0;
    curve->params = p;
    // Parameters that don't classify as an sRGB-like curve make the read fail, though they have
    // been stored.
    return ClassifyTransfer(p) == TransferKind::kSrgbLike;
  }
  return false;
}

// Reads `count` curves stored one after another, each padded to a multiple of 4 bytes. A gamma
// curve uses 14 bytes, so the next one starts 16 after it.
bool ReadCurveRun(const uint8_t* tag, size_t size, size_t offset, uint32_t count,
                  ToneCurve* curves) {
  if (count == 0) {
    return true;
  }
  // Keeps size - offset from wrapping around. An offset equal to the size passes here and fails in
  // ReadCurve, which then gets 0 bytes.
  if (offset > size) {
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    size_t used = 0;
    if (!ReadCurve(tag + offset, size - offset, &curves[i], &used)) {
      return false;
    }
    // Beyond 2^32 - 4, rounding up to a multiple of 4 would pass 32 bits.
    if (used > 4294967292u) {
      return false;
    }
    const uint64_t next = uint64_t{offset} + ((uint64_t{used} + 3) & ~uint64_t{3});
    if (next >= 4294967296u) {
      return false;
    }
    offset = static_cast<size_t>(next);
    // Padding after the last curve may be absent at the end of a tag, so the advanced offset
    // matters just when another curve follows.
    if (i + 1 < count && offset > size) {
      return false;
    }
  }
  return true;
}

// The B curves, M curves and matrix of a chain tag, laid out alike in both
// directions, and the offsets of its grid and A curves. `matrix_factor`
// scales the matrix to the PCS encoding.
template <typename Lut>
bool ReadChainCurvesAndMatrix(const TagView& view, float matrix_factor, Lut* lut,
                              uint32_t* grid_off, uint32_t* a_off) {
  // Offsets count from the start of the tag, and 0 means that the part is absent. Callers have
  // checked that the 32 bytes read here exist.
  const uint32_t b_off = ReadU32(view.bytes + 12);
  const uint32_t mat_off = ReadU32(view.bytes + 16);
  const uint32_t m_off = ReadU32(view.bytes + 20);
  *grid_off = ReadU32(view.bytes + 24);
  *a_off = ReadU32(view.bytes + 28);
  // B curves are required: one for each of the three PCS channels.
  if (b_off == 0 || !ReadCurveRun(view.bytes, view.size, b_off, 3, lut->b_curves)) {
    return false;
  }
  // M curves and the matrix come together or not at all; a tag with one of them is refused.
  if (m_off == 0) {
    lut->m_count = 0;
    return mat_off == 0;
  }
  if (mat_off == 0) {
    return false;
  }
  lut->m_count = 3;
  return ReadCurveRun(view.bytes, view.size, m_off, 3, lut->m_curves) &&
         ReadModernMatrix(view, mat_off, matrix_factor, &lut->matrix);
}

// Reads an A2B tag, whose stages run in the order A curves, grid, M curves, matrix, B curves. A
// legacy tag has no middle stages: its input curves become the A curves and its output curves the
// B curves. The counts tell which stages exist, with an `in_count` of 0 meaning neither A curves
// nor grid. The pointers set here refer to the tag's bytes.
bool ReadDeviceToPcsLut(const TagView& view, bool pcs_is_xyz, DeviceToPcsLut* lut) {
  if (IsLegacy(view)) {
    lut->m_count = 0;
    lut->in_count = view.bytes[8];
    lut->out_count = view.bytes[9];
    if (lut->out_count != 3 || lut->in_count < 1 || lut->in_count > 4) {
      return false;
    }
    uint32_t width, in_entries, out_entries;
    size_t offset;
    // The subtraction can't wrap: IsLegacy has made sure of 48 or 52 bytes, the same numbers that
    // ReadLegacyHeader returns as the offset. The header must be read first, since it supplies the
    // sizes.
    if (!ReadLegacyHeader(view, lut->in_count, lut->grid_points, &width, &in_entries,
                          &out_entries, &offset) ||
        !LegacyTablesFit(view.size - offset, width, in_entries, out_entries, lut->in_count,
                         lut->out_count, lut->grid_points)) {
      return false;
    }
    AttachTables(view.bytes + offset, width, in_entries, out_entries, lut->in_count,
                 lut->out_count, lut->a_curves, lut->grid_points, &lut->grid8, &lut->grid16,
                 lut->b_curves);
    lut->legacy16 = width == 2;
  } else if (view.type == kMab && view.size >= 32) {
    lut->in_count = view.bytes[8];
    lut->out_count = view.bytes[9];
    if (lut->out_count != 3 || lut->in_count > 4) {
      return false;
    }
    uint32_t grid_off = 0;
    uint32_t a_off = 0;
    // An XYZ PCS scales the matrix by 65535 / 32768, about 1.99997; ReadPcsToDeviceLut uses the
    // reciprocal.
    if (!ReadChainCurvesAndMatrix(view, pcs_is_xyz ? 65535.0f / 32768.0f : 1.0f, lut, &grid_off,
                                  &a_off)) {
      return false;
    }
    if (a_off != 0) {
      if (grid_off == 0 ||
          !ReadCurveRun(view.bytes, view.size, a_off, lut->in_count, lut->a_curves) ||
          !ReadModernGrid(view, grid_off, lut->in_count, lut->out_count, lut->grid_points,
                          &lut->grid8, &lut->grid16)) {
        return false;
      }
    } else {
      // A grid without A curves is refused. With neither, nothing could change the number of
      // channels, so both counts must be 3.
      if (grid_off != 0 || lut->in_count != lut->out_count) {
        return false;
      }
      lut->in_count = 0;
    }
  } else {
    return false;
  }
  // Runs after the counts are final, so curves of absent stages are left alone.
  for (uint32_t i = 0; i < lut->in_count; ++i) {
    CanonicalizeIdentityCurve(&lut->a_curves[i]);
  }
  for (uint32_t i = 0; i < lut->m_count; ++i) {
    CanonicalizeIdentityCurve(&lut->m_curves[i]);
  }
  for (uint32_t i = 0; i < lut->out_count; ++i) {
    CanonicalizeIdentityCurve(&lut->b_curves[i]);
  }
  return true;
}

// The mirror image of ReadDeviceToPcsLut: B curves, matrix, M curves, grid, A curves. The grid
// here spans the three PCS channels and gives 3 or 4 device values, and an `out_count` of 0 means
// neither grid nor A curves.
bool ReadPcsToDeviceLut(const TagView& view, bool pcs_is_xyz, PcsToDeviceLut* lut) {
  if (IsLegacy(view)) {
    lut->m_count = 0;
    lut->in_count = view.bytes[8];
    lut->out_count = view.bytes[9];
    if (lut->in_count != 3 || (lut->out_count != 3 && lut->out_count != 4)) {
      return false;
    }
    uint32_t width, in_entries, out_entries;
    size_t offset;
    if (!ReadLegacyHeader(view, 3, lut->grid_points, &width, &in_entries, &out_entries,
                          &offset) ||
        !LegacyTablesFit(view.size - offset, width, in_entries, out_entries, lut->in_count,
                         lut->out_count, lut->grid_points)) {
      return false;
    }
    // Input curves act on the PCS side in this direction, so they go to the B curves and the
    // output curves to the A curves.
    AttachTables(view.bytes + offset, width, in_entries, out_entries, lut->in_count,
                 lut->out_count, lut->b_curves, lut->grid_points, &lut->grid8, &lut->grid16,
                 lut->a_curves);
    lut->legacy16 = width == 2;
    // A legacy tag carries nine matrix numbers from byte 12 on, used here for an XYZ PCS alone.
    // The offsets column is set to 0 because the tag has none, and `legacy_matrix` marks a matrix
    // present although `m_count` is 0.
    if (pcs_is_xyz) {
      for (int i = 0; i < 9; ++i) {
        lut->matrix.vals[i / 3][i % 3] = ReadS15Fixed16(view.bytes + 12 + 4 * i);
      }
      for (int i = 0; i < 3; ++i) {
        lut->matrix.vals[i][3] = 0.0f;
      }
      lut->legacy_matrix = true;
    }
  } else if (view.type == kMba && view.size >= 32) {
    lut->in_count = view.bytes[8];
    lut->out_count = view.bytes[9];
    if (lut->in_count != 3 || (lut->out_count != 3 && lut->out_count != 4)) {
      return false;
    }
    uint32_t grid_off = 0;
    uint32_t a_off = 0;
    if (!ReadChainCurvesAndMatrix(view, pcs_is_xyz ? 32768.0f / 65535.0f : 1.0f, lut, &grid_off,
                                  &a_off)) {
      return false;
    }
    if (a_off != 0) {
      if (grid_off == 0 ||
          !ReadCurveRun(view.bytes, view.size, a_off, lut->out_count, lut->a_curves) ||
          !ReadModernGrid(view, grid_off, 3, lut->out_count, lut->grid_points, &lut->grid8,
                          &lut->grid16)) {
        return false;
      }
    } else {
      // As in the other direction, leaving out the grid and A curves requires three channels on
      // both sides.
      if (grid_off != 0 || lut->in_count != lut->out_count) {
        return false;
      }
      lut->out_count = 0;
    }
  } else {
    return false;
  }
  for (uint32_t i = 0; i < lut->in_count; ++i) {
    CanonicalizeIdentityCurve(&lut->b_curves[i]);
  }
  for (uint32_t i = 0; i < lut->m_count; ++i) {
    CanonicalizeIdentityCurve(&lut->m_curves[i]);
  }
  for (uint32_t i = 0; i < lut->out_count; ++i) {
    CanonicalizeIdentityCurve(&lut->a_curves[i]);
  }
  return true;
}

// Fills `profile` from an ICC file. `intents` lists rendering intents by preference; for each
// direction the first one with a tag is used. Returns true just when the profile can serve as a
// source, by a lookup table to the PCS or by curves and a matrix. After a failure the record may
// be partly filled and should not be used.
bool ParseProfile(const void* buffer, size_t length, const int* intents, int intent_count,
                  ParsedProfile* profile) {
  if (!profile) {
    return false;
  }
  // Done before the other checks, so that even an early failure leaves a defined record. Later
  // steps count on unset pointers, flags and counts being zero.
  std::memset(profile, 0, sizeof(*profile));
  if (!buffer || length < kHeaderSize) {
    return false;
  }
  const uint8_t* data = static_cast<const uint8_t*>(buffer);
  profile->data = data;
  profile->byte_size = ReadU32(data);
  profile->device_space = ReadU32(data + 16);
  profile->connection_space = ReadU32(data + 20);
  profile->tag_total = ReadU32(data + 128);

  // Needs the ICC file signature and a major version up to 4. The stated size may be smaller than
  // the buffer, and bytes after it are ignored. Widening the tag count keeps 12 * count from
  // wrapping, so the loop over the tag table stays within the profile.
  if (ReadU32(data + 36) != kAcsp || data[8] > 4 || profile->byte_size > length ||
      uint64_t{profile->byte_size} < kHeaderSize + 12 * uint64_t{profile->tag_total}) {
    return false;
  }
  const float illuminant[3] = {ReadS15Fixed16(data + 68), ReadS15Fixed16(data + 72),
                               ReadS15Fixed16(data + 76)};
  // The D50 white, which the header has to match within 0.01 on each axis.
  const float expected[3] = {0.9642f, 1.0f, 0.8249f};
  for (int i = 0; i < 3; ++i) {
    if (!(std::fabs(illuminant[i] - expected[i]) <= 0.01f)) {
      return false;
    }
  }
  for (uint32_t i = 0; i < profile->tag_total; ++i) {
    const uint8_t* entry = data + kHeaderSize + 12u * static_cast<size_t>(i);
    const uint32_t offset = ReadU32(entry + 4);
    const uint32_t size = ReadU32(entry + 8);
    // Tags are checked whether or not they are used, as ReadTagEntry later reads the 4-byte type
    // at these offsets without testing them. The sum is 64-bit so that a large offset can't wrap
    // to a small one.
    if (size < 4 || uint64_t{offset} + size > profile->byte_size) {
      return false;
    }
  }
  const bool pcs_is_xyz = profile->connection_space == kXyz;
  if (!pcs_is_xyz && profile->connection_space != kLab) {
    return false;
  }

  TagView k;
  // A gray profile without this tag takes the other branch, and can still succeed there with a
  // lookup table.
  if (profile->device_space == kGray && FindTag(profile, Signature('k', 'T', 'R', 'C'), &k)) {
    if (!ReadCurve(k.bytes, k.size, &profile->curves[0])) {
      return false;
    }
    // Copied bytewise so that records stay comparable byte for byte.
    std::memcpy(&profile->curves[1], &profile->curves[0], sizeof(ToneCurve));
    std::memcpy(&profile->curves[2], &profile->curves[0], sizeof(ToneCurve));
    profile->has_curves = true;
    if (pcs_is_xyz) {
      // Each gray channel scales one component of the white, so equal values of 1 give the
      // illuminant itself. With a Lab PCS no matrix is set, and the profile then needs a lookup
      // table.
      profile->to_pcs = {{{illuminant[0], 0, 0}, {0, illuminant[1], 0}, {0, 0, illuminant[2]}}};
      profile->has_to_pcs = true;
    }
  } else {
    TagView r, g, b;
    // Missing one of the three tags just leaves the flag unset, but a malformed one fails the
    // parse. The same goes for the colorants below.
    if (FindTag(profile, Signature('r', 'T', 'R', 'C'), &r) &&
        FindTag(profile, Signature('g', 'T', 'R', 'C'), &g) &&
        FindTag(profile, Signature('b', 'T', 'R', 'C'), &b)) {
      if (!ReadCurve(r.bytes, r.size, &profile->curves[0]) ||
          !ReadCurve(g.bytes, g.size, &profile->curves[1]) ||
          !ReadCurve(b.bytes, b.size, &profile->curves[2])) {
        return false;
      }
      profile->has_curves = true;
    }
    if (FindTag(profile, Signature('r', 'X', 'Y', 'Z'), &r) &&
        FindTag(profile, Signature('g', 'X', 'Y', 'Z'), &g) &&
        FindTag(profile, Signature('b', 'X', 'Y', 'Z'), &b)) {
      if (!ReadColorantMatrix(r, g, b, &profile->to_pcs)) {
        return false;
      }
      profile->has_to_pcs = true;
    }
  }

  if (intent_count > 0 && intents) {
    // Pass 0 looks for the A2B table and pass 1 for B2A. The passes are independent, so the two
    // can come from different intents.
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i < intent_count; ++i) {
        const int v = intents[i];
        // Keeps the digit in the tag name within '0' to '2'. Entries after the one that matched
        // aren't looked at.
        if (v < 0 || v > 2) {
          return false;
        }
        const uint32_t sig = pass == 0 ? Signature('A', '2', 'B', static_cast<char>('0' + v))
                                       : Signature('B', '2', 'A', static_cast<char>('0' + v));
        TagView lut;
        // For intents {1, 0} a profile with just A2B0 misses A2B1 here and goes on to 0.
        if (!FindTag(profile, sig, &lut)) {
          continue;
        }
        if (pass == 0) {
          // A tag that is present but unreadable fails the profile; the next intent isn't tried in
          // its place.
          if (!ReadDeviceToPcsLut(lut, pcs_is_xyz, &profile->lut_to_pcs)) {
            return false;
          }
          profile->has_lut_to_pcs = true;
        } else {
          if (!ReadPcsToDeviceLut(lut, pcs_is_xyz, &profile->lut_from_pcs)) {
            return false;
          }
          profile->has_lut_from_pcs = true;
        }
        break;
      }
    }
  }

  TagView cicp;
  if (FindTag(profile, kCicp, &cicp)) {
    // Four one-byte values follow the 8 bytes of type and reserved space.
    if (cicp.type != kCicp || cicp.size < 12) {
      return false;
    }
    profile->cicp = {cicp.bytes[8], cicp.bytes[9], cicp.bytes[10], cicp.bytes[11]};
    profile->has_cicp = true;
  }
  // A B2A table alone isn't enough, nor are curves without a matrix.
  return profile->has_lut_to_pcs || (profile->has_curves && profile->has_to_pcs);
}

}  // namespace kvcms
