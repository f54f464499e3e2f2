#ifndef COMPONENTS_ZELL_SERVICE_SURFACES_PENDING_COPY_OUTPUT_REQUEST_H_
#define COMPONENTS_ZELL_SERVICE_SURFACES_PENDING_COPY_OUTPUT_REQUEST_H_

#include <memory>

#include "components/zell/service/service_export.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/surfaces/local_surface_id.h"
#include "zell_common/surfaces/subtree_capture_id.h"

namespace zell {

// A copy of a frame sink's output asked for before the surface it targets
// exists. Move-only; moving into a holder destroys the request it held.
struct ZELL_SERVICE_EXPORT PendingCopyOutputRequest {
  PendingCopyOutputRequest(const LocalSurfaceId& local_surface_id,
                           const SubtreeCaptureId& subtree_capture_id,
                           std::unique_ptr<CopyOutputRequest> copy_output_request);
  PendingCopyOutputRequest(PendingCopyOutputRequest&& other);
  PendingCopyOutputRequest& operator=(PendingCopyOutputRequest&& other);
  ~PendingCopyOutputRequest();

  LocalSurfaceId local_surface_id;
  SubtreeCaptureId subtree_capture_id;
  std::unique_ptr<CopyOutputRequest> copy_output_request;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_SURFACES_PENDING_COPY_OUTPUT_REQUEST_H_
