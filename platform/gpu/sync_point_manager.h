#ifndef GPU_SYNC_POINT_MANAGER_H_
#define GPU_SYNC_POINT_MANAGER_H_

#include <stdint.h>

#include <atomic>
#include <deque>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/synchronization/lock.h"
#include "base/task/sequenced_task_runner.h"
#include "base/types/id_type.h"
#include "gpu/command_buffer_id.h"
#include "gpu/sync_token.h"

namespace gpu {

class SyncPointManager;

// Names one stream of ordered work (a scheduler sequence). 0 is the null id.
using SequenceId = base::IdTypeU32<class SequenceIdTag>;

// The order numbers of one sequence. Every task of the sequence takes an
// order number from the manager's global counter when it is submitted
// (GenerateUnprocessedOrderNumber), and processes it with
// BeginProcessingOrderNumber / FinishProcessingOrderNumber, in submission
// order. Order numbers let the manager tell when a wait can never be
// satisfied: a release awaited by work numbered W must come from work of the
// releasing sequence numbered below W.
//
// Thread-safe. All state is guarded by the manager's lock; after Destroy()
// the object no longer touches the manager.
class SyncPointOrderData : public base::RefCountedThreadSafe<SyncPointOrderData> {
 public:
  SyncPointOrderData(const SyncPointOrderData&) = delete;
  SyncPointOrderData& operator=(const SyncPointOrderData&) = delete;

  SequenceId sequence_id() const { return sequence_id_; }

  // Takes the next global order number and queues it as unprocessed.
  // Answers 0 after Destroy().
  uint32_t GenerateUnprocessedOrderNumber();
  // |order_num| must be the oldest unprocessed number of this sequence.
  void BeginProcessingOrderNumber(uint32_t order_num);
  // |order_num| must be the number being processed. Waits on this sequence's
  // client states that can no longer be satisfied are released here.
  void FinishProcessingOrderNumber(uint32_t order_num);

  // The last finished, the last generated and the one in progress (0: none).
  uint32_t processed_order_num() const;
  uint32_t unprocessed_order_num() const;
  uint32_t current_order_num() const;
  bool IsProcessingOrderNumber() const;

  // Drops the unprocessed numbers and unregisters from the manager. Waits on
  // this sequence's client states that are not yet satisfied are released,
  // since nothing will ever be processed for them. Calls after this are
  // no-ops.
  void Destroy();
  bool destroyed() const { return destroyed_.load(std::memory_order_acquire); }

 private:
  friend class base::RefCountedThreadSafe<SyncPointOrderData>;
  friend class SyncPointManager;
  friend class SyncPointClientState;

  SyncPointOrderData(SyncPointManager* manager, SequenceId sequence_id);
  ~SyncPointOrderData();

  // Under the manager's lock: whether a release by this sequence can still
  // come before work numbered |wait_order_num|.
  bool CanStillReleaseBeforeLocked(uint32_t wait_order_num) const;

  SyncPointManager* const manager_;
  const SequenceId sequence_id_;
  std::atomic<bool> destroyed_{false};

  // Guarded by the manager's lock.
  std::deque<uint32_t> unprocessed_;
  uint32_t processed_order_num_ = 0;
  uint32_t unprocessed_order_num_ = 0;
  uint32_t current_order_num_ = 0;
  std::vector<class SyncPointClientState*> client_states_;
};

// The release point of one command stream, (namespace, command buffer id),
// whose work runs on one sequence. ReleaseFenceSync(n) releases every sync
// token of the stream with a release count up to n; waiters run in order of
// release count, equal counts in the order they were added.
//
// Thread-safe. Destroy() must be called before the last owner lets go.
class SyncPointClientState
    : public base::RefCountedThreadSafe<SyncPointClientState> {
 public:
  SyncPointClientState(const SyncPointClientState&) = delete;
  SyncPointClientState& operator=(const SyncPointClientState&) = delete;

  CommandBufferNamespace namespace_id() const { return namespace_id_; }
  CommandBufferId command_buffer_id() const { return command_buffer_id_; }
  SequenceId sequence_id() const { return order_data_->sequence_id(); }

  // Releases every count up to |release| and runs the waiters that were
  // waiting for them, on this thread, with no lock held. A count at or below
  // the one already released changes nothing.
  void ReleaseFenceSync(uint64_t release);
  bool IsFenceSyncReleased(uint64_t release) const;
  uint64_t released_fence_sync() const;

  // Unregisters the stream. It can release nothing more, so every waiter
  // still pending is run now (it is released, never lost). Tokens of the
  // stream then count as released. Calls after this are no-ops.
  void Destroy();

 private:
  friend class base::RefCountedThreadSafe<SyncPointClientState>;
  friend class SyncPointManager;
  friend class SyncPointOrderData;

  struct Waiter {
    uint32_t wait_order_num;
    base::OnceClosure callback;
  };

  SyncPointClientState(SyncPointManager* manager,
                       scoped_refptr<SyncPointOrderData> order_data,
                       CommandBufferNamespace namespace_id,
                       CommandBufferId command_buffer_id);
  ~SyncPointClientState();

  // Under the manager's lock: moves out the waiters that can no longer be
  // released in order (see SyncPointOrderData).
  void TakeUnsatisfiableWaitersLocked(std::vector<base::OnceClosure>* out);

  SyncPointManager* const manager_;
  const scoped_refptr<SyncPointOrderData> order_data_;
  const CommandBufferNamespace namespace_id_;
  const CommandBufferId command_buffer_id_;
  std::atomic<bool> destroyed_{false};

  // Guarded by the manager's lock.
  uint64_t released_ = 0;
  // By release count; a multimap keeps equal counts in insertion order.
  std::multimap<uint64_t, Waiter> waiters_;
};

// Destroys the client state when it goes out of scope.
class ScopedSyncPointClientState {
 public:
  ScopedSyncPointClientState() = default;
  explicit ScopedSyncPointClientState(
      scoped_refptr<SyncPointClientState> client_state);
  ScopedSyncPointClientState(ScopedSyncPointClientState&& other);
  ScopedSyncPointClientState& operator=(ScopedSyncPointClientState&& other);
  ~ScopedSyncPointClientState();

  SyncPointClientState* get() const { return client_state_.get(); }
  SyncPointClientState* operator->() const { return client_state_.get(); }
  explicit operator bool() const { return !!client_state_; }
  void Reset();

 private:
  scoped_refptr<SyncPointClientState> client_state_;
};

// Keeps the order data of every sequence and the client state of every
// command stream of the process, and runs callbacks when sync tokens are
// released. Thread-safe: one lock guards all of it, and no callback is run
// while it is held.
//
// Tokens count as released when they carry no data, when no client state
// exists for their stream (never created, or destroyed), or when their
// stream has released their count.
//
// Every order data and client state must be destroyed before the manager.
class SyncPointManager {
 public:
  // The wait order number that never makes a wait unsatisfiable.
  static constexpr uint32_t kMaxOrderNum = std::numeric_limits<uint32_t>::max();

  SyncPointManager();
  SyncPointManager(const SyncPointManager&) = delete;
  SyncPointManager& operator=(const SyncPointManager&) = delete;
  ~SyncPointManager();

  // Order data under a new sequence id.
  scoped_refptr<SyncPointOrderData> CreateSyncPointOrderData();

  // The client state of (namespace, command buffer id), whose work runs on
  // |sequence_id|. The namespace must be a valid one, the id not null, the
  // stream not registered yet and the sequence's order data alive: anything
  // else is a fatal CHECK.
  scoped_refptr<SyncPointClientState> CreateSyncPointClientState(
      CommandBufferNamespace namespace_id,
      CommandBufferId command_buffer_id,
      SequenceId sequence_id);

  bool IsSyncTokenReleased(const SyncToken& sync_token);
  // The sequence that releases the token, or the null id when none does.
  SequenceId GetSyncTokenReleaseSequenceId(const SyncToken& sync_token);

  // Runs |callback| once |sync_token| is released, for work of
  // |waiting_sequence_id| numbered |wait_order_num|. Answers true when the
  // wait was queued: the callback then runs on the thread that releases the
  // token (or destroys its stream), with no lock held. Answers false when
  // there is nothing to wait for (the token counts as released, or it can
  // never be released before |wait_order_num|): the callback has then
  // already run, on this thread.
  bool Wait(const SyncToken& sync_token,
            SequenceId waiting_sequence_id,
            uint32_t wait_order_num,
            base::OnceClosure callback);

  // Like Wait(), but a queued callback is posted to |task_runner|, and when
  // there is nothing to wait for the callback is dropped unrun and false is
  // answered, so the caller does the work at once itself.
  bool WaitNonThreadSafe(const SyncToken& sync_token,
                         SequenceId waiting_sequence_id,
                         uint32_t wait_order_num,
                         scoped_refptr<base::SequencedTaskRunner> task_runner,
                         base::OnceClosure callback);

  // The last order number handed out (0 before the first).
  uint32_t GetLastGeneratedOrderNum() const;

 private:
  friend class SyncPointOrderData;
  friend class SyncPointClientState;

  struct StreamKey {
    CommandBufferNamespace namespace_id;
    uint64_t command_buffer_id;
    friend auto operator<=>(const StreamKey&, const StreamKey&) = default;
  };

  // Queues |callback| (and answers true) or leaves it untouched (false).
  bool WaitImpl(const SyncToken& sync_token,
                uint32_t wait_order_num,
                base::OnceClosure& callback);
  SyncPointClientState* FindClientStateLocked(const SyncToken& token) const;
  static void RunAll(std::vector<base::OnceClosure> callbacks);

  mutable base::Lock lock_;
  uint32_t last_order_num_ = 0;
  SequenceId::Generator sequence_id_generator_;
  std::map<SequenceId, scoped_refptr<SyncPointOrderData>> order_data_;
  std::map<StreamKey, scoped_refptr<SyncPointClientState>> client_states_;
};

}  // namespace gpu

#endif  // GPU_SYNC_POINT_MANAGER_H_
