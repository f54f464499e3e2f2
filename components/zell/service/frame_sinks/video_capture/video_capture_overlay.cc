/*
 * Draws images over captured video frames. A change of image or bounds invalidates the old and the
 * new area of the source and asks for a refresh. For a frame, MakeRenderer works out where the
 * image lands and binds a Sprite, which is reused while its size and pixel format stay the same.
 * The sprite does its scaling and colour conversion during the first blend, not when the renderer
 * is made, and keeps the result as floats already multiplied by alpha. Later blends reuse those
 * floats until a frame arrives in another colour space.
 */
#include "components/zell/service/frame_sinks/video_capture/video_capture_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/numerics/safe_conversions.h"
#include "base/strings/stringprintf.h"
#include "base/trace_event/trace_event.h"
#include "components/zell/service/display/surface_aggregator.h"
#include "gfx/color_transform.h"
#include "gfx/geometry/rect_conversions.h"
#include "kelvar/core/kv_pixmap.h"
#include "kelvar/core/kv_sampling_options.h"
#include "media/base/video_util.h"

namespace zell {
namespace {

constexpr int kMaxDestinationDimension = 32767;

// Rounds half up for non-negative values; saturates to a byte.
uint8_t ToByte(float v) {
  // The negated comparison also sends NaN to 0. Values between -1 and 0 pass through and become 0
  // in the cast.
  if (!(v > -1.0f))
    return 0;
  if (v > 255.0f)
    return 255;
  // The cast truncates. Callers add 0.5 first, so 127.5 arrives as 128.0 and is stored as 128.
  return static_cast<uint8_t>(static_cast<int>(v));
}

// Converting NaN or an out-of-range float to an integer is undefined, so both are dealt with
// before the cast. The narrow range also lets callers subtract and double the results in an int
// without overflow.
int16_t SaturateToInt16(float v) {
  if (std::isnan(v))
    return 0;
  if (v > 32767.0f)
    return 32767;
  if (v < -32768.0f)
    return -32768;
  return static_cast<int16_t>(v);
}

// Turns a fraction of `length` into an absolute coordinate: 0.25 of 640 from origin 10 gives 170.
// The sum is made in double, so precision is lost only in the final conversion to float.
float MapEdge(float relative, int length, int origin) {
  return static_cast<float>(
      std::fma(static_cast<double>(relative), static_cast<double>(length), origin));
}

gfx::Rect ScaleToEnclosing(const gfx::Rect& rect, float sx, float sy) {
  return SurfaceAggregator::ScaleRectToEnclosing(rect, sx, sy);
}

}  // namespace

std::string VideoCaptureOverlay::CapturedFrameProperties::ToString() const {
  return base::StringPrintf("%s from %s into %s, format %s", capture_region.ToString().c_str(),
                            compositor_frame_region.ToString().c_str(),
                            content_rect.ToString().c_str(),
                            media::VideoPixelFormatToString(format).c_str());
}

std::string VideoCaptureOverlay::BlendInformation::ToString() const {
  return base::StringPrintf("src_rect=%s, src_rect_in_content=%s, dst_rect_in_content=%s",
                            src_rect.ToString().c_str(), src_rect_in_content.ToString().c_str(),
                            dst_rect_in_content.ToString().c_str());
}

VideoCaptureOverlay::VideoCaptureOverlay(
    FrameSource* frame_source,
    wirra::PendingReceiver<wirram::FrameSinkVideoCaptureOverlay> receiver)
    : frame_source_(frame_source), receiver_(this) {
  CHECK(frame_source_);
  // Without a valid receiver the overlay stays unbound and is driven by direct calls alone.
  if (receiver.is_valid()) {
    receiver_.Bind(std::move(receiver));
    // The binding keeps neither object alive; the frame source has to outlive this overlay.
    receiver_.set_disconnect_handler(base::BindOnce(&FrameSource::OnOverlayConnectionLost,
                                                    base::Unretained(frame_source_),
                                                    base::Unretained(this)));
  }
}

VideoCaptureOverlay::~VideoCaptureOverlay() = default;

void VideoCaptureOverlay::SetImageAndBounds(kelvar::wirram::BitmapN32Ptr image, gfx::RectF bounds) {
  // The wire image is 32-bit native-order pixels of the stated size.
  KvBitmap bitmap;
  if (image && image->image_info) {
    const auto& info = *image->image_info;
    const int64_t bytes = int64_t{info.width} * info.height * 4;
    // The byte count must match the stated size exactly, 16 bytes for a 2 by 2 image, or the row
    // copies below would read past the data.
    if (info.width > 0 && info.height > 0 && bytes <= std::numeric_limits<int32_t>::max() &&
        image->pixel_data.size() == static_cast<size_t>(bytes) &&
        bitmap.tryAllocPixels(KvImageInfo::MakeN32(info.width, info.height, info.alpha_type))) {
      // The source rows are tightly packed, while getAddr32 finds each row in the bitmap, so the
      // two strides need not agree.
      for (int y = 0; y < info.height; ++y) {
        std::memcpy(bitmap.getAddr32(0, y), image->pixel_data.data() + int64_t{y} * info.width * 4,
                    static_cast<size_t>(info.width) * 4);
      }
    } else {
      bitmap.reset();
    }
  }
  // A null or malformed image arrives here as an empty bitmap, so it removes the current image
  // instead of being ignored.
  SetImageAndBounds(bitmap, bounds);
}

void VideoCaptureOverlay::SetImageAndBounds(const KvBitmap& image, const gfx::RectF& bounds) {
  // Taken before the members change, because the area the overlay leaves has to be redrawn too.
  const gfx::Rect old_rect = ComputeSourceMutationRect();
  image_ = image;
  bounds_ = bounds;
  image_.setImmutable();
  // The sprite was built from the previous image, so the next MakeRenderer has to create another.
  sprite_ = nullptr;
  InvalidateAndRefresh(old_rect, ComputeSourceMutationRect());
}

void VideoCaptureOverlay::SetBounds(gfx::RectF bounds) {
  if (bounds.x() == bounds_.x() && bounds.y() == bounds_.y() &&
      bounds.width() == bounds_.width() && bounds.height() == bounds_.height()) {
    return;
  }
  const gfx::Rect old_rect = ComputeSourceMutationRect();
  // The sprite is kept, since a move alone doesn't change its pixels. MakeRenderer replaces it if
  // the size on the frame changes.
  bounds_ = bounds;
  InvalidateAndRefresh(old_rect, ComputeSourceMutationRect());
}

void VideoCaptureOverlay::InvalidateAndRefresh(const gfx::Rect& old_rect,
                                               const gfx::Rect& new_rect) {
  // Nothing was visible and nothing will be, for example when bounds are set before there is an
  // image, so no refresh is needed.
  if (old_rect.IsEmpty() && new_rect.IsEmpty())
    return;
  frame_source_->InvalidateRect(old_rect);
  frame_source_->InvalidateRect(new_rect);
  frame_source_->RefreshNow();
}

gfx::Rect VideoCaptureOverlay::ComputeSourceMutationRect() const {
  if (image_.drawsNothing() || image_.width() <= 0 || image_.height() <= 0 ||
      bounds_.IsEmpty()) {
    return gfx::Rect();
  }
  const gfx::Size source = frame_source_->GetSourceSize();
  // Bounds are fractions of the source size: (0.5, 0.5, 0.25, 0.25) on a 1280 by 720 source gives
  // (640, 360, 320, 180). Rounding outward includes pixels that are only partly covered.
  gfx::RectF scaled(bounds_.x() * source.width(), bounds_.y() * source.height(),
                    bounds_.width() * source.width(), bounds_.height() * source.height());
  gfx::Rect result = gfx::ToEnclosingRect(scaled);
  result.Intersect(gfx::Rect(source));
  return result;
}

// Maps the relative bounds into the compositor frame, then from the capture region into the
// content rect, and finally back to the part of the image that shows. Returns nullopt if nothing
// would be drawn or the destination is too large.
std::optional<VideoCaptureOverlay::BlendInformation> VideoCaptureOverlay::CalculateBlendInformation(
    const CapturedFrameProperties& properties) const {
  if (image_.drawsNothing() || image_.width() <= 0 || image_.height() <= 0 ||
      bounds_.width() == 0 || bounds_.height() == 0) {
    return std::nullopt;
  }
  const gfx::Rect& region = properties.compositor_frame_region;
  const float left = MapEdge(bounds_.x(), region.width(), region.x());
  const float top = MapEdge(bounds_.y(), region.height(), region.y());
  const float right = MapEdge(bounds_.x() + bounds_.width(), region.width(), region.x());
  const float bottom = MapEdge(bounds_.y() + bounds_.height(), region.height(), region.y());

  // Edges move inward to even coordinates, because an I420 chroma sample covers 2 by 2 pixels. A
  // left edge of 101 gives ceil(50.5) = 51 and so 102; a right edge of 201 gives floor(100.5) =
  // 100 and so 200.
  const int l = SaturateToInt16(std::ceil(left / 2.0f));
  const int t = SaturateToInt16(std::ceil(top / 2.0f));
  const int r = SaturateToInt16(std::floor(right / 2.0f));
  const int b = SaturateToInt16(std::floor(bottom / 2.0f));
  // A very thin overlay can end up with r below l: edges 101 and 101.5 give 51 and 50. The width
  // is then held at 0.
  const gfx::Rect absolute(2 * l, 2 * t, std::max(0, 2 * (r - l)), std::max(0, 2 * (b - t)));

  const gfx::Rect& capture = properties.capture_region;
  const gfx::Rect& content = properties.content_rect;
  // An overlay that the rounding emptied also ends here, since an empty rect intersects nothing.
  if (!absolute.Intersects(capture))
    return std::nullopt;
  // The scale factors below divide by the capture size.
  if (capture.IsEmpty() || content.IsEmpty())
    return std::nullopt;

  const float sx = static_cast<float>(content.width()) / capture.width();
  const float sy = static_cast<float>(content.height()) / capture.height();
  gfx::Rect dst = absolute;
  // Scaling is relative to the capture origin, so that is subtracted first and the content origin
  // added afterwards. With capture (100, 100, 200, 200) and content (0, 0, 100, 100), an overlay
  // at (120, 140, 40, 20) becomes (20, 40, 40, 20) and lands at (10, 20, 20, 10).
  dst.Offset(-capture.x(), -capture.y());
  dst = ScaleToEnclosing(dst, sx, sy);
  dst.Offset(content.x(), content.y());
  // Scaling can produce odd edges again, so the rect is shrunk back to even ones.
  dst = media::MinimallyShrinkRectForI420(dst);
  if (dst.width() > kMaxDestinationDimension || dst.height() > kMaxDestinationDimension)
    return std::nullopt;
  // The sprite holds every destination pixel, seen or not (16 bytes each):
  // a destination of more pixels than the content it lands in (a client's
  // small overlay over a tiny capture region scaled up to a large frame) is
  // refused, so that a sprite costs no more than the frame it is drawn into.
  if (int64_t{dst.width()} * dst.height() > int64_t{content.width()} * content.height())
    return std::nullopt;

  const gfx::Rect visible = gfx::IntersectRects(dst, content);
  // A non-empty overlap also proves that `dst` has a width and a height, which the divisions below
  // need.
  if (visible.IsEmpty())
    return std::nullopt;
  // Expressed in the sprite's own coordinates: if `dst` starts at x = -10 and the content at 0,
  // the first 10 sprite columns are skipped.
  const gfx::Rect src_in_content(visible.x() - dst.x(), visible.y() - dst.y(), visible.width(),
                                 visible.height());
  // Rounding outward may step past the image's edge (4 / 44 * 44 is a
  // little above 4 in floats); the source never leaves the image.
  const gfx::Rect src = gfx::IntersectRects(
      ScaleToEnclosing(src_in_content, static_cast<float>(image_.width()) / dst.width(),
                       static_cast<float>(image_.height()) / dst.height()),
      gfx::Rect(image_.width(), image_.height()));
  if (src.IsEmpty())
    return std::nullopt;
  return BlendInformation{src, src_in_content, dst};
}

// Returns a null renderer when there is nothing to draw. The renderer is tied to the geometry in
// `properties` and must be run on a frame of the same format.
VideoCaptureOverlay::OnceRenderer VideoCaptureOverlay::MakeRenderer(
    const CapturedFrameProperties& properties) {
  std::optional<BlendInformation> info = CalculateBlendInformation(properties);
  if (!info)
    return OnceRenderer();
  const gfx::Size size = info->dst_rect_in_content.size();
  // The sprite's float layout depends on size and format, so a change in either needs a new one.
  // The colour space isn't known yet; Blend checks it against the frame.
  if (!sprite_ || sprite_->size() != size || sprite_->format() != properties.format)
    sprite_ = base::MakeRefCounted<Sprite>(image_, size, properties.format);
  const gfx::Rect blend_rect = gfx::IntersectRects(info->dst_rect_in_content, properties.content_rect);
  if (blend_rect.IsEmpty())
    return OnceRenderer();
  // The bound reference keeps this sprite alive until the renderer has run or is dropped, even if
  // a new image clears `sprite_` in the meantime.
  return base::BindOnce(&Sprite::Blend, sprite_, info->src_rect_in_content, blend_rect);
}

// static
VideoCaptureOverlay::OnceRenderer VideoCaptureOverlay::MakeCombinedRenderer(
    const std::vector<VideoCaptureOverlay*>& overlays,
    const CapturedFrameProperties& properties) {
  std::vector<OnceRenderer> renderers;
  for (VideoCaptureOverlay* overlay : overlays) {
    OnceRenderer renderer = overlay->MakeRenderer(properties);
    if (renderer)
      renderers.push_back(std::move(renderer));
  }
  if (renderers.empty())
    return OnceRenderer();
  // Renderers run in list order, so a later overlay is drawn on top of an earlier one.
  return base::BindOnce(
      [](std::vector<OnceRenderer> renderers, media::VideoFrame* frame) {
        for (OnceRenderer& renderer : renderers)
          std::move(renderer).Run(frame);
      },
      std::move(renderers));
}

VideoCaptureOverlay::Sprite::Sprite(const KvBitmap& image,
                                    const gfx::Size& size,
                                    media::VideoPixelFormat format)
    : image_(image), size_(size), format_(format) {}

VideoCaptureOverlay::Sprite::~Sprite() = default;

// Fills `transformed_image_` for the current `color_space_` and `format_`: it scales the image to
// the sprite's size, converts its colours, then lays out the floats that Blend reads.
void VideoCaptureOverlay::Sprite::TransformImage() {
  TRACE_EVENT2("gpu.capture", "VideoCaptureOverlay::Sprite::TransformImage", "width",
               size_.width(), "height", size_.height());
  const int width = size_.width();
  const int height = size_.height();
  const size_t n = static_cast<size_t>(width) * height;

  // Unpremultiplied, because the colour transform must see a pixel's own colour and not one
  // darkened by its alpha. Alpha is multiplied in after the transform. Keeping the image's colour
  // space means scaling converts no colours.
  const KvImageInfo target = KvImageInfo::Make(width, height, kBGRA_8888_KvColorType,
                                               kUnpremul_KvAlphaType, image_.refColorSpace());
  KvBitmap working;
  if (image_.width() == width && image_.height() == height &&
      image_.colorType() == kBGRA_8888_KvColorType &&
      image_.alphaType() == kUnpremul_KvAlphaType) {
    working = image_;
  } else {
    const int64_t row_bytes = int64_t{width} * 4;
    if (working.tryAllocPixels(
            target, row_bytes > std::numeric_limits<int32_t>::max() ? 0 : row_bytes) &&
        image_.pixmap().scalePixels(working.pixmap(),
                                    KvSamplingOptions(KvFilterMode::kLinear, KvMipmapMode::kNearest))) {
      working.setImmutable();
      // Keeping the scaled form lets a later call, made for another colour space, take the branch
      // above and skip the scaling.
      image_ = working;
    } else {
      // An empty bitmap is treated below as fully transparent, so nothing of the overlay shows.
      working.reset();
    }
  }

  // Neighbouring pixels of equal words (flat areas, most of an enlarged
  // image) share one colour transform: until the transform `colors` holds
  // one triple per run of equal words, afterwards one per pixel. An empty
  // working bitmap is a single run of zeros.
  std::vector<float> alphas(n, 0.0f);
  std::vector<gfx::ColorTransform::TriStim> colors(n);
  size_t runs = n == 0 ? 0 : 1;
  if (!working.drawsNothing()) {
    runs = 0;
    uint32_t previous = 0;
    for (int y = 0; y < height; ++y) {
      const uint32_t* row = working.getAddr32(0, y);
      for (int x = 0; x < width; ++x) {
        const uint32_t w = row[x];
        alphas[static_cast<size_t>(y) * width + x] = (w >> 24) / 255.0f;
        // The first pixel must open a run even if its word is 0, which equals the initial
        // `previous`; the test of `runs` ensures that.
        if (runs == 0 || w != previous) {
          colors[runs++] = gfx::ColorTransform::TriStim(
              ((w >> 16) & 255) / 255.0f, ((w >> 8) & 255) / 255.0f, (w & 255) / 255.0f);
          previous = w;
        }
      }
    }
  }

  gfx::ColorSpace image_space;
  if (image_.colorSpace())
    image_space = gfx::ColorSpace(*image_.colorSpace());
  if (!image_space.IsValid()) {
    image_space = gfx::ColorSpace(gfx::ColorSpace::PrimaryID::BT709,
                                  gfx::ColorSpace::TransferID::LINEAR,
                                  gfx::ColorSpace::MatrixID::RGB, gfx::ColorSpace::RangeID::FULL);
  }
  // Matching spaces need no transform. When the frame's space is YUV, the x, y and z of a triple
  // are Y, U and V from here on; for RGB they stay R, G and B.
  if (image_space != color_space_) {
    std::unique_ptr<gfx::ColorTransform> transform =
        gfx::ColorTransform::NewColorTransform(image_space, color_space_);
    if (transform)
      transform->Transform(colors.data(), runs);
  }
  if (runs < n) {
    // From the last pixel back, so that a run's triple (at an index no
    // higher than any of its pixels) is read before it is overwritten.
    if (working.drawsNothing()) {
      std::fill(colors.begin() + 1, colors.end(), colors[0]);
    } else {
      // Words A A B A were stored as the three triples A B A. Walking back, pixel 3 takes triple
      // 2, pixel 2 takes triple 1, and pixels 1 and 0 take triple 0, which restores A A B A.
      size_t run = runs;
      size_t i = n;
      uint32_t later = 0;
      for (int y = height - 1; y >= 0; --y) {
        const uint32_t* row = working.getAddr32(0, y);
        for (int x = width - 1; x >= 0; --x) {
          if (run == runs || row[x] != later)
            --run;
          later = row[x];
          colors[--i] = colors[run];
        }
      }
    }
  }

  if (format_ == media::PIXEL_FORMAT_ARGB) {
    // Four floats per pixel: alpha, then red, green and blue already multiplied by it.
    transformed_image_ = std::make_unique<float[]>(n * 4);
    float* out = transformed_image_.get();
    for (size_t i = 0; i < n; ++i) {
      const float a = alphas[i];
      out[4 * i] = a;
      out[4 * i + 1] = a * colors[i].x();
      out[4 * i + 2] = a * colors[i].y();
      out[4 * i + 3] = a * colors[i].z();
    }
  } else if (format_ == media::PIXEL_FORMAT_I420) {
    const int half_width = width / 2;
    const int half_height = height / 2;
    const size_t blocks = static_cast<size_t>(half_width) * half_height;
    // One buffer holds five planes: inverse alpha and alpha times Y per pixel, then inverse alpha,
    // alpha times U and alpha times V per 2 by 2 block. A 4 by 2 sprite has 8 pixels and 2 blocks,
    // so 22 floats. Blend works out the same offsets again, so the two must change together.
    transformed_image_ = std::make_unique<float[]>(n * 2 + blocks * 3);
    float* inverse_alpha = transformed_image_.get();
    float* alpha_y = inverse_alpha + n;
    float* block_inverse_alpha = alpha_y + n;
    float* alpha_u = block_inverse_alpha + blocks;
    float* alpha_v = alpha_u + blocks;
    for (size_t i = 0; i < n; ++i) {
      inverse_alpha[i] = 1.0f - alphas[i];
      alpha_y[i] = alphas[i] * colors[i].x();
    }
    for (int j = 0; j < half_height; ++j) {
      for (int i = 0; i < half_width; ++i) {
        const size_t p00 = static_cast<size_t>(2 * j) * width + 2 * i;
        const size_t p01 = p00 + 1;
        const size_t p10 = p00 + width;
        const size_t p11 = p10 + 1;
        const size_t block = static_cast<size_t>(j) * half_width + i;
        // Each pixel's U and V count by its alpha, so transparent pixels add no colour to the
        // block. One opaque pixel among three clear ones gives an inverse alpha of 0.75 and a
        // quarter of its U and V.
        block_inverse_alpha[block] =
            1.0f - (alphas[p00] + alphas[p01] + alphas[p10] + alphas[p11]) * 0.25f;
        alpha_u[block] = (alphas[p00] * colors[p00].y() + alphas[p01] * colors[p01].y() +
                          alphas[p10] * colors[p10].y() + alphas[p11] * colors[p11].y()) *
                         0.25f;
        alpha_v[block] = (alphas[p00] * colors[p00].z() + alphas[p01] * colors[p01].z() +
                          alphas[p10] * colors[p10].z() + alphas[p11] * colors[p11].z()) *
                         0.25f;
      }
    }
  } else {
    transformed_image_.reset();
  }
}

// Composites the sprite over `blend_rect` in the frame, in place. A frame of another format, or
// one too small for the rect, is left untouched.
void VideoCaptureOverlay::Sprite::Blend(const gfx::Rect& src_rect_in_content,
                                        const gfx::Rect& blend_rect,
                                        media::VideoFrame* frame) {
  if (!frame || frame->format() != format_ ||
      (format_ != media::PIXEL_FORMAT_ARGB && format_ != media::PIXEL_FORMAT_I420)) {
    return;
  }
  if (!transformed_image_ || frame->ColorSpace() != color_space_) {
    // Must be set before TransformImage, which converts into this space.
    color_space_ = frame->ColorSpace();
    TransformImage();
  }
  if (!transformed_image_)
    return;
  const gfx::Rect frame_rect(frame->coded_size());
  if (!frame_rect.Contains(blend_rect))
    return;
  const int width = size_.width();
  // Only the origin of the source rect is used; its size has to equal that of `blend_rect`, as it
  // does when MakeRenderer supplies both.
  const int src_x = src_rect_in_content.x();
  const int src_y = src_rect_in_content.y();
  const size_t n = static_cast<size_t>(width) * size_.height();

  if (format_ == media::PIXEL_FORMAT_ARGB) {
    const float* sprite = transformed_image_.get();
    for (int row = 0; row < blend_rect.height(); ++row) {
      uint32_t* dst = reinterpret_cast<uint32_t*>(
          frame->writable_data(0) + static_cast<size_t>(blend_rect.y() + row) * frame->stride(0)) +
          blend_rect.x();
      const float* src = sprite + (static_cast<size_t>(src_y + row) * width + src_x) * 4;
      for (int col = 0; col < blend_rect.width(); ++col, src += 4) {
        const uint32_t d = dst[col];
        const float da = (d >> 24) / 255.0f;
        // `k` is the weight left to the destination, which may itself be translucent. Sprite alpha
        // 0.5 over an opaque pixel gives k = 0.5 and out_a = 1; over alpha 0.5 it gives k = 0.25
        // and out_a = 0.75.
        const float k = (1.0f - src[0]) * da;
        const float out_a = src[0] + k;
        float channels[3];
        for (int c = 0; c < 3; ++c) {
          const float dc = ((d >> (16 - 8 * c)) & 255) / 255.0f;
          // The frame stores unpremultiplied colour, so the weighted sum is divided by the
          // resulting alpha. If that is 0, dividing by 1 avoids 0 / 0.
          channels[c] = std::fma(dc, k, src[1 + c]) / (out_a == 0.0f ? 1.0f : out_a);
        }
        dst[col] = uint32_t{ToByte(std::fma(out_a, 255.0f, 0.5f))} << 24 |
                   uint32_t{ToByte(std::fma(channels[0], 255.0f, 0.5f))} << 16 |
                   uint32_t{ToByte(std::fma(channels[1], 255.0f, 0.5f))} << 8 |
                   uint32_t{ToByte(std::fma(channels[2], 255.0f, 0.5f))};
      }
    }
    return;
  }

  const float* inverse_alpha = transformed_image_.get();
  const float* alpha_y = inverse_alpha + n;
  for (int row = 0; row < blend_rect.height(); ++row) {
    uint8_t* dst = frame->writable_data(0) +
                   static_cast<size_t>(blend_rect.y() + row) * frame->stride(0) + blend_rect.x();
    const size_t offset = static_cast<size_t>(src_y + row) * width + src_x;
    for (int col = 0; col < blend_rect.width(); ++col) {
      // The sprite's term is on a 0 to 1 scale, hence the 255. Luma 0.8 at alpha 0.5 over a byte
      // of 100 gives 50 + 102 + 0.5, stored as 152.
      dst[col] = ToByte(dst[col] * inverse_alpha[offset + col] + alpha_y[offset + col] * 255.0f +
                        0.5f);
    }
  }
  const int half_width = width / 2;
  const size_t blocks = static_cast<size_t>(half_width) * (size_.height() / 2);
  const float* block_inverse_alpha = alpha_y + n;
  const float* planes[2] = {block_inverse_alpha + blocks, block_inverse_alpha + 2 * blocks};
  // There is one chroma sample per 2 by 2 block, so a blend at (10, 20) of 20 by 10 pixels covers
  // chroma (5, 10) of 10 by 5.
  const gfx::Rect chroma(blend_rect.x() / 2, blend_rect.y() / 2, blend_rect.width() / 2,
                         blend_rect.height() / 2);
  // Frame planes 1 and 2 are U and V, in the same order as `planes`, and both use the block's one
  // inverse alpha.
  for (int p = 0; p < 2; ++p) {
    for (int row = 0; row < chroma.height(); ++row) {
      uint8_t* dst = frame->writable_data(1 + p) +
                     static_cast<size_t>(chroma.y() + row) * frame->stride(1 + p) + chroma.x();
      const size_t offset = static_cast<size_t>(src_y / 2 + row) * half_width + src_x / 2;
      for (int col = 0; col < chroma.width(); ++col) {
        dst[col] = ToByte(dst[col] * block_inverse_alpha[offset + col] +
                          planes[p][offset + col] * 255.0f + 0.5f);
      }
    }
  }
}

}  // namespace zell
