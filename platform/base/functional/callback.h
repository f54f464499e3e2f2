#ifndef BASE_FUNCTIONAL_CALLBACK_H_
#define BASE_FUNCTIONAL_CALLBACK_H_

#include <cstddef>
#include <type_traits>
#include <utility>

#include "base/check.h"
#include "base/functional/callback_forward.h"  // IWYU pragma: export
#include "base/functional/callback_internal.h"
#include "base/memory/scoped_refptr.h"

// Callbacks: type-erased functors with bound arguments, made by
// base::BindOnce() / base::BindRepeating() (base/functional/bind.h).
//
// OnceCallback<R(Args...)> is move-only and runs at most once:
//   std::move(cb).Run(args...);  // `cb` is null afterwards.
// RepeatingCallback<R(Args...)> is copyable (copies share the bound state),
// runs any number of times with cb.Run(args...), and converts implicitly to a
// OnceCallback of the same signature. Running a null callback is a CHECK
// failure.

namespace base {
namespace internal {

template <typename T>
struct IsOnceCallback : std::false_type {};
template <typename Sig>
struct IsOnceCallback<OnceCallback<Sig>> : std::true_type {};

template <typename T>
struct IsRepeatingCallback : std::false_type {};
template <typename Sig>
struct IsRepeatingCallback<RepeatingCallback<Sig>> : std::true_type {};

// State of `first.Then(second)`: runs `first`, then `second` with its result.
template <bool kIsOnce, typename First, typename Second>
class ThenState;

template <bool kIsOnce, typename R, typename... Args, typename Second>
class ThenState<kIsOnce, R(Args...), Second> final : public BindStateBase {
 public:
  using FirstCallback =
      std::conditional_t<kIsOnce, OnceCallback<R(Args...)>, RepeatingCallback<R(Args...)>>;
  using ThenR = typename Second::ResultType;

  ThenState(FirstCallback first, Second second)
      : BindStateBase(reinterpret_cast<InvokeFuncStorage>(&ThenState::Invoke)),
        first_(std::move(first)),
        second_(std::move(second)) {}

  bool IsCancelled() const override { return first_.IsCancelled() || second_.IsCancelled(); }
  bool MaybeValid() const override { return first_.MaybeValid() && second_.MaybeValid(); }

 private:
  static ThenR Invoke(BindStateBase* base, Args&&... args) {
    auto* self = static_cast<ThenState*>(base);
    if constexpr (kIsOnce) {
      if constexpr (std::is_void_v<R>) {
        std::move(self->first_).Run(std::forward<Args>(args)...);
        return std::move(self->second_).Run();
      } else {
        return std::move(self->second_).Run(
            std::move(self->first_).Run(std::forward<Args>(args)...));
      }
    } else {
      if constexpr (std::is_void_v<R>) {
        self->first_.Run(std::forward<Args>(args)...);
        return self->second_.Run();
      } else {
        return self->second_.Run(self->first_.Run(std::forward<Args>(args)...));
      }
    }
  }

  ~ThenState() override = default;

  FirstCallback first_;
  Second second_;
};

template <typename R, typename Second>
constexpr void CheckThenSignature() {
  using ThenSig = typename Second::RunType;
  if constexpr (std::is_void_v<R>) {
    static_assert(std::is_invocable_v<ThenSig*>,
                  "the callback passed to Then() must take no arguments after a void callback");
  } else {
    static_assert(std::is_invocable_v<ThenSig*, R>,
                  "the callback passed to Then() must take this callback's result");
  }
}

}  // namespace internal

template <typename R, typename... Args>
class OnceCallback<R(Args...)> {
 public:
  using ResultType = R;
  using RunType = R(Args...);
  using PolymorphicInvoke = R (*)(internal::BindStateBase*, Args&&...);

  constexpr OnceCallback() = default;
  constexpr OnceCallback(std::nullptr_t) {}  // NOLINT: implicit by design.

  // Takes a reference to `bind_state`, whose invoke function must have the
  // PolymorphicInvoke signature.
  explicit OnceCallback(internal::BindStateBase* bind_state) : bind_state_(bind_state) {}

  OnceCallback(const OnceCallback&) = delete;
  OnceCallback& operator=(const OnceCallback&) = delete;
  OnceCallback(OnceCallback&&) noexcept = default;
  OnceCallback& operator=(OnceCallback&&) noexcept = default;

  // Shares the repeating callback's state.
  OnceCallback(RepeatingCallback<RunType> other)  // NOLINT: implicit by design.
      : bind_state_(std::move(other).TakeBindState()) {}
  OnceCallback& operator=(RepeatingCallback<RunType> other) {
    bind_state_ = std::move(other).TakeBindState();
    return *this;
  }

  bool is_null() const { return !bind_state_; }
  explicit operator bool() const { return !is_null(); }
  void Reset() { bind_state_ = nullptr; }

  // A null callback counts as cancelled.
  bool IsCancelled() const { return !bind_state_ || bind_state_->IsCancelled(); }
  bool MaybeValid() const { return bind_state_ && bind_state_->MaybeValid(); }

  R Run(Args... args) && {
    CHECK(bind_state_) << "running a null OnceCallback";
    // Released after the call, so bound arguments outlive the run even if the
    // functor destroys whatever held this callback.
    scoped_refptr<internal::BindStateBase> state = std::move(bind_state_);
    auto invoke = reinterpret_cast<PolymorphicInvoke>(state->polymorphic_invoke());
    return invoke(state.get(), std::forward<Args>(args)...);
  }

  R Run(Args...) const& {
    static_assert(!sizeof(*this),
                  "OnceCallback::Run() consumes the callback: call std::move(cb).Run(...)");
  }

  // Returns a callback that runs this one, then `then` with the result (or
  // with no argument when this one returns void).
  template <typename Second>
  OnceCallback<typename Second::ResultType(Args...)> Then(Second then) && {
    static_assert(internal::IsOnceCallback<Second>::value ||
                      internal::IsRepeatingCallback<Second>::value,
                  "Then() takes a callback");
    internal::CheckThenSignature<R, Second>();
    CHECK(bind_state_) << "Then() on a null callback";
    CHECK(then) << "Then() with a null callback";
    using NextCallback = OnceCallback<typename Second::RunType>;
    return OnceCallback<typename Second::ResultType(Args...)>(
        new internal::ThenState<true, R(Args...), NextCallback>(std::move(*this),
                                                                 NextCallback(std::move(then))));
  }

  friend bool operator==(const OnceCallback& cb, std::nullptr_t) { return cb.is_null(); }
  friend bool operator!=(const OnceCallback& cb, std::nullptr_t) { return !cb.is_null(); }

 private:
  scoped_refptr<internal::BindStateBase> bind_state_;
};

template <typename R, typename... Args>
class RepeatingCallback<R(Args...)> {
 public:
  using ResultType = R;
  using RunType = R(Args...);
  using PolymorphicInvoke = R (*)(internal::BindStateBase*, Args&&...);

  constexpr RepeatingCallback() = default;
  constexpr RepeatingCallback(std::nullptr_t) {}  // NOLINT: implicit by design.
  explicit RepeatingCallback(internal::BindStateBase* bind_state) : bind_state_(bind_state) {}

  RepeatingCallback(const RepeatingCallback&) = default;
  RepeatingCallback& operator=(const RepeatingCallback&) = default;
  RepeatingCallback(RepeatingCallback&&) noexcept = default;
  RepeatingCallback& operator=(RepeatingCallback&&) noexcept = default;

  bool is_null() const { return !bind_state_; }
  explicit operator bool() const { return !is_null(); }
  void Reset() { bind_state_ = nullptr; }

  bool IsCancelled() const { return !bind_state_ || bind_state_->IsCancelled(); }
  bool MaybeValid() const { return bind_state_ && bind_state_->MaybeValid(); }

  R Run(Args... args) const& {
    CHECK(bind_state_) << "running a null RepeatingCallback";
    // Held for the call: the functor may destroy the object holding `this`.
    scoped_refptr<internal::BindStateBase> state = bind_state_;
    auto invoke = reinterpret_cast<PolymorphicInvoke>(state->polymorphic_invoke());
    return invoke(state.get(), std::forward<Args>(args)...);
  }

  R Run(Args... args) && {
    CHECK(bind_state_) << "running a null RepeatingCallback";
    scoped_refptr<internal::BindStateBase> state = std::move(bind_state_);
    auto invoke = reinterpret_cast<PolymorphicInvoke>(state->polymorphic_invoke());
    return invoke(state.get(), std::forward<Args>(args)...);
  }

  template <typename ThenR, typename... ThenArgs>
  RepeatingCallback<ThenR(Args...)> Then(RepeatingCallback<ThenR(ThenArgs...)> then) const& {
    return RepeatingCallback(*this).Then(std::move(then));
  }

  template <typename ThenR, typename... ThenArgs>
  RepeatingCallback<ThenR(Args...)> Then(RepeatingCallback<ThenR(ThenArgs...)> then) && {
    using Second = RepeatingCallback<ThenR(ThenArgs...)>;
    internal::CheckThenSignature<R, Second>();
    CHECK(bind_state_) << "Then() on a null callback";
    CHECK(then) << "Then() with a null callback";
    return RepeatingCallback<ThenR(Args...)>(
        new internal::ThenState<false, R(Args...), Second>(std::move(*this), std::move(then)));
  }

  // Copies of one callback compare equal.
  friend bool operator==(const RepeatingCallback& a, const RepeatingCallback& b) {
    return a.bind_state_ == b.bind_state_;
  }
  friend bool operator!=(const RepeatingCallback& a, const RepeatingCallback& b) {
    return !(a == b);
  }
  friend bool operator==(const RepeatingCallback& cb, std::nullptr_t) { return cb.is_null(); }
  friend bool operator!=(const RepeatingCallback& cb, std::nullptr_t) { return !cb.is_null(); }

 private:
  friend class OnceCallback<R(Args...)>;
  scoped_refptr<internal::BindStateBase> TakeBindState() && { return std::move(bind_state_); }

  scoped_refptr<internal::BindStateBase> bind_state_;
};

}  // namespace base

#endif  // BASE_FUNCTIONAL_CALLBACK_H_
