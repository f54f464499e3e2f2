#ifndef GPU_SHARED_IMAGE_INTERFACE_IN_PROCESS_H_
#define GPU_SHARED_IMAGE_INTERFACE_IN_PROCESS_H_

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <optional>

#include "base/memory/scoped_refptr.h"
#include "base/synchronization/lock.h"
#include "gpu/command_buffer_id.h"
#include "gpu/shared_image_manager.h"
#include "gpu/shared_image_interface.h"
#include "gpu/sync_point_manager.h"

namespace gpu {

class DisplayCompositorMemoryAndTaskControllerOnGpu;
class SingleTaskSequence;

// A shared image interface whose work is done at once, in the calling
// process: it keeps a registry of the images it made (their description;
// there is no pixel storage) and hands out sync tokens of its own command
// stream in the kInProcess namespace. With a sync point manager each token
// is registered there and released as it is made, since the work before it
// is already done; without one its tokens count as released anyway (no
// stream is registered). Thread-safe.
//
// An image is destroyed once the token given with it is released: at once
// when it already is (the interface's own tokens always are), carries no
// data or there is no sync point manager to ask; otherwise when its stream
// releases it, on the thread that does. A token that can no longer be
// released does not hold the image: when its stream goes, or has done all
// the work it was given before the destruction without releasing it, the
// image goes then (at once when that is already so). An interface that
// goes first takes its waiting images with it.
class SharedImageInterfaceInProcess : public SharedImageInterface {
 public:
  // What the registry keeps of one image.
  using SharedImageInfo = gpu::SharedImageInfo;

  // Images wider or taller than this are refused.
  static constexpr int kMaxImageDimension = 16384;

  // |sync_point_manager| may be null; when given, it must outlive this.
  explicit SharedImageInterfaceInProcess(SyncPointManager* sync_point_manager);
  // A display compositor's interface: its tokens are points of the
  // controller's sync point manager, and its images are also registered in
  // the controller's shared image manager (until destroyed, or until this
  // interface goes). |task_sequence| is the display's GPU sequence; the work
  // here is done at once, so nothing is scheduled on it. Both must outlive
  // this; CHECKs a controller.
  SharedImageInterfaceInProcess(SingleTaskSequence* task_sequence,
                                DisplayCompositorMemoryAndTaskControllerOnGpu* controller);
  // An interface of a GPU service client: its tokens are points of
  // |sync_point_manager| and its images are registered in
  // |shared_image_manager| (either may be null). The work is done at once,
  // so nothing is scheduled on |task_sequence|. All must outlive this.
  // |client_id| is the client's id, recorded as the maker of its images.
  SharedImageInterfaceInProcess(SingleTaskSequence* task_sequence,
                                SyncPointManager* sync_point_manager,
                                SharedImageManager* shared_image_manager,
                                std::optional<uint32_t> client_id = std::nullopt);
  SharedImageInterfaceInProcess(const SharedImageInterfaceInProcess&) = delete;
  SharedImageInterfaceInProcess& operator=(const SharedImageInterfaceInProcess&) =
      delete;
  ~SharedImageInterfaceInProcess() override;

  // SharedImageInterface:
  Mailbox CreateSharedImage(gfx::BufferFormat format,
                            const gfx::Size& size,
                            const gfx::ColorSpace& color_space,
                            SurfaceOrigin surface_origin,
                            KvAlphaType alpha_type,
                            uint32_t usage) override;
  Mailbox CreateSharedImage(gfx::GpuMemoryBuffer* buffer,
                            const gfx::ColorSpace& color_space,
                            SurfaceOrigin surface_origin,
                            KvAlphaType alpha_type,
                            uint32_t usage) override;
  // A single-plane image over one plane of a shared-memory `buffer` whose
  // pixels are the buffer's memory, so what is written into the image is
  // what the buffer's mappings read: the Y plane (R_8, the buffer's size) or
  // the UV plane (RG_88, half size rounded up) of a YUV_420_BIPLANAR buffer,
  // or the DEFAULT plane of a single-plane buffer (its own format). Needs a
  // shared image manager. A zero mailbox for any other plane, kind of
  // buffer or size.
  Mailbox CreateSharedImageOverPlane(gfx::GpuMemoryBuffer* buffer,
                                     gfx::BufferPlane plane,
                                     const gfx::ColorSpace& color_space,
                                     SurfaceOrigin surface_origin,
                                     KvAlphaType alpha_type,
                                     uint32_t usage);
  void DestroySharedImage(const SyncToken& sync_token, const Mailbox& mailbox) override;
  SyncToken GenUnverifiedSyncToken() override;
  SyncToken GenVerifiedSyncToken() override;

  // The description of a live image; none for an unknown mailbox.
  std::optional<SharedImageInfo> GetSharedImageInfo(const Mailbox& mailbox) const;
  size_t shared_image_count() const;
  CommandBufferId command_buffer_id() const { return command_buffer_id_; }
  SingleTaskSequence* task_sequence() const { return task_sequence_; }

 private:
  class Registry;

  Mailbox AddImage(const SharedImageInfo& info);
  SyncToken NextSyncToken();
  // An order number of this interface's sequence for a wait that begins
  // now: the token's stream must release it in work it was given before.
  uint32_t WaitOrderNumber();

  SyncPointManager* const sync_point_manager_;
  SharedImageManager* const shared_image_manager_ = nullptr;
  SingleTaskSequence* const task_sequence_ = nullptr;
  const std::optional<uint32_t> client_id_;
  const CommandBufferId command_buffer_id_;
  scoped_refptr<SyncPointOrderData> order_data_;
  ScopedSyncPointClientState client_state_;
  // Shared with the destructions still waiting for their token.
  const scoped_refptr<Registry> registry_;

  std::atomic<uint64_t> next_release_{1};
  // Keeps this sequence's order numbers processed one at a time.
  base::Lock order_lock_;
};

}  // namespace gpu

#endif  // GPU_SHARED_IMAGE_INTERFACE_IN_PROCESS_H_
