/*
 * Lets tests read the stored lists directly by surface and frame index, with no lookup delegate or
 * active frame involved. A surface with nothing stored gives a count of 0 and a null list.
 */
#include "components/zell/service/hit_test/hit_test_manager.h"

namespace zell {

size_t HitTestManager::stored_list_count_for_testing(const SurfaceId& id) const {
  auto it = hit_test_region_lists_.find(id);
  return it == hit_test_region_lists_.end() ? 0 : it->second.size();
}

const HitTestRegionList* HitTestManager::GetListForTesting(const SurfaceId& id,
                                                           uint64_t frame_index) const {
  auto it = hit_test_region_lists_.find(id);
  if (it == hit_test_region_lists_.end())
    return nullptr;
  auto list = it->second.find(frame_index);
  return list == it->second.end() ? nullptr : &list->second;
}

}  // namespace zell
