#include "wirra/public/cpp/bindings/shared_remote.h"

#include <memory>
#include <utility>

namespace wirra::internal {

namespace {

// The reply of an asynchronous call, taken to the caller's sequence. A
// responder never run is destroyed there too.
class ReplyToCaller : public MessageReceiver {
 public:
  ReplyToCaller(scoped_refptr<base::SequencedTaskRunner> caller, std::unique_ptr<MessageReceiver> responder)
      : caller_(std::move(caller)), responder_(std::move(responder)) {}
  ~ReplyToCaller() override {
    if (responder_)
      caller_->DeleteSoon(FROM_HERE, std::move(responder_));
  }
  bool Accept(Message* message) override {
    caller_->PostTask(FROM_HERE, base::BindOnce(
                                     [](std::unique_ptr<MessageReceiver> responder, Message reply) {
                                       responder->Accept(&reply);
                                     },
                                     std::move(responder_), std::move(*message)));
    return true;
  }

 private:
  const scoped_refptr<base::SequencedTaskRunner> caller_;
  std::unique_ptr<MessageReceiver> responder_;
};

// A synchronous reply caught on the bind sequence for a caller blocked on
// another one; the event is signalled when it came or can no longer come.
struct SyncCall {
  base::WaitableEvent done;
  Message reply;
  bool received = false;
};

class SyncReplyCatcher : public MessageReceiver {
 public:
  explicit SyncReplyCatcher(std::shared_ptr<SyncCall> call) : call_(std::move(call)) {}
  ~SyncReplyCatcher() override { call_->done.Signal(); }
  bool Accept(Message* message) override {
    call_->reply = std::move(*message);
    call_->received = true;
    return true;
  }

 private:
  std::shared_ptr<SyncCall> call_;
};

}  // namespace

bool SharedRemoteForwarder::Accept(Message* message) {
  Post(std::move(*message), nullptr);
  return true;
}

bool SharedRemoteForwarder::AcceptWithResponder(Message* message,
                                                std::unique_ptr<MessageReceiver> responder) {
  if (bind_runner_->RunsTasksInCurrentSequence()) {
    // On the bind sequence a call is sent at once, a synchronous one
    // waiting as on a plain remote.
    send_(owner_, std::move(*message), std::move(responder));
    return true;
  }
  if (message->has_flag(kMessageIsSync)) {
    auto call = std::make_shared<SyncCall>();
    Post(std::move(*message), std::make_unique<SyncReplyCatcher>(call));
    call->done.Wait();
    if (call->received)
      responder->Accept(&call->reply);
    return true;
  }
  scoped_refptr<base::SequencedTaskRunner> caller =
      base::SequencedTaskRunner::HasCurrentDefault() ? base::SequencedTaskRunner::GetCurrentDefault()
                                                     : bind_runner_;
  Post(std::move(*message), std::make_unique<ReplyToCaller>(std::move(caller), std::move(responder)));
  return true;
}

void SharedRemoteForwarder::Post(Message message, std::unique_ptr<MessageReceiver> responder) {
  bind_runner_->PostTask(FROM_HERE,
                         base::BindOnce(
                             [](base::OnceClosure keep_alive, SendFunction send, void* owner, Message message,
                                std::unique_ptr<MessageReceiver> responder) {
                               send(owner, std::move(message), std::move(responder));
                               std::move(keep_alive).Run();
                             },
                             keep_alive_.Run(), send_, owner_, std::move(message), std::move(responder)));
}

}  // namespace wirra::internal
