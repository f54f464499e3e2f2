#ifndef BASE_SEQUENCE_TOKEN_H_
#define BASE_SEQUENCE_TOKEN_H_

#include <cstdint>

#include "base/base_export.h"

namespace base {

// Names a sequence: tasks that carry the same token never run at the same
// time and run in posting order. A thread outside any sequence has an
// invalid token.
class BASE_EXPORT SequenceToken {
 public:
  SequenceToken() = default;
  SequenceToken(const SequenceToken&) = default;
  SequenceToken& operator=(const SequenceToken&) = default;

  static SequenceToken Create();
  // The token of the sequence whose task runs on this thread, or of the
  // thread's own sequence for a thread that runs one.
  static SequenceToken GetForCurrentThread();

  bool IsValid() const { return token_ != kInvalid; }
  int64_t ToInternalValue() const { return token_; }

  friend bool operator==(const SequenceToken& a, const SequenceToken& b) {
    return a.IsValid() && a.token_ == b.token_;
  }
  friend bool operator!=(const SequenceToken& a, const SequenceToken& b) { return !(a == b); }

 private:
  static constexpr int64_t kInvalid = -1;
  explicit SequenceToken(int64_t token) : token_(token) {}
  int64_t token_ = kInvalid;
};

namespace internal {

// Makes `token` the current thread's sequence token for the scope.
class BASE_EXPORT ScopedSetSequenceTokenForCurrentThread {
 public:
  explicit ScopedSetSequenceTokenForCurrentThread(const SequenceToken& token);
  ScopedSetSequenceTokenForCurrentThread(const ScopedSetSequenceTokenForCurrentThread&) = delete;
  ScopedSetSequenceTokenForCurrentThread& operator=(const ScopedSetSequenceTokenForCurrentThread&) =
      delete;
  ~ScopedSetSequenceTokenForCurrentThread();

 private:
  const SequenceToken previous_;
};

}  // namespace internal
}  // namespace base

#endif  // BASE_SEQUENCE_TOKEN_H_
