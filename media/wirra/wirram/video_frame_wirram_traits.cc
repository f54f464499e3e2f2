/*
 * Turns video frames into their wire record and back. On the way out, data() picks one storage
 * variant from the frame's state and fills it through SharedMemoryData, or through MailboxHolders
 * and HandleToWire; a null result means the storage cannot be described. On the way in, Read()
 * checks the geometry first, hands the storage to the matching helper to build a frame, and then
 * sets metadata and colour information on it. Region handles are moved along the way, so a
 * message's storage can be read into a frame once.
 */
#include "media/wirra/wirram/video_frame_wirram_traits.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "base/memory/read_only_shared_memory_region.h"
#include "gpu/gpu_memory_buffer_support.h"
#include "gpu/mailbox_holder.h"
#include "gpu/wirram/mailbox_holder_wirram_traits.h"
#include "gpu/wirram/vulkan_ycbcr_info_wirram_traits.h"
#include "media/base/video_frame_layout.h"
#include "media/base/video_types.h"
#include "media/wirra/wirram/media_types.wirram.h"
#include "media/wirra/wirram/media_types_wirram_traits.h"
#include "ui/gfx/wirram/color_space_wirram_traits.h"
#include "ui/gfx/wirram/geometry_wirram_traits.h"
#include "ui/gfx/wirram/gpu_memory_buffer_handle.wirram.h"
#include "ui/gfx/wirram/hdr_metadata_wirram_traits.h"

namespace wirra {
namespace {

using media::VideoFrame;
using media::wirram::VideoFrameData;
using media::wirram::VideoFrameDataPtr;
using Holders = std::array<gpu::MailboxHolder, VideoFrame::kMaxPlanes>;

// A format whose planes a region describes: planar YUV without alpha.
bool HasPlaneDescription(media::VideoPixelFormat format) {
  return media::IsYuvPlanar(format) && media::IsOpaque(format);
}

// Returns null when the planes cannot be given as 32-bit offsets into one valid region; data()
// passes that null on as the storage.
VideoFrameDataPtr SharedMemoryData(const VideoFrame& frame) {
  const size_t planes = VideoFrame::NumPlanes(frame.format());
  std::vector<int32_t> strides(planes);
  std::vector<uint32_t> offsets(planes);
  base::ReadOnlySharedMemoryRegion region;
  // The pixels are already in shared memory, so only offsets and strides are worked out and
  // nothing is copied.
  if (frame.storage_type() == VideoFrame::STORAGE_SHMEM) {
    if (!frame.shm_region())
      return nullptr;
    const uintptr_t base = reinterpret_cast<uintptr_t>(frame.data(0));
    for (size_t i = 0; i < planes; ++i) {
      const uintptr_t plane = reinterpret_cast<uintptr_t>(frame.data(i));
      // Plane 0 has to be the lowest: a plane below it would wrap the unsigned subtraction, and a
      // distance above UINT32_MAX would be cut by the cast.
      if (plane < base || plane - base > UINT32_MAX)
        return nullptr;
      offsets[i] = static_cast<uint32_t>(plane - base);
      strides[i] = frame.stride(i);
    }
    // The message gets a handle of its own, and the frame keeps its region.
    region = frame.shm_region()->Duplicate();
  } else {
    std::vector<size_t> sizes(planes);
    // Planes are packed one after another. A 4x4 I420 frame with strides 4, 2 and 2 has sizes 16,
    // 4 and 4, so offsets 0, 16 and 20 and a total of 24.
    uint64_t total = 0;
    for (size_t j = 0; j < planes; ++j) {
      strides[j] = frame.stride(j);
      // A negative stride would become a huge size in the cast to size_t. The total is tested
      // before it is stored as this plane's offset, so the narrowing loses nothing.
      if (strides[j] < 0 || total > UINT32_MAX)
        return nullptr;
      offsets[j] = static_cast<uint32_t>(total);
      sizes[j] = VideoFrame::Rows(j, frame.format(), frame.coded_size().height()) *
                 static_cast<size_t>(strides[j]);
      total += sizes[j];
    }
    // The writable mapping lasts only for this block, long enough to fill the region; what is sent
    // is the read-only handle.
    base::MappedReadOnlyRegion mapped = base::ReadOnlySharedMemoryRegion::Create(total);
    if (!mapped.IsValid())
      return nullptr;
    auto* dst = static_cast<uint8_t*>(mapped.mapping.memory());
    for (size_t j = 0; j < planes; ++j)
      memcpy(dst + offsets[j], frame.data(j), sizes[j]);
    region = std::move(mapped.region);
  }
  // Catches a failed Duplicate(); the copying branch has already tested its region.
  if (!region.IsValid())
    return nullptr;
  return VideoFrameData::NewSharedMemoryData(media::wirram::SharedMemoryVideoFrameData::New(
      std::move(region), std::move(strides), std::move(offsets)));
}

// The result has kMaxPlanes entries however many textures there are, because CopyHolders accepts
// no other length. A frame with one texture sends its holder followed by default ones.
std::vector<gpu::MailboxHolder> MailboxHolders(const VideoFrame& frame) {
  std::vector<gpu::MailboxHolder> holders(VideoFrame::kMaxPlanes);
  for (size_t i = 0; i < frame.NumTextures() && i < holders.size(); ++i)
    holders[i] = frame.mailbox_holder(i);
  return holders;
}

// The vector's length comes from the message, so it must equal the array's before any element is
// copied. On failure `out` is left untouched.
bool CopyHolders(const std::vector<gpu::MailboxHolder>& read, Holders* out) {
  if (read.size() != out->size())
    return false;
  for (size_t i = 0; i < out->size(); ++i)
    (*out)[i] = read[i];
  return true;
}

// Wraps the mapped planes without copying them. Offsets and strides come from the message, so each
// is checked against the mapping before a plane pointer is formed from it.
scoped_refptr<VideoFrame> ReadSharedMemoryFrame(media::wirram::SharedMemoryVideoFrameData& data,
                                                media::VideoPixelFormat format,
                                                const gfx::Size& coded_size,
                                                const gfx::Rect& visible_rect,
                                                const gfx::Size& natural_size,
                                                base::TimeDelta timestamp) {
  base::ReadOnlySharedMemoryRegion region = std::move(data.frame_data);
  if (!region.IsValid())
    return nullptr;
  base::ReadOnlySharedMemoryMapping mapping = region.Map();
  if (!mapping.IsValid())
    return nullptr;
  const std::vector<uint32_t>& offsets = data.offsets;
  const size_t planes = offsets.size();
  // The limit of three keeps the loop inside plane_data, and the equal counts keep its index valid
  // for strides.
  if (planes < 1 || planes > 3 || planes != VideoFrame::NumPlanes(format) ||
      data.strides.size() != planes) {
    return nullptr;
  }
  const uint64_t mapped = mapping.size();
  const auto* base = static_cast<const uint8_t*>(mapping.memory());
  std::vector<media::ColorPlaneLayout> layout(planes);
  const uint8_t* plane_data[3] = {nullptr, nullptr, nullptr};
  for (size_t j = 0; j < planes; ++j) {
    const uint64_t offset = offsets[j];
    // A plane extends to the next plane's offset, the last one to the end of the mapping. Offsets
    // 0, 16 and 20 in 24 mapped bytes give extents of 16, 4 and 4.
    const uint64_t end = j + 1 < planes ? offsets[j + 1] : mapped;
    const int32_t stride = data.strides[j];
    // Refuses equal or decreasing offsets and those past the mapping. It also keeps end - offset
    // from wrapping and the stride's cast to unsigned from changing its value.
    if (offset >= end || end > mapped || stride < 0)
      return nullptr;
    // Every row of the plane at its stride lies before the next plane.
    const uint64_t rows = VideoFrame::Rows(j, format, coded_size.height());
    const uint64_t row_bytes = VideoFrame::RowBytes(j, format, coded_size.width());
    // The product is taken in 64 bits, so it cannot wrap and slip under the limit. With 2 rows in
    // an extent of 4 bytes, stride 2 fits exactly while stride 3 needs 6 and is refused.
    if (static_cast<uint64_t>(stride) < row_bytes ||
        rows * static_cast<uint64_t>(stride) > end - offset) {
      return nullptr;
    }
    layout[j] = media::ColorPlaneLayout(stride, offset, end - offset);
    plane_data[j] = base + offset;
  }
  std::optional<media::VideoFrameLayout> frame_layout = media::VideoFrameLayout::CreateWithPlanes(
      format, coded_size, std::move(layout), VideoFrame::kFrameAddressAlignment,
      (uint64_t{1} << 56) - 1);
  if (!frame_layout)
    return nullptr;
  scoped_refptr<VideoFrame> frame = VideoFrame::WrapExternalYuvDataWithLayout(
      *frame_layout, visible_rect, natural_size, plane_data[0], plane_data[1], plane_data[2],
      timestamp);
  // The frame's plane pointers lead into this mapping, which would be unmapped on return if the
  // frame did not take it over.
  if (frame)
    frame->BackWithOwnedSharedMemory(std::move(region), std::move(mapping));
  return frame;
}

// A GPU memory buffer's handle as its graphics record: shared-memory
// buffers carry their region; other kinds have no platform handle here.
gfx::wirram::GpuMemoryBufferHandlePtr HandleToWire(gfx::GpuMemoryBufferHandle handle) {
  auto wire = gfx::wirram::GpuMemoryBufferHandle::New(
      gfx::wirram::GpuMemoryBufferId::New(handle.id.GetUnsafeValue()), handle.offset,
      handle.stride, nullptr);
  // The handle's type is not sent as such: the receiver infers it from whether a platform handle
  // is present.
  if (handle.type == gfx::SHARED_MEMORY_BUFFER && handle.region.IsValid()) {
    wire->platform_handle =
        gfx::wirram::GpuMemoryBufferPlatformHandle::NewSharedMemoryHandle(std::move(handle.region));
  }
  return wire;
}

// Without a platform handle the result keeps its default type and has no region. A platform handle
// other than shared memory is refused, and a missing id becomes -1.
std::optional<gfx::GpuMemoryBufferHandle> HandleFromWire(gfx::wirram::GpuMemoryBufferHandle& wire) {
  gfx::GpuMemoryBufferHandle handle;
  handle.id = gfx::GpuMemoryBufferId::FromUnsafeValue(wire.id ? wire.id->id : -1);
  handle.offset = wire.offset;
  handle.stride = wire.stride;
  if (!wire.platform_handle)
    return handle;
  if (!wire.platform_handle->is_shared_memory_handle())
    return std::nullopt;
  handle.type = gfx::SHARED_MEMORY_BUFFER;
  handle.region = std::move(wire.platform_handle->get_shared_memory_handle());
  return handle;
}

// Every mailbox holder read (the generated reader refuses the member when
// one does not), and exactly as many as a frame has planes.
scoped_refptr<VideoFrame> ReadGpuMemoryBufferFrame(
    media::wirram::GpuMemoryBufferVideoFrameData& data,
    media::VideoPixelFormat format,
    const gfx::Size& coded_size,
    const gfx::Rect& visible_rect,
    const gfx::Size& natural_size,
    base::TimeDelta timestamp) {
  Holders holders;
  if (!data.gpu_memory_buffer_handle || !CopyHolders(data.mailbox_holder, &holders))
    return nullptr;
  std::optional<gfx::GpuMemoryBufferHandle> handle = HandleFromWire(*data.gpu_memory_buffer_handle);
  const std::optional<gfx::BufferFormat> buffer_format =
      media::VideoPixelFormatToGfxBufferFormat(format);
  if (!handle || !buffer_format)
    return nullptr;
  // Must be chosen before the handle is moved into the call below.
  const gfx::BufferUsage usage = handle->type == gfx::SHARED_MEMORY_BUFFER
                                     ? gfx::BufferUsage::SCANOUT_CPU_READ_WRITE
                                     : gfx::BufferUsage::VEA_READ_CAMERA_AND_CPU_READ_WRITE;
  std::unique_ptr<gfx::GpuMemoryBuffer> buffer =
      gpu::GpuMemoryBufferSupport().CreateGpuMemoryBufferImplFromHandle(
          std::move(*handle), coded_size, *buffer_format, usage,
          gpu::GpuMemoryBufferImpl::DestructionCallback(), nullptr, nullptr);
  if (!buffer)
    return nullptr;
  return VideoFrame::WrapExternalGpuMemoryBuffer(visible_rect, natural_size, std::move(buffer),
                                                 holders,
                                                 VideoFrame::ReleaseMailboxAndGpuMemoryBufferCB(),
                                                 timestamp);
}

}  // namespace

VideoFrameDataPtr StructTraits<media::wirram::VideoFrameDataView, scoped_refptr<VideoFrame>>::data(
    const Frame& f) {
  // Tested before the storage type, so an end-of-stream frame is not asked for planes or textures.
  if (f->metadata().end_of_stream)
    return VideoFrameData::NewEosData(media::wirram::EosVideoFrameData::New());
  switch (f->storage_type()) {
    case VideoFrame::STORAGE_UNOWNED_MEMORY:
    case VideoFrame::STORAGE_OWNED_MEMORY:
    case VideoFrame::STORAGE_SHMEM:
      // A memory frame of another format yields null here and does not fall through to the mailbox
      // case.
      return HasPlaneDescription(f->format()) ? SharedMemoryData(*f) : nullptr;
    case VideoFrame::STORAGE_GPU_MEMORY_BUFFER: {
      gfx::GpuMemoryBufferHandle handle;
      // Without a buffer the default handle is sent, which carries no platform handle.
      if (f->HasGpuMemoryBuffer())
        handle = f->GetGpuMemoryBuffer()->CloneHandle();
      return VideoFrameData::NewGpuMemoryBufferData(
          media::wirram::GpuMemoryBufferVideoFrameData::New(HandleToWire(std::move(handle)),
                                                            MailboxHolders(*f)));
    }
    default:
      break;
  }
  if (!f->HasTextures())
    return nullptr;
  return VideoFrameData::NewMailboxData(
      media::wirram::MailboxVideoFrameData::New(MailboxHolders(*f), f->ycbcr_info()));
}

// `out` is assigned only once everything needed has been read, so a failed read leaves the
// caller's frame as it was.
bool StructTraits<media::wirram::VideoFrameDataView, scoped_refptr<VideoFrame>>::Read(
    media::wirram::VideoFrameDataView data,
    Frame* out) {
  media::wirram::VideoFrameDataDataView storage;
  data.GetDataDataView(&storage);
  if (storage.is_null())
    return false;
  // Returns before the other fields are read, so whatever they hold is ignored for an
  // end-of-stream frame.
  if (storage.is_eos_data()) {
    scoped_refptr<VideoFrame> eos = VideoFrame::CreateEOSFrame();
    if (!eos)
      return false;
    *out = std::move(eos);
    return true;
  }
  media::VideoPixelFormat format;
  gfx::Size coded_size, natural_size;
  gfx::Rect visible_rect;
  base::TimeDelta timestamp;
  // Containment is tested only after both operands have been read. For a 4x4 coded size, a 4x4
  // visible rectangle at x = 2 is refused; the natural size is not bounded by either.
  if (!data.ReadFormat(&format) || !data.ReadCodedSize(&coded_size) ||
      !data.ReadVisibleRect(&visible_rect) || !gfx::Rect(coded_size).Contains(visible_rect) ||
      !data.ReadNaturalSize(&natural_size) || !data.ReadTimestamp(&timestamp)) {
    return false;
  }
  scoped_refptr<VideoFrame> frame;
  if (storage.is_mailbox_data()) {
    media::wirram::MailboxVideoFrameDataPtr mailbox;
    Holders holders;
    if (!storage.ReadMailboxData(&mailbox) || !CopyHolders(mailbox->mailbox_holder, &holders))
      return false;
    frame = VideoFrame::WrapNativeTextures(format, holders, VideoFrame::ReleaseMailboxCB(),
                                           coded_size, visible_rect, natural_size, timestamp);
    if (frame)
      frame->set_ycbcr_info(mailbox->ycbcr_data);
  } else if (storage.is_shared_memory_data()) {
    media::wirram::SharedMemoryVideoFrameDataPtr shm;
    if (!storage.ReadSharedMemoryData(&shm))
      return false;
    frame = ReadSharedMemoryFrame(*shm, format, coded_size, visible_rect, natural_size, timestamp);
  } else if (storage.is_gpu_memory_buffer_data()) {
    media::wirram::GpuMemoryBufferVideoFrameDataPtr gmb;
    if (!storage.ReadGpuMemoryBufferData(&gmb))
      return false;
    frame = ReadGpuMemoryBufferFrame(*gmb, format, coded_size, visible_rect, natural_size,
                                     timestamp);
  }
  // One test covers a helper or wrapper that returned null and a storage kind that matched no
  // branch.
  if (!frame)
    return false;
  media::VideoFrameMetadata metadata;
  gfx::ColorSpace color_space;
  std::optional<gfx::HDRMetadata> hdr_metadata;
  // A failure here drops the finished frame together with any memory it took over.
  if (!data.ReadMetadata(&metadata) || !data.ReadColorSpace(&color_space) ||
      !data.ReadHdrMetadata(&hdr_metadata)) {
    return false;
  }
  frame->set_metadata(metadata);
  frame->set_color_space(color_space);
  frame->set_hdr_metadata(hdr_metadata);
  *out = std::move(frame);
  return true;
}

}  // namespace wirra
