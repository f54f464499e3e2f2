#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_TEST_GPU_SERVICE_HOLDER_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_TEST_GPU_SERVICE_HOLDER_H_

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/task/single_thread_task_runner.h"
#include "base/threading/thread.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_dependency.h"
#include "gpu/gl/gl_objects.h"
#include "gpu/gpu_feature_info.h"
#include "gpu/gpu_preferences.h"
#include "gpu/mailbox_manager.h"
#include "gpu/scheduler.h"
#include "gpu/shared_context_state.h"
#include "gpu/shared_image_manager.h"
#include "gpu/sync_point_manager.h"

namespace zell {

// What the GPU service gives a GPU-composited display, for tests: a real
// GPU thread with a scheduler, sync points, and a shared context with its
// in-process 2D-library context (made on the GPU thread), over a real GL ES
// context on Mesa when asked. Construct it on the display compositor
// thread, whose runner gets the GPU half's replies.
class TestGpuServiceHolder {
 public:
  // What a display's dependency answers beyond the defaults.
  struct DependencyOptions {
    // Null: an offscreen display.
    gpu::SurfaceHandle window = gpu::kNullSurfaceHandle;
    bool needs_external_stencil = false;
    // The window's presenter and GL surface: none by default; with a real
    // GL context the GL layer's surface for the window.
    scoped_refptr<gl::Presenter> presenter;
    scoped_refptr<gl::GLSurface> window_surface;
  };

  explicit TestGpuServiceHolder(bool use_gl = false);
  TestGpuServiceHolder(const TestGpuServiceHolder&) = delete;
  TestGpuServiceHolder& operator=(const TestGpuServiceHolder&) = delete;
  ~TestGpuServiceHolder();

  // A dependency of an offscreen display; it must not outlive the holder.
  std::unique_ptr<KelvarOutputSurfaceDependency> CreateDependency();
  std::unique_ptr<KelvarOutputSurfaceDependency> CreateDependency(const DependencyOptions& options);

  gpu::Scheduler* scheduler() { return &scheduler_; }
  gpu::SyncPointManager* sync_point_manager() { return &sync_point_manager_; }
  gpu::SharedImageManager* shared_image_manager() { return &shared_image_manager_; }
  // The legacy mailboxes of the GPU thread's decoder contexts.
  gpu::MailboxManager* mailbox_manager() { return &mailbox_manager_; }
  const scoped_refptr<gpu::SharedContextState>& context_state() const { return context_state_; }
  scoped_refptr<base::SingleThreadTaskRunner> gpu_task_runner() { return gpu_thread_.task_runner(); }
  scoped_refptr<base::SingleThreadTaskRunner> client_task_runner() const { return client_runner_; }
  const gpu::GpuPreferences& gpu_preferences() const { return gpu_preferences_; }
  // Change only while nothing runs on the GPU thread.
  gpu::GpuPreferences* mutable_gpu_preferences() { return &gpu_preferences_; }
  const gpu::GpuDriverBugWorkarounds& workarounds() const { return workarounds_; }
  const gpu::GpuFeatureInfo& gpu_feature_info() const { return gpu_feature_info_; }

  // Context losses reported by the displays, in order.
  const std::vector<gpu::error::ContextLostReason>& lost_contexts() const { return lost_contexts_; }
  void AddLostContext(gpu::error::ContextLostReason reason) { lost_contexts_.push_back(reason); }

  // Tasks scheduled on the sequences of the dependencies made here.
  int scheduled_task_count() const { return scheduled_task_count_.load(); }
  void CountScheduledTask() { scheduled_task_count_.fetch_add(1); }

  // A new shared context in place of a lost one (as the GPU service makes
  // for the next display).
  void ReplaceLostContextState();

  // Runs `task` on the GPU thread and waits until it ran.
  void RunOnGpuThread(base::OnceClosure task);

 private:
  const scoped_refptr<base::SingleThreadTaskRunner> client_runner_;
  const bool use_gl_;
  base::Thread gpu_thread_{"GpuMain"};
  gpu::SyncPointManager sync_point_manager_;
  gpu::Scheduler scheduler_{&sync_point_manager_};
  gpu::SharedImageManager shared_image_manager_;
  gpu::MailboxManager mailbox_manager_;
  gpu::GpuPreferences gpu_preferences_;
  gpu::GpuDriverBugWorkarounds workarounds_;
  gpu::GpuFeatureInfo gpu_feature_info_;
  scoped_refptr<gpu::SharedContextState> context_state_;
  std::vector<gpu::error::ContextLostReason> lost_contexts_;
  std::atomic<int> scheduled_task_count_{0};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_TEST_GPU_SERVICE_HOLDER_H_
