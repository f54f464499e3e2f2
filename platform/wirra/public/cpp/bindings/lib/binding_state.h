#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_BINDING_STATE_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_BINDING_STATE_H_

#include <stdint.h>

#include <memory>
#include <string>
#include <utility>

#include "base/containers/span.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "wirra/public/cpp/bindings/disconnect_reason.h"
#include "wirra/public/cpp/bindings/interface_endpoint_client.h"
#include "wirra/public/cpp/bindings/message_receiver.h"
#include "wirra/public/cpp/bindings/scoped_interface_endpoint_handle.h"
#include "wirra/public/cpp/system/message_pipe.h"

namespace wirra::internal {

class MultiplexRouter;

// The dispatching receiver of a bound receiver: hands requests to the
// generated dispatcher with the implementation.
template <typename Interface>
class InterfaceStub : public MessageReceiverWithResponder {
 public:
  void set_sink(Interface* sink) { sink_ = sink; }
  Interface* sink() const { return sink_; }

  bool Accept(Message* message) override {
    return sink_ && Interface::StubDispatch_::Accept(sink_, message);
  }
  bool AcceptWithResponder(Message* message, std::unique_ptr<MessageReceiver> responder) override {
    return sink_ &&
           Interface::StubDispatch_::AcceptWithResponder(sink_, message, std::move(responder));
  }

 private:
  Interface* sink_ = nullptr;
};

// What an endpoint's client takes from its interface and its side.
struct EndpointClientParams {
  // The dispatcher of a receiver; null for a remote.
  MessageReceiverWithResponder* stub = nullptr;
  // Checks incoming requests (receiver) or replies (remote).
  std::unique_ptr<MessageReceiver> validator;
  base::span<const uint32_t> sync_method_names;
  uint32_t version = 0;
  const char* interface_name = nullptr;
  MessageToMethodInfoCallback method_info_callback = nullptr;
  MessageToMethodNameCallback method_name_callback = nullptr;
};

// What every remote and receiver holds: the endpoint client and, for a
// primary endpoint, the router of its pipe. One sequence.
class EndpointBindingBase {
 public:
  EndpointBindingBase();
  EndpointBindingBase(const EndpointBindingBase&) = delete;
  EndpointBindingBase& operator=(const EndpointBindingBase&) = delete;
  ~EndpointBindingBase();

  bool is_bound() const { return client_ != nullptr; }
  bool is_connected() const { return client_ && !client_->encountered_error(); }
  InterfaceEndpointClient* endpoint_client() const { return client_.get(); }

  void Reset();
  void ResetWithReason(uint32_t custom_reason, const std::string& description);
  void set_disconnect_handler(base::OnceClosure handler);
  void set_disconnect_with_reason_handler(ConnectionErrorWithReasonCallback handler);
  uint32_t version() const;
  void QueryVersion(base::OnceCallback<void(uint32_t)> callback);
  void RequireVersion(uint32_t version);
  void FlushForTesting();
  void FlushAsyncForTesting(base::OnceClosure callback);
  // Reports |error| as a bad message of this endpoint and closes its pipe.
  void ReportBadMessage(const std::string& error);

  // Takes the pipe back out of a primary endpoint; invalid when associated
  // endpoints or unread messages are on it.
  ScopedMessagePipeHandle PassPipe();
  // Takes the endpoint handle back out of an associated endpoint.
  ScopedInterfaceEndpointHandle PassHandle();

 protected:
  // Both unbind first and leave this unbound when given an invalid handle.
  void BindPrimary(ScopedMessagePipeHandle pipe,
                   bool is_remote_side,
                   scoped_refptr<base::SequencedTaskRunner> runner,
                   EndpointClientParams params);
  void BindAssociated(ScopedInterfaceEndpointHandle handle,
                      scoped_refptr<base::SequencedTaskRunner> runner,
                      EndpointClientParams params);

 private:
  void CreateClient(ScopedInterfaceEndpointHandle handle,
                    scoped_refptr<base::SequencedTaskRunner> runner,
                    EndpointClientParams params);

  scoped_refptr<MultiplexRouter> router_;
  std::unique_ptr<InterfaceEndpointClient> client_;
};

// A remote's state. The three capability flags are accepted for the
// generated code; this runtime always multiplexes and can always wait.
class InterfacePtrStateBase : public EndpointBindingBase {
 public:
  using EndpointHandle = ScopedMessagePipeHandle;

  void InitializeEndpointClient(ScopedMessagePipeHandle pipe,
                                uint32_t version,
                                scoped_refptr<base::SequencedTaskRunner> runner,
                                bool /*passes_associated_kinds*/,
                                bool /*has_sync_methods*/,
                                bool /*has_uninterruptable_sync_methods*/,
                                std::unique_ptr<MessageReceiver> payload_validator,
                                const char* interface_name,
                                MessageToMethodInfoCallback method_info_callback,
                                MessageToMethodNameCallback method_name_callback) {
    BindPrimary(std::move(pipe), /*is_remote_side=*/true, std::move(runner),
                {nullptr, std::move(payload_validator), {}, version, interface_name,
                 method_info_callback, method_name_callback});
  }
  EndpointHandle PassEndpoint() { return PassPipe(); }
};

class AssociatedInterfacePtrStateBase : public EndpointBindingBase {
 public:
  using EndpointHandle = ScopedInterfaceEndpointHandle;

  void InitializeEndpointClient(ScopedInterfaceEndpointHandle handle,
                                uint32_t version,
                                scoped_refptr<base::SequencedTaskRunner> runner,
                                std::unique_ptr<MessageReceiver> payload_validator,
                                const char* interface_name,
                                MessageToMethodInfoCallback method_info_callback,
                                MessageToMethodNameCallback method_name_callback) {
    BindAssociated(std::move(handle), std::move(runner),
                   {nullptr, std::move(payload_validator), {}, version, interface_name,
                    method_info_callback, method_name_callback});
  }
  EndpointHandle PassEndpoint() { return PassHandle(); }
};

// A receiver's state.
class BindingStateBase : public EndpointBindingBase {
 public:
  using EndpointHandle = ScopedMessagePipeHandle;

  void BindInternal(ScopedMessagePipeHandle pipe,
                    scoped_refptr<base::SequencedTaskRunner> runner,
                    const char* interface_name,
                    std::unique_ptr<MessageReceiver> request_validator,
                    bool /*passes_associated_kinds*/,
                    base::span<const uint32_t> sync_method_names,
                    MessageReceiverWithResponder* stub,
                    uint32_t interface_version,
                    MessageToMethodInfoCallback method_info_callback,
                    MessageToMethodNameCallback method_name_callback) {
    BindPrimary(std::move(pipe), /*is_remote_side=*/false, std::move(runner),
                {stub, std::move(request_validator), sync_method_names, interface_version,
                 interface_name, method_info_callback, method_name_callback});
  }
  EndpointHandle PassEndpoint() { return PassPipe(); }
};

class AssociatedReceiverBase : public EndpointBindingBase {
 public:
  using EndpointHandle = ScopedInterfaceEndpointHandle;

  void BindImpl(ScopedInterfaceEndpointHandle handle,
                MessageReceiverWithResponder* stub,
                std::unique_ptr<MessageReceiver> request_validator,
                base::span<const uint32_t> sync_method_names,
                scoped_refptr<base::SequencedTaskRunner> runner,
                uint32_t interface_version,
                const char* interface_name,
                MessageToMethodInfoCallback method_info_callback,
                MessageToMethodNameCallback method_name_callback) {
    BindAssociated(std::move(handle), std::move(runner),
                   {stub, std::move(request_validator), sync_method_names, interface_version,
                    interface_name, method_info_callback, method_name_callback});
  }
  EndpointHandle PassEndpoint() { return PassHandle(); }
};

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_BINDING_STATE_H_
