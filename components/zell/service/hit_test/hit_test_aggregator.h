#ifndef COMPONENTS_ZELL_SERVICE_HIT_TEST_HIT_TEST_AGGREGATOR_H_
#define COMPONENTS_ZELL_SERVICE_HIT_TEST_HIT_TEST_AGGREGATOR_H_

#include <stdint.h>

#include <optional>
#include <vector>

#include "base/containers/flat_map.h"
#include "base/containers/flat_set.h"
#include "components/zell/service/service_export.h"
#include "zell_common/hit_test/aggregated_hit_test_region.h"
#include "zell_common/hit_test/hit_test_region_list.h"
#include "zell_common/surfaces/surface_id.h"

namespace zell {

class HitTestAggregatorDelegate;
class HitTestManager;
class LatestLocalSurfaceIdLookupDelegate;

// Flattens the hit-test lists reachable from a display's root into one
// array in depth-first pre-order, each record with the size of its
// subtree, just before each draw. Embedding cycles are cut at the first
// repetition of a frame sink on a path. The array grows in steps of the
// initial size; past the maximum, regions are left out and every child
// count stays within the array.
class ZELL_SERVICE_EXPORT HitTestAggregator {
 public:
  HitTestAggregator(const HitTestManager* hit_test_manager,
                    HitTestAggregatorDelegate* delegate,
                    LatestLocalSurfaceIdLookupDelegate* local_surface_id_lookup_delegate,
                    const FrameSinkId& frame_sink_id,
                    uint32_t initial_region_size = 100,
                    uint32_t max_region_size = 10000);
  HitTestAggregator(const HitTestAggregator&) = delete;
  HitTestAggregator& operator=(const HitTestAggregator&) = delete;
  ~HitTestAggregator();

  // Sends the array when any list was accepted (or the aggregated sinks
  // changed) since the previous pass.
  void Aggregate(const SurfaceId& display_surface_id);

  const std::vector<AggregatedHitTestRegion>& regions_for_testing() const {
    return hit_test_data_;
  }

 private:
  void AppendRoot(const SurfaceId& surface_id);
  size_t AppendRegion(size_t region_index, const HitTestRegion& region);
  void SetRegionAt(size_t index,
                   const FrameSinkId& frame_sink_id,
                   uint32_t flags,
                   uint32_t async_hit_test_reasons,
                   const gfx::Rect& rect,
                   const gfx::Transform& transform,
                   int32_t child_count);
  void SendHitTestData();
  std::optional<int64_t> GetTraceIdIfUpdated(const SurfaceId& surface_id,
                                             uint64_t active_frame_index);
  void TraceStep(const SurfaceId& surface_id, uint64_t frame_index, const char* step);

  const HitTestManager* const hit_test_manager_;
  HitTestAggregatorDelegate* const delegate_;
  LatestLocalSurfaceIdLookupDelegate* const local_surface_id_lookup_delegate_;
  const FrameSinkId root_frame_sink_id_;
  const uint32_t initial_region_size_;
  const uint32_t incremental_region_size_;
  const uint32_t max_region_size_;
  uint32_t hit_test_data_capacity_ = 0;
  uint32_t hit_test_data_size_ = 0;
  std::vector<AggregatedHitTestRegion> hit_test_data_;
  base::flat_set<FrameSinkId> referenced_child_regions_;
  base::flat_map<FrameSinkId, uint64_t> last_active_frame_index_;
  uint64_t last_submit_hit_test_region_list_index_ = 0;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_HIT_TEST_HIT_TEST_AGGREGATOR_H_
