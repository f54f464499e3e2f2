#ifndef BASE_FUNCTIONAL_CALLBACK_HELPERS_H_
#define BASE_FUNCTIONAL_CALLBACK_HELPERS_H_

#include <memory>
#include <type_traits>
#include <utility>

#include "base/base_export.h"
#include "base/check.h"
#include "base/functional/bind.h"
#include "base/functional/callback.h"

namespace base {

// True for OnceCallback and RepeatingCallback types.
template <typename T>
struct IsBaseCallback
    : std::bool_constant<internal::IsOnceCallback<std::remove_cvref_t<T>>::value ||
                         internal::IsRepeatingCallback<std::remove_cvref_t<T>>::value> {};
template <typename T>
inline constexpr bool IsBaseCallbackV = IsBaseCallback<T>::value;

namespace internal {

// Converts to a callback of any signature returning void, doing nothing when
// run.
struct DoNothingCallbackTag {
  template <typename... Args>
  operator OnceCallback<void(Args...)>() const {  // NOLINT: implicit by design.
    return BindOnce([](Args...) {});
  }
  template <typename... Args>
  operator RepeatingCallback<void(Args...)>() const {  // NOLINT: implicit by design.
    return BindRepeating([](Args...) {});
  }
};

// Converts to a null callback of any type.
struct NullCallbackTag {
  template <typename Signature>
  operator OnceCallback<Signature>() const {  // NOLINT: implicit by design.
    return OnceCallback<Signature>();
  }
  template <typename Signature>
  operator RepeatingCallback<Signature>() const {  // NOLINT: implicit by design.
    return RepeatingCallback<Signature>();
  }
};

template <typename Signature>
class OnceCallbackHolder;

// Shared by the two halves of SplitOnceCallback().
template <typename R, typename... Args>
class OnceCallbackHolder<R(Args...)> {
 public:
  explicit OnceCallbackHolder(OnceCallback<R(Args...)> callback) : callback_(std::move(callback)) {}
  R Run(Args... args) {
    CHECK(callback_) << "both halves of a split OnceCallback were run";
    return std::move(callback_).Run(std::forward<Args>(args)...);
  }

 private:
  OnceCallback<R(Args...)> callback_;
};

template <typename R, typename... Args>
R RunSplitHalf(const std::shared_ptr<OnceCallbackHolder<R(Args...)>>& holder, Args... args) {
  return holder->Run(std::forward<Args>(args)...);
}

}  // namespace internal

// A callback of any `void(...)` signature that does nothing:
//   base::OnceCallback<void(int)> cb = base::DoNothing();
inline internal::DoNothingCallbackTag DoNothing() {
  return {};
}

// The same, as a callback of the given signature.
template <typename Signature>
RepeatingCallback<Signature> DoNothingAs() {
  return internal::DoNothingCallbackTag();
}

// A null callback of any type: `base::OnceClosure cb = base::NullCallback();`
inline internal::NullCallbackTag NullCallback() {
  return {};
}

// Returns two callbacks that share `callback`: the first of them to run runs
// it; running the other one afterwards is a CHECK failure. A null input gives
// two null callbacks.
template <typename R, typename... Args>
std::pair<OnceCallback<R(Args...)>, OnceCallback<R(Args...)>> SplitOnceCallback(
    OnceCallback<R(Args...)> callback) {
  if (!callback) return {};
  auto holder = std::make_shared<internal::OnceCallbackHolder<R(Args...)>>(std::move(callback));
  return {BindOnce(&internal::RunSplitHalf<R, Args...>, holder),
          BindOnce(&internal::RunSplitHalf<R, Args...>, holder)};
}

// Runs a closure when it goes out of scope, unless released first.
class BASE_EXPORT ScopedClosureRunner {
 public:
  ScopedClosureRunner();
  [[nodiscard]] explicit ScopedClosureRunner(OnceClosure closure);
  ScopedClosureRunner(ScopedClosureRunner&& other);
  // Runs this runner's closure, then takes over `other`'s.
  ScopedClosureRunner& operator=(ScopedClosureRunner&& other);
  ScopedClosureRunner(const ScopedClosureRunner&) = delete;
  ScopedClosureRunner& operator=(const ScopedClosureRunner&) = delete;
  ~ScopedClosureRunner();

  explicit operator bool() const { return !!closure_; }

  // Runs the closure now (if any); the runner is empty afterwards.
  void RunAndReset();
  // Takes `closure` instead of the current one, which is dropped unrun.
  void ReplaceClosure(OnceClosure closure);
  // Returns the closure without running it; the runner is empty afterwards.
  [[nodiscard]] OnceClosure Release();

 private:
  OnceClosure closure_;
};

}  // namespace base

#endif  // BASE_FUNCTIONAL_CALLBACK_HELPERS_H_
