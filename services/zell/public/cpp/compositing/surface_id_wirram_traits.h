/*
 * Describes to the bindings how surface ids, and the infos and ranges built on them, are written
 * and read. The accessors return the parts of a const object, larger ones by reference, and each
 * Read constructs a new value from the parts it receives. The id traits come first because the
 * other two convert their ids through them, so a rule added to the id's Read also applies to infos
 * and ranges.
 */
#ifndef SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_SURFACE_ID_WIRRAM_TRAITS_H_
#define SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_SURFACE_ID_WIRRAM_TRAITS_H_

#include <optional>

#include "gfx/geometry/size.h"
#include "services/zell/public/cpp/compositing/frame_sink_id_wirram_traits.h"
#include "services/zell/public/cpp/compositing/local_surface_id_wirram_traits.h"
#include "services/zell/public/wirram/compositing/surface_id.wirram-shared.h"
#include "services/zell/public/wirram/compositing/surface_info.wirram-shared.h"
#include "services/zell/public/wirram/compositing/surface_range.wirram-shared.h"
#include "ui/gfx/wirram/geometry_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"
#include "zell_common/surfaces/surface_id.h"
#include "zell_common/surfaces/surface_info.h"
#include "zell_common/surfaces/surface_range.h"

namespace wirra {

// A surface id is refused unless its frame sink id is not (0, 0) and its
// local surface id is valid.
template <>
struct StructTraits<zell::wirram::SurfaceIdDataView, zell::SurfaceId> {
  static const zell::FrameSinkId& frame_sink_id(const zell::SurfaceId& id) {
    return id.frame_sink_id();
  }
  static const zell::LocalSurfaceId& local_surface_id(const zell::SurfaceId& id) {
    return id.local_surface_id();
  }
  static bool Read(zell::wirram::SurfaceIdDataView data, zell::SurfaceId* out);
};

// Refused with its surface id, or when the pixel size is negative; the
// scale factor is copied as it stands.
template <>
struct StructTraits<zell::wirram::SurfaceInfoDataView, zell::SurfaceInfo> {
  static const zell::SurfaceId& surface_id(const zell::SurfaceInfo& info) { return info.id(); }
  static float device_scale_factor(const zell::SurfaceInfo& info) {
    return info.device_scale_factor();
  }
  static const gfx::Size& size_in_pixels(const zell::SurfaceInfo& info) {
    return info.size_in_pixels();
  }
  static bool Read(zell::wirram::SurfaceInfoDataView data, zell::SurfaceInfo* out);
};

// The start is optional and the end is required. A range is refused when its end, or a start that
// is present, is not an acceptable surface id; without a start it is still read, and the empty
// optional is passed on to the SurfaceRange.
template <>
struct StructTraits<zell::wirram::SurfaceRangeDataView, zell::SurfaceRange> {
  static const std::optional<zell::SurfaceId>& start(const zell::SurfaceRange& range) {
    return range.start();
  }
  static const zell::SurfaceId& end(const zell::SurfaceRange& range) { return range.end(); }
  static bool Read(zell::wirram::SurfaceRangeDataView data, zell::SurfaceRange* out);
};

}  // namespace wirra

#endif  // SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_SURFACE_ID_WIRRAM_TRAITS_H_
