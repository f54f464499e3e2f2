/*
 * Answers a display's dependency calls from two sources: most go straight to the owned inner
 * dependency, and the rest come from values stored here. The window handle is fixed at
 * construction and decides the offscreen answer and the fallback GL surface as well, so these
 * agree with one another.
 */
#include "components/zell/service/display_embedder/test/window_dependency.h"

#include <utility>

#include "components/zell/service/display_embedder/test/fake_gl_surface.h"
#include "gpu/scheduler_sequence.h"
#include "gpu/shared_context_state.h"

namespace zell {

// `inner` must not be null, since its preferences are read here. They are read through inner_,
// which is declared before preferences_ and so already holds the pointer; the parameter itself has
// been moved from by then.
WindowDependency::WindowDependency(std::unique_ptr<KelvarOutputSurfaceDependency> inner,
                                   gpu::SurfaceHandle window)
    : inner_(std::move(inner)), window_(window), preferences_(inner_->GetGpuPreferences()) {}

WindowDependency::~WindowDependency() = default;

std::unique_ptr<gpu::SingleTaskSequence> WindowDependency::CreateSequence() {
  return inner_->CreateSequence();
}
gpu::SharedImageManager* WindowDependency::GetSharedImageManager() {
  return inner_->GetSharedImageManager();
}
gpu::SyncPointManager* WindowDependency::GetSyncPointManager() {
  return inner_->GetSyncPointManager();
}
const gpu::GpuDriverBugWorkarounds& WindowDependency::GetGpuDriverBugWorkarounds() {
  return inner_->GetGpuDriverBugWorkarounds();
}
scoped_refptr<gpu::SharedContextState> WindowDependency::GetSharedContextState() {
  return inner_->GetSharedContextState();
}
const gpu::GpuPreferences& WindowDependency::GetGpuPreferences() const {
  return preferences_;
}
const gpu::GpuFeatureInfo& WindowDependency::GetGpuFeatureInfo() {
  return inner_->GetGpuFeatureInfo();
}
gpu::MailboxManager* WindowDependency::GetMailboxManager() {
  return inner_->GetMailboxManager();
}
gpu::ImageFactory* WindowDependency::GetGpuImageFactory() {
  return inner_->GetGpuImageFactory();
}
// Judged by the window stored here, not by the inner dependency, so an offscreen inner one can
// still serve a display with a window.
bool WindowDependency::IsOffscreen() {
  return window_ == gpu::kNullSurfaceHandle;
}
gpu::SurfaceHandle WindowDependency::GetSurfaceHandle() {
  return window_;
}
void WindowDependency::ScheduleZkxContextCleanup() {
  inner_->ScheduleZkxContextCleanup();
}
scoped_refptr<base::SingleThreadTaskRunner> WindowDependency::GetClientTaskRunner() {
  return inner_->GetClientTaskRunner();
}
void WindowDependency::DidLoseContext(gpu::error::ContextLostReason reason,
                                      const std::string& url) {
  inner_->DidLoseContext(reason, url);
}
bool WindowDependency::IsUsingCompositorGpuThread() {
  return inner_->IsUsingCompositorGpuThread();
}
// Null until a test sets a provider; the inner dependency is not asked.
PellisContextProvider* WindowDependency::GetPellisContextProvider() {
  return pellis_;
}
scoped_refptr<gl::GLSurface> WindowDependency::CreateGLSurface(
    base::WeakPtr<gpu::ImageTransportSurfaceDelegate> delegate,
    const gl::GLSurfaceFormat& format) {
  // A factory wins even for an offscreen display, and it sees neither the delegate nor the format.
  // Without one, a display with a window gets null.
  if (gl_surface_factory_)
    return gl_surface_factory_.Run();
  // Offscreen displays draw into framebuffer objects of a surfaceless surface.
  return IsOffscreen() ? base::MakeRefCounted<FakeGLSurface>() : nullptr;
}

}  // namespace zell
