#ifndef BASE_FUNCTIONAL_BIND_H_
#define BASE_FUNCTIONAL_BIND_H_

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "base/functional/bind_internal.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"

// base::BindOnce(functor, bound_args...) and base::BindRepeating(...) make
// callbacks from
//   - free functions and static methods;
//   - methods, whose first bound argument is the receiver. It must be one of
//     base::Unretained(p) (caller guarantees lifetime), a scoped_refptr or
//     base::RetainedRef(p) (the callback holds a reference), base::Owned(p)
//     (the callback owns the object) or a WeakPtr (the call is silently
//     skipped once the WeakPtr is invalid; the method must return void).
//     Raw pointers and std::unique_ptr receivers are refused at compile time;
//   - lambdas and other callable objects with one non-template operator(),
//     capturing or not (BindRepeating requires them to be copyable);
//   - existing callbacks (a OnceCallback only through BindOnce).
// Bound arguments come first and are stored decayed (by value); unbound ones
// are supplied at Run(). A OnceCallback moves its bound arguments into the
// call; a RepeatingCallback passes them as const lvalues, so a move-only value
// needs base::Passed() there. References need std::ref()/std::cref(); raw
// pointers to ref-counted objects are refused (bind a scoped_refptr,
// base::RetainedRef() or base::Unretained()). Binding a null function pointer
// or a null callback yields a null callback.

namespace base {

template <typename Functor, typename... Args>
inline auto BindOnce(Functor&& functor, Args&&... args) {
  return internal::BindImpl<true>(std::forward<Functor>(functor), std::forward<Args>(args)...);
}

template <typename Functor, typename... Args>
inline auto BindRepeating(Functor&& functor, Args&&... args) {
  return internal::BindImpl<false>(std::forward<Functor>(functor), std::forward<Args>(args)...);
}

// The callback does not keep `o` alive; the caller guarantees it outlives
// every run.
template <typename T>
inline internal::UnretainedWrapper<T> Unretained(T* o) {
  return internal::UnretainedWrapper<T>(o);
}

// The callback holds a reference to `o` and passes it on as a raw pointer.
template <typename T>
inline internal::RetainedRefWrapper<T> RetainedRef(T* o) {
  return internal::RetainedRefWrapper<T>(o);
}
template <typename T>
inline internal::RetainedRefWrapper<T> RetainedRef(scoped_refptr<T> o) {
  return internal::RetainedRefWrapper<T>(std::move(o));
}

// The callback owns `o`, deletes it with its bound state (whether or not it
// ran) and passes it on as a raw pointer.
template <typename T>
inline internal::OwnedWrapper<T> Owned(T* o) {
  return internal::OwnedWrapper<T>(o);
}
template <typename T, typename Deleter>
inline internal::OwnedWrapper<T, Deleter> Owned(std::unique_ptr<T, Deleter>&& ptr) {
  return internal::OwnedWrapper<T, Deleter>(std::move(ptr));
}

// Hands a move-only value to a RepeatingCallback's functor by value; the
// callback can then run only once.
template <typename T, std::enable_if_t<!std::is_lvalue_reference_v<T>>* = nullptr>
inline internal::PassedWrapper<T> Passed(T&& scoper) {
  return internal::PassedWrapper<T>(std::move(scoper));
}
template <typename T>
inline internal::PassedWrapper<T> Passed(T* scoper) {
  return internal::PassedWrapper<T>(std::move(*scoper));
}

// Drops the functor's result so it fits a void callback.
template <typename T>
inline internal::IgnoreResultHelper<std::decay_t<T>> IgnoreResult(T&& data) {
  return internal::IgnoreResultHelper<std::decay_t<T>>(std::forward<T>(data));
}

}  // namespace base

#endif  // BASE_FUNCTIONAL_BIND_H_
