#ifndef WIRRA_PUBLIC_CPP_BINDINGS_MESSAGE_RECEIVER_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_MESSAGE_RECEIVER_H_

#include <memory>

namespace wirra {

class Message;

// Takes messages: validators, dispatchers, reply receivers, connectors.
class MessageReceiver {
 public:
  virtual ~MessageReceiver() = default;
  virtual bool PrefersSerializedMessages() { return true; }
  // False refuses the message.
  virtual bool Accept(Message* message) = 0;
};

// A receiver that can also take requests expecting a reply, with the
// receiver of that reply.
class MessageReceiverWithResponder : public MessageReceiver {
 public:
  virtual bool AcceptWithResponder(Message* message,
                                   std::unique_ptr<MessageReceiver> responder) = 0;
};

// The validator of interfaces without replies on the remote side: accepts
// everything.
class PassThroughFilter : public MessageReceiver {
 public:
  bool Accept(Message* message) override { return true; }
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_MESSAGE_RECEIVER_H_
