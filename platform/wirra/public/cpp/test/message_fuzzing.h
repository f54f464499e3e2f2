#ifndef WIRRA_PUBLIC_CPP_TEST_MESSAGE_FUZZING_H_
#define WIRRA_PUBLIC_CPP_TEST_MESSAGE_FUZZING_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/run_loop.h"
#include "base/threading/thread.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/system/message_pipe.h"

namespace wirra::test {

// Fuzz input as messages a hostile peer sends: repeated {u16 size, size
// bytes of message data, u8 number of message pipe handles to attach (0 to
// 3), u8 id count, that many u32 endpoint ids}; at most 32 messages.
std::vector<Message> ParseFuzzMessages(const uint8_t* data, size_t size);

// The other way round, for seeds: |target| (the receiver byte of
// RunFuzzInput), then |messages| in that format, each with as many message
// pipes as it has handles (at most 3) and its endpoint ids (at most 8).
std::vector<uint8_t> WriteFuzzInput(uint8_t target, const std::vector<Message>& messages);

// Runs |task| on the fuzzer's own thread (made once, with a task runner for
// the bindings) and waits for it. Validation reports and process errors are
// dropped from the first call on.
void RunOnFuzzThread(base::OnceClosure task);

// A process's IO thread beside the fuzz thread, for targets that serve
// their pipes there: started on first use, never stopped.
base::Thread* FuzzIoThread();

// Runs the fuzz thread's tasks until idle, then the IO thread's and the
// thread pool's (when there is one), three times by turns, and the fuzz
// thread's once more: a request's hop to the IO thread and back, and the
// replies to those, have then run. On the fuzz thread.
void SettleFuzzThreads();

// Binds |impl| as a receiver of Interface, writes |messages| into the other
// end and closes it, then runs until nothing is left to do. A synchronous
// call the input provokes ends with the disconnection.
template <typename Interface, typename Impl>
void FeedReceiver(Impl* impl, std::vector<Message> messages) {
  MessagePipe pipe;
  auto receiver = std::make_unique<Receiver<Interface>>(
      impl, PendingReceiver<Interface>(std::move(pipe.handle1)));
  for (Message& message : messages)
    WriteMessage(pipe.handle0.get(), std::move(message));
  pipe.handle0.reset();
  base::RunLoop(base::RunLoop::Type::kNestableTasksAllowed).RunUntilIdle();
  receiver.reset();
  base::RunLoop(base::RunLoop::Type::kNestableTasksAllowed).RunUntilIdle();
}

// FeedReceiver with a new Impl.
template <typename Interface, typename Impl>
void FeedNewReceiver(std::vector<Message> messages) {
  Impl impl;
  FeedReceiver<Interface>(&impl, std::move(messages));
}

// The body of a fuzz target over receivers: the first byte of the input
// chooses the receiver, the rest are the messages; |run| runs on the fuzz
// thread.
void RunFuzzInput(const uint8_t* data,
                  size_t size,
                  void (*run)(uint8_t target, std::vector<Message> messages));

}  // namespace wirra::test

#endif  // WIRRA_PUBLIC_CPP_TEST_MESSAGE_FUZZING_H_
