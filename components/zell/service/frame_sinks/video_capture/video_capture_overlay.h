/*
 * Declares an image overlay for captured video and the types it trades with its capturer. A client
 * sets image and bounds; the overlay reports the source areas that change to its FrameSource and
 * asks for a refresh. To draw, the capturer describes a frame in CapturedFrameProperties, gets a
 * OnceRenderer from MakeRenderer and runs it on the VideoFrame. BlendInformation carries the rects
 * for that step, and a ref-counted Sprite holds the image prepared for one size and format.
 */
#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_VIDEO_CAPTURE_OVERLAY_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_VIDEO_CAPTURE_OVERLAY_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "components/zell/service/service_export.h"
#include "gfx/color_space.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/size.h"
#include "kelvar/core/kv_bitmap.h"
#include "media/base/video_frame.h"
#include "media/base/video_types.h"
#include "services/zell/privileged/wirram/compositing/frame_sink_video_capture.wirram.h"
#include "wirra/public/cpp/bindings/receiver.h"

namespace zell {

// An image a client places over captured video, with bounds relative to
// the captured source. It tells its frame source which part of the source
// it changes and blends itself into captured I420 and ARGB frames.
class ZELL_SERVICE_EXPORT VideoCaptureOverlay : public wirram::FrameSinkVideoCaptureOverlay {
 public:
  // How the overlay reaches its capturer.
  class FrameSource {
   public:
    virtual gfx::Size GetSourceSize() = 0;
    virtual void InvalidateRect(const gfx::Rect& rect) = 0;
    virtual void RefreshNow() = 0;
    virtual void OnOverlayConnectionLost(VideoCaptureOverlay* overlay) = 0;

   protected:
    // Protected, so that holding a FrameSource pointer gives an overlay no way to delete its
    // source.
    virtual ~FrameSource() = default;
  };

  struct ZELL_SERVICE_EXPORT CapturedFrameProperties {
    // "%s from %s into %s, format %s".
    std::string ToString() const;

    gfx::Rect compositor_frame_region;
    gfx::Rect capture_region;
    gfx::Rect content_rect;
    media::VideoPixelFormat format = media::PIXEL_FORMAT_UNKNOWN;
  };

  struct ZELL_SERVICE_EXPORT BlendInformation {
    // "src_rect=%s, src_rect_in_content=%s, dst_rect_in_content=%s".
    std::string ToString() const;
    // Compares memberwise, so a rect added to this struct joins the comparison without further
    // edits.
    friend bool operator==(const BlendInformation&, const BlendInformation&) = default;

    gfx::Rect src_rect;
    gfx::Rect src_rect_in_content;
    gfx::Rect dst_rect_in_content;
  };

  // The image prepared for one destination size and pixel format.
  class ZELL_SERVICE_EXPORT Sprite : public base::RefCounted<Sprite> {
   public:
    Sprite(const KvBitmap& image, const gfx::Size& size, media::VideoPixelFormat format);
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    const gfx::Size& size() const { return size_; }
    media::VideoPixelFormat format() const { return format_; }

    void Blend(const gfx::Rect& src_rect_in_content,
               const gfx::Rect& blend_rect,
               media::VideoFrame* frame);

   private:
    friend class base::RefCounted<Sprite>;
    // Private, so a sprite dies through its reference count and cannot live on the stack or in a
    // unique_ptr.
    ~Sprite();
    void TransformImage();

    KvBitmap image_;
    const gfx::Size size_;
    const media::VideoPixelFormat format_;
    gfx::ColorSpace color_space_;
    std::unique_ptr<float[]> transformed_image_;
  };

  using OnceRenderer = base::OnceCallback<void(media::VideoFrame*)>;

  VideoCaptureOverlay(FrameSource* frame_source,
                      wirra::PendingReceiver<wirram::FrameSinkVideoCaptureOverlay> receiver);
  VideoCaptureOverlay(const VideoCaptureOverlay&) = delete;
  VideoCaptureOverlay& operator=(const VideoCaptureOverlay&) = delete;
  ~VideoCaptureOverlay() override;

  // wirram::FrameSinkVideoCaptureOverlay:
  void SetImageAndBounds(kelvar::wirram::BitmapN32Ptr image, gfx::RectF bounds) override;
  void SetBounds(gfx::RectF bounds) override;

  void SetImageAndBounds(const KvBitmap& image, const gfx::RectF& bounds);

  // Gives nullopt when the overlay misses the capture region, the content is empty, or the scaled
  // overlay would have more pixels than the content.
  std::optional<BlendInformation> CalculateBlendInformation(
      const CapturedFrameProperties& properties) const;
  // The callback is null when nothing lands, so test it before running it; it can run once.
  virtual OnceRenderer MakeRenderer(const CapturedFrameProperties& properties);
  // Draws in vector order, so the last overlay ends on top. Null for an empty list or when none
  // lands.
  static OnceRenderer MakeCombinedRenderer(const std::vector<VideoCaptureOverlay*>& overlays,
                                           const CapturedFrameProperties& properties);

  const KvBitmap& image() const { return image_; }
  const gfx::RectF& bounds() const { return bounds_; }

 private:
  gfx::Rect ComputeSourceMutationRect() const;
  // The caller must compute old_rect before it overwrites image_ or bounds_, because
  // ComputeSourceMutationRect takes no arguments.
  void InvalidateAndRefresh(const gfx::Rect& old_rect, const gfx::Rect& new_rect);

  // Not owned: the source must outlive the overlay.
  FrameSource* const frame_source_;
  wirra::Receiver<wirram::FrameSinkVideoCaptureOverlay> receiver_;
  KvBitmap image_;
  // Fractions of the source, not pixels; they may exceed 1.
  gfx::RectF bounds_;
  scoped_refptr<Sprite> sprite_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_VIDEO_CAPTURE_OVERLAY_H_
