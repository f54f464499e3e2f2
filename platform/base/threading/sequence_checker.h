#ifndef BASE_THREADING_SEQUENCE_CHECKER_H_
#define BASE_THREADING_SEQUENCE_CHECKER_H_

#include <mutex>

#include "base/base_export.h"
#include "base/check.h"
#include "base/dcheck_is_on.h"
#include "base/sequence_token.h"
#include "base/threading/platform_thread.h"

namespace base {

// Checks that an object is used on one sequence. It binds to the sequence
// (or, outside any sequence, the thread) of its construction or of the
// first call after DetachFromSequence(). A call is valid when it runs in the
// bound sequence, or on the bound thread while either side has no sequence.
class BASE_EXPORT SequenceCheckerImpl {
 public:
  SequenceCheckerImpl();
  SequenceCheckerImpl(const SequenceCheckerImpl&) = delete;
  SequenceCheckerImpl& operator=(const SequenceCheckerImpl&) = delete;
  ~SequenceCheckerImpl();

  bool CalledOnValidSequence() const;
  void DetachFromSequence();

 private:
  void BindToCurrent() const;

  mutable std::mutex mutex_;
  mutable bool bound_ = false;
  mutable SequenceToken sequence_token_;
  mutable PlatformThreadId thread_id_ = kInvalidThreadId;
};

// Compiles away without DCHECKs.
class SequenceCheckerDoNothing {
 public:
  SequenceCheckerDoNothing() = default;
  bool CalledOnValidSequence() const { return true; }
  void DetachFromSequence() {}
};

#if DCHECK_IS_ON()
using SequenceChecker = SequenceCheckerImpl;
#else
using SequenceChecker = SequenceCheckerDoNothing;
#endif

}  // namespace base

#if DCHECK_IS_ON()
#define SEQUENCE_CHECKER(name) ::base::SequenceChecker name
#define DCHECK_CALLED_ON_VALID_SEQUENCE(name, ...) \
  DCHECK((name).CalledOnValidSequence()) __VA_OPT__(<<) __VA_ARGS__
#define DETACH_FROM_SEQUENCE(name) (name).DetachFromSequence()
#else
#define SEQUENCE_CHECKER(name) static_assert(true, "")
#define DCHECK_CALLED_ON_VALID_SEQUENCE(name, ...) DCHECK(true) __VA_OPT__(<<) __VA_ARGS__
#define DETACH_FROM_SEQUENCE(name)
#endif

#endif  // BASE_THREADING_SEQUENCE_CHECKER_H_
