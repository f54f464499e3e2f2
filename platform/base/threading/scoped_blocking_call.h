#ifndef BASE_THREADING_SCOPED_BLOCKING_CALL_H_
#define BASE_THREADING_SCOPED_BLOCKING_CALL_H_

#include "base/base_export.h"
#include "base/location.h"

namespace base {

enum class BlockingType {
  // The scope may block (file I/O that might hit the disk).
  MAY_BLOCK,
  // The scope will block (waiting on another thread or a process).
  WILL_BLOCK,
};

// Marks a scope that blocks. The pool here does not grow for blocked
// workers, so this only documents the call site.
class BASE_EXPORT ScopedBlockingCall {
 public:
  ScopedBlockingCall(const Location& from_here, BlockingType blocking_type) {
    (void)from_here;
    (void)blocking_type;
  }
  ScopedBlockingCall(const ScopedBlockingCall&) = delete;
  ScopedBlockingCall& operator=(const ScopedBlockingCall&) = delete;
  ~ScopedBlockingCall() = default;
};

}  // namespace base

#endif  // BASE_THREADING_SCOPED_BLOCKING_CALL_H_
