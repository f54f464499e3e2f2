#ifndef COMPONENTS_ZELL_SERVICE_TRANSITIONS_TRANSFERABLE_RESOURCE_TRACKER_H_
#define COMPONENTS_ZELL_SERVICE_TRANSITIONS_TRANSFERABLE_RESOURCE_TRACKER_H_

#include <stdint.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/containers/flat_map.h"
#include "base/functional/callback.h"
#include "base/types/expected.h"
#include "components/zell/service/service_export.h"
#include "components/zell/service/transitions/surface_saved_frame.h"
#include "zell_common/resources/resource_id.h"
#include "zell_common/resources/transferable_resource.h"

namespace zell {

class SharedBitmapManager;

// Lends the copies of a saved frame to surfaces as resources under ids of
// the service's reserved range (4294964295 to 4294967295), counts their
// uses and releases each when its count drops to zero or the tracker dies.
//
// Ids are handed out in rising order and wrap at the end of the range; an
// id is never handed out while it is managed. When every id of the range is
// managed, an import fails (ImportResources returns an error) instead of
// reusing one. Ref and unref of ids the tracker does not manage do nothing.
class ZELL_SERVICE_EXPORT TransferableResourceTracker {
 public:
  static constexpr uint32_t kFirstId = 4294964295u;
  static constexpr uint32_t kLastId = 4294967295u;

  struct ZELL_SERVICE_EXPORT PositionedResource {
    TransferableResource resource;
    SurfaceSavedFrame::RenderPassDrawData draw_data;
  };

  struct ZELL_SERVICE_EXPORT ResourceFrame {
    ResourceFrame();
    ResourceFrame(ResourceFrame&& other);
    ResourceFrame& operator=(ResourceFrame&& other);
    ~ResourceFrame();

    PositionedResource root;
    std::vector<std::optional<PositionedResource>> shared;
    base::flat_map<ViewTransitionElementResourceId, TransferableResource>
        element_id_to_resource;
  };

  enum class ImportError { kIdsExhausted };

  explicit TransferableResourceTracker(SharedBitmapManager* shared_bitmap_manager);
  TransferableResourceTracker(const TransferableResourceTracker&) = delete;
  TransferableResourceTracker& operator=(const TransferableResourceTracker&) = delete;
  ~TransferableResourceTracker();

  // `saved_frame` must be valid; it is destroyed before this returns. On an
  // error nothing stays managed from this frame.
  base::expected<ResourceFrame, ImportError> ImportResources(
      std::unique_ptr<SurfaceSavedFrame> saved_frame);
  void ReturnFrame(const ResourceFrame& frame);
  void RefResource(ResourceId id);
  void UnrefResource(ResourceId id, int32_t count);

  bool is_empty() const { return managed_resources_.empty(); }
  size_t managed_count_for_testing() const { return managed_resources_.size(); }
  void SetNextIdForTesting(uint32_t id) { next_id_ = id; }

 private:
  struct ZELL_SERVICE_EXPORT TransferableResourceHolder {
    using ResourceReleaseCallback = base::OnceCallback<void(const TransferableResource&)>;
    TransferableResourceHolder();
    TransferableResourceHolder(const TransferableResource& resource,
                               ResourceReleaseCallback release_callback);
    TransferableResourceHolder(TransferableResourceHolder&& other);
    TransferableResourceHolder& operator=(TransferableResourceHolder&& other);
    ~TransferableResourceHolder();

    TransferableResource resource;
    ResourceReleaseCallback release_callback;
    int32_t ref_count = 0;
  };

  std::optional<PositionedResource> ImportResource(SurfaceSavedFrame::OutputCopyResult result);
  std::optional<ResourceId> GetNextAvailableResourceId();

  const uint32_t starting_id_ = kFirstId;
  uint32_t next_id_ = kFirstId;
  SharedBitmapManager* const shared_bitmap_manager_;
  std::map<ResourceId, TransferableResourceHolder> managed_resources_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_TRANSITIONS_TRANSFERABLE_RESOURCE_TRACKER_H_
