#ifndef MEDIA_BASE_VIDEO_FRAME_H_
#define MEDIA_BASE_VIDEO_FRAME_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/hash/md5.h"
#include "base/memory/read_only_shared_memory_region.h"
#include "base/memory/ref_counted.h"
#include "base/memory/shared_memory_mapping.h"
#include "base/synchronization/lock.h"
#include "base/time/time.h"
#include "base/unguessable_token.h"
#include "gfx/buffer_types.h"
#include "gfx/color_space.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "gfx/gpu_memory_buffer.h"
#include "gfx/hdr_metadata.h"
#include "gpu/interface_base.h"
#include "gpu/mailbox_holder.h"
#include "gpu/sync_token.h"
#include "gpu/vulkan_ycbcr_info.h"
#include "media/base/media_export.h"
#include "media/base/video_frame_layout.h"
#include "media/base/video_frame_metadata.h"
#include "media/base/video_types.h"

namespace media {

// A reference-counted picture. Its layout, storage kind, visible rect and
// natural size are fixed at creation; pixels, timestamp, metadata, colour
// space and GPU attachments may change only while one owner prepares it.
//
// Factories report failure by returning null. Wrapper frames share and keep
// alive the frame they wrap; a wrapper always refers to a frame that wraps
// nothing, so the wrapped-frame chain is at most one link long.
//
// Destruction order: the release callback (with the release sync token and
// the GPU memory buffer), then the destruction observers in insertion order,
// then the owned pixel block, then the reference to the wrapped frame.
class MEDIA_EXPORT VideoFrame : public base::RefCountedThreadSafe<VideoFrame> {
 public:
  static constexpr size_t kFrameSizeAlignment = 16;
  static constexpr size_t kFrameSizePadding = 16;
  static constexpr size_t kFrameAddressAlignment = 32;
  static constexpr size_t kMaxPlanes = 4;
  static constexpr int kMaxDimension = 32767;
  static constexpr int64_t kMaxCanvas = int64_t{1} << 28;

  enum Plane : size_t {
    kYPlane = 0,
    kARGBPlane = 0,
    kUPlane = 1,
    kUVPlane = 1,
    kVPlane = 2,
    kAPlaneTriPlanar = 2,
    kAPlane = 3
  };

  enum StorageType : int32_t {
    STORAGE_UNKNOWN = 0,
    STORAGE_OPAQUE = 1,
    STORAGE_UNOWNED_MEMORY = 2,
    STORAGE_OWNED_MEMORY = 3,
    STORAGE_SHMEM = 4,
    STORAGE_GPU_MEMORY_BUFFER = 6,
  };

  using ReleaseMailboxCB = base::OnceCallback<void(const gpu::SyncToken&)>;
  using ReleaseMailboxAndGpuMemoryBufferCB =
      base::OnceCallback<void(const gpu::SyncToken&, std::unique_ptr<gfx::GpuMemoryBuffer>)>;

  // Produces and waits for sync tokens on behalf of a GPU command stream.
  class SyncTokenClient {
   public:
    virtual void GenerateSyncToken(gpu::SyncToken* sync_token) = 0;
    virtual void WaitSyncToken(const gpu::SyncToken& sync_token) = 0;
    virtual ~SyncTokenClient() = default;
  };

  VideoFrame(const VideoFrame&) = delete;
  VideoFrame& operator=(const VideoFrame&) = delete;

  // Validity: coded and natural sizes at most 32767 in each dimension and
  // 2^28 in area; the visible rect inside the coded rect.
  static bool IsValidCodedSize(const gfx::Size& size);
  static bool IsValidSize(const gfx::Size& coded_size,
                          const gfx::Rect& visible_rect,
                          const gfx::Size& natural_size);
  static bool IsValidConfig(VideoPixelFormat format,
                            StorageType storage_type,
                            const gfx::Size& coded_size,
                            const gfx::Rect& visible_rect,
                            const gfx::Size& natural_size);

  // Self-allocated frames. The coded size is rounded up to the format's
  // common alignment and multi-plane strides to multiples of 32.
  static scoped_refptr<VideoFrame> CreateFrame(VideoPixelFormat format,
                                               const gfx::Size& coded_size,
                                               const gfx::Rect& visible_rect,
                                               const gfx::Size& natural_size,
                                               base::TimeDelta timestamp);
  static scoped_refptr<VideoFrame> CreateZeroInitializedFrame(VideoPixelFormat format,
                                                              const gfx::Size& coded_size,
                                                              const gfx::Rect& visible_rect,
                                                              const gfx::Size& natural_size,
                                                              base::TimeDelta timestamp);
  // Refuses a layout with fewer planes than its format has, and a buffer
  // alignment that is 0 or not a power of two.
  static scoped_refptr<VideoFrame> CreateFrameWithLayout(const VideoFrameLayout& layout,
                                                         const gfx::Rect& visible_rect,
                                                         const gfx::Size& natural_size,
                                                         base::TimeDelta timestamp,
                                                         bool zero_initialize_memory);
  static scoped_refptr<VideoFrame> CreateColorFrame(const gfx::Size& size,
                                                    uint8_t y,
                                                    uint8_t u,
                                                    uint8_t v,
                                                    base::TimeDelta timestamp);
  static scoped_refptr<VideoFrame> CreateBlackFrame(const gfx::Size& size);
  static scoped_refptr<VideoFrame> CreateTransparentFrame(const gfx::Size& size);
  static scoped_refptr<VideoFrame> CreateEOSFrame();
  static scoped_refptr<VideoFrame> CreateVideoHoleFrame(
      const base::UnguessableToken& overlay_plane_id,
      const gfx::Size& natural_size,
      base::TimeDelta timestamp);

  // Frames over caller memory, which must outlive the frame.
  static scoped_refptr<VideoFrame> WrapExternalData(VideoPixelFormat format,
                                                    const gfx::Size& coded_size,
                                                    const gfx::Rect& visible_rect,
                                                    const gfx::Size& natural_size,
                                                    const uint8_t* data,
                                                    size_t data_size,
                                                    base::TimeDelta timestamp);
  static scoped_refptr<VideoFrame> WrapExternalDataWithLayout(const VideoFrameLayout& layout,
                                                              const gfx::Rect& visible_rect,
                                                              const gfx::Size& natural_size,
                                                              const uint8_t* data,
                                                              size_t data_size,
                                                              base::TimeDelta timestamp);
  static scoped_refptr<VideoFrame> WrapExternalYuvData(VideoPixelFormat format,
                                                       const gfx::Size& coded_size,
                                                       const gfx::Rect& visible_rect,
                                                       const gfx::Size& natural_size,
                                                       int32_t y_stride,
                                                       int32_t u_stride,
                                                       int32_t v_stride,
                                                       const uint8_t* y_data,
                                                       const uint8_t* u_data,
                                                       const uint8_t* v_data,
                                                       base::TimeDelta timestamp);
  static scoped_refptr<VideoFrame> WrapExternalYuvData(VideoPixelFormat format,
                                                       const gfx::Size& coded_size,
                                                       const gfx::Rect& visible_rect,
                                                       const gfx::Size& natural_size,
                                                       int32_t y_stride,
                                                       int32_t uv_stride,
                                                       const uint8_t* y_data,
                                                       const uint8_t* uv_data,
                                                       base::TimeDelta timestamp);
  static scoped_refptr<VideoFrame> WrapExternalYuvDataWithLayout(const VideoFrameLayout& layout,
                                                                 const gfx::Rect& visible_rect,
                                                                 const gfx::Size& natural_size,
                                                                 const uint8_t* y_data,
                                                                 const uint8_t* u_data,
                                                                 const uint8_t* v_data,
                                                                 base::TimeDelta timestamp);
  static scoped_refptr<VideoFrame> WrapExternalYuvaData(VideoPixelFormat format,
                                                        const gfx::Size& coded_size,
                                                        const gfx::Rect& visible_rect,
                                                        const gfx::Size& natural_size,
                                                        int32_t y_stride,
                                                        int32_t u_stride,
                                                        int32_t v_stride,
                                                        int32_t a_stride,
                                                        const uint8_t* y_data,
                                                        const uint8_t* u_data,
                                                        const uint8_t* v_data,
                                                        const uint8_t* a_data,
                                                        base::TimeDelta timestamp);

  // GPU-backed frames. On refusal the callback is destroyed without running
  // (and the buffer destroyed).
  static scoped_refptr<VideoFrame> WrapNativeTextures(
      VideoPixelFormat format,
      const std::array<gpu::MailboxHolder, kMaxPlanes>& mailbox_holders,
      ReleaseMailboxCB mailbox_holders_release_cb,
      const gfx::Size& coded_size,
      const gfx::Rect& visible_rect,
      const gfx::Size& natural_size,
      base::TimeDelta timestamp);
  static scoped_refptr<VideoFrame> WrapExternalGpuMemoryBuffer(
      const gfx::Rect& visible_rect,
      const gfx::Size& natural_size,
      std::unique_ptr<gfx::GpuMemoryBuffer> gpu_memory_buffer,
      const std::array<gpu::MailboxHolder, kMaxPlanes>& mailbox_holders,
      ReleaseMailboxAndGpuMemoryBufferCB mailbox_holder_and_gmb_release_cb,
      base::TimeDelta timestamp);

  // Shares the pixels of `frame` under another visible rect, natural size or
  // compatible format: the same format, I420 of I420A, XRGB of ARGB, XBGR of
  // ABGR.
  static scoped_refptr<VideoFrame> WrapVideoFrame(scoped_refptr<VideoFrame> frame,
                                                  VideoPixelFormat format,
                                                  const gfx::Rect& visible_rect,
                                                  const gfx::Size& natural_size);

  // Geometry of formats and sizes. Columns, Rows and RowBytes take the plane
  // first, the others the format first.
  static size_t NumPlanes(VideoPixelFormat format);
  static bool IsValidPlane(VideoPixelFormat format, size_t plane);
  static gfx::Size SampleSize(VideoPixelFormat format, size_t plane);
  static int BytesPerElement(VideoPixelFormat format, size_t plane);
  static int PlaneHorizontalBitsPerPixel(VideoPixelFormat format, size_t plane);
  static int PlaneBitsPerPixel(VideoPixelFormat format, size_t plane);
  static size_t Columns(size_t plane, VideoPixelFormat format, int width);
  static size_t Rows(size_t plane, VideoPixelFormat format, int height);
  static size_t RowBytes(size_t plane, VideoPixelFormat format, int width);
  static gfx::Size PlaneSizeInSamples(VideoPixelFormat format,
                                      size_t plane,
                                      const gfx::Size& coded_size);
  static gfx::Size PlaneSize(VideoPixelFormat format, size_t plane, const gfx::Size& coded_size);
  // Sum of the plane areas in bytes, in 64 bits.
  static size_t AllocationSize(VideoPixelFormat format, const gfx::Size& coded_size);
  static gfx::Size DetermineAlignedSize(VideoPixelFormat format, const gfx::Size& size);
  static std::vector<int32_t> ComputeStrides(VideoPixelFormat format, const gfx::Size& coded_size);

  static std::string StorageTypeToString(StorageType storage_type);
  static bool IsStorageTypeMappable(StorageType storage_type);

  // Feeds every visible row byte of every plane (over the coded size) to
  // `context`.
  static void HashFrameForTesting(base::MD5Context* context, const VideoFrame& frame);

  // Shared-memory backing; `region` is not owned and must outlive the frame.
  void BackWithSharedMemory(const base::ReadOnlySharedMemoryRegion* region);
  void BackWithOwnedSharedMemory(base::ReadOnlySharedMemoryRegion region,
                                 base::ReadOnlySharedMemoryMapping mapping);
  const base::ReadOnlySharedMemoryRegion* shm_region() const { return shm_region_; }

  void AddDestructionObserver(base::OnceClosure callback);

  const VideoFrameLayout& layout() const { return layout_; }
  VideoPixelFormat format() const { return layout_.format(); }
  StorageType storage_type() const { return storage_type_; }
  const gfx::Size& coded_size() const { return layout_.coded_size(); }
  const gfx::Rect& visible_rect() const { return visible_rect_; }
  const gfx::Size& natural_size() const { return natural_size_; }
  int32_t stride(size_t plane) const;
  size_t rows(size_t plane) const;
  size_t columns(size_t plane) const;
  size_t row_bytes(size_t plane) const;
  const uint8_t* data(size_t plane) const;
  uint8_t* writable_data(size_t plane);
  const uint8_t* visible_data(size_t plane) const;
  uint8_t* GetWritableVisibleData(size_t plane);

  bool IsMappable() const { return IsStorageTypeMappable(storage_type_); }
  bool IsSameAllocation(VideoPixelFormat format,
                        const gfx::Size& coded_size,
                        const gfx::Rect& visible_rect,
                        const gfx::Size& natural_size) const;
  size_t BitDepth() const;

  base::TimeDelta timestamp() const { return timestamp_; }
  void set_timestamp(base::TimeDelta timestamp) { timestamp_ = timestamp; }
  const VideoFrameMetadata& metadata() const { return metadata_; }
  VideoFrameMetadata& metadata() { return metadata_; }
  void set_metadata(const VideoFrameMetadata& metadata) { metadata_ = metadata; }
  gfx::ColorSpace ColorSpace() const { return color_space_; }
  void set_color_space(const gfx::ColorSpace& color_space) { color_space_ = color_space; }
  const std::optional<gfx::HDRMetadata>& hdr_metadata() const { return hdr_metadata_; }
  void set_hdr_metadata(const std::optional<gfx::HDRMetadata>& hdr) { hdr_metadata_ = hdr; }
  uint64_t unique_id() const { return unique_id_; }
  const scoped_refptr<VideoFrame>& wrapped_frame() const { return wrapped_frame_; }

  // GPU side; each looks through a wrapper to the frame it wraps.
  bool HasTextures() const;
  size_t NumTextures() const;
  const gpu::MailboxHolder& mailbox_holder(size_t plane) const;
  // How an external YCbCr texture is sampled; absent unless set. The
  // innermost frame holds it: a wrapper reads and sets that frame's.
  const std::optional<gpu::VulkanYCbCrInfo>& ycbcr_info() const;
  void set_ycbcr_info(const std::optional<gpu::VulkanYCbCrInfo>& info);
  bool RequiresExternalSampler() const;
  bool HasGpuMemoryBuffer() const;
  gfx::GpuMemoryBuffer* GetGpuMemoryBuffer() const;
  bool HasReleaseMailboxCB() const;
  void SetReleaseMailboxCB(ReleaseMailboxCB release_mailbox_cb);
  void SetReleaseMailboxAndGpuMemoryBufferCB(ReleaseMailboxAndGpuMemoryBufferCB cb);
  gpu::SyncToken UpdateReleaseSyncToken(SyncTokenClient* client);
  gpu::SyncToken UpdateMailboxHolderSyncToken(size_t plane, SyncTokenClient* client);

  // "end of stream", or the configuration, " timestamp:<µs>" and, for
  // texture frames, " textures: <n>".
  std::string AsHumanReadableString() const;

 protected:
  friend class base::RefCountedThreadSafe<VideoFrame>;
  virtual ~VideoFrame();

  static std::string ConfigToString(VideoPixelFormat format,
                                    StorageType storage_type,
                                    const gfx::Size& coded_size,
                                    const gfx::Rect& visible_rect,
                                    const gfx::Size& natural_size);

 private:
  enum class FrameControlType { kNone, kEos, kVideoHole };

  VideoFrame(VideoFrameLayout layout,
             StorageType storage_type,
             const gfx::Rect& visible_rect,
             const gfx::Size& natural_size,
             base::TimeDelta timestamp,
             FrameControlType frame_control_type = FrameControlType::kNone);

  static bool IsValidConfigInternal(VideoPixelFormat format,
                                    FrameControlType frame_control_type,
                                    const gfx::Size& coded_size,
                                    const gfx::Rect& visible_rect,
                                    const gfx::Size& natural_size);
  static scoped_refptr<VideoFrame> CreateFrameInternal(VideoPixelFormat format,
                                                       const gfx::Size& coded_size,
                                                       const gfx::Rect& visible_rect,
                                                       const gfx::Size& natural_size,
                                                       base::TimeDelta timestamp,
                                                       bool zero_initialize_memory);
  static gfx::Size CommonAlignment(VideoPixelFormat format);
  bool AllocateMemory(bool zero_initialize_memory);
  const VideoFrame& Innermost() const;
  VideoFrame& Innermost();

  VideoFrameLayout layout_;
  scoped_refptr<VideoFrame> wrapped_frame_;
  StorageType storage_type_;
  gfx::Rect visible_rect_;
  gfx::Size natural_size_;
  std::array<uint8_t*, kMaxPlanes> data_{};
  std::array<gpu::MailboxHolder, kMaxPlanes> mailbox_holders_{};
  ReleaseMailboxAndGpuMemoryBufferCB mailbox_holders_and_gmb_release_cb_;
  const base::ReadOnlySharedMemoryRegion* shm_region_ = nullptr;
  base::ReadOnlySharedMemoryRegion owned_shm_region_;
  base::ReadOnlySharedMemoryMapping owned_shm_mapping_;
  std::unique_ptr<gfx::GpuMemoryBuffer> gpu_memory_buffer_;
  std::vector<base::OnceClosure> done_callbacks_;
  base::TimeDelta timestamp_;
  base::Lock release_sync_token_lock_;
  gpu::SyncToken release_sync_token_;
  VideoFrameMetadata metadata_;
  const uint64_t unique_id_;
  gfx::ColorSpace color_space_;
  std::optional<gfx::HDRMetadata> hdr_metadata_;
  std::optional<gpu::VulkanYCbCrInfo> ycbcr_info_;
  void* private_data_ = nullptr;
};

// Buffer-format mapping. The two tables are not inverse: RGBX_8888 maps to
// XRGB while XBGR maps to RGBX_8888.
MEDIA_EXPORT std::optional<VideoPixelFormat> GfxBufferFormatToVideoPixelFormat(
    gfx::BufferFormat format);
MEDIA_EXPORT std::optional<gfx::BufferFormat> VideoPixelFormatToGfxBufferFormat(
    VideoPixelFormat pixel_format);

// A client that hands out one fixed token and never waits.
class MEDIA_EXPORT SimpleSyncTokenClient : public VideoFrame::SyncTokenClient {
 public:
  explicit SimpleSyncTokenClient(const gpu::SyncToken& token) : token_(token) {}
  void GenerateSyncToken(gpu::SyncToken* sync_token) override;
  void WaitSyncToken(const gpu::SyncToken& sync_token) override;

 private:
  gpu::SyncToken token_;
};

// A client over a GPU command interface (not owned), which must outlive it.
class MEDIA_EXPORT WaitAndReplaceSyncTokenClient : public VideoFrame::SyncTokenClient {
 public:
  explicit WaitAndReplaceSyncTokenClient(gpu::InterfaceBase* interface) : interface_(interface) {}
  void GenerateSyncToken(gpu::SyncToken* sync_token) override;
  void WaitSyncToken(const gpu::SyncToken& sync_token) override;

 private:
  gpu::InterfaceBase* const interface_;
};

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_FRAME_H_
