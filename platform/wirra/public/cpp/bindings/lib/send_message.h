#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_SEND_MESSAGE_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_SEND_MESSAGE_H_

#include <stdint.h>

#include <memory>

#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/message_receiver.h"

namespace wirra::internal {

// Hands a message without reply to the endpoint's receiver; a refused
// message is dropped. A message refused while it was written
// (Message::RefuseSending) is logged and not sent.
void SendWirraMessage(MessageReceiver* receiver, Message& message);

// Hands a request with the receiver of its reply. Waiting for the reply of
// a synchronous request is the endpoint's business. A request refused while
// it was written is logged and not sent; its responder is destroyed (a
// synchronous call then returns false).
void SendWirraMessage(MessageReceiverWithResponder* receiver,
                      Message& message,
                      std::unique_ptr<MessageReceiver> responder);

// Base of the generated reply senders: what a reply needs of its request
// (request id, trace word, whether it was synchronous) and the responder
// that carries the reply back. Destroying it without replying destroys the
// responder and sends nothing.
class ProxyToResponder {
 public:
  ProxyToResponder(const Message& request, std::unique_ptr<MessageReceiver> responder);
  ProxyToResponder(const ProxyToResponder&) = delete;
  ProxyToResponder& operator=(const ProxyToResponder&) = delete;
  virtual ~ProxyToResponder();

 protected:
  // Flags of the reply: 2, plus 4 when the request was synchronous.
  uint32_t reply_flags() const { return kMessageIsResponse | (is_sync_ ? kMessageIsSync : 0); }

  // Copies the request id and trace word into |reply|, sends it through
  // the responder and releases the responder. Later calls send nothing; a
  // reply refused while it was written is logged and not sent.
  void SendResponse(Message& reply);

  uint64_t request_id_;
  uint32_t trace_id_;
  bool is_sync_;
  std::unique_ptr<MessageReceiver> responder_;
};

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_SEND_MESSAGE_H_
