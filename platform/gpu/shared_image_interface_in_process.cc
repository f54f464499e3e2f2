#include "gpu/shared_image_interface_in_process.h"

#include <atomic>

#include "base/check.h"
#include "gfx/buffer_format_util.h"
#include "gfx/gpu_memory_buffer.h"
#include "gpu/display_compositor_memory_and_task_controller_on_gpu.h"

namespace gpu {

namespace {

bool IsAcceptableSize(const gfx::Size& size) {
  return !size.IsEmpty() &&
         size.width() <= SharedImageInterfaceInProcess::kMaxImageDimension &&
         size.height() <= SharedImageInterfaceInProcess::kMaxImageDimension;
}

bool IsKnownFormat(gfx::BufferFormat format) {
  return static_cast<uint8_t>(format) <= static_cast<uint8_t>(gfx::BufferFormat::LAST);
}

DisplayCompositorMemoryAndTaskControllerOnGpu* Checked(
    DisplayCompositorMemoryAndTaskControllerOnGpu* controller) {
  CHECK(controller) << "a display's shared image interface needs its controller";
  return controller;
}

}  // namespace

SharedImageInterfaceInProcess::SharedImageInterfaceInProcess(
    SyncPointManager* sync_point_manager)
    : sync_point_manager_(sync_point_manager),
      command_buffer_id_(NextInProcessCommandBufferId()) {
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
      command_buffer_id_(NextInProcessCommandBufferId()) {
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
      command_buffer_id_(NextInProcessCommandBufferId()) {
  if (sync_point_manager_) {
    order_data_ = sync_point_manager_->CreateSyncPointOrderData();
    client_state_ = ScopedSyncPointClientState(sync_point_manager_->CreateSyncPointClientState(
        CommandBufferNamespace::kInProcess, command_buffer_id_, order_data_->sequence_id()));
  }
}

SharedImageInterfaceInProcess::~SharedImageInterfaceInProcess() {
  if (shared_image_manager_) {
    for (const auto& [mailbox, info] : images_)
      shared_image_manager_->Unregister(mailbox);
  }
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
  if (!buffer || !IsKnownFormat(buffer->GetFormat()) ||
      !IsAcceptableSize(buffer->GetSize())) {
    return Mailbox();
  }
  return AddImage({buffer->GetFormat(), buffer->GetSize(), color_space, surface_origin,
                   alpha_type, usage, /*from_buffer=*/true});
}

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
    size = gfx::Size((buffer_size.width() + 1) / 2, (buffer_size.height() + 1) / 2);
    plane_index = 1;
  } else if (plane != gfx::BufferPlane::DEFAULT ||
             gfx::NumberOfPlanesForLinearBufferFormat(buffer_format) != 1) {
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
  if (stride <= 0)
    return Mailbox();
  const SharedImageInfo info{format,    size,  color_space, surface_origin,
                             alpha_type, usage, /*from_buffer=*/true};
  const Mailbox mailbox = Mailbox::GenerateForSharedImage();
  base::AutoLock lock(lock_);
  if (!shared_image_manager_->RegisterOverMemory(mailbox, info, client_id_,
                                                 std::move(handle.region),
                                                 size_t{handle.offset} + plane_offset,
                                                 static_cast<size_t>(stride))) {
    return Mailbox();
  }
  images_.insert_or_assign(mailbox, info);
  return mailbox;
}

Mailbox SharedImageInterfaceInProcess::AddImage(const SharedImageInfo& info) {
  const Mailbox mailbox = Mailbox::GenerateForSharedImage();
  base::AutoLock lock(lock_);
  images_.insert_or_assign(mailbox, info);
  if (shared_image_manager_)
    shared_image_manager_->Register(mailbox, info, client_id_);
  return mailbox;
}

void SharedImageInterfaceInProcess::DestroySharedImage(const SyncToken& sync_token,
                                                       const Mailbox& mailbox) {
  // The work before |sync_token| was done when its token was made, so the
  // image can go at once.
  base::AutoLock lock(lock_);
  if (images_.erase(mailbox) && shared_image_manager_)
    shared_image_manager_->Unregister(mailbox);
}

SyncToken SharedImageInterfaceInProcess::NextSyncToken() {
  uint64_t release;
  {
    base::AutoLock lock(lock_);
    release = next_release_++;
  }
  if (client_state_)
    client_state_->ReleaseFenceSync(release);
  return SyncToken(CommandBufferNamespace::kInProcess, command_buffer_id_, release);
}

SyncToken SharedImageInterfaceInProcess::GenUnverifiedSyncToken() {
  return NextSyncToken();
}

SyncToken SharedImageInterfaceInProcess::GenVerifiedSyncToken() {
  SyncToken token = NextSyncToken();
  token.SetVerifyFlush();
  return token;
}

std::optional<SharedImageInterfaceInProcess::SharedImageInfo>
SharedImageInterfaceInProcess::GetSharedImageInfo(const Mailbox& mailbox) const {
  base::AutoLock lock(lock_);
  auto it = images_.find(mailbox);
  if (it == images_.end())
    return std::nullopt;
  return it->second;
}

size_t SharedImageInterfaceInProcess::shared_image_count() const {
  base::AutoLock lock(lock_);
  return images_.size();
}

}  // namespace gpu
