#ifndef WIRRA_PUBLIC_CPP_BINDINGS_CONNECTOR_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_CONNECTOR_H_

#include <memory>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/threading/sequence_checker.h"
#include "wirra/public/cpp/bindings/message_receiver.h"
#include "wirra/public/cpp/system/message_pipe.h"

namespace wirra {

// Owns one pipe end on one sequence. Outgoing messages are written to the
// pipe (Accept); incoming ones are read on the sequence, passed through
// the filters (validators) in order and then to the incoming receiver. A
// message that a filter or the receiver refuses is dropped and ends the
// connection, as does the peer's closing: the pipe is closed and the error
// handler runs once.
class Connector : public MessageReceiver {
 public:
  Connector(ScopedMessagePipeHandle pipe, scoped_refptr<base::SequencedTaskRunner> task_runner);
  Connector(const Connector&) = delete;
  Connector& operator=(const Connector&) = delete;
  ~Connector() override;

  void AddIncomingFilter(std::unique_ptr<MessageReceiver> filter);
  void set_incoming_receiver(MessageReceiver* receiver) { incoming_receiver_ = receiver; }
  void set_connection_error_handler(base::OnceClosure handler) {
    error_handler_ = std::move(handler);
  }

  // Sends |message|; false when the connection is gone.
  bool Accept(Message* message) override;

  bool encountered_error() const { return error_; }

 private:
  void OnSignal();
  bool Dispatch(Message* message);
  void HandleError();

  ScopedMessagePipeHandle pipe_;
  std::vector<std::unique_ptr<MessageReceiver>> filters_;
  MessageReceiver* incoming_receiver_ = nullptr;
  base::OnceClosure error_handler_;
  bool error_ = false;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<Connector> weak_factory_{this};
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_CONNECTOR_H_
