#ifndef GFX_BUFFER_FORMAT_UTIL_H_
#define GFX_BUFFER_FORMAT_UTIL_H_

#include <stddef.h>

#include <string>

#include "gfx/buffer_types.h"
#include "gfx/geometry/size.h"

namespace gfx {

// Memory layout of a linear (untiled) buffer: planes one after another, each
// row padded to a multiple of 4 bytes, subsampled planes rounded up (an odd
// width or height still gets a last chroma column or row).

// 1 for packed formats, 2 or 3 for the YUV formats; 0 for a value that is
// not a BufferFormat.
size_t NumberOfPlanesForLinearBufferFormat(BufferFormat format);
bool BufferFormatIsMultiplanar(BufferFormat format);
// How many pixels share one sample of |plane| along each axis (1 or 2);
// 0 when the plane does not exist.
size_t SubsamplingFactorForBufferFormat(BufferFormat format, size_t plane);
// Bytes of one sample of |plane|; 0 when the plane does not exist.
size_t BytesPerElementForBufferFormat(BufferFormat format, size_t plane);

// The checked forms return false, leaving the output untouched, when the
// plane does not exist or the size does not fit in size_t. The plain forms
// end the process in those cases.
bool RowSizeForBufferFormatChecked(size_t width,
                                   BufferFormat format,
                                   size_t plane,
                                   size_t* size_in_bytes);
size_t RowSizeForBufferFormat(size_t width, BufferFormat format, size_t plane);

bool PlaneSizeForBufferFormatChecked(const Size& size,
                                     BufferFormat format,
                                     size_t plane,
                                     size_t* size_in_bytes);
size_t PlaneSizeForBufferFormat(const Size& size, BufferFormat format, size_t plane);

// All planes together.
bool BufferSizeForBufferFormatChecked(const Size& size, BufferFormat format, size_t* size_in_bytes);
size_t BufferSizeForBufferFormat(const Size& size, BufferFormat format);

// Where |plane| starts: the sum of the sizes of the planes before it.
bool BufferOffsetForBufferFormatChecked(const Size& size,
                                        BufferFormat format,
                                        size_t plane,
                                        size_t* offset_in_bytes);
size_t BufferOffsetForBufferFormat(const Size& size, BufferFormat format, size_t plane);

// Names as written ("RGBA_8888"); other values give
// "Unknown BufferFormat value: N" (likewise for the usage and plane).
std::string BufferFormatToString(BufferFormat format);
std::string BufferUsageToString(BufferUsage usage);
std::string BufferPlaneToString(BufferPlane plane);

}  // namespace gfx

#endif  // GFX_BUFFER_FORMAT_UTIL_H_
