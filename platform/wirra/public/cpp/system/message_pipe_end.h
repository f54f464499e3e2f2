#ifndef WIRRA_PUBLIC_CPP_SYSTEM_MESSAGE_PIPE_END_H_
#define WIRRA_PUBLIC_CPP_SYSTEM_MESSAGE_PIPE_END_H_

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

namespace internal {

class PipeState;

// One end of a message pipe, looked up once by the code that owns its
// handle, so that reading and writing skip the handle table. It does not
// keep the end open: once the handle is closed, reads find nothing, writes
// fail and the peer counts as closed, as for the closed handle. Null, and
// the same, when the handle named no pipe end.
class MessagePipeEnd {
 public:
  MessagePipeEnd();
  explicit MessagePipeEnd(Handle pipe);
  MessagePipeEnd(const MessagePipeEnd&);
  MessagePipeEnd& operator=(const MessagePipeEnd&);
  ~MessagePipeEnd();

  explicit operator bool() const { return state_ != nullptr; }

  // As WriteMessage, but a message that is not queued stays with the caller.
  bool Write(Message&& message) const;
  // As ReadMessage and IsPeerClosed.
  bool Read(Message* message) const;
  bool IsPeerClosed() const;
  // As WatchMessagePipe, adding |sync_event| (when given) as
  // AddMessagePipeSyncEvent does, in one step.
  bool Watch(scoped_refptr<base::SequencedTaskRunner> runner,
             base::RepeatingClosure on_signal,
             std::shared_ptr<base::WaitableEvent> sync_event) const;

 private:
  std::shared_ptr<PipeState> state_;
  int end_ = 0;
};

}  // namespace internal
}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_SYSTEM_MESSAGE_PIPE_END_H_
