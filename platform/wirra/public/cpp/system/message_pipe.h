#ifndef WIRRA_PUBLIC_CPP_SYSTEM_MESSAGE_PIPE_H_
#define WIRRA_PUBLIC_CPP_SYSTEM_MESSAGE_PIPE_H_

#include <memory>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "wirra/public/cpp/system/handle.h"

namespace base {
class WaitableEvent;
}

namespace wirra {

class Message;

// A message pipe end. It is a handle like any other, so it can travel in a
// message (as a pending remote or receiver).
using ScopedMessagePipeHandle = ScopedHandle;

// Two connected ends: what is written to one is read from the other, in
// order. Messages move between ends within the process.
struct MessagePipe {
  MessagePipe();
  MessagePipe(MessagePipe&&) noexcept;
  MessagePipe& operator=(MessagePipe&&) noexcept;
  ~MessagePipe();

  ScopedMessagePipeHandle handle0;
  ScopedMessagePipeHandle handle1;
};

// Queues |message| at the peer of |pipe|. False (the message is dropped)
// when |pipe| is not a pipe end or the peer is closed.
bool WriteMessage(Handle pipe, Message message);

// Takes the oldest queued message; false when there is none.
bool ReadMessage(Handle pipe, Message* message);

// Whether the other end has been closed (queued messages stay readable).
bool IsPeerClosed(Handle pipe);

// Posts |on_signal| to |task_runner| whenever a message arrives at |pipe|
// or its peer closes (and once now if either is already the case). A null
// callback stops watching. False when |pipe| is not a pipe end.
bool WatchMessagePipe(Handle pipe,
                      scoped_refptr<base::SequencedTaskRunner> task_runner,
                      base::RepeatingClosure on_signal);

// Also signals |event| whenever a message arrives at |pipe| or its peer
// closes (and now if either is already the case), without a task: for a
// thread blocked in a synchronous call. False when |pipe| is not a pipe end.
bool AddMessagePipeSyncEvent(Handle pipe, std::shared_ptr<base::WaitableEvent> event);
void RemoveMessagePipeSyncEvent(Handle pipe, const base::WaitableEvent* event);

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_SYSTEM_MESSAGE_PIPE_H_
