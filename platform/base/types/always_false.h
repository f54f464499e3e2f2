#ifndef BASE_TYPES_ALWAYS_FALSE_H_
#define BASE_TYPES_ALWAYS_FALSE_H_

namespace base {

// A dependent false for static_assert in templates that must not be
// instantiated.
template <typename... Args>
inline constexpr bool AlwaysFalse = false;

}  // namespace base

#endif  // BASE_TYPES_ALWAYS_FALSE_H_
