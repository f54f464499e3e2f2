#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_SURFACE_DEPENDENCY_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_SURFACE_DEPENDENCY_H_

#include <memory>

#include "base/memory/scoped_refptr.h"

namespace gpu {
class ImageFactory;
class MailboxManager;
class SharedContextState;
class SharedImageManager;
class SingleTaskSequence;
class SyncPointManager;
struct GpuDriverBugWorkarounds;
struct GpuFeatureInfo;
struct GpuPreferences;
}  // namespace gpu

namespace zell {

// What a GPU-composited display needs of the GPU service: a task sequence
// of its own and the service's managers. The returned objects are not owned
// by the caller (except the sequence) and outlive the dependency.
class KelvarOutputSurfaceDependency {
 public:
  virtual ~KelvarOutputSurfaceDependency() = default;
  virtual std::unique_ptr<gpu::SingleTaskSequence> CreateSequence() = 0;
  virtual gpu::SharedImageManager* GetSharedImageManager() = 0;
  virtual gpu::SyncPointManager* GetSyncPointManager() = 0;
  virtual const gpu::GpuDriverBugWorkarounds& GetGpuDriverBugWorkarounds() = 0;
  virtual scoped_refptr<gpu::SharedContextState> GetSharedContextState() = 0;
  virtual const gpu::GpuPreferences& GetGpuPreferences() const = 0;
  virtual const gpu::GpuFeatureInfo& GetGpuFeatureInfo() = 0;
  virtual gpu::MailboxManager* GetMailboxManager() = 0;
  virtual gpu::ImageFactory* GetGpuImageFactory() = 0;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_SURFACE_DEPENDENCY_H_
