/*
 * Copies texture-backed frames into CPU memory. The frame call picks a readback format, gets a
 * destination from the pool or allocates one, carries over colour space and metadata, and has the
 * plane call fill each plane in turn. The plane call waits for the producer's sync token, reads
 * through the 2D library's context or the raster interface, and then replaces the frame's release
 * token. Both take the format from the same helper, so the destination layout and the colour type
 * of each plane agree.
 */
#include "media/base/video_frame_readback.h"

#include "base/trace_event/trace_event.h"
#include "gpu/raster_interface.h"
#include "kelvar/core/kv_image.h"
#include "kelvar/core/kv_image_info.h"
#include "kelvar/core/kv_pixmap.h"
#include "kelvar/gpu/zkx_backend_surface.h"
#include "kelvar/gpu/zkx_direct_context.h"
#include "media/base/video_frame.h"
#include "media/base/video_frame_converter.h"
#include "media/base/video_frame_pool.h"

namespace media {

namespace {

// The format of the CPU copy of a texture-backed frame; UNKNOWN when the
// frame cannot be read back.
VideoPixelFormat ReadbackFormat(const VideoFrame& frame) {
  // Tested before the switch, which would keep NV12 for a single externally sampled texture
  // although its texels are RGB. A 16-bit P016LE frame fails the depth test and ends as UNKNOWN in
  // the switch.
  if (frame.RequiresExternalSampler() && frame.BitDepth() == 8)
    return PIXEL_FORMAT_XRGB;
  switch (frame.format()) {
    case PIXEL_FORMAT_I420:
    case PIXEL_FORMAT_I422:
    case PIXEL_FORMAT_I420A:
    case PIXEL_FORMAT_I444:
    case PIXEL_FORMAT_NV12:
    case PIXEL_FORMAT_ARGB:
    case PIXEL_FORMAT_XRGB:
    case PIXEL_FORMAT_ABGR:
    case PIXEL_FORMAT_XBGR:
    case PIXEL_FORMAT_NV12A:
      return frame.format();
    default:
      return PIXEL_FORMAT_UNKNOWN;
  }
}

// GL sized internal format of the textures of each colour type used here.
uint32_t GLFormatForColorType(KvColorType color_type) {
  switch (color_type) {
    case kAlpha_8_KvColorType:
      return kZkxGL_R8;
    case kRGBA_8888_KvColorType:
      return kZkxGL_RGBA8;
    case kBGRA_8888_KvColorType:
      return kZkxGL_BGRA8;
    case kR8G8_unorm_KvColorType:
      return kZkxGL_RG8;
    default:
      return 0;
  }
}

// Reads through the 2D library: the texture id lives (and the direct
// access lasts) only for the duration of the read.
bool ReadThroughContext(const VideoFrame& frame,
                        size_t plane,
                        const gfx::Rect& src_rect,
                        uint8_t* dest_pixels,
                        size_t dest_stride,
                        gpu::raster::RasterInterface* ri,
                        ZkxDirectContext* context,
                        KvColorType color_type,
                        KvAlphaType alpha_type) {
  const gpu::MailboxHolder& holder = frame.mailbox_holder(plane);
  // The id must be deleted before returning, so the code below runs to a single exit instead of
  // returning early.
  const GLuint texture_id = ri->CreateAndConsumeForGpuRaster(holder.mailbox);
  // Remembered so that the end call is made exactly when the begin call was.
  const bool access = holder.mailbox.IsSharedImage();
  if (access)
    ri->BeginSharedImageAccessDirectTAVORIN(texture_id, gpu::raster::kSharedImageAccessModeRead);

  bool ok = false;
  const ZkxGLTextureInfo info{holder.texture_target, texture_id,
                              GLFormatForColorType(color_type)};
  // Uses the plane's own size: 3x2 for the chroma of a 5x3 I420 frame.
  const ZkxBackendTexture texture(static_cast<int>(frame.columns(plane)),
                                  static_cast<int>(frame.rows(plane)), ZkxMipmapped::kNo, info);
  // Tells the library which row is the top one, so that a bottom-left texture is still written top
  // row first.
  const ZkxSurfaceOrigin origin = frame.metadata().texture_origin_is_top_left
                                      ? kTopLeft_ZkxSurfaceOrigin
                                      : kBottomLeft_ZkxSurfaceOrigin;
  // The image lives only inside this block, so it is gone before the access ends and its texture
  // id is deleted. A null image leaves ok false and still reaches the cleanup.
  if (kv_sp<KvImage> image =
          KvImage::MakeFromTexture(context, texture, origin, color_type, alpha_type, nullptr)) {
    // Carries just the size of src_rect; its offset goes to readPixels separately.
    const KvPixmap pixmap(
        KvImageInfo::Make(src_rect.width(), src_rect.height(), color_type, alpha_type),
        dest_pixels, dest_stride);
    ok = image->readPixels(pixmap, src_rect.x(), src_rect.y(), KvImage::kDisallow_CachingHint);
  }

  // Comes before the deletion, since the end call names the texture id.
  if (access)
    ri->EndSharedImageAccessDirectTAVORIN(texture_id);
  ri->DeleteGpuRasterTexture(texture_id);
  return ok;
}

}  // namespace

bool ReadbackTexturePlaneToMemorySync(VideoFrame& frame,
                                      size_t plane,
                                      const gfx::Rect& src_rect,
                                      uint8_t* dest_pixels,
                                      size_t dest_stride,
                                      gpu::raster::RasterInterface* ri,
                                      ZkxDirectContext* context) {
  bool ok = false;
  const VideoPixelFormat format = ReadbackFormat(frame);
  if (format != PIXEL_FORMAT_UNKNOWN) {
    // Only a format with alpha held in one texture is read as unpremultiplied, which brings ARGB
    // bytes back unchanged. When alpha has a plane of its own, as in a multi-texture I420A frame,
    // each plane is plain data and is read as opaque.
    const KvAlphaType alpha_type = IsOpaque(format)          ? kOpaque_KvAlphaType
                                   : frame.NumTextures() == 1 ? kUnpremul_KvAlphaType
                                                              : kOpaque_KvAlphaType;
    const auto color_type = static_cast<KvColorType>(KvColorTypeForPlane(format, plane));
    const gpu::MailboxHolder& holder = frame.mailbox_holder(plane);
    // Must precede the read on either road, or the texture could be read before the producer's
    // work is done.
    ri->WaitSyncTokenTAVORIN(holder.sync_token.GetConstData());
    if (context) {
      ok = ReadThroughContext(frame, plane, src_rect, dest_pixels, dest_stride, ri, context,
                              color_type, alpha_type);
    } else {
      const KvImageInfo info =
          KvImageInfo::Make(src_rect.width(), src_rect.height(), color_type, alpha_type);
      // Works on the mailbox itself, so there is no texture id to release; success is judged from
      // the two status queries below.
      ri->ReadbackImagePixels(holder.mailbox, info, static_cast<GLuint>(dest_stride),
                              src_rect.x(), src_rect.y(), dest_pixels);
      // Both queries run, so an error of this read never stays for the next.
      const bool no_reset = ri->GetGraphicsResetStatusKHR() == gpu::raster::kGLNoError;
      const bool no_error = ri->GetError() == gpu::raster::kGLNoError;
      ok = no_reset && no_error;
    }
  }
  // Reached on failure and for an unknown format too. Coming after the read, the new token makes
  // whoever waits for the frame's release wait for the read as well.
  WaitAndReplaceSyncTokenClient client(ri);
  frame.UpdateReleaseSyncToken(&client);
  return ok;
}

scoped_refptr<VideoFrame> ReadbackTextureBackedFrameToMemorySync(VideoFrame& frame,
                                                                 gpu::raster::RasterInterface* ri,
                                                                 ZkxDirectContext* context,
                                                                 VideoFramePool* pool) {
  TRACE_EVENT2("media", "ReadbackTextureBackedFrameToMemorySync", "timestamp",
               frame.timestamp().InMicroseconds(), "hx_ctx", context != nullptr);
  const VideoPixelFormat format = ReadbackFormat(frame);
  // Nothing has been issued to the GPU yet, so the release token is left as it was, unlike in the
  // plane call.
  if (format == PIXEL_FORMAT_UNKNOWN)
    return nullptr;

  // A pooled frame may still hold old pixels; the loop below overwrites each plane over its full
  // columns and rows.
  scoped_refptr<VideoFrame> result =
      pool ? pool->CreateFrame(format, frame.coded_size(), frame.visible_rect(),
                               frame.natural_size(), frame.timestamp())
           : VideoFrame::CreateFrame(format, frame.coded_size(), frame.visible_rect(),
                                     frame.natural_size(), frame.timestamp());
  if (!result)
    return nullptr;
  result->set_color_space(frame.ColorSpace());
  result->metadata().MergeMetadataFrom(frame.metadata());
  // Must follow the merge, which may have copied a bottom-left origin or read-lock fences that do
  // not apply to the CPU copy.
  result->metadata().ClearTextureFrameMedatada();

  // Counts the planes of the readback format, not of the source: a one-texture NV12 frame read as
  // XRGB has one plane.
  for (size_t plane = 0; plane < VideoFrame::NumPlanes(format); ++plane) {
    const gfx::Rect rect(0, 0, static_cast<int>(frame.columns(plane)),
                         static_cast<int>(frame.rows(plane)));
    // One failed plane discards the whole copy; a pooled destination then returns to its pool.
    if (!ReadbackTexturePlaneToMemorySync(frame, plane, rect, result->writable_data(plane),
                                          static_cast<size_t>(result->stride(plane)), ri, context))
      return nullptr;
  }
  return result;
}

}  // namespace media
