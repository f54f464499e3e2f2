/*
 * Implements endpoint handles as a reference to a locked, ref-counted state plus a side number, 0
 * or 1. The two handles of a pending pair share one state and may live on different sequences, so
 * closing or associating one side changes the state under the lock and wakes the other side's
 * waiter by posting its handler. Once a controller is set it stays set, and closing a handle then
 * goes through the controller instead.
 */
#include "wirra/public/cpp/bindings/scoped_interface_endpoint_handle.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "base/task/sequenced_task_runner.h"
#include "wirra/public/cpp/bindings/message.h"

namespace wirra {
namespace internal {

// What the two handles of a pair share.
class EndpointHandleState : public base::RefCountedThreadSafe<EndpointHandleState> {
 public:
  // Guards all the fields below, which either side may touch from its own sequence.
  base::Lock lock;
  scoped_refptr<AssociatedGroupController> controller;  // Null while pending.
  uint32_t id = kInvalidInterfaceId;
  // Indexed by side, like |waiter|. True also for a side that has no local handle.
  bool closed[2] = {false, false};
  struct Waiter {
    scoped_refptr<base::SequencedTaskRunner> runner;
    base::OnceClosure handler;

    // Posts the handler. Called once the lock is released: a refused task
    // is destroyed at once.
    void Post() && {
      // A default-constructed Waiter has neither, so posting an empty one does nothing.
      if (handler && runner)
        runner->PostTask(FROM_HERE, std::move(handler));
    }
  } waiter[2];

 private:
  friend class base::RefCountedThreadSafe<EndpointHandleState>;
  ~EndpointHandleState() = default;
};

}  // namespace internal

void ScopedInterfaceEndpointHandle::CreatePairPendingAssociation(
    ScopedInterfaceEndpointHandle* handle0,
    ScopedInterfaceEndpointHandle* handle1) {
  auto state = base::MakeRefCounted<internal::EndpointHandleState>();
  *handle0 = ScopedInterfaceEndpointHandle(state, 0);
  *handle1 = ScopedInterfaceEndpointHandle(std::move(state), 1);
}

ScopedInterfaceEndpointHandle ScopedInterfaceEndpointHandle::CreateAssociated(
    scoped_refptr<AssociatedGroupController> controller,
    uint32_t id) {
  auto state = base::MakeRefCounted<internal::EndpointHandleState>();
  state->controller = std::move(controller);
  state->id = id;
  // Only side 0 gets a handle here; the peer is reached through the controller.
  state->closed[1] = true;
  return ScopedInterfaceEndpointHandle(std::move(state), 0);
}

ScopedInterfaceEndpointHandle::ScopedInterfaceEndpointHandle() = default;

ScopedInterfaceEndpointHandle::ScopedInterfaceEndpointHandle(
    scoped_refptr<internal::EndpointHandleState> state,
    int side)
    : state_(std::move(state)), side_(side) {}

ScopedInterfaceEndpointHandle::ScopedInterfaceEndpointHandle(
    ScopedInterfaceEndpointHandle&& other) noexcept
    : state_(std::move(other.state_)), side_(other.side_) {}

ScopedInterfaceEndpointHandle& ScopedInterfaceEndpointHandle::operator=(
    ScopedInterfaceEndpointHandle&& other) noexcept {
  // Without this test, a self-move would close the handle's own endpoint. Otherwise the endpoint
  // held so far is closed before the new one is taken.
  if (this != &other) {
    reset();
    state_ = std::move(other.state_);
    side_ = other.side_;
  }
  return *this;
}

ScopedInterfaceEndpointHandle::~ScopedInterfaceEndpointHandle() {
  reset();
}

bool ScopedInterfaceEndpointHandle::pending_association() const {
  if (!state_)
    return false;
  base::AutoLock guard(state_->lock);
  // False is final for a valid handle, but true may be outdated once the lock is released, as the
  // peer can be associated from another sequence.
  return !state_->controller;
}

uint32_t ScopedInterfaceEndpointHandle::id() const {
  if (!state_)
    return kInvalidInterfaceId;
  base::AutoLock guard(state_->lock);
  return state_->id;
}

scoped_refptr<AssociatedGroupController> ScopedInterfaceEndpointHandle::group_controller() const {
  if (!state_)
    return nullptr;
  base::AutoLock guard(state_->lock);
  return state_->controller;
}

bool ScopedInterfaceEndpointHandle::peer_closed_before_association() const {
  if (!state_)
    return false;
  base::AutoLock guard(state_->lock);
  return !state_->controller && state_->closed[1 - side_];
}

void ScopedInterfaceEndpointHandle::reset() {
  ResetInternal(std::nullopt);
}

void ScopedInterfaceEndpointHandle::ResetWithReason(uint32_t custom_reason,
                                                    const std::string& description) {
  ResetInternal(DisconnectReason{custom_reason, description});
}

void ScopedInterfaceEndpointHandle::ResetInternal(const std::optional<DisconnectReason>& reason) {
  if (!state_)
    return;
  // Taking the reference out first makes the handle invalid at once, so a repeated reset does
  // nothing. The local reference also keeps the lock alive until the guard has released it.
  scoped_refptr<internal::EndpointHandleState> state = std::move(state_);
  scoped_refptr<AssociatedGroupController> controller;
  uint32_t id;
  // Handlers are dropped and posted outside the lock.
  internal::EndpointHandleState::Waiter dropped;
  internal::EndpointHandleState::Waiter woken;
  {
    base::AutoLock guard(state->lock);
    state->closed[side_] = true;
    dropped = std::exchange(state->waiter[side_], {});
    controller = state->controller;
    id = state->id;
    // While pending, no controller can report the closure, so the peer's waiter is woken directly;
    // |reason| goes only to a controller.
    if (!controller)
      woken = std::exchange(state->waiter[1 - side_], {});
  }
  std::move(woken).Post();
  // Called without the lock, which is not recursive, so the controller can use handles that share
  // this state.
  if (controller)
    controller->CloseEndpointHandle(id, reason);
}

void ScopedInterfaceEndpointHandle::SetAssociationEventHandler(base::OnceClosure handler) {
  if (!state_)
    return;
  // Handlers are dropped and posted outside the lock.
  internal::EndpointHandleState::Waiter dropped;
  internal::EndpointHandleState::Waiter woken;
  {
    base::AutoLock guard(state_->lock);
    auto& waiter = state_->waiter[side_];
    dropped = std::exchange(waiter, {base::SequencedTaskRunner::GetCurrentDefault(),
                                     std::move(handler)});
    // The event may have happened already. The handler just stored is then taken back and posted,
    // not run inline, so the caller never sees it run during this call.
    if (state_->controller || state_->closed[1 - side_])
      woken = std::exchange(waiter, {});
  }
  std::move(woken).Post();
}

bool ScopedInterfaceEndpointHandle::AssociateAndRelease(
    scoped_refptr<AssociatedGroupController> controller,
    uint32_t id) {
  scoped_refptr<internal::EndpointHandleState> state = std::move(state_);
  if (!state)
    return false;
  // Handlers are dropped and posted outside the lock.
  internal::EndpointHandleState::Waiter dropped;
  internal::EndpointHandleState::Waiter woken;
  bool peer_open;
  {
    base::AutoLock guard(state->lock);
    // An association is made at most once; a second attempt leaves the first controller and id in
    // place.
    if (state->controller)
      return false;
    state->controller = std::move(controller);
    state->id = id;
    // This side now lives on the wire; the peer side is the local endpoint.
    state->closed[side_] = true;
    dropped = std::exchange(state->waiter[side_], {});
    const int peer = 1 - side_;
    // If side 1 is sent, waiter[0] is posted and the result is !closed[0]. A peer that closed
    // earlier dropped its own waiter, so nothing is posted and the result is false. The sent
    // side's handler is discarded without running.
    woken = std::exchange(state->waiter[peer], {});
    peer_open = !state->closed[peer];
  }
  std::move(woken).Post();
  return peer_open;
}

}  // namespace wirra
