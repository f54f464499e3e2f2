#include "gpu/shared_context_state.h"

#include <algorithm>
#include <utility>

#include "base/check.h"
#include "kelvar/gpu/zkx_direct_context.h"

namespace gpu {

SharedContextState::SharedContextState(scoped_refptr<MemoryTracker> memory_tracker)
    : memory_tracker_(std::move(memory_tracker)) {}

SharedContextState::~SharedContextState() {
  DCHECK(observers_.empty()) << "shared context destroyed with context-lost observers";
}

bool SharedContextState::InitializeZkxContext() {
  if (context_lost())
    return false;
  if (!zkx_context_)
    zkx_context_ = ZkxDirectContext::MakeInProcess();
  return static_cast<bool>(zkx_context_);
}

bool SharedContextState::MakeCurrent(bool needs_gl) {
  bool fails;
  {
    base::AutoLock lock(lock_);
    if (lost_reason_)
      return false;
    fails = make_current_fails_;
    current_ = !fails;
  }
  if (fails) {
    MarkContextLost(error::kMakeCurrentFailed);
    return false;
  }
  return true;
}

void SharedContextState::ReleaseCurrent() {
  base::AutoLock lock(lock_);
  current_ = false;
}

bool SharedContextState::IsCurrent() const {
  base::AutoLock lock(lock_);
  return current_;
}

void SharedContextState::MarkContextLost(error::ContextLostReason reason) {
  std::vector<ContextLostObserver*> observers;
  {
    base::AutoLock lock(lock_);
    if (lost_reason_)
      return;
    lost_reason_ = reason;
    current_ = false;
    observers = observers_;
  }
  for (ContextLostObserver* observer : observers)
    observer->OnContextLost();
}

bool SharedContextState::context_lost() const {
  base::AutoLock lock(lock_);
  return lost_reason_.has_value();
}

std::optional<error::ContextLostReason> SharedContextState::context_lost_reason() const {
  base::AutoLock lock(lock_);
  return lost_reason_;
}

bool SharedContextState::need_context_state_reset() const {
  base::AutoLock lock(lock_);
  return need_context_state_reset_;
}

void SharedContextState::set_need_context_state_reset(bool reset) {
  base::AutoLock lock(lock_);
  need_context_state_reset_ = reset;
}

void SharedContextState::AddContextLostObserver(ContextLostObserver* observer) {
  CHECK(observer);
  base::AutoLock lock(lock_);
  CHECK(std::find(observers_.begin(), observers_.end(), observer) == observers_.end());
  observers_.push_back(observer);
}

void SharedContextState::RemoveContextLostObserver(ContextLostObserver* observer) {
  base::AutoLock lock(lock_);
  auto it = std::find(observers_.begin(), observers_.end(), observer);
  CHECK(it != observers_.end()) << "removing a context-lost observer that was not added";
  observers_.erase(it);
}

void SharedContextState::set_make_current_fails_for_testing(bool fails) {
  base::AutoLock lock(lock_);
  make_current_fails_ = fails;
}

}  // namespace gpu
