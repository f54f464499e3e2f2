#ifndef BASE_FUNCTIONAL_CANCELABLE_CALLBACK_H_
#define BASE_FUNCTIONAL_CANCELABLE_CALLBACK_H_

#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"

// Wraps a callback so that the callbacks handed out by callback() can be
// cancelled later: after Cancel(), Reset() or destruction of the wrapper they
// do nothing when run (and report IsCancelled()). Use on one sequence.
//
//   base::CancelableOnceClosure timeout(base::BindOnce(&Foo::OnTimeout, ...));
//   task_runner->PostDelayedTask(FROM_HERE, timeout.callback(), delay);
//   ...
//   timeout.Cancel();  // The posted task becomes a no-op.

namespace base {
namespace internal {

template <typename CallbackType>
class CancelableCallbackImpl;

template <template <typename> class CallbackTemplate, typename... Args>
class CancelableCallbackImpl<CallbackTemplate<void(Args...)>> {
 public:
  using CallbackType = CallbackTemplate<void(Args...)>;
  static constexpr bool kIsOnce = IsOnceCallback<CallbackType>::value;

  CancelableCallbackImpl() = default;
  explicit CancelableCallbackImpl(CallbackType callback) : callback_(std::move(callback)) {}
  CancelableCallbackImpl(const CancelableCallbackImpl&) = delete;
  CancelableCallbackImpl& operator=(const CancelableCallbackImpl&) = delete;
  ~CancelableCallbackImpl() = default;

  // Makes every callback handed out so far a no-op and drops the wrapped one.
  void Cancel() {
    weak_ptr_factory_.InvalidateWeakPtrs();
    callback_.Reset();
  }

  // True when there is no wrapped callback (cancelled, never set, or, for the
  // once form, already run).
  bool IsCancelled() const { return callback_.is_null(); }

  // Cancels, then wraps `callback`.
  void Reset(CallbackType callback) {
    Cancel();
    callback_ = std::move(callback);
  }

  // A callback that forwards to the wrapped one while it is not cancelled;
  // null when nothing is wrapped.
  CallbackType callback() const {
    if (!callback_) return CallbackType();
    if constexpr (kIsOnce) {
      return BindOnce(&CancelableCallbackImpl::ForwardOnce, weak_ptr_factory_.GetWeakPtr());
    } else {
      return BindRepeating(&CancelableCallbackImpl::ForwardRepeating,
                           weak_ptr_factory_.GetWeakPtr());
    }
  }

 private:
  void ForwardOnce(Args... args) {
    // Invalidate the other handed-out copies: a once callback runs once.
    weak_ptr_factory_.InvalidateWeakPtrs();
    std::move(callback_).Run(std::forward<Args>(args)...);
  }
  void ForwardRepeating(Args... args) { callback_.Run(std::forward<Args>(args)...); }

  CallbackType callback_;
  WeakPtrFactory<CancelableCallbackImpl> weak_ptr_factory_{this};
};

}  // namespace internal

template <typename Signature>
using CancelableOnceCallback = internal::CancelableCallbackImpl<OnceCallback<Signature>>;
using CancelableOnceClosure = CancelableOnceCallback<void()>;

template <typename Signature>
using CancelableRepeatingCallback = internal::CancelableCallbackImpl<RepeatingCallback<Signature>>;
using CancelableRepeatingClosure = CancelableRepeatingCallback<void()>;

}  // namespace base

#endif  // BASE_FUNCTIONAL_CANCELABLE_CALLBACK_H_
