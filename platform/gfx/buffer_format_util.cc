/*
 * Computes row, plane and buffer sizes and plane offsets for linear buffers, and turns the buffer
 * enums into names. GetLayout is the one source of plane counts, sample sizes and subsampling;
 * RowSize and PlaneSize build on it with checked arithmetic, where an overflow stays marked until
 * AssignIfValid reports it. The checked public functions return that outcome, and the plain ones
 * wrap them in CHECK. A buffer's size is simply the offset just past its last plane.
 */
#include "gfx/buffer_format_util.h"

#include <array>

#include "base/check.h"
#include "base/numerics/checked_math.h"
#include "base/strings/string_number_conversions.h"

namespace gfx {

namespace {

// An element is one stored sample, which may carry several components: an interleaved UV pair of
// 8-bit values is one element of 2 bytes. The subsampling factor applies to both axes.
struct PlaneLayout {
  size_t bytes_per_element;
  size_t subsampling;
};

// Only the first plane_count entries of planes are filled in. The rest are zero, and a zero
// subsampling would be a division by zero in RowSize, so an index has to be checked against
// plane_count first.
struct FormatLayout {
  size_t plane_count;
  std::array<PlaneLayout, 3> planes;
};

// The layout of a format, or null for a value outside the enumeration.
const FormatLayout* GetLayout(BufferFormat format) {
  // Static because the function returns pointers to these objects.
  static constexpr FormatLayout k1{1, {{{1, 1}}}};
  static constexpr FormatLayout k2{1, {{{2, 1}}}};
  static constexpr FormatLayout k4{1, {{{4, 1}}}};
  static constexpr FormatLayout k8{1, {{{8, 1}}}};
  static constexpr FormatLayout kYVU420{3, {{{1, 1}, {1, 2}, {1, 2}}}};
  static constexpr FormatLayout kNV12{2, {{{1, 1}, {2, 2}}}};
  static constexpr FormatLayout kNV12A{3, {{{1, 1}, {2, 2}, {1, 1}}}};
  static constexpr FormatLayout kP010{2, {{{2, 1}, {4, 2}}}};
  // Has no default case; a value that is not an enumerator falls through to the null return.
  switch (format) {
    case BufferFormat::R_8:
      return &k1;
    case BufferFormat::R_16:
    case BufferFormat::RG_88:
    case BufferFormat::BGR_565:
    case BufferFormat::RGBA_4444:
      return &k2;
    case BufferFormat::RG_1616:
    case BufferFormat::RGBX_8888:
    case BufferFormat::RGBA_8888:
    case BufferFormat::BGRX_8888:
    case BufferFormat::BGRA_1010102:
    case BufferFormat::RGBA_1010102:
    case BufferFormat::BGRA_8888:
      return &k4;
    case BufferFormat::RGBA_F16:
      return &k8;
    case BufferFormat::YVU_420:
      return &kYVU420;
    case BufferFormat::YUV_420_BIPLANAR:
      return &kNV12;
    case BufferFormat::YUVA_420_TRIPLANAR:
      return &kNV12A;
    case BufferFormat::P010:
      return &kP010;
  }
  return nullptr;
}

// Null stands for both an unknown format and a plane the format lacks, so callers need a single
// test.
const PlaneLayout* GetPlane(BufferFormat format, size_t plane) {
  const FormatLayout* layout = GetLayout(format);
  if (!layout || plane >= layout->plane_count)
    return nullptr;
  return &layout->planes[plane];
}

// Bytes in one padded row. For width 5 in the UV plane of kNV12: (5 + 1) / 2 = 3 samples, 3 * 2 =
// 6 bytes, and (6 + 3) / 4 * 4 = 8.
base::CheckedNumeric<size_t> RowSize(size_t width, const PlaneLayout& p) {
  base::CheckedNumeric<size_t> samples = width;
  // The addition comes before the division and can itself overflow for widths near the top of
  // size_t, which is why samples is already a checked number here.
  samples = (samples + (p.subsampling - 1)) / p.subsampling;
  base::CheckedNumeric<size_t> bytes = samples * p.bytes_per_element;
  return (bytes + 3) / 4 * 4;
}

// Padded row size times rounded-up row count. For the second plane of P010 at 3x3: 2 samples of 4
// bytes make an 8-byte row, and 2 rows make 16 bytes.
base::CheckedNumeric<size_t> PlaneSize(const Size& size, const PlaneLayout& p) {
  base::CheckedNumeric<size_t> rows = static_cast<size_t>(size.height());
  rows = (rows + (p.subsampling - 1)) / p.subsampling;
  return RowSize(static_cast<size_t>(size.width()), p) * rows;
}

template <typename E>
std::string UnknownValue(const char* type, E value) {
  return std::string("Unknown ") + type + " value: " +
         base::NumberToString(static_cast<int>(value));
}

}  // namespace

// The 0 for an unknown format is relied on below: it makes the buffer size fail and lets no plane
// index pass the range check in BufferOffsetForBufferFormat.
size_t NumberOfPlanesForLinearBufferFormat(BufferFormat format) {
  const FormatLayout* layout = GetLayout(format);
  return layout ? layout->plane_count : 0;
}

bool BufferFormatIsMultiplanar(BufferFormat format) {
  return NumberOfPlanesForLinearBufferFormat(format) > 1;
}

size_t SubsamplingFactorForBufferFormat(BufferFormat format, size_t plane) {
  const PlaneLayout* p = GetPlane(format, plane);
  return p ? p->subsampling : 0;
}

size_t BytesPerElementForBufferFormat(BufferFormat format, size_t plane) {
  const PlaneLayout* p = GetPlane(format, plane);
  return p ? p->bytes_per_element : 0;
}

bool RowSizeForBufferFormatChecked(size_t width,
                                   BufferFormat format,
                                   size_t plane,
                                   size_t* size_in_bytes) {
  const PlaneLayout* p = GetPlane(format, plane);
  // A missing plane short-circuits before the dereference, and AssignIfValid writes only a valid
  // result, so the output keeps its old value on either failure.
  return p && RowSize(width, *p).AssignIfValid(size_in_bytes);
}

size_t RowSizeForBufferFormat(size_t width, BufferFormat format, size_t plane) {
  size_t size = 0;
  // The call inside CHECK is also what fills in size, so the condition must be evaluated for the
  // function to work.
  CHECK(RowSizeForBufferFormatChecked(width, format, plane, &size))
      << "bad row: width " << width << ", " << BufferFormatToString(format) << ", plane "
      << plane;
  return size;
}

bool PlaneSizeForBufferFormatChecked(const Size& size,
                                     BufferFormat format,
                                     size_t plane,
                                     size_t* size_in_bytes) {
  const PlaneLayout* p = GetPlane(format, plane);
  return p && PlaneSize(size, *p).AssignIfValid(size_in_bytes);
}

size_t PlaneSizeForBufferFormat(const Size& size, BufferFormat format, size_t plane) {
  size_t bytes = 0;
  CHECK(PlaneSizeForBufferFormatChecked(size, format, plane, &bytes))
      << "bad plane: " << size.ToString() << ", " << BufferFormatToString(format) << ", plane "
      << plane;
  return bytes;
}

bool BufferSizeForBufferFormatChecked(const Size& size, BufferFormat format, size_t* size_in_bytes) {
  const size_t planes = NumberOfPlanesForLinearBufferFormat(format);
  // Passing the plane count as the index makes the offset function add up all the planes.
  return planes && BufferOffsetForBufferFormatChecked(size, format, planes, size_in_bytes);
}

size_t BufferSizeForBufferFormat(const Size& size, BufferFormat format) {
  size_t bytes = 0;
  CHECK(BufferSizeForBufferFormatChecked(size, format, &bytes))
      << "bad buffer: " << size.ToString() << ", " << BufferFormatToString(format);
  return bytes;
}

bool BufferOffsetForBufferFormatChecked(const Size& size,
                                        BufferFormat format,
                                        size_t plane,
                                        size_t* offset_in_bytes) {
  // |plane| may equal the plane count: the offset just past the last plane.
  const FormatLayout* layout = GetLayout(format);
  if (!layout || plane > layout->plane_count)
    return false;
  base::CheckedNumeric<size_t> offset = 0;
  // No test is needed inside the loop, since an overflowed sum stays invalid to the end. For
  // YVU_420 at 3x3 the offsets run 0, 12, 20 and, past the last plane, 28. Plane 0 adds nothing
  // and starts at 0.
  for (size_t i = 0; i < plane; ++i)
    offset += PlaneSize(size, layout->planes[i]);
  return offset.AssignIfValid(offset_in_bytes);
}

size_t BufferOffsetForBufferFormat(const Size& size, BufferFormat format, size_t plane) {
  size_t offset = 0;
  // Stricter than the checked form, which accepts an index equal to the plane count: here the
  // index must name an existing plane.
  CHECK(plane < NumberOfPlanesForLinearBufferFormat(format) &&
        BufferOffsetForBufferFormatChecked(size, format, plane, &offset))
      << "bad plane offset: " << size.ToString() << ", " << BufferFormatToString(format)
      << ", plane " << plane;
  return offset;
}

std::string BufferFormatToString(BufferFormat format) {
  // LAST needs no case of its own because it equals P010.
  switch (format) {
    case BufferFormat::R_8: return "R_8";
    case BufferFormat::R_16: return "R_16";
    case BufferFormat::RG_88: return "RG_88";
    case BufferFormat::RG_1616: return "RG_1616";
    case BufferFormat::BGR_565: return "BGR_565";
    case BufferFormat::RGBA_4444: return "RGBA_4444";
    case BufferFormat::RGBX_8888: return "RGBX_8888";
    case BufferFormat::RGBA_8888: return "RGBA_8888";
    case BufferFormat::BGRX_8888: return "BGRX_8888";
    case BufferFormat::BGRA_1010102: return "BGRA_1010102";
    case BufferFormat::RGBA_1010102: return "RGBA_1010102";
    case BufferFormat::BGRA_8888: return "BGRA_8888";
    case BufferFormat::RGBA_F16: return "RGBA_F16";
    case BufferFormat::YVU_420: return "YVU_420";
    case BufferFormat::YUV_420_BIPLANAR: return "YUV_420_BIPLANAR";
    case BufferFormat::YUVA_420_TRIPLANAR: return "YUVA_420_TRIPLANAR";
    case BufferFormat::P010: return "P010";
  }
  return UnknownValue("BufferFormat", format);
}

std::string BufferUsageToString(BufferUsage usage) {
  switch (usage) {
    case BufferUsage::GPU_READ: return "GPU_READ";
    case BufferUsage::SCANOUT: return "SCANOUT";
    case BufferUsage::SCANOUT_CAMERA_READ_WRITE: return "SCANOUT_CAMERA_READ_WRITE";
    case BufferUsage::CAMERA_AND_CPU_READ_WRITE: return "CAMERA_AND_CPU_READ_WRITE";
    case BufferUsage::SCANOUT_CPU_READ_WRITE: return "SCANOUT_CPU_READ_WRITE";
    case BufferUsage::SCANOUT_VDA_WRITE: return "SCANOUT_VDA_WRITE";
    case BufferUsage::PROTECTED_SCANOUT_VDA_WRITE: return "PROTECTED_SCANOUT_VDA_WRITE";
    case BufferUsage::GPU_READ_CPU_READ_WRITE: return "GPU_READ_CPU_READ_WRITE";
    case BufferUsage::SCANOUT_VEA_CPU_READ: return "SCANOUT_VEA_CPU_READ";
    case BufferUsage::SCANOUT_FRONT_RENDERING: return "SCANOUT_FRONT_RENDERING";
    case BufferUsage::VEA_READ_CAMERA_AND_CPU_READ_WRITE:
      return "VEA_READ_CAMERA_AND_CPU_READ_WRITE";
  }
  return UnknownValue("BufferUsage", usage);
}

std::string BufferPlaneToString(BufferPlane plane) {
  switch (plane) {
    case BufferPlane::DEFAULT: return "DEFAULT";
    case BufferPlane::Y: return "Y";
    case BufferPlane::UV: return "UV";
    case BufferPlane::U: return "U";
    case BufferPlane::V: return "V";
    case BufferPlane::A: return "A";
  }
  return UnknownValue("BufferPlane", plane);
}

}  // namespace gfx
