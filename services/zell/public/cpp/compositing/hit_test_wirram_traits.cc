/*
 * Reads hit-test regions, region lists and aggregated regions out of their message form. The
 * list's Read takes its regions first, through the region's Read, so a bad region is reported
 * before bad bounds. Regions and lists record a reason through Refuse; aggregated regions fail
 * without one.
 */
#include "services/zell/public/cpp/compositing/hit_test_wirram_traits.h"

#include "services/zell/public/cpp/compositing/deserialization_crash_key.h"
#include "services/zell/public/wirram/hit_test/hit_test_region_list.wirram.h"

namespace wirra {
namespace {

// Always returns false, so a caller can record the reason and fail in one return statement.
bool Refuse(const char* reason) {
  zell::SetDeserializationCrashKeyString(reason);
  return false;
}

}  // namespace

// static
bool StructTraits<zell::wirram::HitTestRegionDataView, zell::HitTestRegion>::Read(
    zell::wirram::HitTestRegionDataView data,
    zell::HitTestRegion* out) {
  if (!data.ReadFrameSinkId(&out->frame_sink_id))
    return Refuse("Failed read HitTestRegion::frame_sink_id");
  if (!data.ReadRect(&out->rect))
    return Refuse("Failed read HitTestRegion::rect");
  if (!data.ReadTransform(&out->transform))
    return Refuse("Failed read HitTestRegion::transform");
  out->flags = data.flags();
  out->async_hit_test_reasons = data.async_hit_test_reasons();
  return true;
}

// static
bool StructTraits<zell::wirram::HitTestRegionListDataView, zell::HitTestRegionList>::Read(
    zell::wirram::HitTestRegionListDataView data,
    L* out) {
  // Filled apart from out, so a refused list leaves the caller's value as it was.
  L list;
  // No text is set here, as it would replace the one the failed region recorded.
  if (!data.ReadRegions(&list.regions))
    return false;
  if (!data.ReadBounds(&list.bounds))
    return Refuse("Failed read HitTestRegionList::bounds");
  if (!data.ReadTransform(&list.transform))
    return Refuse("Failed read HitTestRegionList::transform");
  list.flags = data.flags();
  list.async_hit_test_reasons = data.async_hit_test_reasons();
  *out = std::move(list);
  return true;
}

// static
bool StructTraits<zell::wirram::AggregatedHitTestRegionDataView, zell::AggregatedHitTestRegion>::
    Read(zell::wirram::AggregatedHitTestRegionDataView data, A* out) {
  if (!data.ReadFrameSinkId(&out->frame_sink_id) || !data.ReadRect(&out->rect) ||
      !data.ReadTransform(&out->transform)) {
    return false;
  }
  out->flags = data.flags();
  out->async_hit_test_reasons = data.async_hit_test_reasons();
  out->child_count = data.child_count();
  return true;
}

}  // namespace wirra
