/*
 * Takes over a copy request together with copies of the ids it targets, and passes all three on by
 * memberwise moves. Moving the unique_ptr leaves the source's request null, so one holder owns it
 * at a time.
 */
#include "components/zell/service/surfaces/pending_copy_output_request.h"

#include <utility>

namespace zell {

PendingCopyOutputRequest::PendingCopyOutputRequest(
    const LocalSurfaceId& local_surface_id,
    const SubtreeCaptureId& subtree_capture_id,
    std::unique_ptr<CopyOutputRequest> copy_output_request)
    : local_surface_id(local_surface_id),
      subtree_capture_id(subtree_capture_id),
      copy_output_request(std::move(copy_output_request)) {}

PendingCopyOutputRequest::PendingCopyOutputRequest(PendingCopyOutputRequest&& other) = default;
PendingCopyOutputRequest& PendingCopyOutputRequest::operator=(
    PendingCopyOutputRequest&& other) = default;
PendingCopyOutputRequest::~PendingCopyOutputRequest() = default;

}  // namespace zell
