/*
 * Connects one interface endpoint to the pipe it shares, matches replies to requests and tells its
 * owner of a disconnect. Outgoing messages pass through SendMessageInternal, which queues them
 * until OnAssociationEvent attaches the controller. Incoming ones enter at HandleIncomingMessage,
 * where control messages are split from interface messages; the latter are validated and then go
 * to the responder stored under their request id or to the incoming receiver. Asynchronous and
 * synchronous requests keep separate responder tables, as a synchronous caller blocks inside
 * AcceptWithResponder. A thread-local chain of dispatch contexts ties bad message reports to the
 * connection being served.
 */
#include "wirra/public/cpp/bindings/interface_endpoint_client.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/run_loop.h"
#include "base/synchronization/lock.h"
#include "base/trace_event/trace_event.h"
#include "wirra/public/cpp/bindings/lib/control_message.h"
#include "wirra/public/cpp/bindings/sync_handle_registry.h"

namespace wirra {

namespace {

// The message being dispatched on this thread, for ReportBadMessage.
struct DispatchContext {
  // Keeps the controller alive, so an error can still be raised on it when the handled message
  // destroys the client.
  scoped_refptr<AssociatedGroupController> controller;
  const char* interface_name;
  // Null for the outermost dispatch. Dispatches nest when handling a message makes a synchronous
  // call that dispatches another one on this thread.
  DispatchContext* outer;
};
thread_local DispatchContext* g_dispatch_context = nullptr;

// The thread-local points into this object, so it has to stay on the stack of the dispatch, and
// nested scopes must end in reverse order to restore the right outer context.
class ScopedDispatchContext {
 public:
  ScopedDispatchContext(scoped_refptr<AssociatedGroupController> controller,
                        const char* interface_name)
      : context_{std::move(controller), interface_name, g_dispatch_context} {
    g_dispatch_context = &context_;
  }
  ~ScopedDispatchContext() { g_dispatch_context = context_.outer; }

 private:
  DispatchContext context_;
};

struct ProcessErrorHandler {
  base::Lock lock;
  ProcessErrorCallback callback;
};

ProcessErrorHandler& GetProcessErrorHandler() {
  // Never destroyed, so a report made while the process is exiting still finds the lock and
  // callback.
  static base::NoDestructor<ProcessErrorHandler> handler;
  return *handler;
}

void ReportProcessError(const char* interface_name, const std::string& error) {
  const std::string text = std::string(interface_name ? interface_name : "") + ": " + error;
  // Copied under the lock and run after its release, so the handler may call
  // SetDefaultProcessErrorHandler without deadlocking.
  ProcessErrorCallback callback;
  {
    ProcessErrorHandler& handler = GetProcessErrorHandler();
    base::AutoLock guard(handler.lock);
    callback = handler.callback;
  }
  if (callback)
    callback.Run(text);
  else
    LOG(ERROR) << "Bad message: " << text;
}

// Carries the reply of a dispatched request back; a reply callback that is
// dropped without running closes the connection, since the caller would
// otherwise wait for ever.
class ResponderThunk : public MessageReceiver {
 public:
  ResponderThunk(base::WeakPtr<InterfaceEndpointClient> client,
                 scoped_refptr<base::SequencedTaskRunner> runner)
      : client_(std::move(client)), runner_(std::move(runner)) {}
  ResponderThunk(const ResponderThunk&) = delete;
  ResponderThunk& operator=(const ResponderThunk&) = delete;

  // The callback can be dropped on another sequence, while RaiseError must run on the client's.
  // The check is therefore posted there when needed, with a weak pointer in case the client has
  // gone by then.
  ~ResponderThunk() override {
    if (accepted_)
      return;
    auto raise = [](base::WeakPtr<InterfaceEndpointClient> client) {
      if (client && !client->encountered_error()) {
        LOG(ERROR) << client->interface_name()
                   << ": a reply callback was dropped without being run";
        client->RaiseError();
      }
    };
    if (runner_->RunsTasksInCurrentSequence())
      raise(client_);
    else
      runner_->PostTask(FROM_HERE, base::BindOnce(raise, client_));
  }

  bool Accept(Message* message) override {
    // Set before sending, so a reply that fails to go out is not taken for a dropped callback by
    // the destructor.
    accepted_ = true;
    if (runner_->RunsTasksInCurrentSequence())
      return client_ && client_->SendReply(message);
    runner_->PostTask(FROM_HERE, base::BindOnce(
                                     [](base::WeakPtr<InterfaceEndpointClient> client, Message reply) {
                                       if (client)
                                         client->SendReply(&reply);
                                     },
                                     client_, std::move(*message)));
    // The result of a posted reply is not known here; true only means that it was handed over.
    return true;
  }

 private:
  base::WeakPtr<InterfaceEndpointClient> client_;
  scoped_refptr<base::SequencedTaskRunner> runner_;
  bool accepted_ = false;
};

// Receives the reply of an interface control run; |callback| runs with
// false when the request is dropped unanswered.
class RunResponder : public MessageReceiver {
 public:
  using Callback = base::OnceCallback<void(bool answered, uint32_t value)>;
  explicit RunResponder(Callback callback) : callback_(std::move(callback)) {}
  ~RunResponder() override {
    if (callback_)
      std::move(callback_).Run(false, 0);
  }
  // A malformed reply leaves callback_ set, so the destructor still runs it with false. A readable
  // one consumes it, which keeps the callback to a single run.
  bool Accept(Message* message) override {
    internal::ControlOperation operation;
    uint32_t value = 0;
    if (!internal::ReadControlMessage(*message, true, &operation, &value))
      return false;
    if (callback_)
      std::move(callback_).Run(true, value);
    return true;
  }

 private:
  Callback callback_;
};

}  // namespace

// Outside a dispatch on this thread there is no context: the error is reported with an empty
// interface name and no connection is closed.
void ReportBadMessage(const std::string& error) {
  DispatchContext* context = g_dispatch_context;
  if (!context) {
    ReportProcessError("", error);
    return;
  }
  ReportProcessError(context->interface_name, error);
  context->controller->RaiseError();
}

// Copies what it needs out of the current context, so the returned callback still reports against
// the right connection after the dispatch has ended.
ReportBadMessageCallback GetBadMessageCallback() {
  DispatchContext* context = g_dispatch_context;
  scoped_refptr<AssociatedGroupController> controller = context ? context->controller : nullptr;
  const char* interface_name = context ? context->interface_name : "";
  return base::BindOnce(
      [](scoped_refptr<AssociatedGroupController> controller, const char* interface_name,
         const std::string& error) {
        ReportProcessError(interface_name, error);
        if (controller)
          controller->RaiseError();
      },
      std::move(controller), interface_name);
}

ProcessErrorCallback SetDefaultProcessErrorHandler(ProcessErrorCallback handler) {
  ProcessErrorHandler& current = GetProcessErrorHandler();
  base::AutoLock guard(current.lock);
  // The previous callback goes back to the caller, who can restore it later; its bound state is
  // thus not destroyed under the lock.
  return std::exchange(current.callback, std::move(handler));
}

InterfaceEndpointClient::InterfaceEndpointClient(ScopedInterfaceEndpointHandle handle,
                                                 MessageReceiverWithResponder* receiver,
                                                 std::unique_ptr<MessageReceiver> payload_validator,
                                                 base::span<const uint32_t> sync_method_names,
                                                 scoped_refptr<base::SequencedTaskRunner> runner,
                                                 uint32_t interface_version,
                                                 const char* interface_name,
                                                 MessageToMethodInfoCallback method_info_callback,
                                                 MessageToMethodNameCallback method_name_callback)
    : handle_(std::move(handle)),
      incoming_receiver_(receiver),
      payload_validator_(std::move(payload_validator)),
      sync_method_names_(sync_method_names.begin(), sync_method_names.end()),
      runner_(runner ? std::move(runner) : base::SequencedTaskRunner::GetCurrentDefault()),
      interface_version_(interface_version),
      interface_name_(interface_name ? interface_name : ""),
      method_info_callback_(method_info_callback),
      method_name_callback_(method_name_callback) {
  // Synchronous waits on this endpoint happen on the thread it is bound on.
  if (runner_->RunsTasksInCurrentSequence()) {
    // With a runner for another sequence registry_ stays null, and AcceptWithResponder then
    // refuses synchronous calls.
    registry_ = SyncHandleRegistry::current();
    registry_->AddClient(this);
  }
  // An unassociated handle has no controller to attach to yet. The event may come after this
  // client is gone, hence the weak pointer.
  if (handle_.pending_association()) {
    handle_.SetAssociationEventHandler(base::BindOnce(
        [](base::WeakPtr<InterfaceEndpointClient> client) {
          if (client)
            client->OnAssociationEvent();
        },
        weak_factory_.GetWeakPtr()));
  } else {
    InitControllerIfNeeded();
  }
}

InterfaceEndpointClient::~InterfaceEndpointClient() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (registry_)
    registry_->RemoveClient(this);
  // Detached before the handle closes, so the controller is not left with a pointer to a destroyed
  // client.
  if (controller_)
    controller_->DetachEndpointClient(id_);
  // The handle closes with the members.
}

// Does nothing when already attached or when the handle is not ready, so the constructor and the
// association event can share it.
void InterfaceEndpointClient::InitControllerIfNeeded() {
  if (controller_ || !handle_.is_valid() || handle_.pending_association())
    return;
  controller_ = handle_.group_controller();
  id_ = handle_.id();
  // Comes last because queued messages may be delivered once attached, and answering them needs
  // controller_ and id_.
  controller_->AttachEndpointClient(id_, this, runner_);
}

void InterfaceEndpointClient::OnAssociationEvent() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The queued calls have no pipe to go to, so they are dropped and the owner hears of a
  // disconnect without a reason.
  if (handle_.peer_closed_before_association()) {
    pending_outgoing_.clear();
    NotifyError(std::nullopt);
    return;
  }
  InitControllerIfNeeded();
  if (!controller_)
    return;
  // Sent in the order the calls were made. With controller_ now set, later calls go straight to
  // the pipe.
  std::vector<Message> outgoing = std::move(pending_outgoing_);
  for (Message& message : outgoing)
    controller_->SendMessage(id_, &message);
}

// Without a registry this refers to a shared null pointer, so the result has to be tested before
// use.
const std::shared_ptr<base::WaitableEvent>& InterfaceEndpointClient::sync_event() const {
  static const base::NoDestructor<std::shared_ptr<base::WaitableEvent>> none;
  return registry_ ? registry_->event() : *none;
}

// One kind of handler is kept at a time: setting this one drops a handler with reason, and the
// other setter does the reverse.
void InterfaceEndpointClient::set_disconnect_handler(base::OnceClosure handler) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The replaced handlers go last: their bound state may destroy this client.
  ConnectionErrorWithReasonCallback replaced_with_reason =
      std::exchange(disconnect_with_reason_handler_, {});
  base::OnceClosure replaced = std::exchange(disconnect_handler_, std::move(handler));
}

void InterfaceEndpointClient::set_disconnect_with_reason_handler(
    ConnectionErrorWithReasonCallback handler) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The replaced handlers go last: their bound state may destroy this client.
  base::OnceClosure replaced = std::exchange(disconnect_handler_, {});
  ConnectionErrorWithReasonCallback replaced_with_reason =
      std::exchange(disconnect_with_reason_handler_, std::move(handler));
}

bool InterfaceEndpointClient::has_pending_responders() const {
  return !async_responders_.empty() || !sync_responses_.empty();
}

// Detaches before giving the endpoint up, and leaves it open for the new owner. With controller_
// cleared, RaiseError and DispatchSyncMessage do nothing.
ScopedInterfaceEndpointHandle InterfaceEndpointClient::PassHandle() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (controller_)
    controller_->DetachEndpointClient(id_);
  controller_ = nullptr;
  id_ = kInvalidInterfaceId;
  return std::move(handle_);
}

void InterfaceEndpointClient::CloseWithReason(uint32_t custom_reason,
                                              const std::string& description) {
  // The client is already detached when the handle closes with the reason.
  ScopedInterfaceEndpointHandle handle = PassHandle();
  handle.ResetWithReason(custom_reason, description);
}

void InterfaceEndpointClient::RaiseError() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (controller_)
    controller_->RaiseError();
}

void InterfaceEndpointClient::ReportBadMessage(const std::string& error) {
  ReportProcessError(interface_name_, error);
  RaiseError();
}

// True means written or queued, not delivered. Queueing moves the message out of the caller's
// object.
bool InterfaceEndpointClient::SendMessageInternal(Message* message) {
  if (encountered_error_ || !handle_.is_valid())
    return false;
  if (!controller_) {
    // Sent once the handle is associated.
    pending_outgoing_.push_back(std::move(*message));
    return true;
  }
  return controller_->SendMessage(id_, message);
}

bool InterfaceEndpointClient::Accept(Message* message) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  DCHECK(!message->has_flag(kMessageExpectsResponse));
  return SendMessageInternal(message);
}

bool InterfaceEndpointClient::AcceptWithResponder(Message* message,
                                                  std::unique_ptr<MessageReceiver> responder) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  DCHECK(message->has_flag(kMessageExpectsResponse));
  if (encountered_error_)
    return false;
  uint64_t request_id = next_request_id_++;
  // Id 0 is not used: when the counter yields 0, the following value, 1, is taken instead.
  if (request_id == 0)
    request_id = next_request_id_++;
  message->set_request_id(request_id);

  if (!message->has_flag(kMessageIsSync)) {
    if (!SendMessageInternal(message))
      return false;
    // Stored once the send has succeeded. After a failed send the responder is destroyed with this
    // call, which makes a RunResponder report that it got no answer.
    async_responders_[request_id] = std::move(responder);
    return true;
  }

  // Synchronous: the reply is waited for on this thread.
  if (!registry_ || !controller_) {
    LOG(ERROR) << interface_name_
               << ": a synchronous call needs an endpoint bound to a pipe on this thread";
    return false;
  }
  const bool no_interrupt = message->has_flag(kMessageNoInterrupt);
  // The entry must exist before the wait starts, since the reply is looked up here and marked as
  // received.
  sync_responses_[request_id].responder = std::move(responder);
  if (!SendMessageInternal(message)) {
    sync_responses_.erase(request_id);
    return false;
  }
  // Messages handled during the wait may destroy this client, so what is needed during and after
  // the wait is held in locals.
  base::WeakPtr<InterfaceEndpointClient> weak = weak_factory_.GetWeakPtr();
  scoped_refptr<SyncHandleRegistry> registry = registry_;
  scoped_refptr<AssociatedGroupController> controller = controller_;
  const uint32_t id = id_;
  // The wait stops when the client or the entry is gone, the reply has been received, the endpoint
  // has failed, or the peer can no longer answer.
  registry->Wait(this, no_interrupt, [&weak, &controller, id, request_id]() {
    if (!weak)
      return true;
    auto it = weak->sync_responses_.find(request_id);
    if (it == weak->sync_responses_.end() || it->second.received || weak->encountered_error_)
      return true;
    return !controller->IsPeerConnected(id);
  });
  if (weak)
    sync_responses_.erase(request_id);
  // Also true when the wait ended without a reply: the request did go out, and only the responder
  // tells the caller of an answer.
  return true;
}

bool InterfaceEndpointClient::SendReply(Message* message) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return SendMessageInternal(message);
}

bool InterfaceEndpointClient::DispatchSyncMessage(bool allow_requests) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!controller_)
    return false;
  // This reference keeps the controller alive through the pump if a dispatched message destroys
  // the client.
  scoped_refptr<AssociatedGroupController> controller = controller_;
  return controller->PumpSyncMessages(id_, allow_requests);
}

bool InterfaceEndpointClient::IsSyncMethodName(uint32_t name) const {
  for (uint32_t sync_name : sync_method_names_) {
    if (sync_name == name)
      return true;
  }
  return false;
}

// False refuses the message. Control messages bypass the interface's payload validator, which is
// applied to interface messages only.
bool InterfaceEndpointClient::HandleIncomingMessage(Message* message) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (internal::IsInterfaceControlMessage(*message))
    return HandleControlMessage(message);
  if (payload_validator_ && !payload_validator_->Accept(message))
    return false;
  return HandleValidatedMessage(message);
}

bool InterfaceEndpointClient::HandleValidatedMessage(Message* message) {
  ScopedDispatchContext context(controller_, interface_name_);
  const char* label = method_name_callback_ ? method_name_callback_(*message) : "Receive wirra message";
  uint32_t ipc_hash = 0;
  if (method_info_callback_) {
    // The callback yields a function that computes the hash; without one the trace event carries
    // 0.
    if (IPCStableHashFunction hash = method_info_callback_(*message))
      ipc_hash = hash();
  }
  TRACE_EVENT1("wirram", label, "ipc_hash", ipc_hash);

  if (message->has_flag(kMessageIsResponse)) {
    const uint64_t request_id = message->request_id();
    auto sync = sync_responses_.find(request_id);
    if (sync != sync_responses_.end()) {
      // Refuses a second reply to the same request, and a reply whose sync flag does not match the
      // request's.
      if (sync->second.received || !message->has_flag(kMessageIsSync))
        return false;
      // Marked before the responder runs, so a repeated reply arriving meanwhile is refused. The
      // entry itself stays until the waiting call erases it.
      sync->second.received = true;
      std::unique_ptr<MessageReceiver> responder = std::move(sync->second.responder);
      return responder && responder->Accept(message);
    }
    auto it = async_responders_.find(request_id);
    if (it == async_responders_.end() || message->has_flag(kMessageIsSync))
      return false;  // A reply nobody asked for.
    // Taken out of the table before it runs, because the caller's callback may send new requests
    // or destroy this client.
    std::unique_ptr<MessageReceiver> responder = std::move(it->second);
    async_responders_.erase(it);
    return responder->Accept(message);
  }
  if (!incoming_receiver_)
    return false;
  if (message->has_flag(kMessageExpectsResponse)) {
    // The thunk holds the client weakly, so a reply callback may outlive it; its reply is then
    // discarded.
    return incoming_receiver_->AcceptWithResponder(
        message, std::make_unique<ResponderThunk>(weak_factory_.GetWeakPtr(), runner_));
  }
  return incoming_receiver_->Accept(message);
}

bool InterfaceEndpointClient::HandleControlMessage(Message* message) {
  using internal::ControlOperation;
  ControlOperation operation;
  uint32_t value = 0;
  if (message->has_flag(kMessageIsResponse)) {
    // Control requests are sent without the sync flag, so their responders are found in the
    // asynchronous table.
    auto it = async_responders_.find(message->request_id());
    if (it == async_responders_.end() || message->name() != internal::kRunMessageName)
      return false;
    std::unique_ptr<MessageReceiver> responder = std::move(it->second);
    async_responders_.erase(it);
    return responder->Accept(message);
  }
  if (!internal::ReadControlMessage(*message, false, &operation, &value))
    return false;
  if (message->name() == internal::kRunMessageName) {
    uint32_t reply_value = 0;
    // An operation not known here is still answered, as kUnknown with value 0, so the asker is not
    // left waiting.
    if (operation == ControlOperation::kQueryVersion)
      reply_value = interface_version_;
    else if (operation != ControlOperation::kFlushForTesting)
      operation = ControlOperation::kUnknown;
    Message reply =
        internal::BuildControlMessage(internal::kRunMessageName, kMessageIsResponse, operation, reply_value);
    // The asker finds its responder by this id.
    reply.set_request_id(message->request_id());
    SendReply(&reply);
    return true;
  }
  // Run-or-close: a requirement this side does not meet, or does not
  // understand, closes it.
  if (operation == ControlOperation::kRequireVersion && value <= interface_version_)
    return true;
  // With interface_version_ 3, a required version of 2 or 3 has already returned above, while 4
  // gets here.
  if (!controller_)
    return true;
  // Failing on the primary interface ends the whole pipe; an associated interface gives up just
  // its own endpoint.
  if (IsPrimaryInterfaceId(id_)) {
    controller_->RaiseError();
    return true;
  }
  base::WeakPtr<InterfaceEndpointClient> weak = weak_factory_.GetWeakPtr();
  PassHandle().reset();
  // The client is detached by now, so it reports the disconnect to its owner itself, unless
  // closing the handle destroyed it.
  if (weak)
    NotifyError(std::nullopt);
  return true;
}

void InterfaceEndpointClient::NotifyError(const std::optional<DisconnectReason>& reason) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Lets the disconnect be reported once, however many paths lead here.
  if (encountered_error_)
    return;
  encountered_error_ = true;
  // Requests that will never be answered: their reply receivers go, which
  // drops the callers' callbacks.
  std::map<uint64_t, std::unique_ptr<MessageReceiver>> responders = std::move(async_responders_);
  // A moved-from map has no guaranteed contents, so it is emptied explicitly before the callers'
  // code can run.
  async_responders_.clear();
  base::WeakPtr<InterfaceEndpointClient> weak = weak_factory_.GetWeakPtr();
  // Dropping the callbacks may destroy their bound state and, with it, this client; the weak
  // pointer is checked before going on.
  responders.clear();
  if (!weak)
    return;
  if (disconnect_with_reason_handler_) {
    // A disconnect without a reason reaches the handler as 0 and an empty description.
    const uint32_t custom_reason = reason ? reason->custom_reason : 0;
    const std::string description = reason ? reason->description : std::string();
    std::move(disconnect_with_reason_handler_).Run(custom_reason, description);
  } else if (disconnect_handler_) {
    std::move(disconnect_handler_).Run();
  }
}

void InterfaceEndpointClient::QueryVersion(base::OnceCallback<void(uint32_t)> callback) {
  Message message = internal::BuildControlMessage(
      internal::kRunMessageName, kMessageExpectsResponse, internal::ControlOperation::kQueryVersion, 0);
  AcceptWithResponder(&message, std::make_unique<RunResponder>(base::BindOnce(
                                    [](base::WeakPtr<InterfaceEndpointClient> client,
                                       base::OnceCallback<void(uint32_t)> callback, bool answered,
                                       uint32_t version) {
                                      // On a disconnect the caller's callback is destroyed without
                                      // being run.
                                      if (!answered)
                                        return;
                                      // Stored before the callback runs, so a RequireVersion call
                                      // made from it compares against the answer.
                                      if (client)
                                        client->interface_version_ = version;
                                      std::move(callback).Run(version);
                                    },
                                    weak_factory_.GetWeakPtr(), std::move(callback))));
}

void InterfaceEndpointClient::RequireVersion(uint32_t version) {
  // With interface_version_ 3, requiring 2 sends nothing, while requiring 5 records 5 and sends
  // the demand. No reply follows: a peer that falls short closes the endpoint.
  if (version <= interface_version_)
    return;
  interface_version_ = version;
  Message message = internal::BuildControlMessage(
      internal::kRunOrClosePipeMessageName, 0, internal::ControlOperation::kRequireVersion, version);
  SendMessageInternal(&message);
}

void InterfaceEndpointClient::FlushAsyncForTesting(base::OnceClosure callback) {
  Message message = internal::BuildControlMessage(internal::kRunMessageName, kMessageExpectsResponse,
                                                  internal::ControlOperation::kFlushForTesting, 0);
  // Both arguments are ignored, so the callback runs whether the flush was answered or dropped.
  auto responder = std::make_unique<RunResponder>(base::BindOnce(
      [](base::OnceClosure callback, bool, uint32_t) { std::move(callback).Run(); },
      std::move(callback)));
  // A refused send drops the responder, which runs the callback.
  AcceptWithResponder(&message, std::move(responder));
}

void InterfaceEndpointClient::FlushForTesting() {
  // Nestable tasks are allowed so that the reply can be processed even when this is called from
  // inside a task. A disconnect also ends the loop, as NotifyError drops the responder and its
  // destructor runs the callback.
  base::RunLoop loop(base::RunLoop::Type::kNestableTasksAllowed);
  FlushAsyncForTesting(loop.QuitClosure());
  loop.Run();
}

}  // namespace wirra
