/*
 * Passes finished messages to their receivers, holding back and logging any whose writing was
 * refused. Requests go out directly, with a responder when a reply is expected. For the reply,
 * ProxyToResponder keeps the request's ids and stamps them on the message before handing it to the
 * responder, which it uses at most once.
 */
#include "wirra/public/cpp/bindings/lib/send_message.h"

#include "base/logging.h"
#include "wirra/public/cpp/bindings/lib/serialization.h"

namespace wirra::internal {
namespace {

// True, after logging why, when writing refused the message.
bool RefusedWhileWriting(const Message& message) {
  if (message.send_refusal().empty())
    return false;
  LOG(ERROR) << "Message " << message.name() << " not sent: " << message.send_refusal();
  return true;
}

}  // namespace

// Only logs: the message is not marked as refused here, so this call alone does not stop it from
// being sent.
void ReportRequiredFieldLeftNull(const char* record, const char* field) {
  LOG(ERROR) << record << "." << field
             << " is required but was left null; the receiver will refuse the message";
}

void SendWirraMessage(MessageReceiver* receiver, Message& message) {
  if (RefusedWhileWriting(message))
    return;
  receiver->Accept(&message);
}

void SendWirraMessage(MessageReceiverWithResponder* receiver,
                      Message& message,
                      std::unique_ptr<MessageReceiver> responder) {
  // On refusal |responder| is destroyed on return without having received a reply.
  if (RefusedWhileWriting(message))
    return;
  receiver->AcceptWithResponder(&message, std::move(responder));
}

ProxyToResponder::ProxyToResponder(const Message& request,
                                   std::unique_ptr<MessageReceiver> responder)
    : request_id_(request.request_id()),
      trace_id_(request.trace_id()),
      is_sync_(request.has_flag(kMessageIsSync)),
      responder_(std::move(responder)) {}

ProxyToResponder::~ProxyToResponder() = default;

void ProxyToResponder::SendResponse(Message& reply) {
  if (!responder_)
    return;
  if (RefusedWhileWriting(reply)) {
    // A refused reply uses up the responder too, so a later SendResponse does nothing.
    responder_.reset();
    return;
  }
  reply.set_request_id(request_id_);
  reply.set_trace_id(trace_id_);
  // Moving the responder out first leaves |responder_| null during Accept, so a nested call
  // returns early.
  std::unique_ptr<MessageReceiver> responder = std::move(responder_);
  responder->Accept(&reply);
}

}  // namespace wirra::internal
