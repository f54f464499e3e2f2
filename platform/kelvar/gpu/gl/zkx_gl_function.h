#ifndef KELVAR_GPU_GL_ZKX_GL_FUNCTION_H_
#define KELVAR_GPU_GL_ZKX_GL_FUNCTION_H_

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "base/check.h"

template <typename Signature>
class ZkxGLFunction;

// One entry of the GL interface: a call routine and the values bound to it,
// stored inside the entry. Copying an entry copies the values; nothing is
// allocated or counted. Empty until given a function pointer or a closure
// (a trivially copyable callable of at most kBoundBytes). Calling an empty
// entry is fatal.
template <typename R, typename... Args>
class ZkxGLFunction<R(Args...)> {
 public:
  static constexpr size_t kBoundBytes = 48;

  ZkxGLFunction() = default;
  ZkxGLFunction(std::nullptr_t) {}
  ZkxGLFunction(R (*fn)(Args...)) {
    if (fn)
      *this = ZkxGLFunction([fn](Args... args) { return fn(args...); });
  }
  template <typename Closure>
    requires(std::is_trivially_copyable_v<Closure> && std::is_invocable_r_v<R, const Closure&, Args...> &&
             !std::is_same_v<std::decay_t<Closure>, ZkxGLFunction> &&
             !std::is_convertible_v<Closure, R (*)(Args...)>)
  ZkxGLFunction(const Closure& closure) {
    static_assert(sizeof(Closure) <= kBoundBytes, "bound values do not fit in the entry");
    static_assert(alignof(Closure) <= alignof(std::max_align_t));
    std::memcpy(fBound, &closure, sizeof(Closure));
    fCall = [](const void* bound, Args... args) -> R {
      return (*static_cast<const Closure*>(bound))(args...);
    };
  }

  explicit operator bool() const { return fCall != nullptr; }

  R operator()(Args... args) const {
    CHECK(fCall) << "call of an empty GL interface entry";
    return fCall(fBound, args...);
  }

 private:
  R (*fCall)(const void*, Args...) = nullptr;
  alignas(std::max_align_t) unsigned char fBound[kBoundBytes] = {};
};

#endif  // KELVAR_GPU_GL_ZKX_GL_FUNCTION_H_
