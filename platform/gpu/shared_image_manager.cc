/*
 * Keeps the pixels of shared images in CPU memory and finds them by mailbox. The manager's map is
 * guarded by one lock and hands out shared ownership, so a backing may outlive its registration. A
 * plainly registered image gets its planes when a write first begins; one registered over shared
 * memory has them from construction or is refused. Each backing guards its access state with a
 * lock of its own: a read can begin only after some write has ended or over shared memory, and not
 * during a write.
 */
#include "gpu/shared_image_manager.h"

#include <algorithm>
#include <utility>

#include "base/check.h"
#include "kelvar/core/kv_color.h"

namespace gpu {

namespace {

// The pixel layout of the formats a CPU store holds; unknown for others.
KvColorType ColorTypeOf(gfx::BufferFormat format) {
  // Both callers take unknown as a refusal. R_16 and RG_1616 are not listed, so they can be stored
  // through SharedImagePlaneLayouts() but not laid over shared memory, as is the case for the
  // multi-plane formats.
  switch (format) {
    case gfx::BufferFormat::RGBA_8888:
    case gfx::BufferFormat::RGBX_8888:
      return kRGBA_8888_KvColorType;
    case gfx::BufferFormat::BGRA_8888:
    case gfx::BufferFormat::BGRX_8888:
      return kBGRA_8888_KvColorType;
    case gfx::BufferFormat::R_8:
      return kAlpha_8_KvColorType;
    case gfx::BufferFormat::RG_88:
      return kR8G8_unorm_KvColorType;
    case gfx::BufferFormat::RGBA_F16:
      return kRGBA_F16_KvColorType;
    case gfx::BufferFormat::RGBA_1010102:
      return kRGBA_1010102_KvColorType;
    default:
      return kUnknown_KvColorType;
  }
}

// Each chroma plane of the 4:2:0 formats: half the size, rounded up.
gfx::Size HalfSize(const gfx::Size& size) {
  // Rounding up gives an odd last row or column its chroma sample: 5 by 3 becomes 3 by 2, where
  // plain halving would give 2 by 1.
  return gfx::Size((size.width() + 1) / 2, (size.height() + 1) / 2);
}

}  // namespace

// Lists the planes in the order in which plane() indexes them. An empty result means that the
// image cannot be stored, because of its size or its format.
std::vector<SharedImagePlaneLayout> SharedImagePlaneLayouts(gfx::BufferFormat format,
                                                            const gfx::Size& size) {
  if (size.IsEmpty())
    return {};
  const gfx::Size half = HalfSize(size);
  switch (format) {
    case gfx::BufferFormat::YVU_420:
      return {{kAlpha_8_KvColorType, size},
              {kAlpha_8_KvColorType, half},
              {kAlpha_8_KvColorType, half}};
    case gfx::BufferFormat::YUV_420_BIPLANAR:
      return {{kAlpha_8_KvColorType, size}, {kR8G8_unorm_KvColorType, half}};
    case gfx::BufferFormat::YUVA_420_TRIPLANAR:
      // The alpha plane comes last and is full size; only the chroma plane in the middle is
      // halved.
      return {{kAlpha_8_KvColorType, size},
              {kR8G8_unorm_KvColorType, half},
              {kAlpha_8_KvColorType, size}};
    case gfx::BufferFormat::P010:
      return {{kA16_unorm_KvColorType, size}, {kR16G16_unorm_KvColorType, half}};
    case gfx::BufferFormat::R_16:
      return {{kA16_unorm_KvColorType, size}};
    case gfx::BufferFormat::RG_1616:
      return {{kR16G16_unorm_KvColorType, size}};
    default: {
      const KvColorType color_type = ColorTypeOf(format);
      if (color_type == kUnknown_KvColorType)
        return {};
      return {{color_type, size}};
    }
  }
}

SharedImageBacking::SharedImageBacking(const SharedImageInfo& info,
                                       std::optional<uint32_t> client_id)
    : info_(info), client_id_(client_id) {
  // Allocates no pixels, just empty bitmaps. There is at least one even for a format without a
  // layout, because BeginWrite() looks at planes_[0]; AllocatePlanes() then refuses that format.
  planes_.resize(std::max<size_t>(1, SharedImagePlaneLayouts(info_.format, info_.size).size()));
}

// Lays a single plane over the region without copying. A constructor cannot return failure, so
// each early return leaves the backing without pixels, and RegisterOverMemory() tests for that.
SharedImageBacking::SharedImageBacking(const SharedImageInfo& info,
                                       std::optional<uint32_t> client_id,
                                       base::UnsafeSharedMemoryRegion region,
                                       size_t offset,
                                       size_t stride)
    : info_(info), client_id_(client_id), planes_(1) {
  const KvColorType color_type = ColorTypeOf(info_.format);
  if (color_type == kUnknown_KvColorType || info_.size.IsEmpty() || !region.IsValid())
    return;
  const KvImageInfo image_info = KvImageInfo::Make(info_.size.width(), info_.size.height(),
                                                   color_type, info_.alpha_type);
  const size_t row_bytes = image_info.minRowBytes();
  // A stride below the row size would make rows overlap. The upper bound also keeps the product
  // below from growing out of range. For a 3 by 2 RG_88 image at offset 24 with stride 6, the sum
  // is 24 + 6 * 1 + 6 = 36 bytes.
  if (stride < row_bytes || stride > region.GetSize())
    return;
  // The last row needs only its own bytes; image sides are small enough
  // that the sum fits in 64 bits.
  const uint64_t needed = uint64_t{offset} +
                          uint64_t{stride} * static_cast<uint64_t>(info_.size.height() - 1) +
                          row_bytes;
  if (row_bytes == 0 || needed > region.GetSize())
    return;
  // Kept as a member because the bitmap points into it. The region itself is an argument that ends
  // with the constructor, while the mapping lasts as long as the backing.
  mapping_ = region.Map();
  if (!mapping_.IsValid())
    return;
  if (!planes_[0].installPixels(image_info, static_cast<uint8_t*>(mapping_.memory()) + offset,
                                stride)) {
    mapping_ = base::WritableSharedMemoryMapping();
    return;
  }
  // The memory already has contents, so reads may begin without a write through this backing.
  cleared_ = true;
}

SharedImageBacking::~SharedImageBacking() = default;

// Opens the single write access, or returns false and changes no access state. Open reads block it
// unless the image's usage allows both at once.
bool SharedImageBacking::BeginWrite() {
  base::AutoLock lock(lock_);
  if (writing_ || (readers_ > 0 && !allows_concurrent_read_write()))
    return false;
  // Planes are allocated on the first write and kept for later ones. A failure leaves them empty,
  // so the next call tries again.
  if (planes_[0].drawsNothing() && !AllocatePlanes())
    return false;
  writing_ = true;
  return true;
}

// Runs with lock_ held by BeginWrite(). The planes are built in a local vector and moved in at the
// end, so a failure halfway leaves planes_ as it was.
bool SharedImageBacking::AllocatePlanes() {
  const std::vector<SharedImagePlaneLayout> layouts =
      SharedImagePlaneLayouts(info_.format, info_.size);
  if (layouts.empty() || layouts.size() != planes_.size())
    return false;
  std::vector<KvBitmap> planes(layouts.size());
  for (size_t i = 0; i < layouts.size(); ++i) {
    // Only a single plane carries the image's alpha type; YUV planes hold
    // samples, in the alpha type their layout allows.
    KvAlphaType alpha_type = layouts.size() == 1 ? info_.alpha_type : kPremul_KvAlphaType;
    if (!KvColorTypeValidateAlphaType(layouts[i].color_type, alpha_type, &alpha_type))
      return false;
    if (!planes[i].tryAllocPixels(KvImageInfo::Make(layouts[i].size.width(),
                                                    layouts[i].size.height(),
                                                    layouts[i].color_type, alpha_type))) {
      return false;
    }
    // Gives all samples a known value, so a write that covers part of the image leaves no
    // undefined pixels in the rest.
    planes[i].eraseColor(KV_ColorTRANSPARENT);
  }
  planes_ = std::move(planes);
  return true;
}

// Takes no lock. The pointer leads into planes_, whose bitmaps the allocating BeginWrite()
// replaces, so fetch it after access has been opened.
KvBitmap* SharedImageBacking::plane(int index) {
  CHECK(index >= 0 && index < plane_count()) << "no plane " << index;
  return &planes_[static_cast<size_t>(index)];
}

void SharedImageBacking::EndWrite() {
  base::AutoLock lock(lock_);
  CHECK(writing_) << "no write access is open";
  writing_ = false;
  // Set whether or not anything was drawn; from here on reads can begin.
  cleared_ = true;
}

bool SharedImageBacking::BeginRead() {
  base::AutoLock lock(lock_);
  // The usage flag is not consulted: even with concurrent access allowed, a read cannot begin
  // during a write, while a write can begin during reads.
  if (writing_ || !cleared_)
    return false;
  ++readers_;
  return true;
}

void SharedImageBacking::EndRead() {
  base::AutoLock lock(lock_);
  CHECK(readers_ > 0) << "no read access is open";
  --readers_;
}

// Replaces both values together, and an omitted colour clears the earlier one. Needs an open write
// access.
void SharedImageBacking::SetPaintOps(std::shared_ptr<const lamc::PaintOpBuffer> paint_ops,
                                     std::optional<KvColor4f> clear_color) {
  base::AutoLock lock(lock_);
  CHECK(writing_) << "no write access is open";
  paint_ops_ = std::move(paint_ops);
  clear_color_ = clear_color;
}

std::shared_ptr<const lamc::PaintOpBuffer> SharedImageBacking::paint_ops() const {
  base::AutoLock lock(lock_);
  // Returns a shared reference, so the caller's list survives a later SetPaintOps().
  return paint_ops_;
}

std::optional<KvColor4f> SharedImageBacking::clear_color() const {
  base::AutoLock lock(lock_);
  return clear_color_;
}

// Must not take lock_, since BeginWrite() calls it with the lock held and base::Lock is not
// recursive.
bool SharedImageBacking::allows_concurrent_read_write() const {
  return (info_.usage & kSharedImageUsageConcurrentReadWrite) != 0;
}

bool SharedImageBacking::cleared() const {
  base::AutoLock lock(lock_);
  return cleared_;
}

SharedImageManager::SharedImageManager(bool thread_safe, bool display_context_on_another_thread)
    : thread_safe_(thread_safe),
      display_context_on_another_thread_(display_context_on_another_thread) {}

SharedImageManager::~SharedImageManager() = default;

bool SharedImageManager::Register(const Mailbox& mailbox,
                                  const SharedImageInfo& info,
                                  std::optional<uint32_t> client_id) {
  if (mailbox.IsZero() || !mailbox.IsSharedImage())
    return false;
  base::AutoLock lock(lock_);
  // The first holder of a name keeps it, so a duplicate cannot swap the pixels under readers that
  // already know the mailbox.
  if (images_.contains(mailbox))
    return false;
  images_.emplace(mailbox, std::make_shared<SharedImageBacking>(info, client_id));
  return true;
}

bool SharedImageManager::RegisterOverMemory(const Mailbox& mailbox,
                                            const SharedImageInfo& info,
                                            std::optional<uint32_t> client_id,
                                            base::UnsafeSharedMemoryRegion region,
                                            size_t offset,
                                            size_t stride) {
  if (mailbox.IsZero() || !mailbox.IsSharedImage())
    return false;
  // Built before the lock is taken, so mapping memory does not hold up other lookups. If the name
  // turns out to be in use, this backing is simply dropped.
  auto backing =
      std::make_shared<SharedImageBacking>(info, client_id, std::move(region), offset, stride);
  if (!backing->has_pixels())
    return false;
  base::AutoLock lock(lock_);
  if (images_.contains(mailbox))
    return false;
  images_.emplace(mailbox, std::move(backing));
  return true;
}

// True only for the call that removes the entry. Holders of the backing keep it alive; if the map
// had the last reference, it is destroyed here under lock_, so its destructor must not call the
// manager.
bool SharedImageManager::Unregister(const Mailbox& mailbox) {
  base::AutoLock lock(lock_);
  return images_.erase(mailbox) > 0;
}

std::optional<SharedImageInfo> SharedImageManager::GetInfo(const Mailbox& mailbox) const {
  base::AutoLock lock(lock_);
  auto it = images_.find(mailbox);
  if (it == images_.end())
    return std::nullopt;
  // Returned by value, so it stays usable after the image is unregistered.
  return it->second->info();
}

std::shared_ptr<SharedImageBacking> SharedImageManager::GetBacking(const Mailbox& mailbox) const {
  base::AutoLock lock(lock_);
  auto it = images_.find(mailbox);
  // Null for an unknown mailbox. The copied pointer keeps the pixels alive after the lock is
  // released, even if another caller unregisters the image.
  return it == images_.end() ? nullptr : it->second;
}

bool SharedImageManager::IsRegistered(const Mailbox& mailbox) const {
  base::AutoLock lock(lock_);
  return images_.find(mailbox) != images_.end();
}

size_t SharedImageManager::image_count() const {
  base::AutoLock lock(lock_);
  return images_.size();
}

}  // namespace gpu
