#ifndef GPU_SHARED_CONTEXT_STATE_H_
#define GPU_SHARED_CONTEXT_STATE_H_

#include <optional>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/memory_pressure_listener.h"
#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "gpu/context_lost_reason.h"
#include "gpu/gl/gl_objects.h"
#include "gpu/gl/progress_reporter.h"
#include "gpu/memory_tracking.h"
#include "kelvar/core/kv_ref_cnt.h"

class ZkxDirectContext;

namespace gpu {

namespace raster {
class ZkxShaderCache;
}  // namespace raster

// The GPU context that the display compositor and the GPU clients of one
// thread share. There is no real context here: it can be made current until
// it is lost, and tests can make MakeCurrent fail. Thread-safe; observers
// are told on the thread that marks the loss, without the lock held.
class SharedContextState : public base::RefCountedThreadSafe<SharedContextState> {
 public:
  class ContextLostObserver {
   public:
    virtual void OnContextLost() = 0;

   protected:
    virtual ~ContextLostObserver() = default;
  };

  // Runs once, on the thread that marks the loss: whether the loss was
  // caused on purpose (not by the driver) and its reason.
  using ContextLostCallback =
      base::OnceCallback<void(bool synthetic_loss, error::ContextLostReason reason)>;

  // |memory_tracker| may be null.
  explicit SharedContextState(scoped_refptr<MemoryTracker> memory_tracker = nullptr);
  // Over a real GL context: MakeCurrent makes |context| current with
  // |surface| on the calling thread. |memory_tracker| may be null.
  SharedContextState(scoped_refptr<gl::GLShareGroup> share_group,
                     scoped_refptr<gl::GLSurface> surface,
                     scoped_refptr<gl::GLContext> context,
                     bool use_virtualized_gl_contexts,
                     ContextLostCallback context_lost_callback,
                     scoped_refptr<MemoryTracker> memory_tracker = nullptr,
                     bool created_on_compositor_gpu_thread = false);
  SharedContextState(const SharedContextState&) = delete;
  SharedContextState& operator=(const SharedContextState&) = delete;

  // False once the context is lost, and while failures are injected (a
  // failed make-current loses the context with kMakeCurrentFailed).
  bool MakeCurrent(bool needs_gl = false);
  // The same with `surface` (a window's) in place of the state's own
  // surface; null means the state's own.
  bool MakeCurrent(gl::GLSurface* surface, bool needs_gl);
  void ReleaseCurrent();
  // Releases the context when it is current with `surface`.
  void ReleaseCurrent(gl::GLSurface* surface);
  bool IsCurrent() const;

  // The first call records |reason| and tells every observer once; later
  // calls do nothing.
  void MarkContextLost(error::ContextLostReason reason = error::kUnknown);
  bool context_lost() const;
  // The reason of the loss; none while the context lives.
  std::optional<error::ContextLostReason> context_lost_reason() const;

  // False once the context can no longer be used: lost, or its 2D
  // library's context abandoned (what a reset of the GPU leaves of it).
  // The GL layer's contexts are made without reset notification, so the
  // GL context itself reports no reset.
  bool CheckResetStatus() const;

  // What long GPU work on this context tells of its progress (the GPU
  // process's watchdog); null for none. Set before the context is used;
  // `reporter` outlives the state's use.
  gl::ProgressReporter* progress_reporter() const { return progress_reporter_; }
  void set_progress_reporter(gl::ProgressReporter* reporter) { progress_reporter_ = reporter; }

  // The context's state was changed behind the 2D library's back.
  bool need_context_state_reset() const;
  void set_need_context_state_reset(bool reset);

  void AddContextLostObserver(ContextLostObserver* observer);
  void RemoveContextLostObserver(ContextLostObserver* observer);

  MemoryTracker* memory_tracker() const { return memory_tracker_.get(); }

  // Makes the 2D library's GPU context (in process: its textures are CPU
  // pixel stores; over a real GL context it also holds that context's GL
  // functions, so surfaces over framebuffer 0 reach the real framebuffer).
  // False when the context is lost. A second call keeps the first context.
  // `shader_cache` (may be null, outlives this) keeps the context's shader
  // blobs.
  bool InitializeZkxContext(raster::ZkxShaderCache* shader_cache = nullptr);
  // Counts what the 2D library's context holds in its own cache now in the
  // memory tracker, in place of what it held at the last update; given back
  // when the state goes.
  void UpdateKelvarOwnedMemorySize();
  raster::ZkxShaderCache* shader_cache() const { return shader_cache_; }
  // Null until InitializeZkxContext succeeded. Used on the context's thread.
  ZkxDirectContext* zkx_context() const { return zkx_context_.get(); }

  void set_make_current_fails_for_testing(bool fails);

  // The GL objects; null for a state without a real context.
  gl::GLShareGroup* share_group() const { return share_group_.get(); }
  gl::GLSurface* surface() const { return surface_.get(); }
  gl::GLContext* context() const { return context_.get(); }
  gl::GLDisplay* display() const { return surface_ ? surface_->GetGLDisplay() : nullptr; }
  bool created_on_compositor_gpu_thread() const { return created_on_compositor_gpu_thread_; }

  // Makes the context current for GL use; false (and the context lost) when
  // it cannot be.
  bool InitializeGL();
  // Frees the 2D library's idle resources; at the critical level all of
  // them. Call with the context current.
  void PurgeMemory(base::MemoryPressureListener::MemoryPressureLevel level);
  void ScheduleZkxContextCleanup();
  int purge_count() const;

 private:
  friend class base::RefCountedThreadSafe<SharedContextState>;
  ~SharedContextState();

  const scoped_refptr<MemoryTracker> memory_tracker_;
  const scoped_refptr<gl::GLShareGroup> share_group_;
  const scoped_refptr<gl::GLSurface> surface_;
  const scoped_refptr<gl::GLContext> context_;
  const bool created_on_compositor_gpu_thread_ = false;
  ContextLostCallback context_lost_callback_;
  int purge_count_ = 0;
  mutable base::Lock lock_;
  bool current_ = false;
  bool make_current_fails_ = false;
  bool need_context_state_reset_ = false;
  std::optional<error::ContextLostReason> lost_reason_;
  std::vector<ContextLostObserver*> observers_;
  kv_sp<ZkxDirectContext> zkx_context_;
  raster::ZkxShaderCache* shader_cache_ = nullptr;
  gl::ProgressReporter* progress_reporter_ = nullptr;
  uint64_t kelvar_owned_bytes_ = 0;
};

}  // namespace gpu

#endif  // GPU_SHARED_CONTEXT_STATE_H_
