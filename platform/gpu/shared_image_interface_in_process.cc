/*
 * Hands out mailboxes for shared images and keeps each image's description in a Registry, passing
 * registrations on to the SharedImageManager when there is one. Creation checks the request, then
 * adds a fresh mailbox to the registry; a refused request gives the zero mailbox. Destruction runs
 * at once or waits in the SyncPointManager for its token, through a closure that holds the
 * registry rather than the interface. Sync tokens are numbered from one counter and, where there
 * is a sync point client state, released as they are made. Teardown empties the registry before it
 * closes the sync point state.
 */
#include "gpu/shared_image_interface_in_process.h"

#include <atomic>
#include <utility>

#include "base/check.h"
#include "base/containers/flat_map.h"
#include "base/functional/bind.h"
#include "base/memory/ref_counted.h"
#include "gfx/buffer_format_util.h"
#include "gfx/gpu_memory_buffer.h"
#include "gpu/display_compositor_memory_and_task_controller_on_gpu.h"

namespace gpu {

namespace {

// Both sides must be above zero, and the limit itself is still accepted.
bool IsAcceptableSize(const gfx::Size& size) {
  return !size.IsEmpty() &&
         size.width() <= SharedImageInterfaceInProcess::kMaxImageDimension &&
         size.height() <= SharedImageInterfaceInProcess::kMaxImageDimension;
}

// Compares the raw number, since an enum variable can hold a value that names no enumerator; LAST
// itself is accepted.
bool IsKnownFormat(gfx::BufferFormat format) {
  return static_cast<uint8_t>(format) <= static_cast<uint8_t>(gfx::BufferFormat::LAST);
}

// Returns its argument so that the check can sit in the constructor's initializer list, where the
// controller is already read.
DisplayCompositorMemoryAndTaskControllerOnGpu* Checked(
    DisplayCompositorMemoryAndTaskControllerOnGpu* controller) {
  CHECK(controller) << "a display's shared image interface needs its controller";
  return controller;
}

}  // namespace

// The images an interface made. A destruction that waits for a token holds
// a reference, so it may run on whichever thread releases the token, also
// after the interface went: the interface then has removed every image, and
// the waiting one finds nothing left to remove.
class SharedImageInterfaceInProcess::Registry
    : public base::RefCountedThreadSafe<Registry> {
 public:
  explicit Registry(SharedImageManager* manager) : manager_(manager) {}
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // Keeps |info| under |mailbox| once |register_image| (run under the lock
  // with the manager, when there is one) answers true.
  template <typename Register>
  bool Add(const Mailbox& mailbox, const SharedImageInfo& info, Register register_image) {
    // Held over both the manager call and the insert, so a removal cannot come between them and
    // leave an image known to the manager but not to images_. For the same reason register_image
    // must not call back into this registry: the lock is not recursive.
    base::AutoLock lock(lock_);
    if (manager_ && !register_image(*manager_))
      return false;
    images_.insert_or_assign(mailbox, info);
    return true;
  }

  void Remove(const Mailbox& mailbox) {
    base::AutoLock lock(lock_);
    // erase gives the number of entries removed, so a second destruction of the same mailbox gets
    // 0 and does not reach the manager.
    if (images_.erase(mailbox) && manager_)
      manager_->Unregister(mailbox);
  }

  // Removes every image and lets go of the manager: the interface is going.
  void RemoveAll() {
    base::AutoLock lock(lock_);
    if (manager_) {
      for (const auto& [mailbox, info] : images_)
        manager_->Unregister(mailbox);
    }
    images_.clear();
    // Cleared under the lock, so a destruction released later on another thread sees null and does
    // not use the manager after the interface has gone.
    manager_ = nullptr;
  }

  // Answers with a copy, because the entry may be erased or moved as soon as the lock is released.
  std::optional<SharedImageInfo> Find(const Mailbox& mailbox) const {
    base::AutoLock lock(lock_);
    auto it = images_.find(mailbox);
    if (it == images_.end())
      return std::nullopt;
    return it->second;
  }

  size_t size() const {
    base::AutoLock lock(lock_);
    return images_.size();
  }

 private:
  friend class base::RefCountedThreadSafe<Registry>;
  ~Registry() = default;

  mutable base::Lock lock_;
  // Null when the interface has none, and once it is gone.
  SharedImageManager* manager_;
  base::flat_map<Mailbox, SharedImageInfo> images_;
};

SharedImageInterfaceInProcess::SharedImageInterfaceInProcess(
    SyncPointManager* sync_point_manager)
    : sync_point_manager_(sync_point_manager),
      command_buffer_id_(NextInProcessCommandBufferId()),
      registry_(base::MakeRefCounted<Registry>(nullptr)) {
  // Without a sync point manager tokens are still numbered, but none is released here and
  // destructions do not wait.
  if (sync_point_manager_) {
    order_data_ = sync_point_manager_->CreateSyncPointOrderData();
    client_state_ = ScopedSyncPointClientState(sync_point_manager_->CreateSyncPointClientState(
        CommandBufferNamespace::kInProcess, command_buffer_id_,
        order_data_->sequence_id()));
  }
}

SharedImageInterfaceInProcess::SharedImageInterfaceInProcess(
    SingleTaskSequence* task_sequence,
    DisplayCompositorMemoryAndTaskControllerOnGpu* controller)
    : sync_point_manager_(Checked(controller)->sync_point_manager()),
      shared_image_manager_(controller->shared_image_manager()),
      task_sequence_(task_sequence),
      command_buffer_id_(NextInProcessCommandBufferId()),
      registry_(base::MakeRefCounted<Registry>(shared_image_manager_)) {
  // The controller has to bring a sync point manager, as it is used here unconditionally.
  order_data_ = sync_point_manager_->CreateSyncPointOrderData();
  client_state_ = ScopedSyncPointClientState(sync_point_manager_->CreateSyncPointClientState(
      CommandBufferNamespace::kInProcess, command_buffer_id_, order_data_->sequence_id()));
}

SharedImageInterfaceInProcess::SharedImageInterfaceInProcess(
    SingleTaskSequence* task_sequence,
    SyncPointManager* sync_point_manager,
    SharedImageManager* shared_image_manager,
    std::optional<uint32_t> client_id)
    : sync_point_manager_(sync_point_manager),
      shared_image_manager_(shared_image_manager),
      task_sequence_(task_sequence),
      client_id_(client_id),
      command_buffer_id_(NextInProcessCommandBufferId()),
      registry_(base::MakeRefCounted<Registry>(shared_image_manager_)) {
  if (sync_point_manager_) {
    order_data_ = sync_point_manager_->CreateSyncPointOrderData();
    client_state_ = ScopedSyncPointClientState(sync_point_manager_->CreateSyncPointClientState(
        CommandBufferNamespace::kInProcess, command_buffer_id_, order_data_->sequence_id()));
  }
}

SharedImageInterfaceInProcess::~SharedImageInterfaceInProcess() {
  // The images go before the sync point state is closed, so a destruction that still waits finds
  // an emptied registry whenever it runs.
  registry_->RemoveAll();
  client_state_.Reset();
  if (order_data_)
    order_data_->Destroy();
}

Mailbox SharedImageInterfaceInProcess::CreateSharedImage(
    gfx::BufferFormat format,
    const gfx::Size& size,
    const gfx::ColorSpace& color_space,
    SurfaceOrigin surface_origin,
    KvAlphaType alpha_type,
    uint32_t usage) {
  // Tested before a mailbox is made, so a refused request leaves no entry behind.
  if (!IsKnownFormat(format) || !IsAcceptableSize(size))
    return Mailbox();
  return AddImage({format, size, color_space, surface_origin, alpha_type, usage,
                   /*from_buffer=*/false});
}

Mailbox SharedImageInterfaceInProcess::CreateSharedImage(
    gfx::GpuMemoryBuffer* buffer,
    const gfx::ColorSpace& color_space,
    SurfaceOrigin surface_origin,
    KvAlphaType alpha_type,
    uint32_t usage) {
  // The null test has to come first, as the others read the buffer.
  if (!buffer || !IsKnownFormat(buffer->GetFormat()) ||
      !IsAcceptableSize(buffer->GetSize())) {
    return Mailbox();
  }
  return AddImage({buffer->GetFormat(), buffer->GetSize(), color_space, surface_origin,
                   alpha_type, usage, /*from_buffer=*/true});
}

// Registers one plane of a shared-memory buffer as an image over the buffer's own region, located
// by offset and stride. Unlike AddImage it needs a manager and can be refused by it; each failure
// gives the zero mailbox and leaves no entry in the registry.
Mailbox SharedImageInterfaceInProcess::CreateSharedImageOverPlane(
    gfx::GpuMemoryBuffer* buffer,
    gfx::BufferPlane plane,
    const gfx::ColorSpace& color_space,
    SurfaceOrigin surface_origin,
    KvAlphaType alpha_type,
    uint32_t usage) {
  if (!shared_image_manager_ || !buffer || buffer->GetType() != gfx::SHARED_MEMORY_BUFFER ||
      !IsKnownFormat(buffer->GetFormat()) || !IsAcceptableSize(buffer->GetSize())) {
    return Mailbox();
  }
  const gfx::BufferFormat buffer_format = buffer->GetFormat();
  const gfx::Size buffer_size = buffer->GetSize();
  gfx::BufferFormat format = buffer_format;
  gfx::Size size = buffer_size;
  size_t plane_index = 0;
  if (buffer_format == gfx::BufferFormat::YUV_420_BIPLANAR && plane == gfx::BufferPlane::Y) {
    format = gfx::BufferFormat::R_8;
  } else if (buffer_format == gfx::BufferFormat::YUV_420_BIPLANAR &&
             plane == gfx::BufferPlane::UV) {
    format = gfx::BufferFormat::RG_88;
    // The chroma plane has half the size each way, rounded up so that an odd edge keeps its
    // sample: a 5 by 3 buffer gives 3 by 2.
    size = gfx::Size((buffer_size.width() + 1) / 2, (buffer_size.height() + 1) / 2);
    plane_index = 1;
  } else if (plane != gfx::BufferPlane::DEFAULT ||
             gfx::NumberOfPlanesForLinearBufferFormat(buffer_format) != 1) {
    // Refuses a named plane of any other format, and DEFAULT on a format with several planes.
    // DEFAULT on a one-plane format goes on with the whole size and plane 0.
    return Mailbox();
  }
  size_t plane_offset = 0;
  if (!gfx::BufferOffsetForBufferFormatChecked(buffer_size, buffer_format, plane_index,
                                               &plane_offset)) {
    return Mailbox();
  }
  gfx::GpuMemoryBufferHandle handle = buffer->CloneHandle();
  if (handle.type != gfx::SHARED_MEMORY_BUFFER || !handle.region.IsValid())
    return Mailbox();
  const int stride = buffer->stride(plane_index);
  // The stride is cast to size_t below, where a negative value would turn into a huge one.
  if (stride <= 0)
    return Mailbox();
  const SharedImageInfo info{format,    size,  color_space, surface_origin,
                             alpha_type, usage, /*from_buffer=*/true};
  const Mailbox mailbox = Mailbox::GenerateForSharedImage();
  // The buffer may itself begin inside the region, so both offsets count: a handle offset of 64
  // and a plane offset of 16 give 80.
  const size_t offset = size_t{handle.offset} + plane_offset;
  // Add runs the lambda at most once and before it returns, so it may capture locals by reference
  // and move the region out of the handle.
  const bool added = registry_->Add(mailbox, info, [&](SharedImageManager& manager) {
    return manager.RegisterOverMemory(mailbox, info, client_id_, std::move(handle.region),
                                      offset, static_cast<size_t>(stride));
  });
  return added ? mailbox : Mailbox();
}

// The last step of both CreateSharedImage forms, which have checked format and size by then.
Mailbox SharedImageInterfaceInProcess::AddImage(const SharedImageInfo& info) {
  const Mailbox mailbox = Mailbox::GenerateForSharedImage();
  // A fresh name is never refused; the image is kept either way.
  registry_->Add(mailbox, info, [&](SharedImageManager& manager) {
    manager.Register(mailbox, info, client_id_);
    return true;
  });
  return mailbox;
}

void SharedImageInterfaceInProcess::DestroySharedImage(const SyncToken& sync_token,
                                                       const Mailbox& mailbox) {
  // An unknown mailbox queues no wait. Two requests for one image can both pass here while the
  // first still waits; whichever runs first removes the image and the other does nothing.
  if (!registry_->Find(mailbox))
    return;
  base::OnceClosure destroy = base::BindOnce(&Registry::Remove, registry_, mailbox);
  // With no manager or an empty token there is nothing to order against, so the image is gone
  // before this returns.
  if (!sync_point_manager_ || !sync_token.HasData()) {
    std::move(destroy).Run();
    return;
  }
  // Runs |destroy| here and now when there is nothing to wait for.
  sync_point_manager_->Wait(sync_token, order_data_->sequence_id(), WaitOrderNumber(),
                            std::move(destroy));
}

uint32_t SharedImageInterfaceInProcess::WaitOrderNumber() {
  // The work of this sequence is done as it is asked for, so the number is
  // processed at once: it only dates the wait. Waits for points of this
  // interface that are not yet made may be answered while the lock is held.
  base::AutoLock lock(order_lock_);
  // The lock keeps one caller's three steps together. Otherwise two threads could take numbers 7
  // and 8 and begin 8 before 7.
  const uint32_t order_num = order_data_->GenerateUnprocessedOrderNumber();
  order_data_->BeginProcessingOrderNumber(order_num);
  order_data_->FinishProcessingOrderNumber(order_num);
  return order_num;
}

SyncToken SharedImageInterfaceInProcess::NextSyncToken() {
  // fetch_add gives each caller a different number on whatever thread; relaxed order is enough for
  // that, as the counter guards no other data.
  const uint64_t release = next_release_.fetch_add(1, std::memory_order_relaxed);
  // Released before the token is handed out, so whoever waits for it has nothing left to wait for.
  if (client_state_)
    client_state_->ReleaseFenceSync(release);
  return SyncToken(CommandBufferNamespace::kInProcess, command_buffer_id_, release);
}

SyncToken SharedImageInterfaceInProcess::GenUnverifiedSyncToken() {
  return NextSyncToken();
}

SyncToken SharedImageInterfaceInProcess::GenVerifiedSyncToken() {
  SyncToken token = NextSyncToken();
  // This mark is the only difference from an unverified token; the number and the release come
  // from the same path.
  token.SetVerifyFlush();
  return token;
}

std::optional<SharedImageInterfaceInProcess::SharedImageInfo>
SharedImageInterfaceInProcess::GetSharedImageInfo(const Mailbox& mailbox) const {
  return registry_->Find(mailbox);
}

size_t SharedImageInterfaceInProcess::shared_image_count() const {
  // Includes images whose destruction still waits for its token, since they leave the registry
  // only when it runs.
  return registry_->size();
}

}  // namespace gpu
