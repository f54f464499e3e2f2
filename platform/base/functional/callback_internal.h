#ifndef BASE_FUNCTIONAL_CALLBACK_INTERNAL_H_
#define BASE_FUNCTIONAL_CALLBACK_INTERNAL_H_

#include "base/base_export.h"
#include "base/memory/ref_counted.h"

namespace base {
namespace internal {

// The type-erased, ref-counted state behind a callback: the functor, the bound
// arguments and the function that invokes them. Copies of a RepeatingCallback
// share one state; the state is destroyed (with its bound arguments) when the
// last callback referring to it goes away or a OnceCallback has run.
class BASE_EXPORT BindStateBase : public RefCountedThreadSafe<BindStateBase> {
 public:
  // Stores a function pointer of the callback's exact invoke signature,
  // `R (*)(BindStateBase*, Args&&...)`; the callback casts it back.
  using InvokeFuncStorage = void (*)();

  BindStateBase(const BindStateBase&) = delete;
  BindStateBase& operator=(const BindStateBase&) = delete;

  InvokeFuncStorage polymorphic_invoke() const { return polymorphic_invoke_; }

  // True when running would certainly do nothing (e.g. the WeakPtr receiver
  // is gone). Call on the sequence the callback runs on.
  virtual bool IsCancelled() const { return false; }
  // False when the callback is certainly cancelled; safe from any sequence.
  virtual bool MaybeValid() const { return true; }

 protected:
  explicit BindStateBase(InvokeFuncStorage polymorphic_invoke)
      : polymorphic_invoke_(polymorphic_invoke) {}
  virtual ~BindStateBase() = default;

 private:
  friend class RefCountedThreadSafe<BindStateBase>;
  const InvokeFuncStorage polymorphic_invoke_;
};

}  // namespace internal
}  // namespace base

#endif  // BASE_FUNCTIONAL_CALLBACK_INTERNAL_H_
