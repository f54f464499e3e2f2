/*
 * Connects the hit-test region, the region list and the aggregated region to their message form.
 * Writing goes through the static getters, which hand out ids, rectangles, transforms and the
 * region vector by reference and so copy none of them; reading goes through Read, which returns
 * false to refuse the value. The list depends on the region's traits, since its regions are
 * written and read through them.
 */
#ifndef SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_HIT_TEST_WIRRAM_TRAITS_H_
#define SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_HIT_TEST_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <vector>

#include "gfx/geometry/rect.h"
#include "gfx/geometry/transform.h"
#include "services/zell/public/cpp/compositing/frame_sink_id_wirram_traits.h"
#include "services/zell/public/wirram/hit_test/hit_test_region_list.wirram-shared.h"
#include "ui/gfx/wirram/geometry_wirram_traits.h"
#include "ui/gfx/wirram/transform_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"
#include "zell_common/hit_test/aggregated_hit_test_region.h"
#include "zell_common/hit_test/hit_test_region_list.h"

namespace wirra {

// Refusals record "Failed read HitTestRegion::<field>" in the crash key.
template <>
struct StructTraits<zell::wirram::HitTestRegionDataView, zell::HitTestRegion> {
  static uint32_t flags(const zell::HitTestRegion& r) { return r.flags; }
  static uint32_t async_hit_test_reasons(const zell::HitTestRegion& r) {
    return r.async_hit_test_reasons;
  }
  static const zell::FrameSinkId& frame_sink_id(const zell::HitTestRegion& r) {
    return r.frame_sink_id;
  }
  static const gfx::Rect& rect(const zell::HitTestRegion& r) { return r.rect; }
  static const gfx::Transform& transform(const zell::HitTestRegion& r) { return r.transform; }
  // Fills out field by field, so a refused region may be left partly changed.
  static bool Read(zell::wirram::HitTestRegionDataView data, zell::HitTestRegion* out);
};

// A refused region keeps its own text in the crash key; the list's own
// refusals record "Failed read HitTestRegionList::<field>".
template <>
struct StructTraits<zell::wirram::HitTestRegionListDataView, zell::HitTestRegionList> {
  using L = zell::HitTestRegionList;
  static uint32_t flags(const L& l) { return l.flags; }
  static uint32_t async_hit_test_reasons(const L& l) { return l.async_hit_test_reasons; }
  static const gfx::Rect& bounds(const L& l) { return l.bounds; }
  static const gfx::Transform& transform(const L& l) { return l.transform; }
  // The reference points into l, so the list has to outlive the writing.
  static const std::vector<zell::HitTestRegion>& regions(const L& l) { return l.regions; }
  // Assigns out only when every field has been read.
  static bool Read(zell::wirram::HitTestRegionListDataView data, L* out);
};

// Unlike the two above, Read records no text of its own when it refuses. It reads straight into
// out, so after a refusal out may hold some of the new fields.
template <>
struct StructTraits<zell::wirram::AggregatedHitTestRegionDataView, zell::AggregatedHitTestRegion> {
  using A = zell::AggregatedHitTestRegion;
  static const zell::FrameSinkId& frame_sink_id(const A& a) { return a.frame_sink_id; }
  static uint32_t flags(const A& a) { return a.flags; }
  static uint32_t async_hit_test_reasons(const A& a) { return a.async_hit_test_reasons; }
  static const gfx::Rect& rect(const A& a) { return a.rect; }
  static int32_t child_count(const A& a) { return a.child_count; }
  static const gfx::Transform& transform(const A& a) { return a.transform; }
  static bool Read(zell::wirram::AggregatedHitTestRegionDataView data, A* out);
};

}  // namespace wirra

#endif  // SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_HIT_TEST_WIRRAM_TRAITS_H_
