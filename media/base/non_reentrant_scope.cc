/*
 * The constructor records whether its try took the lock, and the destructor releases only a lock
 * taken that way.
 */
#include "media/base/non_reentrant_scope.h"

#include "base/logging.h"

namespace media {

NonReentrantScope::NonReentrantScope(base::Lock& lock) : lock_(lock) {
  holder_ = lock_.Try();
  if (!holder_)
    LOG(FATAL) << "Non-reentrant scope was reentered";
}

NonReentrantScope::~NonReentrantScope() {
  if (holder_)
    lock_.Release();
}

}  // namespace media
