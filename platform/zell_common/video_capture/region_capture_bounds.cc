/*
 * Stores crop rectangles by crop id and prints them. Entries live in one flat map, so copies,
 * moves and comparison of the object are those of the map, and the text lists entries in crop id
 * order.
 */
#include "zell_common/video_capture/region_capture_bounds.h"

#include <utility>

#include "base/no_destructor.h"

namespace zell {

RegionCaptureBounds::RegionCaptureBounds() = default;
RegionCaptureBounds::RegionCaptureBounds(Map bounds) : bounds_(std::move(bounds)) {}
RegionCaptureBounds::RegionCaptureBounds(const RegionCaptureBounds&) = default;
RegionCaptureBounds::RegionCaptureBounds(RegionCaptureBounds&&) noexcept = default;
RegionCaptureBounds& RegionCaptureBounds::operator=(const RegionCaptureBounds&) =
    default;
RegionCaptureBounds& RegionCaptureBounds::operator=(RegionCaptureBounds&&) noexcept =
    default;
RegionCaptureBounds::~RegionCaptureBounds() = default;

// static
const RegionCaptureBounds& RegionCaptureBounds::Empty() {
  // Built on the first call and never destroyed, so the returned reference stays usable even while
  // other static objects are torn down.
  static const base::NoDestructor<RegionCaptureBounds> empty;
  return *empty;
}

void RegionCaptureBounds::Set(const base::Token& crop_id, const gfx::Rect& region) {
  // Overwrites the rectangle of a known id; plain insert would keep the old one.
  bounds_.insert_or_assign(crop_id, region);
}

std::string RegionCaptureBounds::ToString() const {
  std::string result = "RegionCaptureBounds{";
  bool first = true;
  for (const auto& [crop_id, rect] : bounds_) {
    if (!first)
      result += ", ";
    first = false;
    result += crop_id.ToString() + ": " + rect.ToString();
  }
  return result + "}";
}

}  // namespace zell
