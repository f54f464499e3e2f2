#ifndef BASE_CHECK_OP_H_
#define BASE_CHECK_OP_H_

#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#include "base/check.h"

namespace logging {

template <typename T, typename = void>
struct IsStreamable : std::false_type {};
template <typename T>
struct IsStreamable<T, std::void_t<decltype(std::declval<std::ostream&>() << std::declval<const T&>())>>
    : std::true_type {};

template <typename T>
void StreamCheckOperand(std::ostream& os, const T& v) {
  if constexpr (std::is_same_v<T, std::nullptr_t>) {
    os << "nullptr";
  } else if constexpr (std::is_enum_v<T> && !IsStreamable<T>::value) {
    os << static_cast<std::underlying_type_t<T>>(v);
  } else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                       std::is_same_v<T, unsigned char>) {
    os << static_cast<int>(v);
  } else if constexpr (IsStreamable<T>::value) {
    os << v;
  } else {
    os << "(unprintable)";
  }
}

// "expr (a vs. b)" for a failed comparison.
template <typename A, typename B>
std::unique_ptr<std::string> MakeCheckOpString(const A& a, const B& b, const char* text) {
  std::ostringstream ss;
  ss << text << " (";
  StreamCheckOperand(ss, a);
  ss << " vs. ";
  StreamCheckOperand(ss, b);
  ss << ")";
  return std::make_unique<std::string>(ss.str());
}

#define NV_DEFINE_CHECK_OP_IMPL(name, op)                                              \
  template <typename A, typename B>                                                    \
  std::unique_ptr<std::string> Check##name##Impl(const A& a, const B& b, const char* text) { \
    if (__builtin_expect(!!(a op b), 1))                                               \
      return nullptr;                                                                  \
    return MakeCheckOpString(a, b, text);                                              \
  }
NV_DEFINE_CHECK_OP_IMPL(EQ, ==)
NV_DEFINE_CHECK_OP_IMPL(NE, !=)
NV_DEFINE_CHECK_OP_IMPL(LE, <=)
NV_DEFINE_CHECK_OP_IMPL(LT, <)
NV_DEFINE_CHECK_OP_IMPL(GE, >=)
NV_DEFINE_CHECK_OP_IMPL(GT, >)
#undef NV_DEFINE_CHECK_OP_IMPL

}  // namespace logging

#define CHECK_OP(name, op, val1, val2)                                                  \
  switch (0)                                                                            \
  case 0:                                                                               \
  default:                                                                              \
    if (auto nv_check_op_msg =                                                          \
            ::logging::Check##name##Impl((val1), (val2), #val1 " " #op " " #val2);      \
        !nv_check_op_msg)                                                               \
      ;                                                                                 \
    else                                                                                \
      ::logging::CheckError::CheckOp(__FILE__, __LINE__, nv_check_op_msg->c_str()).stream()

#define CHECK_EQ(val1, val2) CHECK_OP(EQ, ==, val1, val2)
#define CHECK_NE(val1, val2) CHECK_OP(NE, !=, val1, val2)
#define CHECK_LE(val1, val2) CHECK_OP(LE, <=, val1, val2)
#define CHECK_LT(val1, val2) CHECK_OP(LT, <, val1, val2)
#define CHECK_GE(val1, val2) CHECK_OP(GE, >=, val1, val2)
#define CHECK_GT(val1, val2) CHECK_OP(GT, >, val1, val2)

#if DCHECK_IS_ON()
#define DCHECK_OP(name, op, val1, val2)                                                 \
  switch (0)                                                                            \
  case 0:                                                                               \
  default:                                                                              \
    if (auto nv_check_op_msg =                                                          \
            ::logging::Check##name##Impl((val1), (val2), #val1 " " #op " " #val2);      \
        !nv_check_op_msg)                                                               \
      ;                                                                                 \
    else                                                                                \
      ::logging::CheckError::DCheckOp(__FILE__, __LINE__, nv_check_op_msg->c_str()).stream()
#else
#define DCHECK_OP(name, op, val1, val2)                                                 \
  switch (0)                                                                            \
  case 0:                                                                               \
  default:                                                                              \
    if (true || ((val1)op(val2)))                                                       \
      ;                                                                                 \
    else                                                                                \
      ::logging::CheckError::DCheckOp(__FILE__, __LINE__, "").stream()
#endif

#define DCHECK_EQ(val1, val2) DCHECK_OP(EQ, ==, val1, val2)
#define DCHECK_NE(val1, val2) DCHECK_OP(NE, !=, val1, val2)
#define DCHECK_LE(val1, val2) DCHECK_OP(LE, <=, val1, val2)
#define DCHECK_LT(val1, val2) DCHECK_OP(LT, <, val1, val2)
#define DCHECK_GE(val1, val2) DCHECK_OP(GE, >=, val1, val2)
#define DCHECK_GT(val1, val2) DCHECK_OP(GT, >, val1, val2)

#endif  // BASE_CHECK_OP_H_
