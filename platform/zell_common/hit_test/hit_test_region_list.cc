/*
 * Defines the special members of the two hit-test structs out of line; all are defaulted, so
 * copies and moves go member by member.
 */
#include "zell_common/hit_test/hit_test_region_list.h"

namespace zell {

HitTestRegion::HitTestRegion() = default;
HitTestRegion::HitTestRegion(const HitTestRegion&) = default;
// Being noexcept lets std::vector move regions when it grows; otherwise it would copy them.
HitTestRegion::HitTestRegion(HitTestRegion&&) noexcept = default;
HitTestRegion& HitTestRegion::operator=(const HitTestRegion&) = default;
HitTestRegion& HitTestRegion::operator=(HitTestRegion&&) noexcept = default;
HitTestRegion::~HitTestRegion() = default;

HitTestRegionList::HitTestRegionList() = default;
HitTestRegionList::HitTestRegionList(const HitTestRegionList&) = default;
HitTestRegionList::HitTestRegionList(HitTestRegionList&&) noexcept = default;
HitTestRegionList& HitTestRegionList::operator=(const HitTestRegionList&) = default;
HitTestRegionList& HitTestRegionList::operator=(HitTestRegionList&&) noexcept = default;
HitTestRegionList::~HitTestRegionList() = default;

}  // namespace zell
