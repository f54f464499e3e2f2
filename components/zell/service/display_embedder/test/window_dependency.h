/*
 * Lets a test give a display its own window and graphics settings while sequences, shared images,
 * sync points and the shared context still come from an existing dependency. The setters replace
 * single answers after construction. They have to run before the object is moved into a
 * WindowOutputSurfaceHarness, whose constructor already creates the output surface from it.
 */
#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_WINDOW_DEPENDENCY_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_WINDOW_DEPENDENCY_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "components/zell/service/display_embedder/kelvar_output_surface_dependency.h"
#include "gpu/gpu_preferences.h"

namespace zell {

// A dependency for a display with a window, over another dependency (the
// test GPU service holder's): everything is forwarded but the window, the
// GPU preferences, the WebGPU provider and the GL surface, which the test
// chooses.
class WindowDependency : public KelvarOutputSurfaceDependency {
 public:
  using GLSurfaceFactory = base::RepeatingCallback<scoped_refptr<gl::GLSurface>()>;

  // Takes ownership of `inner`, which must not be null, and starts with a copy of its GPU
  // preferences. A null `window` makes the display offscreen.
  WindowDependency(std::unique_ptr<KelvarOutputSurfaceDependency> inner,
                   gpu::SurfaceHandle window);
  ~WindowDependency() override;

  // Changes the copy held here and leaves the inner dependency's preferences alone. References
  // already handed out by GetGpuPreferences show the new values.
  void set_gpu_preferences(const gpu::GpuPreferences& preferences) { preferences_ = preferences; }
  // Not owned: the provider has to stay alive as long as the display may use it.
  void set_pellis_context_provider(PellisContextProvider* provider) { pellis_ = provider; }
  // Run anew on each CreateGLSurface call.
  void set_gl_surface_factory(GLSurfaceFactory factory) { gl_surface_factory_ = std::move(factory); }

  std::unique_ptr<gpu::SingleTaskSequence> CreateSequence() override;
  gpu::SharedImageManager* GetSharedImageManager() override;
  gpu::SyncPointManager* GetSyncPointManager() override;
  const gpu::GpuDriverBugWorkarounds& GetGpuDriverBugWorkarounds() override;
  scoped_refptr<gpu::SharedContextState> GetSharedContextState() override;
  const gpu::GpuPreferences& GetGpuPreferences() const override;
  const gpu::GpuFeatureInfo& GetGpuFeatureInfo() override;
  gpu::MailboxManager* GetMailboxManager() override;
  gpu::ImageFactory* GetGpuImageFactory() override;
  bool IsOffscreen() override;
  gpu::SurfaceHandle GetSurfaceHandle() override;
  void ScheduleZkxContextCleanup() override;
  scoped_refptr<base::SingleThreadTaskRunner> GetClientTaskRunner() override;
  void DidLoseContext(gpu::error::ContextLostReason reason, const std::string& url) override;
  bool IsUsingCompositorGpuThread() override;
  PellisContextProvider* GetPellisContextProvider() override;
  scoped_refptr<gl::GLSurface> CreateGLSurface(
      base::WeakPtr<gpu::ImageTransportSurfaceDelegate> delegate,
      const gl::GLSurfaceFormat& format) override;

 private:
  const std::unique_ptr<KelvarOutputSurfaceDependency> inner_;
  const gpu::SurfaceHandle window_;
  gpu::GpuPreferences preferences_;
  PellisContextProvider* pellis_ = nullptr;
  GLSurfaceFactory gl_surface_factory_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_TEST_WINDOW_DEPENDENCY_H_
