#ifndef WIRRA_PUBLIC_CPP_BINDINGS_INTERFACE_ENDPOINT_CLIENT_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_INTERFACE_ENDPOINT_CLIENT_H_

#include <stdint.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/containers/span.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/sequenced_task_runner.h"
#include "base/threading/sequence_checker.h"
#include "wirra/public/cpp/bindings/disconnect_reason.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/message_receiver.h"
#include "wirra/public/cpp/bindings/scoped_interface_endpoint_handle.h"

namespace wirra {

class SyncHandleRegistry;

// The hooks the generated code hands over when an endpoint is bound: the
// method's IPC hash function for a message (null for an unknown name) and
// the trace label of a received message.
using IPCStableHashFunction = uint32_t (*)();
using MessageToMethodInfoCallback = IPCStableHashFunction (*)(const Message& message);
using MessageToMethodNameCallback = const char* (*)(const Message& message);

// One bound endpoint (the calling side of a remote or the dispatching side
// of a receiver) on its sequence. Outgoing: Accept sends a one-way message,
// AcceptWithResponder a request with the receiver of its reply; requests get
// ids from 1 and replies are routed back by them. A synchronous request
// (flag 4) blocks in AcceptWithResponder until its reply has been handled or
// the endpoint is disconnected; meanwhile synchronous requests arriving at
// other endpoints of this thread are dispatched, unless the request is
// no-interrupt (flag 8).
//
// Incoming: interface control messages are answered here; every other
// message goes through the validator and then to the stub (requests) or to
// the reply's receiver. A refused message, a stub or reply receiver that
// returns false, and a reply whose request is unknown close the pipe; the
// disconnect handler then runs once, as it does when the peer goes away.
class InterfaceEndpointClient : public MessageReceiverWithResponder {
 public:
  InterfaceEndpointClient(ScopedInterfaceEndpointHandle handle,
                          MessageReceiverWithResponder* receiver,
                          std::unique_ptr<MessageReceiver> payload_validator,
                          base::span<const uint32_t> sync_method_names,
                          scoped_refptr<base::SequencedTaskRunner> runner,
                          uint32_t interface_version,
                          const char* interface_name,
                          MessageToMethodInfoCallback method_info_callback,
                          MessageToMethodNameCallback method_name_callback);
  InterfaceEndpointClient(const InterfaceEndpointClient&) = delete;
  InterfaceEndpointClient& operator=(const InterfaceEndpointClient&) = delete;
  ~InterfaceEndpointClient() override;

  void set_disconnect_handler(base::OnceClosure handler);
  void set_disconnect_with_reason_handler(ConnectionErrorWithReasonCallback handler);

  // Whether the endpoint has been disconnected (the handlers have run or
  // are about to).
  bool encountered_error() const { return encountered_error_; }
  bool has_pending_responders() const;
  const char* interface_name() const { return interface_name_; }
  uint32_t interface_version() const { return interface_version_; }

  // Closes the endpoint: closing the primary one closes the pipe; an
  // associated one only disconnects its peer. The reason reaches the peer's
  // disconnect-with-reason handler. No handler of this side runs.
  [[nodiscard]] ScopedInterfaceEndpointHandle PassHandle();
  void CloseWithReason(uint32_t custom_reason, const std::string& description);
  // Closes the pipe as for a bad message.
  void RaiseError();
  // Reports |error| as a bad message of this endpoint, then RaiseError.
  void ReportBadMessage(const std::string& error);

  // MessageReceiverWithResponder: sending.
  bool Accept(Message* message) override;
  bool AcceptWithResponder(Message* message, std::unique_ptr<MessageReceiver> responder) override;

  // Interface control.
  void QueryVersion(base::OnceCallback<void(uint32_t)> callback);
  void RequireVersion(uint32_t version);
  // Runs a nested loop until the peer has dispatched everything sent before
  // (or the endpoint is disconnected).
  void FlushForTesting();
  // Posts |callback| for when the peer has done so.
  void FlushAsyncForTesting(base::OnceClosure callback);

  // For the router, on this endpoint's sequence.
  bool HandleIncomingMessage(Message* message);
  void NotifyError(const std::optional<DisconnectReason>& reason);
  // For a synchronous wait of this thread.
  bool DispatchSyncMessage(bool allow_requests);
  const std::shared_ptr<base::WaitableEvent>& sync_event() const;
  // Whether a synchronous request of |name| may be dispatched while this
  // thread waits (a [Sync] method); from any thread.
  bool IsSyncMethodName(uint32_t name) const;

  base::WeakPtr<InterfaceEndpointClient> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // Sends a reply (from a responder).
  bool SendReply(Message* message);

 private:
  struct SyncResponse {
    std::unique_ptr<MessageReceiver> responder;
    bool received = false;
  };

  void InitControllerIfNeeded();
  void OnAssociationEvent();
  bool SendMessageInternal(Message* message);
  bool HandleControlMessage(Message* message);
  bool HandleValidatedMessage(Message* message);

  ScopedInterfaceEndpointHandle handle_;
  scoped_refptr<AssociatedGroupController> controller_;
  uint32_t id_ = kInvalidInterfaceId;
  MessageReceiverWithResponder* const incoming_receiver_;
  std::unique_ptr<MessageReceiver> payload_validator_;
  const std::vector<uint32_t> sync_method_names_;
  const scoped_refptr<base::SequencedTaskRunner> runner_;
  uint32_t interface_version_;
  const char* const interface_name_;
  const MessageToMethodInfoCallback method_info_callback_;
  const MessageToMethodNameCallback method_name_callback_;
  scoped_refptr<SyncHandleRegistry> registry_;

  uint64_t next_request_id_ = 1;
  std::map<uint64_t, std::unique_ptr<MessageReceiver>> async_responders_;
  std::map<uint64_t, SyncResponse> sync_responses_;
  // Sent while the handle waits for association.
  std::vector<Message> pending_outgoing_;

  base::OnceClosure disconnect_handler_;
  ConnectionErrorWithReasonCallback disconnect_with_reason_handler_;
  bool encountered_error_ = false;

  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<InterfaceEndpointClient> weak_factory_{this};
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_INTERFACE_ENDPOINT_CLIENT_H_
