/*
 * Rebuilds surface ids, surface infos and surface ranges from their wire form. Infos and ranges
 * contain surface ids, so their reads pass through the surface id Read and fail when it does. Each
 * result is assembled from locals and assigned last, which leaves the caller's object unchanged on
 * failure.
 */
#include "services/zell/public/cpp/compositing/surface_id_wirram_traits.h"

#include "services/zell/public/wirram/compositing/surface_id.wirram.h"
#include "services/zell/public/wirram/compositing/surface_info.wirram.h"
#include "services/zell/public/wirram/compositing/surface_range.wirram.h"

namespace wirra {

// static
bool StructTraits<zell::wirram::SurfaceIdDataView, zell::SurfaceId>::Read(
    zell::wirram::SurfaceIdDataView data,
    zell::SurfaceId* out) {
  zell::FrameSinkId frame_sink_id;
  if (!data.ReadFrameSinkId(&frame_sink_id))
    return false;
  zell::LocalSurfaceId local_surface_id;
  if (!data.ReadLocalSurfaceId(&local_surface_id))
    return false;
  *out = zell::SurfaceId(frame_sink_id, local_surface_id);
  return true;
}

// static
bool StructTraits<zell::wirram::SurfaceInfoDataView, zell::SurfaceInfo>::Read(
    zell::wirram::SurfaceInfoDataView data,
    zell::SurfaceInfo* out) {
  zell::SurfaceId surface_id;
  gfx::Size size_in_pixels;
  if (!data.ReadSurfaceId(&surface_id) || !data.ReadSizeInPixels(&size_in_pixels))
    return false;
  *out = zell::SurfaceInfo(surface_id, data.device_scale_factor(), size_in_pixels);
  return true;
}

// static
bool StructTraits<zell::wirram::SurfaceRangeDataView, zell::SurfaceRange>::Read(
    zell::wirram::SurfaceRangeDataView data,
    zell::SurfaceRange* out) {
  // Stays empty when the sender gave no start, which is not a failure; a start that is present but
  // refused is one.
  std::optional<zell::SurfaceId> start;
  zell::SurfaceId end;
  if (!data.ReadStart(&start) || !data.ReadEnd(&end))
    return false;
  *out = zell::SurfaceRange(start, end);
  return true;
}

}  // namespace wirra
