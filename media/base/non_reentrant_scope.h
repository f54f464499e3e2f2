#ifndef MEDIA_BASE_NON_REENTRANT_SCOPE_H_
#define MEDIA_BASE_NON_REENTRANT_SCOPE_H_

#include "base/synchronization/lock.h"
#include "media/base/media_export.h"

namespace media {

// Guards a region that must never run twice at once, on one thread (through
// a callback) or on two. The region's lock is only ever tried: a second
// entry ends the process with "Non-reentrant scope was reentered" instead
// of waiting, so re-entry can never deadlock.
class MEDIA_EXPORT NonReentrantScope {
 public:
  explicit NonReentrantScope(base::Lock& lock);
  NonReentrantScope(const NonReentrantScope&) = delete;
  NonReentrantScope& operator=(const NonReentrantScope&) = delete;
  ~NonReentrantScope();

 private:
  base::Lock& lock_;
  bool holder_ = false;
};

}  // namespace media

#endif  // MEDIA_BASE_NON_REENTRANT_SCOPE_H_
