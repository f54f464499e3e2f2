#ifndef BASE_TEST_BIND_H_
#define BASE_TEST_BIND_H_

#include <memory>
#include <type_traits>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"

namespace base {

namespace internal {

template <typename Method>
struct LambdaSignature;
template <typename L, typename R, typename... Args>
struct LambdaSignature<R (L::*)(Args...)> {
  using Type = R(Args...);
};
template <typename L, typename R, typename... Args>
struct LambdaSignature<R (L::*)(Args...) const> {
  using Type = R(Args...);
};

template <typename Lambda, typename Signature>
struct LambdaRunner;
template <typename Lambda, typename R, typename... Args>
struct LambdaRunner<Lambda, R(Args...)> {
  static R Run(const std::shared_ptr<Lambda>& lambda, Args... args) {
    return (*lambda)(std::forward<Args>(args)...);
  }
};

}  // namespace internal

// Turns a lambda (captures allowed, mutable or not, move-only captures too)
// into a RepeatingCallback of the lambda's signature. Every copy of the
// callback shares one lambda object, so mutable state is shared too.
template <typename Lambda>
auto BindLambdaForTesting(Lambda&& lambda) {
  using L = std::decay_t<Lambda>;
  using Signature = typename internal::LambdaSignature<decltype(&L::operator())>::Type;
  return BindRepeating(&internal::LambdaRunner<L, Signature>::Run,
                       std::make_shared<L>(std::forward<Lambda>(lambda)));
}

}  // namespace base

#endif  // BASE_TEST_BIND_H_
