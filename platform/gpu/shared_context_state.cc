/*
 * Tracks whether a shared GPU context is usable and current, and ends its use at the first loss. A
 * failed make-current, injected or from the GL context, goes through MarkContextLost, which
 * records the reason, clears the current flag and tells the observers and then the callback; from
 * then on MakeCurrent and InitializeZkxContext answer false. One lock guards the loss, current,
 * purge and observer state, and it is not held during calls into GL, observers or the callback.
 * The 2D library's context is made on request, and its cache size reaches the memory tracker only
 * when an update is asked for.
 */
#include "gpu/shared_context_state.h"

#include <algorithm>
#include <utility>

#include "base/check.h"
#include "kelvar/gpu/zkx_direct_context.h"

namespace gpu {

SharedContextState::SharedContextState(scoped_refptr<MemoryTracker> memory_tracker)
    : memory_tracker_(std::move(memory_tracker)) {}

SharedContextState::SharedContextState(scoped_refptr<gl::GLShareGroup> share_group,
                                       scoped_refptr<gl::GLSurface> surface,
                                       scoped_refptr<gl::GLContext> context,
                                       bool use_virtualized_gl_contexts,
                                       ContextLostCallback context_lost_callback,
                                       scoped_refptr<MemoryTracker> memory_tracker,
                                       bool created_on_compositor_gpu_thread)
    : memory_tracker_(std::move(memory_tracker)),
      share_group_(std::move(share_group)),
      surface_(std::move(surface)),
      context_(std::move(context)),
      created_on_compositor_gpu_thread_(created_on_compositor_gpu_thread),
      context_lost_callback_(std::move(context_lost_callback)) {}

SharedContextState::~SharedContextState() {
  // Only what the last update counted is taken back; growth of the cache since then was never
  // added to the tracker.
  if (memory_tracker_ && kelvar_owned_bytes_)
    memory_tracker_->TrackMemoryAllocatedChange(-static_cast<int64_t>(kelvar_owned_bytes_));
  DCHECK(observers_.empty()) << "shared context destroyed with context-lost observers";
}

bool SharedContextState::InitializeZkxContext(raster::ZkxShaderCache* shader_cache) {
  if (context_lost())
    return false;
  // The cache pointer is replaced only while no context exists, so a repeated call leaves both as
  // the first call set them.
  if (!zkx_context_)
    shader_cache_ = shader_cache;
  if (!zkx_context_ && context_) {
    if (kv_sp<ZkxGLInterface> gl = context_->CreateZkxGLInterface())
      zkx_context_ = ZkxDirectContext::MakeGL(std::move(gl), ZkxContextOptions());
  }
  // Reached without a GL context, and also when the GL interface or the context over it could not
  // be made.
  if (!zkx_context_)
    zkx_context_ = ZkxDirectContext::MakeInProcess();
  return static_cast<bool>(zkx_context_);
}

void SharedContextState::UpdateKelvarOwnedMemorySize() {
  size_t bytes = 0;
  if (zkx_context_)
    zkx_context_->getResourceCacheUsage(nullptr, &bytes);
  if (memory_tracker_) {
    // The tracker takes differences, and the casts come first so that a shrinking cache gives a
    // negative step: 0 bytes held now after 256 counted gives -256.
    memory_tracker_->TrackMemoryAllocatedChange(static_cast<int64_t>(bytes) -
                                                static_cast<int64_t>(kelvar_owned_bytes_));
  }
  kelvar_owned_bytes_ = bytes;
}

bool SharedContextState::MakeCurrent(bool needs_gl) {
  return MakeCurrent(surface_.get(), needs_gl);
}

bool SharedContextState::MakeCurrent(gl::GLSurface* surface, bool needs_gl) {
  bool fails;
  {
    base::AutoLock lock(lock_);
    if (lost_reason_)
      return false;
    fails = make_current_fails_;
    // Set ahead of the GL call below; if that call fails, MarkContextLost puts it back to false.
    current_ = !fails;
  }
  // An injected failure skips the GL call altogether.
  if (!fails && context_ && !context_->MakeCurrent(surface ? surface : surface_.get()))
    fails = true;
  if (fails) {
    // Must stay outside the locked block above, because MarkContextLost takes the same lock and it
    // is not recursive.
    MarkContextLost(error::kMakeCurrentFailed);
    return false;
  }
  return true;
}

void SharedContextState::ReleaseCurrent() {
  if (context_)
    context_->ReleaseCurrent(surface_.get());
  base::AutoLock lock(lock_);
  current_ = false;
}

void SharedContextState::ReleaseCurrent(gl::GLSurface* surface) {
  // A null surface, or one the context is not current with, changes nothing, so a context current
  // with another surface stays so.
  if (context_ && surface && context_->IsCurrent(surface))
    ReleaseCurrent();
}

bool SharedContextState::InitializeGL() {
  return MakeCurrent(/*needs_gl=*/true);
}

void SharedContextState::PurgeMemory(base::MemoryPressureListener::MemoryPressureLevel level) {
  if (level == base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_NONE)
    return;
  {
    base::AutoLock lock(lock_);
    ++purge_count_;
  }
  if (zkx_context_ && level == base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_CRITICAL)
    zkx_context_->freeGpuResources();
}

void SharedContextState::ScheduleZkxContextCleanup() {
  if (zkx_context_)
    zkx_context_->checkAsyncWorkCompletion();
}

int SharedContextState::purge_count() const {
  base::AutoLock lock(lock_);
  return purge_count_;
}

bool SharedContextState::IsCurrent() const {
  base::AutoLock lock(lock_);
  return current_;
}

void SharedContextState::MarkContextLost(error::ContextLostReason reason) {
  std::vector<ContextLostObserver*> observers;
  ContextLostCallback callback;
  {
    base::AutoLock lock(lock_);
    if (lost_reason_)
      return;
    lost_reason_ = reason;
    current_ = false;
    // The copy lets the loop below run unlocked: an observer may call context_lost() or remove
    // itself without a deadlock and without changing the vector being walked.
    observers = observers_;
    callback = std::move(context_lost_callback_);
  }
  for (ContextLostObserver* observer : observers)
    observer->OnContextLost();
  if (callback)
    std::move(callback).Run(/*synthetic_loss=*/reason != error::kMakeCurrentFailed, reason);
}

bool SharedContextState::context_lost() const {
  base::AutoLock lock(lock_);
  return lost_reason_.has_value();
}

bool SharedContextState::CheckResetStatus() const {
  // An abandoned 2D context does not set lost_reason_ here, so this can be false while
  // context_lost() is false too.
  return !context_lost() && !(zkx_context_ && zkx_context_->abandoned());
}

std::optional<error::ContextLostReason> SharedContextState::context_lost_reason() const {
  base::AutoLock lock(lock_);
  return lost_reason_;
}

bool SharedContextState::need_context_state_reset() const {
  base::AutoLock lock(lock_);
  return need_context_state_reset_;
}

void SharedContextState::set_need_context_state_reset(bool reset) {
  base::AutoLock lock(lock_);
  need_context_state_reset_ = reset;
}

void SharedContextState::AddContextLostObserver(ContextLostObserver* observer) {
  CHECK(observer);
  base::AutoLock lock(lock_);
  // A second entry would be told of the loss twice, and one removal would leave the other behind.
  CHECK(std::find(observers_.begin(), observers_.end(), observer) == observers_.end());
  observers_.push_back(observer);
}

void SharedContextState::RemoveContextLostObserver(ContextLostObserver* observer) {
  base::AutoLock lock(lock_);
  auto it = std::find(observers_.begin(), observers_.end(), observer);
  CHECK(it != observers_.end()) << "removing a context-lost observer that was not added";
  observers_.erase(it);
}

void SharedContextState::set_make_current_fails_for_testing(bool fails) {
  base::AutoLock lock(lock_);
  make_current_fails_ = fails;
}

}  // namespace gpu
