#ifndef BASE_TYPES_CXX23_TO_UNDERLYING_H_
#define BASE_TYPES_CXX23_TO_UNDERLYING_H_

#include <type_traits>

namespace base {

// The value of an enumerator as its underlying integer type.
template <typename EnumT>
  requires std::is_enum_v<EnumT>
constexpr std::underlying_type_t<EnumT> to_underlying(EnumT e) noexcept {
  return static_cast<std::underlying_type_t<EnumT>>(e);
}

}  // namespace base

#endif  // BASE_TYPES_CXX23_TO_UNDERLYING_H_
