/*
 * Moves messages between one pipe end and its receiver on a single sequence. The pipe's watcher
 * runs OnSignal, which drains the pipe through Dispatch. A refusal or the peer's closing leads to
 * HandleError, after which Accept fails.
 */
#include "wirra/public/cpp/bindings/connector.h"

#include "base/functional/bind.h"
#include "wirra/public/cpp/bindings/message.h"

namespace wirra {

Connector::Connector(ScopedMessagePipeHandle pipe,
                     scoped_refptr<base::SequencedTaskRunner> task_runner)
    : pipe_(std::move(pipe)) {
  WatchMessagePipe(pipe_.get(), std::move(task_runner),
                   base::BindRepeating(&Connector::OnSignal, weak_factory_.GetWeakPtr()));
}

Connector::~Connector() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (pipe_.is_valid())
    WatchMessagePipe(pipe_.get(), nullptr, base::RepeatingClosure());
}

void Connector::AddIncomingFilter(std::unique_ptr<MessageReceiver> filter) {
  filters_.push_back(std::move(filter));
}

bool Connector::Accept(Message* message) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (error_ || !pipe_.is_valid())
    return false;
  return WriteMessage(pipe_.get(), std::move(*message));
}

void Connector::OnSignal() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Dispatching a message may destroy this connector, so the weak pointer is tested before members
  // are touched again.
  base::WeakPtr<Connector> self = weak_factory_.GetWeakPtr();
  Message message;
  while (self && !error_ && ReadMessage(pipe_.get(), &message)) {
    if (!Dispatch(&message)) {
      if (self)
        HandleError();
      return;
    }
  }
  // Tested after the reading loop, so messages already queued are dispatched before the closing is
  // acted on.
  if (self && !error_ && IsPeerClosed(pipe_.get()))
    HandleError();
}

bool Connector::Dispatch(Message* message) {
  for (const auto& filter : filters_) {
    if (!filter->Accept(message))
      return false;
  }
  return incoming_receiver_ && incoming_receiver_->Accept(message);
}

void Connector::HandleError() {
  error_ = true;
  WatchMessagePipe(pipe_.get(), nullptr, base::RepeatingClosure());
  pipe_.reset();
  // Runs last, since the handler may destroy this connector.
  if (error_handler_)
    std::move(error_handler_).Run();
}

}  // namespace wirra
