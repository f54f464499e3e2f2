#ifndef BASE_TIME_CLOCK_H_
#define BASE_TIME_CLOCK_H_

#include "base/base_export.h"
#include "base/time/time.h"

namespace base {

// A source of wall-clock time, so that code can be handed a test clock.
// Implementations must be callable from any thread.
class BASE_EXPORT Clock {
 public:
  virtual ~Clock();

  virtual Time Now() const = 0;
};

}  // namespace base

#endif  // BASE_TIME_CLOCK_H_
