#ifndef BASE_DEBUG_ALIAS_H_
#define BASE_DEBUG_ALIAS_H_

#include "base/base_export.h"

namespace base::debug {

// Makes the compiler believe |var| is read, so that the value it points to
// is kept in memory (and in a crash dump) rather than optimized away.
BASE_EXPORT void Alias(const void* var);

}  // namespace base::debug

#endif  // BASE_DEBUG_ALIAS_H_
