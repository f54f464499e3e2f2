/*
 * Backs the GPU-side services an output surface asks for with plain members, so only the
 * scheduler, the task runner and two optional report slots come from outside. Managers,
 * workarounds, preferences and feature info are handed out by pointer or reference and live no
 * longer than this object. Sequences and shared context states are instead made anew on each call
 * and handed over to the caller. The remaining answers describe an offscreen display with a null
 * surface handle.
 */
#include "components/zell/service/display/test/fake_kelvar_output_surface_dependency.h"

#include <utility>

#include "gpu/scheduler.h"
#include "gpu/scheduler_sequence.h"
#include "gpu/shared_context_state.h"

namespace zell {

FakeKelvarOutputSurfaceDependency::FakeKelvarOutputSurfaceDependency(
    gpu::Scheduler* scheduler,
    scoped_refptr<base::SingleThreadTaskRunner> gpu_runner,
    std::atomic<base::PlatformThreadId>* gpu_thread_seen,
    bool* destroyed)
    : scheduler_(scheduler),
      gpu_runner_(std::move(gpu_runner)),
      gpu_thread_seen_(gpu_thread_seen),
      destroyed_(destroyed) {}

FakeKelvarOutputSurfaceDependency::~FakeKelvarOutputSurfaceDependency() {
  // The flag is optional. It is written from whichever thread runs the destructor and has to
  // outlive this object.
  if (destroyed_)
    *destroyed_ = true;
}

std::unique_ptr<gpu::SingleTaskSequence> FakeKelvarOutputSurfaceDependency::CreateSequence() {
  // The runner is copied, not moved, so that every later sequence gets the same scheduler and
  // thread.
  return std::make_unique<gpu::SchedulerSequence>(scheduler_, gpu_runner_);
}

gpu::SharedImageManager* FakeKelvarOutputSurfaceDependency::GetSharedImageManager() {
  return &shared_images_;
}

gpu::SyncPointManager* FakeKelvarOutputSurfaceDependency::GetSyncPointManager() {
  return &sync_points_;
}

const gpu::GpuDriverBugWorkarounds&
FakeKelvarOutputSurfaceDependency::GetGpuDriverBugWorkarounds() {
  return workarounds_;
}

scoped_refptr<gpu::SharedContextState> FakeKelvarOutputSurfaceDependency::GetSharedContextState() {
  // Stored on each call, so the last calling thread wins.
  if (gpu_thread_seen_)
    gpu_thread_seen_->store(base::PlatformThread::CurrentId());
  // Two calls give two unrelated states; a caller that needs one context has to keep the
  // reference.
  return base::MakeRefCounted<gpu::SharedContextState>();
}

const gpu::GpuPreferences& FakeKelvarOutputSurfaceDependency::GetGpuPreferences() const {
  return preferences_;
}

const gpu::GpuFeatureInfo& FakeKelvarOutputSurfaceDependency::GetGpuFeatureInfo() {
  return feature_info_;
}

gpu::MailboxManager* FakeKelvarOutputSurfaceDependency::GetMailboxManager() {
  return nullptr;
}

gpu::ImageFactory* FakeKelvarOutputSurfaceDependency::GetGpuImageFactory() {
  return nullptr;
}

bool FakeKelvarOutputSurfaceDependency::IsOffscreen() {
  return true;
}

gpu::SurfaceHandle FakeKelvarOutputSurfaceDependency::GetSurfaceHandle() {
  return gpu::kNullSurfaceHandle;
}

void FakeKelvarOutputSurfaceDependency::ScheduleZkxContextCleanup() {}

scoped_refptr<base::SingleThreadTaskRunner>
FakeKelvarOutputSurfaceDependency::GetClientTaskRunner() {
  return nullptr;
}

void FakeKelvarOutputSurfaceDependency::DidLoseContext(gpu::error::ContextLostReason reason,
                                                       const std::string& url) {}

bool FakeKelvarOutputSurfaceDependency::IsUsingCompositorGpuThread() {
  return false;
}

}  // namespace zell
