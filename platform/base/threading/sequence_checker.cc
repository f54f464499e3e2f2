/*
 * Remembers the sequence token and thread id of the first use and compares later callers with them
 * under mutex_.
 */
#include "base/threading/sequence_checker.h"

namespace base {

SequenceCheckerImpl::SequenceCheckerImpl() {
  BindToCurrent();
}

SequenceCheckerImpl::~SequenceCheckerImpl() = default;

// Const because CalledOnValidSequence binds lazily; after construction, call it with mutex_ held.
void SequenceCheckerImpl::BindToCurrent() const {
  bound_ = true;
  sequence_token_ = SequenceToken::GetForCurrentThread();
  thread_id_ = PlatformThread::CurrentId();
}

bool SequenceCheckerImpl::CalledOnValidSequence() const {
  std::lock_guard<std::mutex> guard(mutex_);
  if (!bound_) {
    BindToCurrent();
    return true;
  }
  const SequenceToken current = SequenceToken::GetForCurrentThread();
  // Tokens decide when both exist, so a sequence that moves from one worker thread to another
  // still passes.
  if (sequence_token_.IsValid() && current.IsValid())
    return sequence_token_ == current;
  return thread_id_ == PlatformThread::CurrentId();
}

void SequenceCheckerImpl::DetachFromSequence() {
  std::lock_guard<std::mutex> guard(mutex_);
  // The old token and id stay but are ignored until the next check overwrites them.
  bound_ = false;
}

}  // namespace base
