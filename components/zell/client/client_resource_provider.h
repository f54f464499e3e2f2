#ifndef COMPONENTS_ZELL_CLIENT_CLIENT_RESOURCE_PROVIDER_H_
#define COMPONENTS_ZELL_CLIENT_CLIENT_RESOURCE_PROVIDER_H_

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "base/containers/flat_map.h"
#include "base/functional/callback.h"
#include "components/zell/client/client_export.h"
#include "gfx/geometry/size.h"
#include "gpu/capabilities.h"
#include "gpu/gl_types.h"
#include "gpu/sync_token.h"
#include "kelvar/core/kv_color_space.h"
#include "kelvar/core/kv_ref_cnt.h"
#include "kelvar/core/kv_surface.h"
#include "kelvar/core/kv_surface_props.h"
#include "zell_common/resources/resource_format.h"
#include "zell_common/resources/resource_id.h"
#include "zell_common/resources/returned_resource.h"
#include "zell_common/resources/transferable_resource.h"

class ZkxDirectContext;

namespace gpu {
namespace gles2 {
class GLES2Interface;
}
namespace raster {
class RasterInterface;
}
}  // namespace gpu

namespace zell {

class ContextProvider;
class RasterContextProvider;

// The client side of lending resources to the parent compositor.
//
// The owner of a resource imports it once (ImportResource) and gets an id;
// for every frame it has the provider append the resources the frame uses to
// the frame's resource list (PrepareSendToParent), which also verifies their
// sync tokens; it hands every batch the parent gives back to
// ReceiveReturnsFromParent; and it calls RemoveImportedResource when it no
// longer lends the resource. The release callback then runs exactly once,
// when the resource is removed and no copy is held by the parent any more,
// with the sync token to wait on and whether the content was lost.
//
// Ids run from 1 to kMaxResourceId and then start again at 1, skipping ids
// still imported, so an id never names two resources at once.
//
// Returns from the parent are checked: a return whose count is not positive
// or exceeds the copies of the resource still lent, or whose id is not
// imported, is ignored; the other returns of the batch still apply.
//
// Release callbacks may call back into the provider: each runs after the
// table change that released it is complete. Ids given to
// RemoveImportedResource, PrepareSendToParent and InUseByConsumer must name
// imported resources (CHECKed).
//
// Used on one sequence; nothing is locked.
class CLIENT_EXPORT ClientResourceProvider {
 public:
  // Run with the sync token after which the owner may reuse the resource and
  // whether its content was lost.
  using ReleaseCallback = base::OnceCallback<void(const gpu::SyncToken&, bool)>;

  // The largest id handed out; the 3001 values above it are never used.
  static constexpr uint32_t kMaxResourceId = 4294964294u;

  ClientResourceProvider();
  ClientResourceProvider(const ClientResourceProvider&) = delete;
  ClientResourceProvider& operator=(const ClientResourceProvider&) = delete;
  // Release callbacks still held are destroyed without being run.
  ~ClientResourceProvider();

  static gpu::SyncToken GenerateSyncTokenHelper(gpu::gles2::GLES2Interface* gl);
  static gpu::SyncToken GenerateSyncTokenHelper(gpu::raster::RasterInterface* ri);

  // Takes a copy of `resource` under a new id and returns the id. The
  // callback must not be null (CHECKed).
  ResourceId ImportResource(const TransferableResource& resource,
                            ReleaseCallback release_callback);
  // The owner stops lending the resource. Its callback runs now when no copy
  // is lent, else when the last copy comes back (or on
  // ReleaseAllExportedResources or ShutdownAndReleaseAllResources).
  void RemoveImportedResource(ResourceId id);

  // Appends a copy of each resource in `resource_ids` (in order; an id given
  // twice is appended twice) to `list`, after verifying the sync tokens of
  // GPU resources that are not verified yet through the context. The context
  // may be null only when no token needs verification (CHECKed).
  void PrepareSendToParent(const std::vector<ResourceId>& resource_ids,
                           std::vector<TransferableResource>* list,
                           ContextProvider* context_provider);
  void PrepareSendToParent(const std::vector<ResourceId>& resource_ids,
                           std::vector<TransferableResource>* list,
                           RasterContextProvider* context_provider);

  // Takes back copies the parent returns. Callbacks of resources released by
  // the batch run after all bookkeeping, in ascending id order.
  void ReceiveReturnsFromParent(std::vector<ReturnedResource> resources);

  // Treats every lent copy as returned, lost when `lose` is set: removed
  // resources are released, in ascending id order, the others stay imported.
  void ReleaseAllExportedResources(bool lose);
  // Releases every resource, lent or not, as lost, and empties the table.
  void ShutdownAndReleaseAllResources();

  // Does nothing; kept for callers that validate ids before use.
  void ValidateResource(ResourceId id) const;
  // True while copies are lent, or when the resource was returned lost.
  bool InUseByConsumer(ResourceId id);

  size_t num_resources_for_testing() const { return imported_resources_.size(); }
  // The id the next import tries first, to reach the wrap in tests.
  void set_next_id_for_testing(uint32_t next_id) { next_id_ = next_id; }

  // A 2D-library GPU surface over a GL texture, flushed when destroyed.
  class CLIENT_EXPORT ScopedKvSurface {
   public:
    ScopedKvSurface(ZkxDirectContext* context,
                    const gpu::Capabilities& capabilities,
                    kv_sp<KvColorSpace> color_space,
                    unsigned int texture_id,
                    unsigned int texture_target,
                    const gfx::Size& size,
                    ResourceFormat format,
                    KvSurfaceProps surface_props,
                    int msaa_sample_count);
    ScopedKvSurface(const ScopedKvSurface&) = delete;
    ScopedKvSurface& operator=(const ScopedKvSurface&) = delete;
    ~ScopedKvSurface();

    // Null when the 2D library refused the texture.
    KvSurface* surface() const { return surface_.get(); }

   private:
    kv_sp<KvSurface> surface_;
  };

 private:
  // Exported with its class (a Windows DLL does not export nested classes
  // by themselves).
  struct CLIENT_EXPORT ImportRecord {
    ImportRecord(const TransferableResource& resource,
                 ResourceId id,
                 ReleaseCallback release_callback);
    ImportRecord(ImportRecord&&);
    ImportRecord& operator=(ImportRecord&&);
    ~ImportRecord();

    // The imported resource under its assigned id.
    TransferableResource resource;
    ReleaseCallback release_callback;
    // Copies in frames sent to the parent and not returned yet.
    int32_t export_count = 0;
    bool owner_removed = false;
    // The token the callback gets: the import token, replaced by that of
    // the return that brought the count to 0 when it carries data.
    gpu::SyncToken release_sync_token;
    bool release_lost = false;
  };

  using VerifyCallback = base::OnceCallback<void(std::vector<GLbyte*>*)>;

  void PrepareSendToParentInternal(const std::vector<ResourceId>& resource_ids,
                                   std::vector<TransferableResource>* list,
                                   VerifyCallback verify_callback);
  // The record of `id`, CHECKed to exist.
  ImportRecord& GetRecord(ResourceId id);

  base::flat_map<ResourceId, ImportRecord> imported_resources_;
  uint32_t first_id_ = 1;
  uint32_t next_id_ = 1;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_CLIENT_CLIENT_RESOURCE_PROVIDER_H_
