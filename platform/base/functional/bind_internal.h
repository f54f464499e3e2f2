/*
 * Turns a functor and some leading arguments into a callback. BindImpl checks the combination at
 * compile time, stores decayed values in a heap-allocated BindState and gives that state a
 * type-erased pointer to Invoker::Run. When the callback runs, Run casts the state back, unwraps
 * the stored arguments, appends the ones given at Run() and calls through FunctorTraits, which
 * knows how each kind of functor is called. Whether the callback is a once or a repeating one
 * decides if stored values are moved out or read as const lvalues. A WeakPtr receiver is tested
 * before each call.
 */
#ifndef BASE_FUNCTIONAL_BIND_INTERNAL_H_
#define BASE_FUNCTIONAL_BIND_INTERNAL_H_

#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/check.h"
#include "base/functional/callback.h"
#include "base/functional/callback_internal.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"

// Machinery behind base::BindOnce() and base::BindRepeating(). The public
// entry points and wrappers are in base/functional/bind.h.

namespace base {
namespace internal {

// ---------------------------------------------------------------------------
// Argument wrappers.

template <typename T>
class UnretainedWrapper {
 public:
  // A class around the pointer, so the checks in BindImpl that refuse a bare T* as receiver or as
  // ref-counted argument do not match it.
  explicit UnretainedWrapper(T* o) : ptr_(o) {}
  T* get() const { return ptr_; }

 private:
  T* ptr_;
};

template <typename T>
class RetainedRefWrapper {
 public:
  explicit RetainedRefWrapper(T* o) : ptr_(o) {}
  explicit RetainedRefWrapper(scoped_refptr<T> o) : ptr_(std::move(o)) {}
  T* get() const { return ptr_.get(); }

 private:
  scoped_refptr<T> ptr_;
};

// Move-only through its unique_ptr, so the object has a single owner, the bound state.
template <typename T, typename Deleter = std::default_delete<T>>
class OwnedWrapper {
 public:
  explicit OwnedWrapper(T* o) : ptr_(o) {}
  explicit OwnedWrapper(std::unique_ptr<T, Deleter>&& ptr) : ptr_(std::move(ptr)) {}
  T* get() const { return ptr_.get(); }

 private:
  std::unique_ptr<T, Deleter> ptr_;
};

// Lets a RepeatingCallback hand a move-only bound value to its functor once;
// a second run is a CHECK failure.
template <typename T>
class PassedWrapper {
 public:
  explicit PassedWrapper(T&& scoper) : scoper_(std::move(scoper)) {}
  PassedWrapper(PassedWrapper&& other) noexcept
      : is_valid_(other.is_valid_), scoper_(std::move(other.scoper_)) {}
  // Const with mutable members, because a RepeatingCallback passes its bound arguments as const
  // lvalues and the value still has to be moved out.
  T Take() const {
    CHECK(is_valid_) << "a base::Passed() argument was already handed out";
    is_valid_ = false;
    return std::move(scoper_);
  }

 private:
  mutable bool is_valid_ = true;
  mutable T scoper_;
};

template <typename T>
struct IgnoreResultHelper {
  explicit IgnoreResultHelper(T functor) : functor_(std::move(functor)) {}
  T functor_;
};

// ---------------------------------------------------------------------------
// Unwrapping bound arguments at run time.

template <typename T>
struct BindUnwrapTraits {
  // Keeps the value category: a once call gets an rvalue it can move from, a repeating call a
  // const lvalue, and no copy is made here.
  template <typename U>
  static U&& Unwrap(U&& o) {
    return std::forward<U>(o);
  }
};
template <typename T>
struct BindUnwrapTraits<UnretainedWrapper<T>> {
  static T* Unwrap(const UnretainedWrapper<T>& o) { return o.get(); }
};
template <typename T>
struct BindUnwrapTraits<RetainedRefWrapper<T>> {
  static T* Unwrap(const RetainedRefWrapper<T>& o) { return o.get(); }
};
template <typename T, typename D>
struct BindUnwrapTraits<OwnedWrapper<T, D>> {
  // Only lends the pointer. The wrapper is not moved from, even in a once call, so the object
  // lives until the bound state is destroyed.
  static T* Unwrap(const OwnedWrapper<T, D>& o) { return o.get(); }
};
template <typename T>
struct BindUnwrapTraits<PassedWrapper<T>> {
  // Returns by value, so the functor gets an rvalue even though the wrapper arrives as const.
  static T Unwrap(const PassedWrapper<T>& o) { return o.Take(); }
};
template <typename T>
struct BindUnwrapTraits<std::reference_wrapper<T>> {
  // A const reference_wrapper still yields a plain T&, which is how std::ref() lets a repeating
  // functor change the caller's variable.
  static T& Unwrap(std::reference_wrapper<T> o) { return o.get(); }
};

// Decay strips const and references so that the traits match the stored type; decltype(auto) keeps
// references as references, where plain auto would copy the argument.
template <typename T>
decltype(auto) Unwrap(T&& o) {
  return BindUnwrapTraits<std::decay_t<T>>::Unwrap(std::forward<T>(o));
}

// ---------------------------------------------------------------------------
// Type helpers.

template <typename T>
struct IsWeakPtr : std::false_type {};
template <typename T>
struct IsWeakPtr<WeakPtr<T>> : std::true_type {};

template <typename T>
struct IsUniquePtr : std::false_type {};
template <typename T, typename D>
struct IsUniquePtr<std::unique_ptr<T, D>> : std::true_type {};

template <typename T, typename = void>
struct IsRefCountedType : std::false_type {};
template <typename T>
struct IsRefCountedType<
    T, std::void_t<decltype(std::declval<T*>()->AddRef()), decltype(std::declval<T*>()->Release())>>
    : std::true_type {};

// Expects a decayed type; const is stripped from the pointee so that a const T* is caught too.
template <typename T>
constexpr bool IsRawPtrToRefCounted() {
  if constexpr (std::is_pointer_v<T>) {
    return IsRefCountedType<std::remove_cv_t<std::remove_pointer_t<T>>>::value;
  } else {
    return false;
  }
}

template <typename... Ts>
struct TypeList {};

template <size_t N, typename List>
struct DropTypeListItemImpl;
// Peels off one type per step until N is 0. An N larger than the list ends at the undefined
// primary template and fails to compile.
template <size_t N, typename T, typename... Ts>
struct DropTypeListItemImpl<N, TypeList<T, Ts...>>
    : DropTypeListItemImpl<N - 1, TypeList<Ts...>> {};
template <typename T, typename... Ts>
struct DropTypeListItemImpl<0, TypeList<T, Ts...>> {
  using Type = TypeList<T, Ts...>;
};
// The empty list needs its own end case, since the one above requires at least one type; it is
// reached when every argument is bound.
template <>
struct DropTypeListItemImpl<0, TypeList<>> {
  using Type = TypeList<>;
};

template <typename R, typename List>
struct MakeFunctionTypeImpl;
template <typename R, typename... Args>
struct MakeFunctionTypeImpl<R, TypeList<Args...>> {
  using Type = R(Args...);
};

template <typename Signature>
struct ExtractArgsImpl;
template <typename R, typename... Args>
struct ExtractArgsImpl<R(Args...)> {
  using ReturnType = R;
  using ArgsList = TypeList<Args...>;
  static constexpr size_t kArity = sizeof...(Args);
};

// What is left of a signature once N leading arguments are bound: int(int, int, int) with N = 2
// becomes int(int).
template <size_t N, typename Signature>
using DropArgs = typename MakeFunctionTypeImpl<
    typename ExtractArgsImpl<Signature>::ReturnType,
    typename DropTypeListItemImpl<N, typename ExtractArgsImpl<Signature>::ArgsList>::Type>::Type;

template <size_t N, typename List>
struct TypeAt;
template <size_t N, typename T, typename... Ts>
struct TypeAt<N, TypeList<T, Ts...>> : TypeAt<N - 1, TypeList<Ts...>> {};
template <typename T, typename... Ts>
struct TypeAt<0, TypeList<T, Ts...>> {
  using Type = T;
};

// ---------------------------------------------------------------------------
// Functor traits: the run type of each supported functor and how to call it.

template <typename T>
struct IsScopedRefptr : std::false_type {};
template <typename T>
struct IsScopedRefptr<scoped_refptr<T>> : std::true_type {};

// The object a method runs on: a pointer (from Unretained, Owned, RetainedRef
// or a WeakPtr), a scoped_refptr or a reference.
template <typename Receiver>
auto* ReceiverPtr(Receiver& receiver) {
  using R = std::remove_cv_t<Receiver>;
  // R has const removed because a repeating call passes the receiver as a const lvalue, and a
  // const scoped_refptr must still match.
  if constexpr (std::is_pointer_v<R>) {
    return receiver;
  } else if constexpr (IsScopedRefptr<R>::value) {
    return receiver.get();
  } else {
    return &receiver;
  }
}

// Chosen when no specialisation fits, so that the static_assert in BindImpl can report it. An
// object whose operator() is overloaded or a template ends here too, since &Functor::operator() is
// then ill-formed.
template <typename Functor, typename = void>
struct FunctorTraits {
  static constexpr bool kIsSupported = false;
};

// Callable objects (lambdas, with or without captures) with one, non-template
// operator(); the method specialisations below give its run type without the
// receiver (CallableRunType).
template <typename Functor>
struct FunctorTraits<Functor, std::void_t<decltype(&Functor::operator())>>
    : FunctorTraits<decltype(&Functor::operator())> {
  // Overrides the value inherited from the method traits; otherwise BindImpl would take the first
  // bound argument for a receiver.
  static constexpr bool kIsMethod = false;
  static constexpr bool kIsCallableObject = true;
  using RunType = typename FunctorTraits<decltype(&Functor::operator())>::CallableRunType;

  template <typename F, typename... Args>
  static decltype(auto) Invoke(F&& functor, Args&&... args) {
    return std::forward<F>(functor)(std::forward<Args>(args)...);
  }
};

template <typename R, typename... Args>
struct FunctorTraits<R (*)(Args...)> {
  static constexpr bool kIsSupported = true;
  static constexpr bool kIsMethod = false;
  static constexpr bool kIsCallableObject = false;
  using RunType = R(Args...);

  template <typename F, typename... RunArgs>
  static R Invoke(F function, RunArgs&&... args) {
    return function(std::forward<RunArgs>(args)...);
  }
};

// From C++17 on, noexcept is part of a function's type, so the pattern above does not match these
// pointers.
template <typename R, typename... Args>
struct FunctorTraits<R (*)(Args...) noexcept> : FunctorTraits<R (*)(Args...)> {};

// Each qualifier combination makes a distinct member pointer type and needs its own
// specialisation. The receiver counts as the first parameter of RunType: a method int C::F(int,
// int) gives int(C*, int, int) with arity 3, so an unbound receiver is passed to Run() as a
// pointer. CallableRunType leaves it out, for the operator() of callable objects.
#define BASE_BIND_METHOD_TRAITS(QUALS, RECEIVER)                                        \
  template <typename R, typename C, typename... Args>                                   \
  struct FunctorTraits<R (C::*)(Args...) QUALS> {                                       \
    static constexpr bool kIsSupported = true;                                          \
    static constexpr bool kIsMethod = true;                                             \
    static constexpr bool kIsCallableObject = false;                                    \
    using RunType = R(RECEIVER*, Args...);                                              \
    using CallableRunType = R(Args...);                                                 \
    template <typename Method, typename Receiver, typename... RunArgs>                  \
    static R Invoke(Method method, Receiver&& receiver, RunArgs&&... args) {            \
      return (ReceiverPtr(receiver)->*method)(std::forward<RunArgs>(args)...);          \
    }                                                                                   \
  };
// The empty qualifier covers plain methods and the operator() of mutable lambdas. A combination
// not listed, such as & noexcept, ends in the unsupported-functor assertion.
BASE_BIND_METHOD_TRAITS(, C)
BASE_BIND_METHOD_TRAITS(const, const C)
BASE_BIND_METHOD_TRAITS(noexcept, C)
BASE_BIND_METHOD_TRAITS(const noexcept, const C)
BASE_BIND_METHOD_TRAITS(&, C)
BASE_BIND_METHOD_TRAITS(const&, const C)
BASE_BIND_METHOD_TRAITS(&&, C)
#undef BASE_BIND_METHOD_TRAITS

template <typename R, typename... Args>
struct FunctorTraits<OnceCallback<R(Args...)>> {
  static constexpr bool kIsSupported = true;
  static constexpr bool kIsMethod = false;
  static constexpr bool kIsCallableObject = false;
  using RunType = R(Args...);

  template <typename CallbackType, typename... RunArgs>
  static R Invoke(CallbackType&& callback, RunArgs&&... args) {
    // Run() consumes the callback, so it must arrive as an rvalue, which PassFunctor delivers just
    // in a once invoker.
    static_assert(!std::is_lvalue_reference_v<CallbackType>,
                  "a OnceCallback can only be bound into a OnceCallback");
    return std::move(callback).Run(std::forward<RunArgs>(args)...);
  }
};

template <typename R, typename... Args>
struct FunctorTraits<RepeatingCallback<R(Args...)>> {
  static constexpr bool kIsSupported = true;
  static constexpr bool kIsMethod = false;
  static constexpr bool kIsCallableObject = false;
  using RunType = R(Args...);

  template <typename CallbackType, typename... RunArgs>
  static R Invoke(CallbackType&& callback, RunArgs&&... args) {
    return std::forward<CallbackType>(callback).Run(std::forward<RunArgs>(args)...);
  }
};

// RunType keeps the inner result type, while IgnoredRunType, read through CallbackRunType, shapes
// the callback's signature. Its void result also lets a value-returning method pass the WeakPtr
// check in BindImpl.
template <typename T>
struct FunctorTraits<IgnoreResultHelper<T>> {
  using Inner = FunctorTraits<T>;
  static constexpr bool kIsSupported = Inner::kIsSupported;
  static constexpr bool kIsMethod = Inner::kIsMethod;
  static constexpr bool kIsCallableObject = false;
  using RunType = typename Inner::RunType;
  using Args = typename ExtractArgsImpl<RunType>::ArgsList;
  using IgnoredRunType = typename MakeFunctionTypeImpl<void, Args>::Type;

  template <typename Helper, typename... RunArgs>
  static void Invoke(Helper&& helper, RunArgs&&... args) {
    // Forwarding the helper before naming functor_ makes the member an rvalue in a once call, so a
    // wrapped OnceCallback can be consumed.
    Inner::Invoke(std::forward<Helper>(helper).functor_, std::forward<RunArgs>(args)...);
  }
};

// Run type as the callback sees it (IgnoreResult drops the result).
template <typename Functor>
struct CallbackRunType {
  using Type = typename FunctorTraits<Functor>::RunType;
};
template <typename T>
struct CallbackRunType<IgnoreResultHelper<T>> {
  using Type = typename FunctorTraits<IgnoreResultHelper<T>>::IgnoredRunType;
};

// Full run type (before partial application) of a callback made from Functor.
template <typename Functor>
using FunctorRunType = typename CallbackRunType<Functor>::Type;

// ---------------------------------------------------------------------------
// Null functors produce a null callback.

template <typename T>
struct IsIgnoreResultHelper : std::false_type {};
template <typename T>
struct IsIgnoreResultHelper<IgnoreResultHelper<T>> : std::true_type {};

// Looks through IgnoreResult, so wrapping a null function pointer still gives a null callback.
// Lambdas and other callable objects have no null state and count as non-null.
template <typename Functor>
bool IsNullFunctor(const Functor& functor) {
  if constexpr (std::is_pointer_v<Functor> || std::is_member_pointer_v<Functor>) {
    return functor == nullptr;
  } else if constexpr (IsOnceCallback<Functor>::value || IsRepeatingCallback<Functor>::value) {
    return functor.is_null();
  } else if constexpr (IsIgnoreResultHelper<Functor>::value) {
    return IsNullFunctor(functor.functor_);
  } else {
    return false;
  }
}

// ---------------------------------------------------------------------------
// The bind state and its invoker.

template <bool kIsWeakCall, typename Functor, typename... BoundArgs>
class BindState final : public BindStateBase {
 public:
  // Lvalue arguments are copied into the tuple and rvalues moved, once, at bind time.
  template <typename F, typename... Args>
  BindState(InvokeFuncStorage invoke, F&& functor, Args&&... bound_args)
      : BindStateBase(invoke),
        functor_(std::forward<F>(functor)),
        bound_args_(std::forward<Args>(bound_args)...) {}

  // A bound callback answers for itself, so cancellation passes outwards through nested binds. A
  // state with neither a weak receiver nor a callback inside cannot be cancelled.
  bool IsCancelled() const override {
    if constexpr (kIsWeakCall) {
      return !std::get<0>(bound_args_);
    } else if constexpr (IsOnceCallback<Functor>::value || IsRepeatingCallback<Functor>::value) {
      return functor_.IsCancelled();
    } else {
      return false;
    }
  }

  bool MaybeValid() const override {
    if constexpr (kIsWeakCall) {
      return std::get<0>(bound_args_).MaybeValid();
    } else if constexpr (IsOnceCallback<Functor>::value || IsRepeatingCallback<Functor>::value) {
      return functor_.MaybeValid();
    } else {
      return true;
    }
  }

  Functor functor_;
  // A weak receiver sits in slot 0, which IsCancelled(), MaybeValid() and Invoker::Run() rely on.
  std::tuple<BoundArgs...> bound_args_;

 private:
  // Private, so a state cannot live on the stack or be deleted as a BindState; it ends through the
  // base class's virtual destructor.
  ~BindState() override = default;
};

template <bool kIsOnce, typename StateType, typename UnboundRunType>
struct Invoker;

template <bool kIsOnce, bool kIsWeakCall, typename Functor, typename... BoundArgs, typename R,
          typename... UnboundArgs>
struct Invoker<kIsOnce, BindState<kIsWeakCall, Functor, BoundArgs...>, R(UnboundArgs...)> {
  using StateType = BindState<kIsWeakCall, Functor, BoundArgs...>;
  using Traits = FunctorTraits<Functor>;

  // UnboundArgs are fixed by the class, not deduced here: a by-value int arrives as int&&, while
  // an int& stays int& by reference collapsing.
  static R Run(BindStateBase* base, UnboundArgs&&... unbound_args) {
    auto* state = static_cast<StateType*>(base);
    if constexpr (kIsWeakCall) {
      const auto& weak = std::get<0>(state->bound_args_);
      // The bare return compiles because BindImpl demands a void result for weak calls; a skipped
      // call has no value to give back.
      if (!weak) return;
      RunBound(state, weak.get(), std::make_index_sequence<sizeof...(BoundArgs) - 1>(),
               std::forward<UnboundArgs>(unbound_args)...);
    } else {
      return RunBound(state, std::make_index_sequence<sizeof...(BoundArgs)>(),
                      std::forward<UnboundArgs>(unbound_args)...);
    }
  }

 private:
  // Once: functor and bound arguments are moved into the call.
  // Repeating: the functor is an lvalue and bound arguments are const lvalues.
  template <typename T>
  static decltype(auto) Pass(T& value) {
    if constexpr (kIsOnce) {
      return std::move(value);
    } else {
      return std::as_const(value);
    }
  }
  static decltype(auto) PassFunctor(StateType* state) {
    if constexpr (kIsOnce) {
      return std::move(state->functor_);
    } else {
      // The parentheses make decltype(auto) yield a reference. Without them the functor would be
      // copied on every run and a mutable lambda's changes would be lost.
      return (state->functor_);
    }
  }

  template <size_t... I>
  static R RunBound(StateType* state, std::index_sequence<I...>, UnboundArgs&&... unbound_args) {
    return Traits::Invoke(PassFunctor(state), Unwrap(Pass(std::get<I>(state->bound_args_)))...,
                          std::forward<UnboundArgs>(unbound_args)...);
  }

  template <typename Receiver, size_t... I>
  static void RunBound(StateType* state, Receiver* receiver, std::index_sequence<I...>,
                       UnboundArgs&&... unbound_args) {
    Traits::Invoke(PassFunctor(state), receiver,
                   Unwrap(Pass(std::get<I + 1>(state->bound_args_)))...,
                   std::forward<UnboundArgs>(unbound_args)...);
  }
};

// The type a stored bound argument is unwrapped to when passed on.
template <bool kIsOnce, typename Stored>
using UnwrappedType = decltype(Unwrap(
    std::declval<std::conditional_t<kIsOnce, Stored&&, const Stored&>>()));

// Tests each bound argument against the parameter it will fill, with the value category Invoker
// will use, so a mismatch is reported by a message about binding.
template <bool kIsOnce, bool kIsMethod, typename Params, typename... Stored>
struct BoundArgsChecker;

template <bool kIsOnce, bool kIsMethod, typename... Params, typename... Stored>
struct BoundArgsChecker<kIsOnce, kIsMethod, TypeList<Params...>, Stored...> {
  template <size_t I, typename S>
  static constexpr bool CheckOne() {
    using Param = typename TypeAt<I, TypeList<Params...>>::Type;
    if constexpr (kIsMethod && I == 0) {
      // The receiver; its form is checked in BindImpl.
      return true;
    } else {
      static_assert(!IsRawPtrToRefCounted<S>(),
                    "a raw pointer to a ref-counted object may not be bound: bind a "
                    "scoped_refptr, base::RetainedRef() or base::Unretained()");
      static_assert(!std::is_lvalue_reference_v<Param> ||
                        std::is_const_v<std::remove_reference_t<Param>> ||
                        std::is_same_v<S, std::reference_wrapper<std::remove_reference_t<Param>>>,
                    "a bound argument for a non-const reference parameter must be wrapped in "
                    "std::ref()");
      // For a unique_ptr parameter taken by value, a repeating bind offers a const unique_ptr&,
      // which does not convert; a const unique_ptr& parameter accepts it.
      static_assert(std::is_convertible_v<UnwrappedType<kIsOnce, S>, Param>,
                    "a bound argument cannot be passed to its parameter (for a move-only value "
                    "use base::BindOnce or base::Passed)");
      return true;
    }
  }

  template <size_t... I>
  static constexpr bool CheckAll(std::index_sequence<I...>) {
    // The fold over an empty pack is true, so a bind without arguments passes.
    return (CheckOne<I, Stored>() && ...);
  }

  static constexpr bool kOk = CheckAll(std::index_sequence_for<Stored...>());
};

template <bool kIsOnce, typename Functor, typename... Args>
auto BindImpl(Functor&& functor, Args&&... args) {
  using F = std::decay_t<Functor>;
  using Traits = FunctorTraits<F>;
  static_assert(Traits::kIsSupported,
                "unsupported functor: use a function, a method, a lambda with a single "
                "non-template operator() or a callback");
  using RunType = FunctorRunType<F>;
  constexpr size_t kArity = ExtractArgsImpl<typename Traits::RunType>::kArity;
  static_assert(sizeof...(Args) <= kArity, "too many arguments bound");
  constexpr bool kIsMethod = Traits::kIsMethod;

  static_assert(kIsOnce || !IsOnceCallback<F>::value,
                "a OnceCallback can only be bound with base::BindOnce");
  // Concerns the functor alone; a move-only bound argument may sit in a repeating callback and be
  // read by const reference.
  static_assert(kIsOnce || std::is_copy_constructible_v<F>,
                "base::BindRepeating needs a copyable functor; use base::BindOnce");

  // A lambda, so that if constexpr can keep TypeAt<0> away from an empty argument list. A WeakPtr
  // bound to anything but a method is an ordinary argument and does not make the call skippable.
  constexpr bool kIsWeakCall = [] {
    if constexpr (kIsMethod && sizeof...(Args) > 0) {
      using Receiver = std::decay_t<typename TypeAt<0, TypeList<Args...>>::Type>;
      static_assert(!std::is_pointer_v<Receiver>,
                    "a method receiver may not be a raw pointer: use base::Unretained(), "
                    "base::RetainedRef(), a scoped_refptr or a WeakPtr");
      static_assert(!IsUniquePtr<Receiver>::value,
                    "a method receiver may not be a std::unique_ptr: use base::Owned()");
      return IsWeakPtr<Receiver>::value;
    } else {
      return false;
    }
  }();
  static_assert(!kIsWeakCall || std::is_void_v<typename ExtractArgsImpl<RunType>::ReturnType>,
                "a method bound to a WeakPtr must return void (the call may be skipped)");

  using Params = typename ExtractArgsImpl<typename Traits::RunType>::ArgsList;
  static_assert(BoundArgsChecker<kIsOnce, kIsMethod, Params, std::decay_t<Args>...>::kOk);

  using StateType = BindState<kIsWeakCall, F, std::decay_t<Args>...>;
  using UnboundRunType = DropArgs<sizeof...(Args), RunType>;
  using CallbackType = std::conditional_t<kIsOnce, OnceCallback<UnboundRunType>,
                                          RepeatingCallback<UnboundRunType>>;

  // Tested before anything is forwarded, so nothing has been moved out of the arguments when the
  // null callback is returned.
  if (IsNullFunctor(functor)) return CallbackType();

  using InvokerType = Invoker<kIsOnce, StateType, UnboundRunType>;
  // Erases the signature for storage in the base. The pointer must be cast back to the exact type
  // of InvokerType::Run before it is called, so Run's parameter list cannot change without the
  // calling side.
  auto invoke = reinterpret_cast<BindStateBase::InvokeFuncStorage>(&InvokerType::Run);
  return CallbackType(
      new StateType(invoke, std::forward<Functor>(functor), std::forward<Args>(args)...));
}

}  // namespace internal
}  // namespace base

#endif  // BASE_FUNCTIONAL_BIND_INTERNAL_H_
