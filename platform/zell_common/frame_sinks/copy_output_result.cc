/*
 * Implements results of a copy, held as a bitmap in system memory or as textures, and their
 * conversion to RGBA, I420 or NV12 buffers. The Read methods validate format, pointers and
 * strides, get tightly packed RGBA rows from ReadRGBA(), and then copy or convert them. Bitmap
 * access goes through ScopedKvBitmap, which pairs a lock with its unlock for results that need
 * one. Texture results carry release callbacks that run on destruction unless the caller takes
 * them.
 */
#include "zell_common/frame_sinks/copy_output_result.h"

#include <string.h>

#include <utility>

#include "base/check.h"
#include "base/notreached.h"
#include "kelvar/core/kv_image_info.h"

namespace zell {
namespace {

// The bitmap of `result` as RGBA 8888 premultiplied rows of 4 * width bytes,
// or empty when it has none of rect().size().
std::vector<uint8_t> ReadRGBA(const CopyOutputResult& result) {
  // Texture results have no pixels to read here. The callers turn the empty vector into a false
  // return.
  if (result.IsEmpty() || result.destination() != CopyOutputResult::Destination::kSystemMemory) {
    return {};
  }
  // `bitmap` below refers into `scoped`, which must stay alive until readPixels() is done, as it
  // may hold the lock on the pixels.
  CopyOutputResult::ScopedKvBitmap scoped = result.ScopedAccessKvBitmap();
  const KvBitmap& bitmap = scoped.bitmap();
  const gfx::Size& size = result.size();
  // A failed lock also ends here, because it leaves the scoped bitmap empty.
  if (bitmap.drawsNothing() || bitmap.width() != size.width() ||
      bitmap.height() != size.height()) {
    return {};
  }
  const size_t row_bytes = static_cast<size_t>(size.width()) * 4;
  std::vector<uint8_t> pixels(row_bytes * static_cast<size_t>(size.height()));
  // Keeps the bitmap's own color space, so the read asks only for this pixel layout and alpha
  // type.
  const KvImageInfo info = KvImageInfo::Make(size.width(), size.height(), kRGBA_8888_KvColorType,
                                             kPremul_KvAlphaType, bitmap.refColorSpace());
  if (!bitmap.readPixels(info, pixels.data(), row_bytes)) {
    return {};
  }
  return pixels;
}

// A stride equal to the width means rows without padding.
bool StrideFits(int stride, int width) {
  return stride >= width;
}

// BT.709 limited range, 8-bit fixed point.
uint8_t ToY(int r, int g, int b) {
  // The weights add up to 220, and 128 rounds to nearest. White gives 220 * 255 + 128 = 56228,
  // shifted 219, plus 16 is 235; black gives 16.
  return static_cast<uint8_t>(((47 * r + 157 * g + 16 * b + 128) >> 8) + 16);
}
uint8_t ToU(int r, int g, int b) {
  // The weights cancel out, so any gray gives 128. Pure blue gives 112 * 255 + 128 = 28688,
  // shifted 112, which makes 240.
  return static_cast<uint8_t>(((-26 * r - 86 * g + 112 * b + 128) >> 8) + 128);
}
uint8_t ToV(int r, int g, int b) {
  // The sum can be negative and the shift then rounds down: pure blue gives -2550 + 128 = -2422,
  // shifted -10, which makes 118.
  return static_cast<uint8_t>(((112 * r - 102 * g - 10 * b + 128) >> 8) + 128);
}

// Writes the Y plane and calls `chroma(x, y, u, v)` for every 2x2 block.
template <typename Chroma>
void ConvertToYUV(const std::vector<uint8_t>& rgba,
                  int width,
                  int height,
                  uint8_t* y_out,
                  int y_stride,
                  Chroma chroma) {
  const size_t row_bytes = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rgba.data() + row_bytes * static_cast<size_t>(y);
    // The source rows are tightly packed while the output rows follow the caller's stride; padding
    // bytes are not written.
    uint8_t* out = y_out + static_cast<size_t>(y_stride) * static_cast<size_t>(y);
    for (int x = 0; x < width; ++x) {
      out[x] = ToY(row[4 * x], row[4 * x + 1], row[4 * x + 2]);
    }
  }
  // The last block of a row or column of odd length holds one pixel less.
  for (int cy = 0; cy < (height + 1) / 2; ++cy) {
    const uint8_t* top = rgba.data() + row_bytes * static_cast<size_t>(2 * cy);
    // Null when the block has no second row: with height 5, block row 2 starts at row 4 and row 5
    // does not exist.
    const uint8_t* bottom = 2 * cy + 1 < height ? top + row_bytes : nullptr;
    for (int cx = 0; cx < (width + 1) / 2; ++cx) {
      // A block is two pixels of 4 bytes wide, so block 2 starts at byte 16.
      const size_t left = 8 * static_cast<size_t>(cx);
      const bool two_columns = 2 * cx + 1 < width;
      // `n` counts the pixels summed: 4 inside the image, 2 at an odd edge, 1 in an odd corner.
      int r = top[left], g = top[left + 1], b = top[left + 2], n = 1;
      if (two_columns) {
        r += top[left + 4];
        g += top[left + 5];
        b += top[left + 6];
        ++n;
      }
      if (bottom) {
        r += bottom[left];
        g += bottom[left + 1];
        b += bottom[left + 2];
        ++n;
        if (two_columns) {
          r += bottom[left + 4];
          g += bottom[left + 5];
          b += bottom[left + 6];
          ++n;
        }
      }
      // Adding n / 2 rounds to nearest: a sum of 10 over 4 pixels gives 12 / 4 = 3. The colors are
      // averaged first, so chroma is computed once per block.
      r = (r + n / 2) / n;
      g = (g + n / 2) / n;
      b = (b + n / 2) / n;
      chroma(cx, cy, ToU(r, g, b), ToV(r, g, b));
    }
  }
}

}  // namespace

// TextureResult ------------------------------------------------------------

CopyOutputResult::TextureResult::TextureResult(const gpu::Mailbox& mailbox,
                                               const gpu::SyncToken& sync_token,
                                               const gfx::ColorSpace& color_space)
    : color_space(color_space) {
  // Only the first plane is filled; this form is for a result in a single texture.
  planes[0] = gpu::MailboxHolder(mailbox, sync_token, 0);
}

CopyOutputResult::TextureResult::TextureResult(
    const std::array<gpu::MailboxHolder, kMaxPlanes>& planes,
    const gfx::ColorSpace& color_space)
    : planes(planes), color_space(color_space) {}

CopyOutputResult::TextureResult::TextureResult(const TextureResult&) = default;
CopyOutputResult::TextureResult& CopyOutputResult::TextureResult::operator=(const TextureResult&) =
    default;
CopyOutputResult::TextureResult::~TextureResult() = default;

// ScopedKvBitmap -----------------------------------------------------------

CopyOutputResult::ScopedKvBitmap::ScopedKvBitmap() = default;

CopyOutputResult::ScopedKvBitmap::ScopedKvBitmap(const CopyOutputResult* result) {
  if (result->needs_lock_for_bitmap_) {
    // On failure both members stay empty, so bitmap() is empty and reset() does not unlock what
    // was never locked.
    if (!result->LockKvBitmap()) {
      return;
    }
    // Set only while a lock is held; it is what tells reset() to unlock. Such a result must
    // outlive this object.
    result_ = result;
  }
  bitmap_ = result->AsKvBitmap();
}

// Takes over the duty to unlock by clearing it in `other`, so the lock is released once.
CopyOutputResult::ScopedKvBitmap::ScopedKvBitmap(ScopedKvBitmap&& other)
    : result_(std::exchange(other.result_, nullptr)), bitmap_(std::move(other.bitmap_)) {
  other.bitmap_.reset();
}

CopyOutputResult::ScopedKvBitmap& CopyOutputResult::ScopedKvBitmap::operator=(
    ScopedKvBitmap&& other) {
  // Without this check a self-move would unlock and drop the bitmap it should keep.
  if (this != &other) {
    // Releases this object's own lock before the other one replaces it.
    reset();
    result_ = std::exchange(other.result_, nullptr);
    bitmap_ = std::move(other.bitmap_);
    other.bitmap_.reset();
  }
  return *this;
}

CopyOutputResult::ScopedKvBitmap::~ScopedKvBitmap() {
  reset();
}

const KvBitmap& CopyOutputResult::ScopedKvBitmap::bitmap() const {
  return bitmap_;
}

void CopyOutputResult::ScopedKvBitmap::reset() {
  // Drop the bitmap before unlocking: its pixels may live in locked memory.
  bitmap_.reset();
  if (result_) {
    // Clears the pointer as it unlocks, so a second reset(), such as the one in the destructor,
    // does nothing.
    std::exchange(result_, nullptr)->UnlockKvBitmap();
  }
}

// CopyOutputResult ---------------------------------------------------------

CopyOutputResult::CopyOutputResult(Format format,
                                   Destination destination,
                                   const gfx::Rect& rect,
                                   bool needs_lock_for_bitmap)
    : format_(format),
      destination_(destination),
      rect_(rect),
      needs_lock_for_bitmap_(needs_lock_for_bitmap) {}

CopyOutputResult::~CopyOutputResult() = default;

// The base class has no textures; null tells callers so.
const CopyOutputResult::TextureResult* CopyOutputResult::GetTextureResult() const {
  return nullptr;
}

CopyOutputResult::ReleaseCallbacks CopyOutputResult::TakeTextureOwnership() {
  return {};
}

bool CopyOutputResult::ReadI420Planes(uint8_t* y_out,
                                      int y_out_stride,
                                      uint8_t* u_out,
                                      int u_out_stride,
                                      uint8_t* v_out,
                                      int v_out_stride) const {
  // All checks and the bitmap read come before the first write, so a false return leaves the
  // output buffers untouched.
  if (format_ != Format::I420_PLANES || !y_out || !u_out || !v_out) {
    return false;
  }
  const int width = size().width();
  // Rounds up, 5 to 3, without computing width + 1, which would overflow for the largest int.
  const int chroma_width = width / 2 + width % 2;
  if (!StrideFits(y_out_stride, width) || !StrideFits(u_out_stride, chroma_width) ||
      !StrideFits(v_out_stride, chroma_width)) {
    return false;
  }
  const std::vector<uint8_t> rgba = ReadRGBA(*this);
  if (rgba.empty()) {
    return false;
  }
  ConvertToYUV(rgba, width, size().height(), y_out, y_out_stride,
               [&](int cx, int cy, uint8_t u, uint8_t v) {
                 u_out[static_cast<size_t>(u_out_stride) * static_cast<size_t>(cy) + cx] = u;
                 v_out[static_cast<size_t>(v_out_stride) * static_cast<size_t>(cy) + cx] = v;
               });
  return true;
}

bool CopyOutputResult::ReadNV12Planes(uint8_t* y_out,
                                      int y_out_stride,
                                      uint8_t* uv_out,
                                      int uv_out_stride) const {
  // Fails under the same conditions as ReadI420Planes(), with one interleaved chroma plane in
  // place of two.
  if (format_ != Format::NV12_PLANES || !y_out || !uv_out) {
    return false;
  }
  const int width = size().width();
  // Each block takes a U and a V byte, so width 5 needs 6 bytes per row. 64 bits are needed
  // because the doubled value can exceed an int.
  const int64_t uv_width = 2 * static_cast<int64_t>(width / 2 + width % 2);
  if (!StrideFits(y_out_stride, width) || uv_out_stride < uv_width) {
    return false;
  }
  const std::vector<uint8_t> rgba = ReadRGBA(*this);
  if (rgba.empty()) {
    return false;
  }
  ConvertToYUV(rgba, width, size().height(), y_out, y_out_stride,
               [&](int cx, int cy, uint8_t u, uint8_t v) {
                 // U comes first, then V. With a stride of 8, block (2, 1) starts at byte 8 + 4 =
                 // 12.
                 uint8_t* p = uv_out + static_cast<size_t>(uv_out_stride) * static_cast<size_t>(cy) +
                              2 * static_cast<size_t>(cx);
                 p[0] = u;
                 p[1] = v;
               });
  return true;
}

bool CopyOutputResult::ReadRGBAPlane(uint8_t* dest, int stride) const {
  // The cast keeps 4 * width from overflowing an int for very wide results.
  if (format_ != Format::RGBA || !dest || stride < 4 * static_cast<int64_t>(size().width())) {
    return false;
  }
  const std::vector<uint8_t> rgba = ReadRGBA(*this);
  if (rgba.empty()) {
    return false;
  }
  const size_t row_bytes = static_cast<size_t>(size().width()) * 4;
  // Copies row by row because `stride` may be larger than the packed source row.
  for (int y = 0; y < size().height(); ++y) {
    memcpy(dest + static_cast<size_t>(stride) * static_cast<size_t>(y),
           rgba.data() + row_bytes * static_cast<size_t>(y), row_bytes);
  }
  return true;
}

gfx::ColorSpace CopyOutputResult::GetRGBAColorSpace() const {
  if (const TextureResult* texture = GetTextureResult()) {
    return texture->color_space;
  }
  // Results without textures report sRGB, whatever color space a bitmap carries.
  return gfx::ColorSpace::CreateSRGB();
}

// The default has nothing to lock and reports success. A subclass that needs locking overrides
// this together with UnlockKvBitmap(), which ScopedKvBitmap calls once per successful lock.
bool CopyOutputResult::LockKvBitmap() const {
  return true;
}

void CopyOutputResult::UnlockKvBitmap() const {}

const KvBitmap& CopyOutputResult::AsKvBitmap() const {
  // Empty unless a subclass has filled it.
  return cached_bitmap_;
}

CopyOutputResult::ScopedKvBitmap CopyOutputResult::ScopedAccessKvBitmap() const {
  return ScopedKvBitmap(this);
}

// CopyOutputKvBitmapResult -------------------------------------------------

CopyOutputKvBitmapResult::CopyOutputKvBitmapResult(const gfx::Rect& rect, KvBitmap bitmap)
    : CopyOutputKvBitmapResult(Format::RGBA, rect, std::move(bitmap)) {}

// The base initializer looks at `bitmap` before the body moves it away; that order matters. A
// bitmap that draws nothing makes the whole result empty, whatever `rect` says.
CopyOutputKvBitmapResult::CopyOutputKvBitmapResult(Format format,
                                                   const gfx::Rect& rect,
                                                   KvBitmap bitmap)
    : CopyOutputResult(format,
                       Destination::kSystemMemory,
                       bitmap.drawsNothing() ? gfx::Rect() : rect,
                       /*needs_lock_for_bitmap=*/false) {
  // With an empty rect the bitmap is dropped even if it has pixels.
  if (!IsEmpty()) {
    cached_bitmap_ = std::move(bitmap);
  }
}

CopyOutputKvBitmapResult::~CopyOutputKvBitmapResult() = default;

// CopyOutputTextureResult --------------------------------------------------

CopyOutputTextureResult::CopyOutputTextureResult(Format format,
                                                 const gfx::Rect& rect,
                                                 const TextureResult& texture_result,
                                                 ReleaseCallbacks release_callbacks)
    : CopyOutputResult(format,
                       Destination::kNativeTextures,
                       texture_result.planes[0].mailbox.IsZero() ? gfx::Rect() : rect,
                       /*needs_lock_for_bitmap=*/false),
      texture_result_(texture_result),
      release_callbacks_(std::move(release_callbacks)) {}

// Hands the textures back if nobody took ownership. After TakeTextureOwnership() no set callback
// is left here and the loop runs nothing.
CopyOutputTextureResult::~CopyOutputTextureResult() {
  for (ReleaseCallback& callback : release_callbacks_) {
    if (callback) {
      // Passes an empty sync token, so the releasing side gets nothing to wait for, and reports
      // the texture as not lost.
      std::move(callback).Run(gpu::SyncToken(), /*is_lost=*/false);
    }
  }
}

const CopyOutputResult::TextureResult* CopyOutputTextureResult::GetTextureResult() const {
  // A result built with a zero first mailbox is empty, so callers get null and not unusable
  // planes.
  return IsEmpty() ? nullptr : &texture_result_;
}

CopyOutputResult::ReleaseCallbacks CopyOutputTextureResult::TakeTextureOwnership() {
  // The caller now has to run the callbacks when it is done with the textures. GetTextureResult()
  // still returns the planes afterwards.
  return std::exchange(release_callbacks_, ReleaseCallbacks());
}

// --------------------------------------------------------------------------

std::string_view CopyOutputResultFormatToString(CopyOutputResult::Format format) {
  // There is no default label, so a compiler can warn when a new format is not handled here.
  switch (format) {
    case CopyOutputResult::Format::RGBA:
      return "RGBA";
    case CopyOutputResult::Format::I420_PLANES:
      return "I420_PLANES";
    case CopyOutputResult::Format::NV12_PLANES:
      return "NV12_PLANES";
  }
  NOTREACHED();
}

std::string_view CopyOutputResultDestinationToString(CopyOutputResult::Destination destination) {
  switch (destination) {
    case CopyOutputResult::Destination::kSystemMemory:
      return "kSystemMemory";
    case CopyOutputResult::Destination::kNativeTextures:
      return "kNativeTextures";
  }
  // Reached only by a value outside the enumerators above.
  NOTREACHED();
}

}  // namespace zell
