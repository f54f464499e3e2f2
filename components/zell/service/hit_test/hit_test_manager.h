#ifndef COMPONENTS_ZELL_SERVICE_HIT_TEST_HIT_TEST_MANAGER_H_
#define COMPONENTS_ZELL_SERVICE_HIT_TEST_HIT_TEST_MANAGER_H_

#include <stdint.h>

#include <map>
#include <optional>

#include "base/containers/flat_map.h"
#include "components/zell/service/service_export.h"
#include "components/zell/service/surfaces/surface_observer.h"
#include "zell_common/hit_test/hit_test_region_list.h"
#include "zell_common/surfaces/surface_id.h"

namespace zell {

class LatestLocalSurfaceIdLookupDelegate;
class SurfaceManager;

// Validates and stores the hit-test region lists clients submit, per
// surface and frame index; once a frame activates only its list stays.
//
// A list has at most 1024 regions, and the ask flag (0x08) is set exactly
// when the async reasons are non-zero, for the list and each region. A
// surface keeps at most kMaxListsPerSurface lists (the oldest go first),
// so a surface that never activates cannot accumulate them.
class ZELL_SERVICE_EXPORT HitTestManager : public SurfaceObserver {
 public:
  static constexpr size_t kMaxRegionsPerList = 1024;
  static constexpr size_t kMaxListsPerSurface = 16;

  explicit HitTestManager(SurfaceManager* surface_manager);
  HitTestManager(const HitTestManager&) = delete;
  HitTestManager& operator=(const HitTestManager&) = delete;
  ~HitTestManager() override;

  void SubmitHitTestRegionList(const SurfaceId& surface_id,
                               uint64_t frame_index,
                               std::optional<HitTestRegionList> hit_test_region_list);
  const HitTestRegionList* GetActiveHitTestRegionList(
      const LatestLocalSurfaceIdLookupDelegate* delegate,
      const FrameSinkId& frame_sink_id,
      uint64_t* store_active_frame_index = nullptr) const;
  int64_t GetTraceId(const SurfaceId& id) const;

  uint64_t submit_hit_test_region_list_index() const {
    return submit_hit_test_region_list_index_;
  }
  void SetNeedsSubmit() { ++submit_hit_test_region_list_index_; }
  size_t stored_list_count_for_testing(const SurfaceId& id) const;
  const HitTestRegionList* GetListForTesting(const SurfaceId& id, uint64_t frame_index) const;

  // SurfaceObserver:
  void OnSurfaceActivated(const SurfaceId& surface_id) override;
  void OnSurfaceDestroyed(const SurfaceId& surface_id) override;

 private:
  bool ValidateHitTestRegionList(const SurfaceId& surface_id, HitTestRegionList* list) const;

  SurfaceManager* const surface_manager_;
  std::map<SurfaceId, base::flat_map<uint64_t, HitTestRegionList>> hit_test_region_lists_;
  uint64_t submit_hit_test_region_list_index_ = 0;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_HIT_TEST_HIT_TEST_MANAGER_H_
