/*
 * Shares one message pipe among many endpoints, each with its own id, queue and client.
 * ReadIncoming reads messages, Route sorts them into the endpoints' queues, and one posted
 * DeliverOne per entry hands them over on the client's sequence; PumpSyncMessages can take sync
 * messages out of turn. The shared state is guarded by lock_, which methods ending in Locked
 * expect to be held. Clients are called, and dropped messages destroyed, after the lock is
 * released, so closing paths first collect what they drop. Closing the pipe is final and leaves
 * each open endpoint a disconnect mark.
 */
#include "wirra/public/cpp/bindings/lib/multiplex_router.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "wirra/public/cpp/bindings/interface_endpoint_client.h"
#include "wirra/public/cpp/bindings/lib/control_message.h"
#include "wirra/public/cpp/bindings/lib/validation_errors.h"
#include "wirra/public/cpp/bindings/scoped_interface_endpoint_handle.h"
#include "wirra/public/cpp/bindings/sync_handle_registry.h"

namespace wirra::internal {

namespace {

bool IsSyncResponse(const Message& message) {
  return message.has_flag(kMessageIsResponse) && message.has_flag(kMessageIsSync);
}

bool IsSyncRequest(const Message& message) {
  return !message.has_flag(kMessageIsResponse) && message.has_flag(kMessageIsSync);
}

}  // namespace

MultiplexRouter::Endpoint::Endpoint() = default;
MultiplexRouter::Endpoint::Endpoint(Endpoint&&) = default;
MultiplexRouter::Endpoint& MultiplexRouter::Endpoint::operator=(Endpoint&&) = default;
MultiplexRouter::Endpoint::~Endpoint() = default;

MultiplexRouter::MultiplexRouter(ScopedMessagePipeHandle pipe,
                                 bool set_interface_id_namespace_bit,
                                 scoped_refptr<base::SequencedTaskRunner> runner,
                                 const char* primary_interface_name)
    : namespace_bit_(set_interface_id_namespace_bit ? kInterfaceIdNamespaceMask : 0),
      runner_(std::move(runner)),
      primary_interface_name_(primary_interface_name ? primary_interface_name : ""),
      pipe_(std::move(pipe)),
      pipe_end_(pipe_.get()) {
  pipe_closed_ = !pipe_.is_valid();
}

MultiplexRouter::~MultiplexRouter() {
  // Every path that closes the pipe has run by now: the pipe's watcher held
  // a reference until then.
  DCHECK(pipe_closed_);
}

// static
scoped_refptr<MultiplexRouter> MultiplexRouter::Create(
    ScopedMessagePipeHandle pipe,
    bool set_interface_id_namespace_bit,
    scoped_refptr<base::SequencedTaskRunner> runner,
    const char* primary_interface_name) {
  scoped_refptr<MultiplexRouter> router = base::WrapRefCounted(new MultiplexRouter(
      std::move(pipe), set_interface_id_namespace_bit, runner, primary_interface_name));
  // A router without a pipe gets no watcher and no registry; endpoints made on it are marked
  // closed at once.
  if (router->pipe_closed_)
    return router;
  std::shared_ptr<base::WaitableEvent> sync_event;
  // The registry belongs to the current sequence, so it is joined only if the runner does too.
  // Otherwise registry_ stays null, which the closing paths test for.
  if (runner->RunsTasksInCurrentSequence()) {
    router->registry_ = SyncHandleRegistry::current();
    router->registry_->AddRouter(router);
    sync_event = router->registry_->event();
  }
  // The watcher keeps the router alive until the pipe is closed.
  router->pipe_end_.Watch(
      std::move(runner),
      base::BindRepeating([](scoped_refptr<MultiplexRouter> self) { self->OnPipeSignal(); },
                          router),
      std::move(sync_event));
  return router;
}

bool MultiplexRouter::is_pipe_closed() {
  base::AutoLock guard(lock_);
  return pipe_closed_;
}

void MultiplexRouter::OnPipeSignal() {
  ReadIncoming();
}

bool MultiplexRouter::ReadIncoming() {
  // Routing can close the pipe and so drop the watcher's reference; this one keeps the router
  // alive to the end.
  scoped_refptr<MultiplexRouter> self(this);
  {
    base::AutoLock guard(lock_);
    if (pipe_closed_)
      return false;
  }
  bool progress = false;
  while (true) {
    Message message;
    if (!pipe_end_.Read(&message))
      break;
    progress = true;
    Route(std::move(message));
    base::AutoLock guard(lock_);
    if (pipe_closed_)
      return true;
  }
  if (!pipe_end_.IsPeerClosed())
    return progress;
  bool closed_now = false;
  {
    // Declared before the guard, so that it is destroyed after the unlock: dropped messages may
    // hold endpoint handles whose closing takes lock_ again.
    Garbage garbage;
    base::AutoLock guard(lock_);
    if (!pipe_closed_) {
      // Messages received before the peer went away are still owed to their clients, so queues are
      // kept and the disconnect mark goes behind them.
      ClosePipeLocked(/*drop_queued=*/false, &garbage);
      closed_now = true;
    }
  }
  // Only the caller that did the closing leaves the registry, so this happens once, and without
  // the lock.
  if (closed_now && registry_)
    registry_->RemoveRouter(this);
  return progress || closed_now;
}

void MultiplexRouter::Route(Message&& message) {
  const uint32_t id = message.interface_id();
  // The invalid id marks pipe control: the message names the endpoint that the peer closed. A
  // target not known here is ignored, as both sides may close at about the same time.
  if (id == kInvalidInterfaceId) {
    uint32_t target = kInvalidInterfaceId;
    std::optional<DisconnectReason> reason;
    if (!ReadPeerEndpointClosedMessage(message, &target, &reason)) {
      RaiseError();
      return;
    }
    std::vector<Entry> garbage;
    base::AutoLock guard(lock_);
    if (Endpoint* endpoint = FindLocked(target)) {
      MarkPeerClosedLocked(target, *endpoint, reason);
      MaybeEraseLocked(target, &garbage);
    }
    return;
  }
  // Settles the endpoint ids carried by the message before it is queued. It runs unlocked, since
  // CreateLocalEndpointHandle takes lock_ itself.
  if (!message.DeserializeAssociatedEndpointHandles(this)) {
    ReportValidationErrorForMessage(&message, VALIDATION_ERROR_ILLEGAL_INTERFACE_ID,
                                    primary_interface_name_, message.name(),
                                    message.has_flag(kMessageIsResponse));
    RaiseError();
    return;
  }
  std::vector<Entry> garbage;
  base::AutoLock guard(lock_);
  Endpoint* endpoint = FindLocked(id);
  if (pipe_closed_ || !endpoint || !endpoint->has_local_handle) {
    // The endpoint has been closed here; its messages go unread.
    garbage.push_back(Entry{std::move(message)});
    return;
  }
  EnqueueLocked(id, *endpoint, Entry{std::move(message)});
}

void MultiplexRouter::EnqueueLocked(uint32_t id, Endpoint& endpoint, Entry&& entry) {
  endpoint.queue.push_back(std::move(entry));
  if (!endpoint.client || !endpoint.client_runner)
    return;
  // One task per entry keeps an attached client's tasks at least as many as its entries. Pumping
  // or dropping an entry leaves a task over, and the last ones to run find the queue empty.
  PostDeliveryLocked(id, endpoint, 1);
  if (endpoint.client_event)
    endpoint.client_event->Signal();
}

void MultiplexRouter::PostDeliveryLocked(uint32_t id, Endpoint& endpoint, size_t count) {
  if (count == 0)
    return;
  // Made on the client's first delivery, then posted for each: it holds
  // this router until the client is detached or the endpoint closed, and
  // each posted copy until it runs.
  if (!endpoint.deliver) {
    endpoint.deliver = base::BindRepeating(
        [](scoped_refptr<MultiplexRouter> self, uint32_t id) { self->DeliverOne(id); },
        scoped_refptr<MultiplexRouter>(this), id);
  }
  for (size_t i = 0; i < count; ++i)
    endpoint.client_runner->PostTask(FROM_HERE, endpoint.deliver);
}

void MultiplexRouter::MarkPeerClosedLocked(uint32_t id,
                                           Endpoint& endpoint,
                                           const std::optional<DisconnectReason>& reason) {
  // The first closing wins: the peer's notice followed by the pipe's end yields one mark, with the
  // notice's reason.
  if (endpoint.peer_closed)
    return;
  endpoint.peer_closed = true;
  endpoint.reason = reason;
  // The mark travels through the queue, so that deliveries reach the client with earlier messages
  // first and the closing after them.
  Entry entry;
  entry.disconnect = true;
  EnqueueLocked(id, endpoint, std::move(entry));
}

void MultiplexRouter::ClosePipeLocked(bool drop_queued, Garbage* garbage) {
  pipe_closed_ = true;
  // Closing the pipe drops its watcher and sync event, once unlocked.
  garbage->pipe = std::move(pipe_);
  // With m1 and m2 queued for an attached client, drop_queued false leaves m1, m2 and the mark,
  // and true leaves just the mark. An earlier mark survives either way, since MarkPeerClosedLocked
  // would not add a second.
  auto close_one = [this, drop_queued, garbage](uint32_t id, Endpoint& endpoint) {
    // Messages of an endpoint that has no client yet are dropped too: they
    // may hold endpoint handles of this pipe, and so the router itself.
    if ((drop_queued || !endpoint.client) && !endpoint.queue.empty()) {
      base::circular_deque<Entry> kept;
      for (Entry& entry : endpoint.queue) {
        if (entry.disconnect)
          kept.push_back(std::move(entry));
        else
          garbage->entries.push_back(std::move(entry));
      }
      endpoint.queue.swap(kept);
    }
    // One whose handle is closed goes below: nothing would read its mark.
    if (endpoint.has_local_handle)
      MarkPeerClosedLocked(id, endpoint, std::nullopt);
  };
  if (primary_)
    close_one(kPrimaryInterfaceId, *primary_);
  for (auto& [id, endpoint] : endpoints_)
    close_one(id, endpoint);
  // Then the endpoints whose handles are closed go, as in MaybeEraseLocked.
  MaybeEraseLocked(kPrimaryInterfaceId, &garbage->entries);
  for (auto it = endpoints_.begin(); it != endpoints_.end();) {
    if (it->second.has_local_handle) {
      ++it;
      continue;
    }
    for (Entry& entry : it->second.queue)
      garbage->entries.push_back(std::move(entry));
    it = endpoints_.erase(it);
  }
  close_after_announce_.clear();
}

// The pointer is into primary_ or endpoints_, so use it only under lock_ and look it up again
// after anything that may erase the endpoint.
MultiplexRouter::Endpoint* MultiplexRouter::FindLocked(uint32_t id) {
  if (IsPrimaryInterfaceId(id))
    return primary_ ? &*primary_ : nullptr;
  auto it = endpoints_.find(id);
  return it == endpoints_.end() ? nullptr : &it->second;
}

MultiplexRouter::Endpoint& MultiplexRouter::AddLocked(uint32_t id) {
  if (IsPrimaryInterfaceId(id))
    return primary_.emplace();
  return endpoints_[id];
}

// An endpoint stays as long as its local handle is open. Its entries go to |garbage|, to be
// destroyed once unlocked.
void MultiplexRouter::MaybeEraseLocked(uint32_t id, std::vector<Entry>* garbage) {
  Endpoint* endpoint = FindLocked(id);
  if (!endpoint || endpoint->has_local_handle)
    return;
  for (Entry& entry : endpoint->queue)
    garbage->push_back(std::move(entry));
  if (IsPrimaryInterfaceId(id))
    primary_.reset();
  else
    endpoints_.erase(id);
}

// Does nothing once the pipe has been moved out. Writing under lock_ gives messages on the pipe
// the order in which the calls took the lock.
void MultiplexRouter::WriteLocked(Message&& message) {
  if (pipe_.is_valid())
    pipe_end_.Write(std::move(message));
}

void MultiplexRouter::DeliverOne(uint32_t id) {
  Entry entry;
  InterfaceEndpointClient* client = nullptr;
  std::optional<DisconnectReason> reason;
  {
    base::AutoLock guard(lock_);
    Endpoint* endpoint = FindLocked(id);
    // A task posted for an earlier client of the endpoint on another
    // sequence delivers nothing.
    if (!endpoint || !endpoint->client || endpoint->queue.empty() ||
        !endpoint->client_runner->RunsTasksInCurrentSequence()) {
      return;
    }
    entry = std::move(endpoint->queue.front());
    endpoint->queue.pop_front();
    // Copied out because the calls below run unlocked, so that the client may send, close or
    // detach from within them. The bare pointer relies on the client being detached on this
    // sequence.
    client = endpoint->client;
    reason = endpoint->reason;
  }
  if (entry.disconnect) {
    client->NotifyError(reason);
    return;
  }
  if (!client->HandleIncomingMessage(&entry.message))
    RaiseError();
}

bool MultiplexRouter::PumpSyncMessages(uint32_t id, bool allow_requests) {
  scoped_refptr<MultiplexRouter> self(this);
  Entry entry;
  InterfaceEndpointClient* client = nullptr;
  {
    base::AutoLock guard(lock_);
    Endpoint* endpoint = FindLocked(id);
    if (!endpoint || !endpoint->client || !endpoint->client_runner->RunsTasksInCurrentSequence()) {
      return false;
    }
    auto& queue = endpoint->queue;
    InterfaceEndpointClient* target = endpoint->client;
    // Takes the first match and not the front. With an async call, a sync reply and another async
    // call queued, the reply goes first and the calls keep their order. Disconnect marks are never
    // taken here.
    auto found = std::find_if(queue.begin(), queue.end(), [allow_requests, target](const Entry& e) {
      if (e.disconnect)
        return false;
      if (IsSyncResponse(e.message))
        return true;
      return allow_requests && IsSyncRequest(e.message) &&
             target->IsSyncMethodName(e.message.name());
    });
    if (found == queue.end())
      return false;
    entry = std::move(*found);
    queue.erase(found);
    client = endpoint->client;
  }
  if (!client->HandleIncomingMessage(&entry.message))
    RaiseError();
  return true;
}

bool MultiplexRouter::IsPeerConnected(uint32_t id) {
  base::AutoLock guard(lock_);
  Endpoint* endpoint = FindLocked(id);
  if (!endpoint)
    return false;
  if (!endpoint->peer_closed)
    return true;
  // A reply that came before the closing can still be taken.
  return std::any_of(endpoint->queue.begin(), endpoint->queue.end(),
                     [](const Entry& e) { return !e.disconnect && IsSyncResponse(e.message); });
}

uint32_t MultiplexRouter::AssociateInterface(ScopedInterfaceEndpointHandle handle) {
  scoped_refptr<MultiplexRouter> self(this);
  if (!handle.is_valid())
    return kInvalidInterfaceId;
  uint32_t id;
  {
    base::AutoLock guard(lock_);
    do {
      // The counter gives the low part and namespace_bit_ the side, so ids of the two ends do not
      // collide, provided they were created with opposite flags. A counter of n gives plain n on
      // one end and n with the namespace bit on the other. After a wrap, ids still in use are
      // skipped.
      id = (next_id_++ & ~kInterfaceIdNamespaceMask) | namespace_bit_;
      if (next_id_ >= kInterfaceIdNamespaceMask)
        next_id_ = 1;
    } while ((id & ~kInterfaceIdNamespaceMask) == 0 || id == kInvalidInterfaceId ||
             endpoints_.count(id));
    Endpoint& endpoint = AddLocked(id);
    endpoint.has_local_handle = true;
    // The peer can know the id only after a message carrying it was written; SendMessage sets this
    // then.
    endpoint.announced = false;
    if (pipe_closed_)
      MarkPeerClosedLocked(id, endpoint, std::nullopt);
  }
  // The entry exists by now, so traffic for the id finds it. lock_ is released, as
  // CloseEndpointHandle takes it on failure; the id is returned even so.
  if (!handle.AssociateAndRelease(this, id)) {
    // The endpoint kept here went away before it was associated.
    CloseEndpointHandle(id, std::nullopt);
  }
  return id;
}

ScopedInterfaceEndpointHandle MultiplexRouter::CreateLocalEndpointHandle(uint32_t id) {
  {
    base::AutoLock guard(lock_);
    if (!IsValidInterfaceId(id) || FindLocked(id))
      return ScopedInterfaceEndpointHandle();
    // Besides the primary one, only ids that the peer allocated.
    if (!IsPrimaryInterfaceId(id) && (id & kInterfaceIdNamespaceMask) == namespace_bit_)
      return ScopedInterfaceEndpointHandle();
    Endpoint& endpoint = AddLocked(id);
    endpoint.has_local_handle = true;
    if (pipe_closed_)
      MarkPeerClosedLocked(id, endpoint, std::nullopt);
  }
  return ScopedInterfaceEndpointHandle::CreateAssociated(this, id);
}

void MultiplexRouter::CloseEndpointHandle(uint32_t id,
                                          const std::optional<DisconnectReason>& reason) {
  scoped_refptr<MultiplexRouter> self(this);
  bool closed_now = false;
  {
    Garbage garbage;
    base::AutoLock guard(lock_);
    Endpoint* found = FindLocked(id);
    if (!found)
      return;
    Endpoint& endpoint = *found;
    // Cleared before the pipe is closed, so that ClosePipeLocked queues no mark for a primary
    // endpoint closed here and erases it.
    endpoint.has_local_handle = false;
    endpoint.client = nullptr;
    garbage.deliver = std::move(endpoint.deliver);
    if (IsPrimaryInterfaceId(id)) {
      if (!pipe_closed_) {
        // Written while pipe_ is still in place; after ClosePipeLocked nothing goes out. Without a
        // reason, the pipe's end alone tells the peer.
        if (reason)
          WriteLocked(BuildPeerEndpointClosedMessage(id, reason));
        ClosePipeLocked(/*drop_queued=*/true, &garbage);
        closed_now = true;
      }
    } else if (!pipe_closed_ && !endpoint.peer_closed) {
      // A notice for an id the peer has not yet met would be ignored by its Route, so it waits
      // until SendMessage has announced the id.
      if (endpoint.announced)
        WriteLocked(BuildPeerEndpointClosedMessage(id, reason));
      else
        close_after_announce_.emplace_back(id, reason);
    }
    // Looks the id up again: closing the pipe may have erased the primary endpoint, which leaves
    // |endpoint| dangling.
    MaybeEraseLocked(id, &garbage.entries);
  }
  if (closed_now && registry_)
    registry_->RemoveRouter(this);
}

void MultiplexRouter::AttachEndpointClient(uint32_t id,
                                           InterfaceEndpointClient* client,
                                           scoped_refptr<base::SequencedTaskRunner> runner) {
  base::AutoLock guard(lock_);
  Endpoint* found = FindLocked(id);
  if (!found)
    return;
  Endpoint& endpoint = *found;
  endpoint.client = client;
  endpoint.client_runner = std::move(runner);
  endpoint.client_event = client->sync_event();
  PostDeliveryLocked(id, endpoint, endpoint.queue.size());
  if (!endpoint.queue.empty() && endpoint.client_event)
    endpoint.client_event->Signal();
}

void MultiplexRouter::DetachEndpointClient(uint32_t id) {
  // Dropped unlocked: it may hold the last reference to this router.
  base::RepeatingClosure deliver;
  base::AutoLock guard(lock_);
  Endpoint* endpoint = FindLocked(id);
  if (!endpoint)
    return;
  // Queued entries stay for a next client; a task that runs while there is none does nothing.
  endpoint->client = nullptr;
  endpoint->client_runner = nullptr;
  endpoint->client_event = nullptr;
  deliver = std::move(endpoint->deliver);
}

bool MultiplexRouter::SendMessage(uint32_t id, Message* message) {
  scoped_refptr<MultiplexRouter> self(this);
  // Done before taking lock_, since AssociateInterface, which gives handles their ids, takes it.
  if (message->has_associated_endpoint_handles() &&
      !message->SerializeAssociatedEndpointHandles(this)) {
    LOG(ERROR) << "An associated endpoint that is bound to a pipe cannot be sent";
    return false;
  }
  message->set_interface_id(id);
  const std::vector<uint32_t> carried = message->associated_endpoint_ids();
  base::AutoLock guard(lock_);
  if (pipe_closed_)
    return false;
  Endpoint* endpoint = FindLocked(id);
  if (!endpoint || endpoint->peer_closed)
    return false;
  // The carrying message goes out first and the notices below follow under the same lock, so the
  // peer meets an id before it hears of its closing.
  WriteLocked(std::move(*message));
  if (carried.empty())
    return true;
  for (uint32_t carried_id : carried) {
    if (Endpoint* carried_endpoint = FindLocked(carried_id))
      carried_endpoint->announced = true;
  }
  // Closings that had to wait for the peer to hear of the id.
  for (auto pending = close_after_announce_.begin(); pending != close_after_announce_.end();) {
    // With closings of 5 and 7 waiting and a message that carries 7, the notice for 7 is written
    // and 5 keeps waiting.
    if (std::find(carried.begin(), carried.end(), pending->first) == carried.end()) {
      ++pending;
      continue;
    }
    WriteLocked(BuildPeerEndpointClosedMessage(pending->first, pending->second));
    pending = close_after_announce_.erase(pending);
  }
  return true;
}

void MultiplexRouter::RaiseError() {
  scoped_refptr<MultiplexRouter> self(this);
  bool closed_now = false;
  {
    Garbage garbage;
    base::AutoLock guard(lock_);
    if (!pipe_closed_) {
      ClosePipeLocked(/*drop_queued=*/true, &garbage);
      closed_now = true;
    }
  }
  if (closed_now && registry_)
    registry_->RemoveRouter(this);
}

ScopedMessagePipeHandle MultiplexRouter::PassMessagePipe() {
  scoped_refptr<MultiplexRouter> self(this);
  ScopedMessagePipeHandle pipe;
  {
    base::AutoLock guard(lock_);
    // The pipe can be handed over only while the primary endpoint is the only one and has no entry
    // waiting; otherwise the result is empty and the router goes on as before.
    if (pipe_closed_ || !endpoints_.empty() || !primary_ || !primary_->queue.empty())
      return pipe;
    pipe = std::move(pipe_);
    // Makes later sends fail and satisfies the check in the destructor, though the pipe itself
    // stays open for the caller.
    pipe_closed_ = true;
    primary_.reset();
  }
  // The watcher, which holds this router, goes outside the lock.
  WatchMessagePipe(pipe.get(), nullptr, base::RepeatingClosure());
  if (registry_) {
    RemoveMessagePipeSyncEvent(pipe.get(), registry_->event().get());
    registry_->RemoveRouter(this);
  }
  return pipe;
}

}  // namespace wirra::internal
