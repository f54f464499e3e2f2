#include "wirra/public/cpp/bindings/lib/binding_state.h"

#include <utility>

#include "wirra/public/cpp/bindings/lib/multiplex_router.h"
#include "wirra/public/cpp/bindings/message.h"

namespace wirra::internal {

EndpointBindingBase::EndpointBindingBase() = default;

EndpointBindingBase::~EndpointBindingBase() {
  Reset();
}

void EndpointBindingBase::BindPrimary(ScopedMessagePipeHandle pipe,
                                      bool is_remote_side,
                                      scoped_refptr<base::SequencedTaskRunner> runner,
                                      MessageReceiverWithResponder* stub,
                                      std::unique_ptr<MessageReceiver> validator,
                                      base::span<const uint32_t> sync_method_names,
                                      uint32_t interface_version,
                                      const char* interface_name,
                                      MessageToMethodInfoCallback method_info_callback,
                                      MessageToMethodNameCallback method_name_callback) {
  Reset();
  if (!pipe.is_valid())
    return;
  if (!runner)
    runner = base::SequencedTaskRunner::GetCurrentDefault();
  router_ = MultiplexRouter::Create(std::move(pipe), is_remote_side, runner, interface_name);
  client_ = std::make_unique<InterfaceEndpointClient>(
      router_->CreateLocalEndpointHandle(kPrimaryInterfaceId), stub, std::move(validator),
      sync_method_names, std::move(runner), interface_version, interface_name, method_info_callback,
      method_name_callback);
}

void EndpointBindingBase::BindAssociated(ScopedInterfaceEndpointHandle handle,
                                         scoped_refptr<base::SequencedTaskRunner> runner,
                                         MessageReceiverWithResponder* stub,
                                         std::unique_ptr<MessageReceiver> validator,
                                         base::span<const uint32_t> sync_method_names,
                                         uint32_t interface_version,
                                         const char* interface_name,
                                         MessageToMethodInfoCallback method_info_callback,
                                         MessageToMethodNameCallback method_name_callback) {
  Reset();
  if (!handle.is_valid())
    return;
  client_ = std::make_unique<InterfaceEndpointClient>(
      std::move(handle), stub, std::move(validator), sync_method_names, std::move(runner),
      interface_version, interface_name, method_info_callback, method_name_callback);
}

void EndpointBindingBase::Reset() {
  // The client goes first (its handle closes the endpoint), then the
  // router's reference.
  client_.reset();
  router_ = nullptr;
}

void EndpointBindingBase::ResetWithReason(uint32_t custom_reason, const std::string& description) {
  if (client_)
    client_->CloseWithReason(custom_reason, description);
  Reset();
}

void EndpointBindingBase::set_disconnect_handler(base::OnceClosure handler) {
  if (client_)
    client_->set_disconnect_handler(std::move(handler));
}

void EndpointBindingBase::set_disconnect_with_reason_handler(
    ConnectionErrorWithReasonCallback handler) {
  if (client_)
    client_->set_disconnect_with_reason_handler(std::move(handler));
}

uint32_t EndpointBindingBase::version() const {
  return client_ ? client_->interface_version() : 0;
}

void EndpointBindingBase::QueryVersion(base::OnceCallback<void(uint32_t)> callback) {
  if (client_)
    client_->QueryVersion(std::move(callback));
}

void EndpointBindingBase::RequireVersion(uint32_t version) {
  if (client_)
    client_->RequireVersion(version);
}

void EndpointBindingBase::FlushForTesting() {
  if (client_)
    client_->FlushForTesting();
}

void EndpointBindingBase::FlushAsyncForTesting(base::OnceClosure callback) {
  if (client_)
    client_->FlushAsyncForTesting(std::move(callback));
  else
    std::move(callback).Run();
}

void EndpointBindingBase::ReportBadMessage(const std::string& error) {
  if (client_)
    client_->ReportBadMessage(error);
}

ScopedMessagePipeHandle EndpointBindingBase::PassPipe() {
  if (!router_ || !client_ || client_->has_pending_responders())
    return ScopedMessagePipeHandle();
  ScopedMessagePipeHandle pipe = router_->PassMessagePipe();
  if (!pipe.is_valid())
    return pipe;
  Reset();
  return pipe;
}

ScopedInterfaceEndpointHandle EndpointBindingBase::PassHandle() {
  if (router_ || !client_ || client_->has_pending_responders())
    return ScopedInterfaceEndpointHandle();
  ScopedInterfaceEndpointHandle handle = client_->PassHandle();
  Reset();
  return handle;
}

void InterfacePtrStateBase::InitializeEndpointClient(
    ScopedMessagePipeHandle pipe,
    uint32_t version,
    scoped_refptr<base::SequencedTaskRunner> runner,
    bool passes_associated_kinds,
    bool has_sync_methods,
    bool has_uninterruptable_sync_methods,
    std::unique_ptr<MessageReceiver> payload_validator,
    const char* interface_name,
    MessageToMethodInfoCallback method_info_callback,
    MessageToMethodNameCallback method_name_callback) {
  (void)passes_associated_kinds;
  (void)has_sync_methods;
  (void)has_uninterruptable_sync_methods;
  BindPrimary(std::move(pipe), /*is_remote_side=*/true, std::move(runner), nullptr,
              std::move(payload_validator), {}, version, interface_name, method_info_callback,
              method_name_callback);
}

void AssociatedInterfacePtrStateBase::InitializeEndpointClient(
    ScopedInterfaceEndpointHandle handle,
    uint32_t version,
    scoped_refptr<base::SequencedTaskRunner> runner,
    std::unique_ptr<MessageReceiver> payload_validator,
    const char* interface_name,
    MessageToMethodInfoCallback method_info_callback,
    MessageToMethodNameCallback method_name_callback) {
  BindAssociated(std::move(handle), std::move(runner), nullptr, std::move(payload_validator), {},
                 version, interface_name, method_info_callback, method_name_callback);
}

void BindingStateBase::BindInternal(ScopedMessagePipeHandle pipe,
                                    scoped_refptr<base::SequencedTaskRunner> runner,
                                    const char* interface_name,
                                    std::unique_ptr<MessageReceiver> request_validator,
                                    bool passes_associated_kinds,
                                    base::span<const uint32_t> sync_method_names,
                                    MessageReceiverWithResponder* stub,
                                    uint32_t interface_version,
                                    MessageToMethodInfoCallback method_info_callback,
                                    MessageToMethodNameCallback method_name_callback) {
  (void)passes_associated_kinds;
  BindPrimary(std::move(pipe), /*is_remote_side=*/false, std::move(runner), stub,
              std::move(request_validator), sync_method_names, interface_version, interface_name,
              method_info_callback, method_name_callback);
}

void AssociatedReceiverBase::BindImpl(ScopedInterfaceEndpointHandle handle,
                                      MessageReceiverWithResponder* stub,
                                      std::unique_ptr<MessageReceiver> request_validator,
                                      base::span<const uint32_t> sync_method_names,
                                      scoped_refptr<base::SequencedTaskRunner> runner,
                                      uint32_t interface_version,
                                      const char* interface_name,
                                      MessageToMethodInfoCallback method_info_callback,
                                      MessageToMethodNameCallback method_name_callback) {
  BindAssociated(std::move(handle), std::move(runner), stub, std::move(request_validator),
                 sync_method_names, interface_version, interface_name, method_info_callback,
                 method_name_callback);
}

}  // namespace wirra::internal
