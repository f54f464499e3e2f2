/*
 * Carries hints from the calling thread to the one observer of a mailbox. A hint is posted to the
 * stored task runner, where OnPromotionHint looks up the entry, records the new state and calls
 * the observer. One lock guards the runner and the map, and it is released before posting and
 * before calling out.
 */
#include "components/zell/service/gl/overlay_state_service.h"

#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/no_destructor.h"

namespace zell {

// static
OverlayStateService* OverlayStateService::GetInstance() {
  static base::NoDestructor<OverlayStateService> instance;
  return instance.get();
}

OverlayStateService::OverlayStateService() = default;
OverlayStateService::~OverlayStateService() = default;

void OverlayStateService::Initialize(scoped_refptr<base::SequencedTaskRunner> task_runner) {
  CHECK(task_runner);
  base::AutoLock lock(lock_);
  if (!task_runner_)
    task_runner_ = std::move(task_runner);
}

bool OverlayStateService::IsInitialized() const {
  base::AutoLock lock(lock_);
  return !!task_runner_;
}

void OverlayStateService::SetPromotionHint(const gpu::Mailbox& mailbox, bool promoted) {
  scoped_refptr<base::SequencedTaskRunner> task_runner;
  {
    // Takes its own reference, so a reset after this block cannot pull the runner away from the
    // post below.
    base::AutoLock lock(lock_);
    task_runner = task_runner_;
  }
  if (!task_runner)
    return;
  // The instance is never destroyed.
  task_runner->PostTask(FROM_HERE, base::BindOnce(&OverlayStateService::OnPromotionHint,
                                                  base::Unretained(this), mailbox, promoted));
}

void OverlayStateService::AddObserver(const gpu::Mailbox& mailbox,
                                      PromotionHintObserver* observer) {
  DCHECK(observer);
  base::AutoLock lock(lock_);
  // The state starts empty even when an observer is replaced, so the newcomer hears the next hint
  // whatever its value.
  entries_[mailbox] = Entry{observer, std::nullopt};
}

void OverlayStateService::RemoveObserver(const gpu::Mailbox& mailbox,
                                         PromotionHintObserver* observer) {
  base::AutoLock lock(lock_);
  auto it = entries_.find(mailbox);
  if (it != entries_.end() && it->second.observer == observer)
    entries_.erase(it);
}

std::optional<bool> OverlayStateService::GetPromotionHint(const gpu::Mailbox& mailbox) const {
  base::AutoLock lock(lock_);
  auto it = entries_.find(mailbox);
  // Empty also for an observed mailbox that has had no hint yet.
  return it == entries_.end() ? std::nullopt : it->second.promoted;
}

void OverlayStateService::OnPromotionHint(const gpu::Mailbox& mailbox, bool promoted) {
  PromotionHintObserver* observer = nullptr;
  {
    base::AutoLock lock(lock_);
    auto it = entries_.find(mailbox);
    // An empty optional equals neither true nor false, so a first hint of false still gets
    // through.
    if (it == entries_.end() || it->second.promoted == promoted)
      return;
    it->second.promoted = promoted;
    observer = it->second.observer;
  }
  // Outside the lock: the observer may remove itself.
  observer->OnPromotionHint(promoted);
}

}  // namespace zell
