/*
 * Reports how many blocks the pool holds, counted under its lock.
 */
#include "media/base/audio_buffer.h"

namespace media {

size_t AudioBufferMemoryPool::GetPoolSizeForTesting() {
  base::AutoLock auto_lock(entry_lock_);
  return entries_.size();
}

}  // namespace media
