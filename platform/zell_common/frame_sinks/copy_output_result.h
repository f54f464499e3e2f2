#ifndef ZELL_COMMON_FRAME_SINKS_COPY_OUTPUT_RESULT_H_
#define ZELL_COMMON_FRAME_SINKS_COPY_OUTPUT_RESULT_H_

#include <stdint.h>

#include <array>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "gfx/color_space.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "gpu/mailbox.h"
#include "gpu/mailbox_holder.h"
#include "gpu/sync_token.h"
#include "kelvar/core/kv_bitmap.h"

namespace zell {

// The answer to a copy output request: pixels of `rect` in the requested
// format, either in system memory or as textures. An empty result (empty
// rect) means the copy could not be made.
class CopyOutputResult {
 public:
  enum class Format : uint8_t {
    RGBA = 0,
    I420_PLANES = 1,
    NV12_PLANES = 2,
  };
  enum class Destination : uint8_t {
    kSystemMemory = 0,
    kNativeTextures = 1,
  };

  // Planes of a texture result: one for RGBA, Y and UV for NV12 (the third
  // holder is then unused), sharing one colour space.
  static constexpr size_t kMaxPlanes = 3;
  struct TextureResult {
    TextureResult(const gpu::Mailbox& mailbox,
                  const gpu::SyncToken& sync_token,
                  const gfx::ColorSpace& color_space);
    TextureResult(const std::array<gpu::MailboxHolder, kMaxPlanes>& planes,
                  const gfx::ColorSpace& color_space);
    TextureResult(const TextureResult&);
    TextureResult& operator=(const TextureResult&);
    ~TextureResult();

    std::array<gpu::MailboxHolder, kMaxPlanes> planes;
    gfx::ColorSpace color_space;
  };

  // Run by the consumer of a texture once it no longer reads it; may be run
  // on any thread.
  using ReleaseCallback =
      base::OnceCallback<void(const gpu::SyncToken& sync_token, bool is_lost)>;
  using ReleaseCallbacks = std::vector<ReleaseCallback>;

  // Scoped read access to a system-memory result's bitmap. Results whose
  // pixels live in memory that must be locked hold the lock for the scope;
  // when locking fails the bitmap is empty.
  class ScopedKvBitmap {
   public:
    ScopedKvBitmap();
    ScopedKvBitmap(ScopedKvBitmap&& other);
    ScopedKvBitmap& operator=(ScopedKvBitmap&& other);
    ScopedKvBitmap(const ScopedKvBitmap&) = delete;
    ScopedKvBitmap& operator=(const ScopedKvBitmap&) = delete;
    ~ScopedKvBitmap();

    // The bitmap, valid while this scope lives; empty without access.
    const KvBitmap& bitmap() const;
    void reset();

   private:
    friend class CopyOutputResult;
    explicit ScopedKvBitmap(const CopyOutputResult* result);

    const CopyOutputResult* result_ = nullptr;  // Set while locked.
    KvBitmap bitmap_;
  };

  // An empty result has an empty `rect`. `needs_lock_for_bitmap` makes
  // ScopedAccessKvBitmap() go through LockKvBitmap()/UnlockKvBitmap().
  CopyOutputResult(Format format,
                   Destination destination,
                   const gfx::Rect& rect,
                   bool needs_lock_for_bitmap);
  CopyOutputResult(const CopyOutputResult&) = delete;
  CopyOutputResult& operator=(const CopyOutputResult&) = delete;
  virtual ~CopyOutputResult();

  Format format() const { return format_; }
  Destination destination() const { return destination_; }
  const gfx::Rect& rect() const { return rect_; }
  const gfx::Size& size() const { return rect_.size(); }
  bool IsEmpty() const { return rect_.IsEmpty(); }

  // Texture results only: the planes, or null for other and empty results.
  virtual const TextureResult* GetTextureResult() const;
  // Texture results only: hands the release callbacks to the caller, who
  // must run each once when done with the textures. Afterwards the result no
  // longer releases them itself. Other results give an empty list.
  virtual ReleaseCallbacks TakeTextureOwnership();

  // Copy the pixels into caller memory, planes of rect().size() (chroma
  // planes at half size, rounded up). The base class converts the bitmap of
  // a system-memory result of the matching format (BT.709 limited range,
  // chroma averaged over 2x2 pixels). False without pixels, for another
  // format, when the bitmap is not of rect().size(), or when a stride is too
  // small.
  virtual bool ReadI420Planes(uint8_t* y_out,
                              int y_out_stride,
                              uint8_t* u_out,
                              int u_out_stride,
                              uint8_t* v_out,
                              int v_out_stride) const;
  virtual bool ReadNV12Planes(uint8_t* y_out,
                              int y_out_stride,
                              uint8_t* uv_out,
                              int uv_out_stride) const;
  // RGBA 8888, premultiplied, rows of `stride` bytes.
  virtual bool ReadRGBAPlane(uint8_t* dest, int stride) const;
  // Colour space of the RGBA pixels: the texture's for texture results,
  // else sRGB.
  virtual gfx::ColorSpace GetRGBAColorSpace() const;

  // Access to the bitmap of a system-memory RGBA result. Prefer
  // ScopedAccessKvBitmap(), which locks when needed.
  virtual bool LockKvBitmap() const;
  virtual void UnlockKvBitmap() const;
  virtual const KvBitmap& AsKvBitmap() const;
  ScopedKvBitmap ScopedAccessKvBitmap() const;

 protected:
  // The bitmap returned by the base AsKvBitmap(); subclasses may fill it
  // lazily from a const AsKvBitmap().
  mutable KvBitmap cached_bitmap_;

 private:
  const Format format_;
  const Destination destination_;
  const gfx::Rect rect_;
  const bool needs_lock_for_bitmap_;
};

// A system-memory result over a bitmap. A bitmap without pixels gives an
// empty result.
class CopyOutputKvBitmapResult : public CopyOutputResult {
 public:
  CopyOutputKvBitmapResult(const gfx::Rect& rect, KvBitmap bitmap);
  CopyOutputKvBitmapResult(Format format, const gfx::Rect& rect, KvBitmap bitmap);
  ~CopyOutputKvBitmapResult() override;
};

// A result in textures. Release callbacks not taken with
// TakeTextureOwnership() run when the result is destroyed, with an empty
// sync token and not lost. A zero mailbox of plane 0 gives an empty result.
class CopyOutputTextureResult : public CopyOutputResult {
 public:
  CopyOutputTextureResult(Format format,
                          const gfx::Rect& rect,
                          const TextureResult& texture_result,
                          ReleaseCallbacks release_callbacks);
  ~CopyOutputTextureResult() override;

  const TextureResult* GetTextureResult() const override;
  ReleaseCallbacks TakeTextureOwnership() override;

 private:
  TextureResult texture_result_;
  ReleaseCallbacks release_callbacks_;
};

// "RGBA", "I420_PLANES", "NV12_PLANES"; "kSystemMemory", "kNativeTextures".
std::string_view CopyOutputResultFormatToString(CopyOutputResult::Format format);
std::string_view CopyOutputResultDestinationToString(
    CopyOutputResult::Destination destination);

}  // namespace zell

#endif  // ZELL_COMMON_FRAME_SINKS_COPY_OUTPUT_RESULT_H_
