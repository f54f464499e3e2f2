/*
 * Gives tests a copy of the device's cached overlay mailboxes, in the cache's own order, and a way
 * to clear the stored reshape failure time.
 */
#include "components/zell/service/display_embedder/kelvar_output_device_dcomp.h"

namespace zell {

std::vector<gpu::Mailbox> KelvarOutputDeviceDComp::overlay_mailboxes_for_testing() const {
  std::vector<gpu::Mailbox> mailboxes;
  for (const auto& [mailbox, data] : overlays_)
    mailboxes.push_back(mailbox);
  return mailboxes;
}

void KelvarOutputDeviceDCompGLSurface::ResetReshapeFailureTimeForTesting() {
  internal::LastReshapeFailure().store(internal::kNoReshapeFailure);
}

}  // namespace zell
