/*
 * Holds back callbacks until sync tokens are released. Waiters are parked per command stream by
 * release count and leave when the stream releases their count, is destroyed, or has no earlier
 * work left that could release it. That last test comes from the order data: each sequence queues
 * numbers drawn from one counter in the manager and retires them front first, re-examining its
 * streams' waiters as it does. Code that lets waiters go moves their callbacks into a local vector
 * under the manager's lock and runs them after dropping it, since a callback may call back into
 * these classes.
 */
#include "gpu/sync_point_manager.h"

#include <algorithm>

#include "base/check.h"
#include "base/check_op.h"
#include "base/functional/bind.h"
#include "base/location.h"

namespace gpu {

// SyncPointOrderData ---------------------------------------------------------

SyncPointOrderData::SyncPointOrderData(SyncPointManager* manager,
                                       SequenceId sequence_id)
    : manager_(manager), sequence_id_(sequence_id) {}

SyncPointOrderData::~SyncPointOrderData() = default;

// The counter is shared by all sequences of the manager, which makes numbers of different
// sequences comparable. With the counter at 6, the call queues and returns 7. Counting starts at
// 1, which leaves 0 free to mean none.
uint32_t SyncPointOrderData::GenerateUnprocessedOrderNumber() {
  // Tested before the lock as well, because the lock belongs to the manager, which may be gone
  // once this object is destroyed.
  if (destroyed())
    return 0;
  base::AutoLock lock(manager_->lock_);
  // Destroy() sets the flag before it takes the lock, so a check under the
  // lock sees a concurrent Destroy().
  if (destroyed())
    return 0;
  CHECK_LT(manager_->last_order_num_, SyncPointManager::kMaxOrderNum)
      << "order numbers exhausted";
  const uint32_t order_num = ++manager_->last_order_num_;
  unprocessed_.push_back(order_num);
  unprocessed_order_num_ = order_num;
  return order_num;
}

// Marks the front number as current but leaves it in the queue until FinishProcessingOrderNumber()
// pops it, so work in progress still counts as able to release a token.
void SyncPointOrderData::BeginProcessingOrderNumber(uint32_t order_num) {
  if (destroyed())
    return;
  base::AutoLock lock(manager_->lock_);
  if (destroyed())
    return;
  CHECK_EQ(current_order_num_, 0u) << "order number already in progress";
  CHECK(!unprocessed_.empty() && unprocessed_.front() == order_num)
      << "order number " << order_num << " processed out of order";
  current_order_num_ = order_num;
}

void SyncPointOrderData::FinishProcessingOrderNumber(uint32_t order_num) {
  if (destroyed())
    return;
  std::vector<base::OnceClosure> released;
  {
    base::AutoLock lock(manager_->lock_);
    if (destroyed())
      return;
    CHECK_EQ(current_order_num_, order_num) << "order number not in progress";
    // Pop before the waiters are examined, since the test reads the new front. With 4 and 9
    // queued, finishing 4 leaves 9: a waiter numbered 6 is let go, one numbered 12 stays.
    unprocessed_.pop_front();
    processed_order_num_ = order_num;
    current_order_num_ = 0;
    for (SyncPointClientState* client_state : client_states_)
      client_state->TakeUnsatisfiableWaitersLocked(&released);
  }
  SyncPointManager::RunAll(std::move(released));
}

uint32_t SyncPointOrderData::processed_order_num() const {
  base::AutoLock lock(manager_->lock_);
  return processed_order_num_;
}

uint32_t SyncPointOrderData::unprocessed_order_num() const {
  base::AutoLock lock(manager_->lock_);
  return unprocessed_order_num_;
}

uint32_t SyncPointOrderData::current_order_num() const {
  base::AutoLock lock(manager_->lock_);
  return current_order_num_;
}

bool SyncPointOrderData::IsProcessingOrderNumber() const {
  return current_order_num() != 0;
}

void SyncPointOrderData::Destroy() {
  // The exchange lets one caller through. Setting the flag first also makes
  // CanStillReleaseBeforeLocked() answer false below, so every waiter on this sequence's streams
  // is taken out.
  if (destroyed_.exchange(true, std::memory_order_acq_rel))
    return;
  std::vector<base::OnceClosure> released;
  scoped_refptr<SyncPointOrderData> self_ref;
  {
    base::AutoLock lock(manager_->lock_);
    unprocessed_.clear();
    current_order_num_ = 0;
    for (SyncPointClientState* client_state : client_states_)
      client_state->TakeUnsatisfiableWaitersLocked(&released);
    auto it = manager_->order_data_.find(sequence_id_);
    if (it != manager_->order_data_.end()) {
      // The map may hold the last reference. Moving it to self_ref, declared outside the locked
      // block, keeps this object alive until the callbacks have run.
      self_ref = std::move(it->second);
      manager_->order_data_.erase(it);
    }
  }
  SyncPointManager::RunAll(std::move(released));
}

bool SyncPointOrderData::CanStillReleaseBeforeLocked(
    uint32_t wait_order_num) const {
  manager_->lock_.AssertAcquired();
  // Comes before the counter comparison, so that even the largest wait number is refused once the
  // sequence is gone.
  if (destroyed())
    return false;
  // Work numbered later than anything handed out so far may still be
  // preceded by new work of this sequence.
  if (wait_order_num > manager_->last_order_num_)
    return true;
  // Numbers are queued in rising order, so the front is the earliest work left and one comparison
  // is enough. With 4 in front, a release can still precede work 6 but not work 3; an empty queue
  // answers false.
  return !unprocessed_.empty() && unprocessed_.front() < wait_order_num;
}

// SyncPointClientState -------------------------------------------------------

SyncPointClientState::SyncPointClientState(
    SyncPointManager* manager,
    scoped_refptr<SyncPointOrderData> order_data,
    CommandBufferNamespace namespace_id,
    CommandBufferId command_buffer_id)
    : manager_(manager),
      order_data_(std::move(order_data)),
      namespace_id_(namespace_id),
      command_buffer_id_(command_buffer_id) {}

SyncPointClientState::~SyncPointClientState() = default;

void SyncPointClientState::ReleaseFenceSync(uint64_t release) {
  if (destroyed_.load(std::memory_order_acquire))
    return;
  std::vector<base::OnceClosure> released;
  {
    base::AutoLock lock(manager_->lock_);
    if (release <= released_)
      return;
    released_ = release;
    // upper_bound finds the first waiter above the count. With waiters at 1, 2, 2 and 5, releasing
    // 3 moves out the first three in that order and keeps 5.
    auto end = waiters_.upper_bound(release);
    for (auto it = waiters_.begin(); it != end; ++it)
      released.push_back(std::move(it->second.callback));
    waiters_.erase(waiters_.begin(), end);
  }
  SyncPointManager::RunAll(std::move(released));
}

bool SyncPointClientState::IsFenceSyncReleased(uint64_t release) const {
  return release <= released_fence_sync();
}

uint64_t SyncPointClientState::released_fence_sync() const {
  base::AutoLock lock(manager_->lock_);
  return released_;
}

void SyncPointClientState::Destroy() {
  if (destroyed_.exchange(true, std::memory_order_acq_rel))
    return;
  std::vector<base::OnceClosure> released;
  scoped_refptr<SyncPointClientState> self_ref;
  {
    base::AutoLock lock(manager_->lock_);
    for (auto& [release, waiter] : waiters_)
      released.push_back(std::move(waiter.callback));
    waiters_.clear();
    // The order data holds a bare pointer to this object and follows it when a number finishes or
    // the sequence is destroyed, so the pointer must go before the object can die.
    std::erase(order_data_->client_states_, this);
    auto it = manager_->client_states_.find(
        {namespace_id_, command_buffer_id_.GetUnsafeValue()});
    // Matching the object as well as the key leaves another state under the same key registered.
    // As in the order data, self_ref puts off a possible deletion until the callbacks have run.
    if (it != manager_->client_states_.end() && it->second.get() == this) {
      self_ref = std::move(it->second);
      manager_->client_states_.erase(it);
    }
  }
  SyncPointManager::RunAll(std::move(released));
}

// Leaves released_ alone: these waiters are let go without their count having been reached, so
// IsSyncTokenReleased() can still answer false for the token afterwards.
void SyncPointClientState::TakeUnsatisfiableWaitersLocked(
    std::vector<base::OnceClosure>* out) {
  manager_->lock_.AssertAcquired();
  for (auto it = waiters_.begin(); it != waiters_.end();) {
    if (order_data_->CanStillReleaseBeforeLocked(it->second.wait_order_num)) {
      ++it;
      continue;
    }
    out->push_back(std::move(it->second.callback));
    it = waiters_.erase(it);
  }
}

// ScopedSyncPointClientState -------------------------------------------------

ScopedSyncPointClientState::ScopedSyncPointClientState(
    scoped_refptr<SyncPointClientState> client_state)
    : client_state_(std::move(client_state)) {}

ScopedSyncPointClientState::ScopedSyncPointClientState(
    ScopedSyncPointClientState&& other)
    : client_state_(std::move(other.client_state_)) {}

ScopedSyncPointClientState& ScopedSyncPointClientState::operator=(
    ScopedSyncPointClientState&& other) {
  if (this != &other) {
    // Destroys the state held so far, running its pending waiters on this thread. Overwriting the
    // pointer alone would drop a reference but leave the stream registered.
    Reset();
    client_state_ = std::move(other.client_state_);
  }
  return *this;
}

ScopedSyncPointClientState::~ScopedSyncPointClientState() {
  Reset();
}

void ScopedSyncPointClientState::Reset() {
  if (!client_state_)
    return;
  client_state_->Destroy();
  client_state_ = nullptr;
}

// SyncPointManager -----------------------------------------------------------

SyncPointManager::SyncPointManager() = default;

// Both kinds of object keep a bare pointer to the manager. Dropping outside references does not
// empty the maps, which hold their own until Destroy() is called on each object.
SyncPointManager::~SyncPointManager() {
  base::AutoLock lock(lock_);
  CHECK(order_data_.empty()) << "order data outlives the sync point manager";
  CHECK(client_states_.empty())
      << "client state outlives the sync point manager";
}

scoped_refptr<SyncPointOrderData> SyncPointManager::CreateSyncPointOrderData() {
  base::AutoLock lock(lock_);
  const SequenceId sequence_id = sequence_id_generator_.GenerateNextId();
  scoped_refptr<SyncPointOrderData> order_data(
      new SyncPointOrderData(this, sequence_id));
  order_data_.emplace(sequence_id, order_data);
  return order_data;
}

scoped_refptr<SyncPointClientState> SyncPointManager::CreateSyncPointClientState(
    CommandBufferNamespace namespace_id,
    CommandBufferId command_buffer_id,
    SequenceId sequence_id) {
  CHECK(namespace_id != CommandBufferNamespace::kInvalid)
      << "client state needs a valid namespace";
  CHECK(!command_buffer_id.is_null()) << "client state needs a command buffer id";
  base::AutoLock lock(lock_);
  auto order_it = order_data_.find(sequence_id);
  CHECK(order_it != order_data_.end())
      << "client state on an unknown sequence " << sequence_id.GetUnsafeValue();
  const StreamKey key{namespace_id, command_buffer_id.GetUnsafeValue()};
  CHECK(!client_states_.contains(key))
      << "client state for " << namespace_id << " 0x" << std::hex
      << command_buffer_id.GetUnsafeValue() << " already exists";
  scoped_refptr<SyncPointClientState> client_state(new SyncPointClientState(
      this, order_it->second, namespace_id, command_buffer_id));
  // A bare pointer in this direction, as the client state already holds a counted reference to the
  // order data; counting both ways would form a cycle.
  order_it->second->client_states_.push_back(client_state.get());
  client_states_.emplace(key, client_state);
  return client_state;
}

SyncPointClientState* SyncPointManager::FindClientStateLocked(
    const SyncToken& token) const {
  lock_.AssertAcquired();
  auto it = client_states_.find(
      {token.namespace_id(), token.command_buffer_id().GetUnsafeValue()});
  return it == client_states_.end() ? nullptr : it->second.get();
}

bool SyncPointManager::IsSyncTokenReleased(const SyncToken& sync_token) {
  if (!sync_token.HasData())
    return true;
  base::AutoLock lock(lock_);
  SyncPointClientState* client_state = FindClientStateLocked(sync_token);
  return !client_state || sync_token.release_count() <= client_state->released_;
}

SequenceId SyncPointManager::GetSyncTokenReleaseSequenceId(
    const SyncToken& sync_token) {
  if (!sync_token.HasData())
    return SequenceId();
  base::AutoLock lock(lock_);
  SyncPointClientState* client_state = FindClientStateLocked(sync_token);
  return client_state ? client_state->order_data_->sequence_id() : SequenceId();
}

// Lookup, tests and queueing share one hold of the lock, so no release can slip in between and
// leave a waiter parked on a count already reached. |callback| is moved from on the queued path
// only, which lets Wait() run it after a false answer.
bool SyncPointManager::WaitImpl(const SyncToken& sync_token,
                                uint32_t wait_order_num,
                                base::OnceClosure& callback) {
  if (!sync_token.HasData())
    return false;
  base::AutoLock lock(lock_);
  SyncPointClientState* client_state = FindClientStateLocked(sync_token);
  if (!client_state || sync_token.release_count() <= client_state->released_)
    return false;
  if (!client_state->order_data_->CanStillReleaseBeforeLocked(wait_order_num))
    return false;
  client_state->waiters_.emplace(
      sync_token.release_count(),
      SyncPointClientState::Waiter{wait_order_num, std::move(callback)});
  return true;
}

bool SyncPointManager::Wait(const SyncToken& sync_token,
                            SequenceId waiting_sequence_id,
                            uint32_t wait_order_num,
                            base::OnceClosure callback) {
  (void)waiting_sequence_id;
  if (WaitImpl(sync_token, wait_order_num, callback))
    return true;
  std::move(callback).Run();
  return false;
}

bool SyncPointManager::WaitNonThreadSafe(
    const SyncToken& sync_token,
    SequenceId waiting_sequence_id,
    uint32_t wait_order_num,
    scoped_refptr<base::SequencedTaskRunner> task_runner,
    base::OnceClosure callback) {
  (void)waiting_sequence_id;
  CHECK(task_runner);
  // This wrapper is what gets queued: the releasing thread runs it, and it merely posts the real
  // callback. When WaitImpl() answers false, the wrapper is destroyed with the callback still
  // inside, unrun.
  base::OnceClosure post = base::BindOnce(
      [](scoped_refptr<base::SequencedTaskRunner> runner,
         base::OnceClosure task) {
        runner->PostTask(FROM_HERE, std::move(task));
      },
      std::move(task_runner), std::move(callback));
  return WaitImpl(sync_token, wait_order_num, post);
}

uint32_t SyncPointManager::GetLastGeneratedOrderNum() const {
  base::AutoLock lock(lock_);
  return last_order_num_;
}

void SyncPointManager::RunAll(std::vector<base::OnceClosure> callbacks) {
  for (base::OnceClosure& callback : callbacks)
    std::move(callback).Run();
}

}  // namespace gpu
