#ifndef COMPONENTS_ZELL_SERVICE_HIT_TEST_HIT_TEST_AGGREGATOR_DELEGATE_H_
#define COMPONENTS_ZELL_SERVICE_HIT_TEST_HIT_TEST_AGGREGATOR_DELEGATE_H_

#include <vector>

#include "zell_common/hit_test/aggregated_hit_test_region.h"
#include "zell_common/surfaces/frame_sink_id.h"
#include "zell_common/surfaces/local_surface_id.h"

namespace zell {

// Receives each aggregated hit-test array (the frame sink manager).
class HitTestAggregatorDelegate {
 public:
  virtual void OnAggregatedHitTestRegionListUpdated(
      const FrameSinkId& frame_sink_id,
      const std::vector<AggregatedHitTestRegion>& hit_test_data) = 0;

 protected:
  virtual ~HitTestAggregatorDelegate() = default;
};

// Answers which local surface id the display's last aggregation used for a
// frame sink (the display).
class LatestLocalSurfaceIdLookupDelegate {
 public:
  virtual ~LatestLocalSurfaceIdLookupDelegate() = default;
  // An invalid id when the sink was not part of it.
  virtual LocalSurfaceId GetSurfaceAtAggregation(const FrameSinkId& frame_sink_id) const = 0;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_HIT_TEST_HIT_TEST_AGGREGATOR_DELEGATE_H_
