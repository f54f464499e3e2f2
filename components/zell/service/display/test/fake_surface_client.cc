/*
 * Feeds compositor frames to surfaces held by a surface manager, creating a surface the first time
 * its id is seen.
 */
#include "components/zell/service/display/test/fake_surface_client.h"

#include "components/zell/service/surfaces/pending_copy_output_request.h"
#include "components/zell/service/surfaces/surface.h"
#include "zell_common_frame/compositor_frame_builder.h"

namespace zell {

FakeSurfaceClient::FakeSurfaceClient() = default;
FakeSurfaceClient::~FakeSurfaceClient() = default;

Surface* FakeSurfaceClient::SubmitDefaultFrame(SurfaceManager* manager,
                                               const SurfaceId& surface_id) {
  return SubmitFrame(manager, surface_id, MakeDefaultCompositorFrame());
}

Surface* FakeSurfaceClient::SubmitFrame(SurfaceManager* manager,
                                        const SurfaceId& surface_id,
                                        CompositorFrame frame) {
  Surface* surface = manager->GetSurfaceForId(surface_id);
  // The size and scale come from the first frame and must be read before the frame is moved below.
  // Later frames for the same id reuse the surface.
  if (!surface) {
    surface = manager->CreateSurface(
        GetWeakPtr(), SurfaceInfo(surface_id, frame.device_scale_factor(), frame.size_in_pixels()));
  }
  // Frames are numbered 1, 2, 3 across all surfaces of this client, not per surface.
  surface->QueueFrame(std::move(frame), next_frame_index_++, base::ScopedClosureRunner());
  return surface;
}

std::vector<PendingCopyOutputRequest> FakeSurfaceClient::TakeCopyOutputRequests(
    const LocalSurfaceId&) {
  return {};
}

}  // namespace zell
