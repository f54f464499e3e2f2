/*
 * Keeps an endpoint client, plus a router when the endpoint is primary, and forwards calls to the
 * client while there is one. Both bind paths reset first and end in CreateClient. A set router_
 * marks the binding as primary, which PassHandle uses to refuse the wrong kind.
 */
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
                                      EndpointClientParams params) {
  Reset();
  if (!pipe.is_valid())
    return;
  if (!runner)
    runner = base::SequencedTaskRunner::GetCurrentDefault();
  // The runner is copied here, not moved, because the client created next needs it too.
  router_ = MultiplexRouter::Create(std::move(pipe), is_remote_side, runner, params.interface_name);
  CreateClient(router_->CreateLocalEndpointHandle(kPrimaryInterfaceId), std::move(runner),
               std::move(params));
}

void EndpointBindingBase::BindAssociated(ScopedInterfaceEndpointHandle handle,
                                         scoped_refptr<base::SequencedTaskRunner> runner,
                                         EndpointClientParams params) {
  Reset();
  if (handle.is_valid())
    CreateClient(std::move(handle), std::move(runner), std::move(params));
}

void EndpointBindingBase::CreateClient(ScopedInterfaceEndpointHandle handle,
                                       scoped_refptr<base::SequencedTaskRunner> runner,
                                       EndpointClientParams params) {
  // The stub goes in as a raw pointer, so its owner must keep it alive until this client is gone;
  // BoundReceiver does so by resetting in its destructor.
  client_ = std::make_unique<InterfaceEndpointClient>(
      std::move(handle), params.stub, std::move(params.validator), params.sync_method_names,
      std::move(runner), params.version, params.interface_name, params.method_info_callback,
      params.method_name_callback);
}

void EndpointBindingBase::Reset() {
  // The client goes first (its handle closes the endpoint), then the
  // router's reference.
  client_.reset();
  router_ = nullptr;
}

void EndpointBindingBase::ResetWithReason(uint32_t custom_reason, const std::string& description) {
  // The reason must go out while the client exists, since Reset destroys it.
  if (client_)
    client_->CloseWithReason(custom_reason, description);
  Reset();
}

void EndpointBindingBase::set_disconnect_handler(base::OnceClosure handler) {
  // Without a client the handler is dropped and never runs, so bind before setting it.
  if (client_)
    client_->set_disconnect_handler(std::move(handler));
}

void EndpointBindingBase::set_disconnect_with_reason_handler(
    ConnectionErrorWithReasonCallback handler) {
  if (client_)
    client_->set_disconnect_with_reason_handler(std::move(handler));
}

uint32_t EndpointBindingBase::version() const {
  // Reset makes this 0, so BoundEndpoint::Unbind reads it before passing the endpoint: a client
  // reporting 3 would give 0 afterwards.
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
  // Unbound, the callback runs at once inside this call, whereas QueryVersion drops its callback.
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
  // The router kept its pipe, so return before Reset and leave the binding as it was.
  if (!pipe.is_valid())
    return pipe;
  Reset();
  return pipe;
}

ScopedInterfaceEndpointHandle EndpointBindingBase::PassHandle() {
  if (router_ || !client_ || client_->has_pending_responders())
    return ScopedInterfaceEndpointHandle();
  ScopedInterfaceEndpointHandle handle = client_->PassHandle();
  // The handle is already held locally, so destroying the client here does not close the endpoint
  // being returned.
  Reset();
  return handle;
}

}  // namespace wirra::internal
