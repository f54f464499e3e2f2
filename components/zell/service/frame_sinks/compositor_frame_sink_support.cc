#include "components/zell/service/frame_sinks/compositor_frame_sink_support.h"

namespace zell {

// static
const char* CompositorFrameSinkSupport::GetSubmitResultAsString(SubmitResult result) {
  switch (result) {
    case SubmitResult::kAccepted:
      return "Accepted";
    case SubmitResult::kCopyOutputRequestsNotAllowed:
      return "CopyOutputRequests not allowed";
    case SubmitResult::kSizeMismatch:
      return "CompositorFrame size doesn't match surface size";
    case SubmitResult::kSurfaceIdDecreased:
      return "LocalSurfaceId sequence numbers decreased";
    case SubmitResult::kSurfaceOwnedByAnotherClient:
      return "Surface belongs to another client";
    case SubmitResult::kReservedResourceId:
      return "Resource id in the service's reserved range";
    case SubmitResult::kSubmitWhileSyncReplyPending:
      return "CompositorFrame submitted while a synchronous reply is pending";
  }
  return nullptr;
}

}  // namespace zell
