/*
 * Runs a small GPU service for tests: a thread on which the shared context state is made, replaced
 * and released, and dependency objects that hand this state and the holder's managers and
 * preferences to output surfaces. The holder posts its own work on the state to that thread and
 * waits for it. Dependencies and their sequences keep raw pointers to the holder, so it has to
 * outlive them. Context losses travel the other way, as tasks posted to the client thread.
 */
#include "components/zell/service/display_embedder/test/test_gpu_service_holder.h"

#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/synchronization/waitable_event.h"
#include "components/zell/service/display_embedder/test/fake_gl_surface.h"
#include "gpu/egl/gl_init.h"
#include "gpu/egl/image_transport_surface.h"
#include "gpu/scheduler_sequence.h"

namespace zell {

namespace {

// Counts the tasks of a scheduler sequence.
class CountingSequence : public gpu::SingleTaskSequence {
 public:
  explicit CountingSequence(TestGpuServiceHolder* holder)
      : holder_(holder), sequence_(holder->scheduler(), holder->gpu_task_runner()) {}

  gpu::SequenceId GetSequenceId() override { return sequence_.GetSequenceId(); }
  bool ShouldYield() override { return sequence_.ShouldYield(); }
  void ScheduleTask(base::OnceClosure task,
                    std::vector<gpu::SyncToken> sync_token_fences,
                    gpu::Scheduler::ReportingCallback report_callback) override {
    // Counted when scheduled, on the calling thread, so the total includes tasks that are still
    // waiting on their fences or have not run yet.
    holder_->CountScheduledTask();
    sequence_.ScheduleTask(std::move(task), std::move(sync_token_fences),
                           std::move(report_callback));
  }
  void ScheduleOrRetainTask(base::OnceClosure task,
                            std::vector<gpu::SyncToken> sync_token_fences,
                            gpu::Scheduler::ReportingCallback report_callback) override {
    // A retained task adds one to the same total as an ordinary one.
    holder_->CountScheduledTask();
    sequence_.ScheduleOrRetainTask(std::move(task), std::move(sync_token_fences),
                                   std::move(report_callback));
  }

 private:
  TestGpuServiceHolder* const holder_;
  gpu::SchedulerSequence sequence_;
};

class TestDependency : public KelvarOutputSurfaceDependency {
 public:
  // The options are copied, so the caller's struct may go away or change afterwards without
  // affecting this dependency.
  TestDependency(TestGpuServiceHolder* holder,
                 const TestGpuServiceHolder::DependencyOptions& options)
      : holder_(holder), options_(options) {}

  std::unique_ptr<gpu::SingleTaskSequence> CreateSequence() override {
    // Each call makes a separate scheduler sequence, but all of them add to the one count in the
    // holder.
    return std::make_unique<CountingSequence>(holder_);
  }
  gpu::SharedImageManager* GetSharedImageManager() override {
    return holder_->shared_image_manager();
  }
  gpu::SyncPointManager* GetSyncPointManager() override { return holder_->sync_point_manager(); }
  const gpu::GpuDriverBugWorkarounds& GetGpuDriverBugWorkarounds() override {
    return holder_->workarounds();
  }
  scoped_refptr<gpu::SharedContextState> GetSharedContextState() override {
    // Read from the holder at each call, so after ReplaceLostContextState a new caller gets the
    // new state, while references taken earlier still hold the old one.
    return holder_->context_state();
  }
  const gpu::GpuPreferences& GetGpuPreferences() const override {
    return holder_->gpu_preferences();
  }
  const gpu::GpuFeatureInfo& GetGpuFeatureInfo() override { return holder_->gpu_feature_info(); }
  gpu::MailboxManager* GetMailboxManager() override { return holder_->mailbox_manager(); }
  gpu::ImageFactory* GetGpuImageFactory() override { return nullptr; }
  // Offscreen is derived from the window handle alone: leaving it null selects the offscreen
  // branch of CreateGLSurface.
  bool IsOffscreen() override { return options_.window == gpu::kNullSurfaceHandle; }
  gpu::SurfaceHandle GetSurfaceHandle() override { return options_.window; }
  scoped_refptr<gl::Presenter> CreatePresenter(
      base::WeakPtr<gpu::ImageTransportSurfaceDelegate> delegate,
      const gl::GLSurfaceFormat& format) override {
    return options_.presenter;
  }
  // Offscreen: a surfaceless surface; for the window the one given, or the
  // GL layer's over a real context.
  scoped_refptr<gl::GLSurface> CreateGLSurface(
      base::WeakPtr<gpu::ImageTransportSurfaceDelegate> delegate,
      const gl::GLSurfaceFormat& format) override {
    gl::GLDisplay* display = holder_->context_state()->display();
    if (IsOffscreen()) {
      // A context state without a display cannot back a real surface, so the fake one is used
      // instead. The empty size is enough to make a context current without drawing to a window.
      return display ? gl::init::CreateOffscreenGLSurfaceWithFormat(display, gfx::Size(), format)
                     : base::MakeRefCounted<FakeGLSurface>();
    }
    // A surface given in the options wins over a native one, and the delegate is then left unused.
    if (options_.window_surface)
      return options_.window_surface;
    return gpu::ImageTransportSurface::CreateNativeGLSurface(display, std::move(delegate),
                                                             options_.window, format);
  }
  bool NeedsSupportForExternalStencil() override { return options_.needs_external_stencil; }
  void ScheduleZkxContextCleanup() override {}
  scoped_refptr<base::SingleThreadTaskRunner> GetClientTaskRunner() override {
    return holder_->client_task_runner();
  }
  void DidLoseContext(gpu::error::ContextLostReason reason, const std::string& url) override {
    // The loss is handed to the client thread instead of being recorded here, so it shows up only
    // once that thread runs its tasks. The pointer is unretained: the holder must still exist when
    // the task runs.
    holder_->client_task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&TestGpuServiceHolder::AddLostContext,
                                  base::Unretained(holder_), reason));
  }
  bool IsUsingCompositorGpuThread() override { return false; }

 private:
  TestGpuServiceHolder* const holder_;
  const TestGpuServiceHolder::DependencyOptions options_;
};

// A shared context over a real GL ES context, current on this thread.
scoped_refptr<gpu::SharedContextState> MakeGLContextState() {
  // Has to run on the GPU thread, because the context is left current on the calling thread. Each
  // CHECK ends the process when a piece is missing, so the callers get no null state to handle.
  gl::GLDisplay* display = gl::init::InitializeGLOneOff();
  CHECK(display) << "no EGL display";
  scoped_refptr<gl::GLSurface> surface = gl::init::CreateOffscreenGLSurface(display, gfx::Size());
  auto share_group = base::MakeRefCounted<gl::GLShareGroup>();
  scoped_refptr<gl::GLContext> context =
      gl::init::CreateGLContext(share_group.get(), surface.get(), gl::GLContextAttribs());
  // The context must be current before InitializeGL below, which works on the current context. The
  // surface and context are then moved into the state, which keeps them alive.
  CHECK(surface && context && context->MakeCurrent(surface.get()));
  auto state = base::MakeRefCounted<gpu::SharedContextState>(
      std::move(share_group), std::move(surface), std::move(context),
      /*use_virtualized_gl_contexts=*/false, gpu::SharedContextState::ContextLostCallback());
  CHECK(state->InitializeGL());
  return state;
}

}  // namespace

// The thread that builds the holder becomes the client thread and needs a default task runner by
// then; in a fixture, the task environment is therefore declared before the holder.
TestGpuServiceHolder::TestGpuServiceHolder(bool use_gl)
    : client_runner_(base::SingleThreadTaskRunner::GetCurrentDefault()), use_gl_(use_gl) {
  CHECK(gpu_thread_.Start());
  // The constructor waits here, so the context state is complete before any dependency can be
  // made. That wait is also what makes the raw pointer to the member valid in the task.
  RunOnGpuThread(base::BindOnce(
      [](bool use_gl, scoped_refptr<gpu::SharedContextState>* state) {
        *state = use_gl ? MakeGLContextState() : base::MakeRefCounted<gpu::SharedContextState>();
        CHECK((*state)->InitializeZkxContext());
      },
      use_gl_, &context_state_));
}

void TestGpuServiceHolder::ReplaceLostContextState() {
  RunOnGpuThread(base::BindOnce(
      [](bool use_gl, scoped_refptr<gpu::SharedContextState>* state) {
        // A state that is still good is kept, so calling this without a loss changes nothing.
        // Otherwise the new state is built first, of the same GL or non-GL kind, and the
        // assignment then drops the holder's reference to the old one on the GPU thread.
        if (!(*state)->context_lost())
          return;
        *state = use_gl ? MakeGLContextState() : base::MakeRefCounted<gpu::SharedContextState>();
        CHECK((*state)->InitializeZkxContext());
      },
      use_gl_, &context_state_));
}

TestGpuServiceHolder::~TestGpuServiceHolder() {
  // The reference is dropped on the GPU thread, where the state was made, and before Stop, since
  // no task can run there afterwards. Output surfaces that hold their own references should be
  // gone by now, or the state outlives the thread.
  RunOnGpuThread(base::BindOnce(
      [](scoped_refptr<gpu::SharedContextState>* state) { state->reset(); }, &context_state_));
  gpu_thread_.Stop();
}

std::unique_ptr<KelvarOutputSurfaceDependency> TestGpuServiceHolder::CreateDependency() {
  return CreateDependency(DependencyOptions());
}

std::unique_ptr<KelvarOutputSurfaceDependency> TestGpuServiceHolder::CreateDependency(
    const DependencyOptions& options) {
  return std::make_unique<TestDependency>(this, options);
}

// Posts straight to the thread's task runner, not through a scheduler sequence, so no sync token
// fences apply. The event lives on this stack and the wait keeps it alive until the task signals.
// A call from the GPU thread itself would wait for a task that can never start.
void TestGpuServiceHolder::RunOnGpuThread(base::OnceClosure task) {
  base::WaitableEvent done;
  gpu_thread_.task_runner()->PostTask(FROM_HERE, base::BindOnce(
                                                     [](base::OnceClosure task,
                                                        base::WaitableEvent* done) {
                                                       std::move(task).Run();
                                                       done->Signal();
                                                     },
                                                     std::move(task), &done));
  done.Wait();
}

}  // namespace zell
