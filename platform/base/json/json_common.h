#ifndef BASE_JSON_JSON_COMMON_H_
#define BASE_JSON_JSON_COMMON_H_

#include <stddef.h>

namespace base {
namespace internal {

// The deepest nesting of dictionaries and lists that the reader will build
// (whatever larger limit a caller asks for) and that the writer will write.
// Keeping the two equal means that anything read can be written back.
inline constexpr size_t kAbsoluteMaxJSONDepth = 1000;

}  // namespace internal
}  // namespace base

#endif  // BASE_JSON_JSON_COMMON_H_
