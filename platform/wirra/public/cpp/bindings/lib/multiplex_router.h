#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_MULTIPLEX_ROUTER_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_MULTIPLEX_ROUTER_H_

#include <stdint.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/containers/circular_deque.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/sequenced_task_runner.h"
#include "wirra/public/cpp/bindings/associated_group_controller.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/system/message_pipe.h"
#include "wirra/public/cpp/system/message_pipe_end.h"

namespace wirra {

class SyncHandleRegistry;

namespace internal {

// Carries the primary interface and its associated interfaces over one
// pipe. The pipe is read on |runner|; each message goes to the queue of
// its interface id and is delivered on the sequence of the endpoint's
// client, one task per message, so messages of endpoints on one sequence
// keep the order they were sent in. Messages for an endpoint whose client
// is not attached yet wait in its queue. A synchronous wait may take a
// synchronous message out of a queue ahead of the others.
//
// Ids: 0 is the primary interface; each side allocates ids for the
// endpoints it sends, the side of the primary remote with the top bit set.
// The peer learns of an id from the message that carries it and of its
// closing from a pipe control message; closing the primary endpoint, a
// refused message or the peer's closing close the pipe and disconnect
// every endpoint.
class MultiplexRouter : public AssociatedGroupController {
 public:
  // Starts reading |pipe| on |runner|. A synchronous call blocked on
  // |runner|'s thread reads it too when the router is made there.
  // |primary_interface_name| is kept, not copied: a static string.
  static scoped_refptr<MultiplexRouter> Create(ScopedMessagePipeHandle pipe,
                                               bool set_interface_id_namespace_bit,
                                               scoped_refptr<base::SequencedTaskRunner> runner,
                                               const char* primary_interface_name);
  MultiplexRouter(const MultiplexRouter&) = delete;
  MultiplexRouter& operator=(const MultiplexRouter&) = delete;

  // AssociatedGroupController:
  uint32_t AssociateInterface(ScopedInterfaceEndpointHandle handle) override;
  ScopedInterfaceEndpointHandle CreateLocalEndpointHandle(uint32_t id) override;
  void CloseEndpointHandle(uint32_t id, const std::optional<DisconnectReason>& reason) override;
  void AttachEndpointClient(uint32_t id,
                            InterfaceEndpointClient* client,
                            scoped_refptr<base::SequencedTaskRunner> runner) override;
  void DetachEndpointClient(uint32_t id) override;
  bool SendMessage(uint32_t id, Message* message) override;
  void RaiseError() override;
  bool PumpSyncMessages(uint32_t id, bool allow_requests) override;
  bool IsPeerConnected(uint32_t id) override;

  // On the router's sequence: reads and routes whatever has arrived. True
  // when something was read or the pipe was found closed.
  bool ReadIncoming();

  // Takes the pipe back (to unbind the primary endpoint); only when no
  // associated endpoint exists and nothing is queued, else invalid.
  ScopedMessagePipeHandle PassMessagePipe();

  bool is_pipe_closed();

 private:
  struct Entry {
    Message message;
    bool disconnect = false;
  };
  struct Endpoint {
    Endpoint();
    Endpoint(Endpoint&&);
    Endpoint& operator=(Endpoint&&);
    ~Endpoint();

    bool has_local_handle = false;
    // The peer has heard of this id (the message carrying it was sent, or
    // the peer sent it).
    bool announced = true;
    bool peer_closed = false;
    std::optional<DisconnectReason> reason;
    InterfaceEndpointClient* client = nullptr;
    scoped_refptr<base::SequencedTaskRunner> client_runner;
    std::shared_ptr<base::WaitableEvent> client_event;
    // Posted for each entry queued while a client is attached.
    base::RepeatingClosure deliver;
    base::circular_deque<Entry> queue;
  };

  MultiplexRouter(ScopedMessagePipeHandle pipe,
                  bool set_interface_id_namespace_bit,
                  scoped_refptr<base::SequencedTaskRunner> runner,
                  const char* primary_interface_name);
  ~MultiplexRouter() override;

  void OnPipeSignal();
  void Route(Message&& message);
  // Each of these is called with |lock_| held; what must be destroyed
  // outside the lock (messages, the pipe with its watcher) goes to
  // |garbage|.
  struct Garbage {
    ScopedMessagePipeHandle pipe;
    std::vector<Entry> entries;
    base::RepeatingClosure deliver;
  };
  void EnqueueLocked(uint32_t id, Endpoint& endpoint, Entry&& entry);
  // Posts |count| deliveries to the endpoint's client.
  void PostDeliveryLocked(uint32_t id, Endpoint& endpoint, size_t count);
  void MarkPeerClosedLocked(uint32_t id,
                            Endpoint& endpoint,
                            const std::optional<DisconnectReason>& reason);
  // |drop_queued|: what has arrived but not been dispatched is dropped (a
  // local error or closing), else still delivered before the disconnection
  // to endpoints that have a client.
  void ClosePipeLocked(bool drop_queued, Garbage* garbage);
  Endpoint* FindLocked(uint32_t id);
  // A new endpoint of an id that has none.
  Endpoint& AddLocked(uint32_t id);
  void MaybeEraseLocked(uint32_t id, std::vector<Entry>* garbage);
  // A message that is not written stays with the caller.
  void WriteLocked(Message&& message);
  void DeliverOne(uint32_t id);

  const uint32_t namespace_bit_;
  const scoped_refptr<base::SequencedTaskRunner> runner_;
  // The generated interface's name, which outlives every router.
  const char* const primary_interface_name_;
  scoped_refptr<SyncHandleRegistry> registry_;

  base::Lock lock_;
  ScopedMessagePipeHandle pipe_;
  // |pipe_|'s end, looked up once. It is read and written only while
  // |pipe_| is held (not |pipe_closed_|).
  const MessagePipeEnd pipe_end_;
  bool pipe_closed_ = false;
  uint32_t next_id_ = 1;
  // The primary endpoint is kept in place; associated ones by id.
  std::optional<Endpoint> primary_;
  std::map<uint32_t, Endpoint> endpoints_;
  // Closings of ids that the peer has not heard of yet.
  std::vector<std::pair<uint32_t, std::optional<DisconnectReason>>> close_after_announce_;
};

}  // namespace internal
}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_MULTIPLEX_ROUTER_H_
