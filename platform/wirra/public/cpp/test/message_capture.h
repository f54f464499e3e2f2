#ifndef WIRRA_PUBLIC_CPP_TEST_MESSAGE_CAPTURE_H_
#define WIRRA_PUBLIC_CPP_TEST_MESSAGE_CAPTURE_H_

#include <stdint.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/message_receiver.h"

namespace wirra::test {

// Keeps what a proxy sends instead of sending it, so that tests can look at
// the bytes and hand the message to a validator and stub themselves.
class MessageCapture : public wirra::MessageReceiverWithResponder {
 public:
  bool Accept(wirra::Message* message) override {
    messages.push_back(std::move(*message));
    return true;
  }
  bool AcceptWithResponder(wirra::Message* message,
                           std::unique_ptr<wirra::MessageReceiver> responder) override {
    message->set_request_id(next_request_id++);
    messages.push_back(std::move(*message));
    responders.push_back(std::move(responder));
    return true;
  }

  // The only message sent so far, taken out.
  wirra::Message Take() {
    wirra::Message message = std::move(messages.back());
    messages.clear();
    responders.clear();
    return message;
  }

  std::vector<wirra::Message> messages;
  std::vector<std::unique_ptr<wirra::MessageReceiver>> responders;
  uint64_t next_request_id = 40;
};

// Swallows a stub's reply.
class NullResponder : public wirra::MessageReceiver {
 public:
  bool Accept(wirra::Message*) override { return true; }
};

// Keeps the reply a stub's responder sends.
class ReplyCapture : public wirra::MessageReceiver {
 public:
  explicit ReplyCapture(std::vector<wirra::Message>* replies) : replies_(replies) {}
  bool Accept(wirra::Message* message) override {
    replies_->push_back(std::move(*message));
    return true;
  }

 private:
  std::vector<wirra::Message>* replies_;
};

// Dispatches a request that expects a reply and returns the reply the
// implementation sent (an empty message when it sent none).
template <typename X>
wirra::Message DispatchForReply(X* impl, wirra::Message& request) {
  std::vector<wirra::Message> replies;
  X::StubDispatch_::AcceptWithResponder(impl, &request, std::make_unique<ReplyCapture>(&replies));
  return replies.empty() ? wirra::Message() : std::move(replies.back());
}

// Sends a message through one of X's proxies into a capture and returns it.
template <typename X, typename F>
wirra::Message CaptureMessage(F&& send) {
  MessageCapture capture;
  typename X::Proxy_ proxy(&capture);
  send(proxy);
  return capture.Take();
}

// Runs X's request validator, then its stub: true when the message reached
// the implementation.
template <typename X>
bool Dispatch(X* impl, wirra::Message& message) {
  typename X::RequestValidator_ validator;
  if (!validator.Accept(&message))
    return false;
  if (message.has_flag(wirra::kMessageExpectsResponse)) {
    return X::StubDispatch_::AcceptWithResponder(impl, &message,
                                                 std::make_unique<NullResponder>());
  }
  return X::StubDispatch_::Accept(impl, &message);
}

// Edits the first record (the parameters) of a message in place, for
// values that the writers never produce.
template <typename Params>
wirra::Message Edit(wirra::Message message, const std::function<void(Params*)>& edit) {
  edit(reinterpret_cast<Params*>(message.mutable_payload()));
  return message;
}

}  // namespace wirra::test

#endif  // WIRRA_PUBLIC_CPP_TEST_MESSAGE_CAPTURE_H_
