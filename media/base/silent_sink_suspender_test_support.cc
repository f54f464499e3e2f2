/*
 * Test-only reads of the suspender's state, taken under transition_lock_ since rendering may
 * change it on another thread.
 */
#include "media/base/silent_sink_suspender.h"

namespace media {

bool SilentSinkSuspender::IsUsingFakeSinkForTesting() {
  base::AutoLock al(transition_lock_);
  return is_using_fake_sink_;
}

size_t SilentSinkSuspender::carry_over_for_testing() {
  base::AutoLock al(transition_lock_);
  return buffers_after_silence_.size();
}

}  // namespace media
