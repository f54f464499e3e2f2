#include "wirra/public/cpp/system/handle.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "base/containers/circular_deque.h"
#include "base/location.h"
#include "base/no_destructor.h"
#include "base/synchronization/waitable_event.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/system/message_pipe.h"
#include "wirra/public/cpp/system/message_pipe_end.h"
#include "wirra/public/cpp/system/platform_handle.h"

namespace wirra {

namespace internal {

// Both ends of one pipe. Each end has its inbox and, when watched, the
// runner and callback that hear of arrivals.
class PipeState {
 public:
  // A message that is not queued stays with the caller.
  bool Write(int from, Message&& message) {
    std::lock_guard<std::mutex> guard(lock_);
    End& to = ends_[1 - from];
    if (ends_[from].closed || to.closed)
      return false;
    to.inbox.push_back(std::move(message));
    NotifyLocked(to);
    return true;
  }

  bool Read(int at, Message* message) {
    Message taken;
    {
      std::lock_guard<std::mutex> guard(lock_);
      End& end = ends_[at];
      if (end.inbox.empty())
        return false;
      taken = std::move(end.inbox.front());
      end.inbox.pop_front();
    }
    // What |message| held may own an end of this pipe: drop it unlocked.
    *message = std::move(taken);
    return true;
  }

  // For a looked-up end, which outlives its handle: a closed end counts as
  // one whose peer is closed, as its invalid handle does.
  bool EndOrPeerClosed(int at) {
    std::lock_guard<std::mutex> guard(lock_);
    return ends_[at].closed || ends_[1 - at].closed;
  }

  // |sync_event|, when given, is added as by AddSyncEvent under the same
  // lock. False when the end is closed.
  bool Watch(int at,
             scoped_refptr<base::SequencedTaskRunner> runner,
             base::RepeatingClosure on_signal,
             std::shared_ptr<base::WaitableEvent> sync_event = nullptr) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      End& end = ends_[at];
      // A closed end is never signalled again: nothing is kept for it.
      if (end.closed)
        return false;
      if (sync_event)
        AddSyncEventLocked(end, std::move(sync_event));
      std::swap(end.runner, runner);
      std::swap(end.on_signal, on_signal);
      if (!end.inbox.empty() || ends_[1 - at].closed)
        NotifyLocked(end);
    }
    // The replaced watcher goes outside the lock: its bound state may use
    // this pipe as it is destroyed.
    return true;
  }

  void AddSyncEvent(int at, std::shared_ptr<base::WaitableEvent> event) {
    std::lock_guard<std::mutex> guard(lock_);
    End& end = ends_[at];
    base::WaitableEvent* added = event.get();
    AddSyncEventLocked(end, std::move(event));
    if (!end.inbox.empty() || ends_[1 - at].closed)
      added->Signal();
  }

  void RemoveSyncEvent(int at, const base::WaitableEvent* event) {
    std::lock_guard<std::mutex> guard(lock_);
    End& end = ends_[at];
    if (end.sync_event.get() == event) {
      // The last of the others takes the freed slot.
      if (end.more_sync_events.empty()) {
        end.sync_event = nullptr;
      } else {
        end.sync_event = std::move(end.more_sync_events.back());
        end.more_sync_events.pop_back();
      }
      return;
    }
    auto& events = end.more_sync_events;
    auto it = std::find_if(events.begin(), events.end(),
                           [event](const auto& e) { return e.get() == event; });
    if (it != events.end())
      events.erase(it);
  }

  void Close(int at) {
    End dropped;
    {
      std::lock_guard<std::mutex> guard(lock_);
      End& end = ends_[at];
      std::swap(dropped, end);
      end.closed = true;
      NotifyLocked(ends_[1 - at]);
    }
    // The watcher and the unread messages (which close their handles) go
    // outside the lock.
  }

 private:
  struct End {
    base::circular_deque<Message> inbox;
    bool closed = false;
    scoped_refptr<base::SequencedTaskRunner> runner;
    base::RepeatingClosure on_signal;
    // Events of threads blocked in a synchronous wait that reads this end:
    // the first in place (an end is read by one thread's waits at a time,
    // as a rule), any others after it.
    std::shared_ptr<base::WaitableEvent> sync_event;
    std::vector<std::shared_ptr<base::WaitableEvent>> more_sync_events;
  };

  static void AddSyncEventLocked(End& end, std::shared_ptr<base::WaitableEvent> event) {
    if (!end.sync_event)
      end.sync_event = std::move(event);
    else
      end.more_sync_events.push_back(std::move(event));
  }

  static void NotifyLocked(End& end) {
    if (end.runner && end.on_signal)
      end.runner->PostTask(FROM_HERE, end.on_signal);
    if (end.sync_event)
      end.sync_event->Signal();
    for (const auto& event : end.more_sync_events)
      event->Signal();
  }

  std::mutex lock_;
  End ends_[2];
};

}  // namespace internal

namespace {

using internal::PipeState;

// One end, held by the handle table; closing its handle closes the end.
class PipePort {
 public:
  PipePort(std::shared_ptr<PipeState> state, int end) : state_(std::move(state)), end_(end) {}
  PipePort(PipePort&& other) noexcept : state_(std::move(other.state_)), end_(other.end_) {}
  PipePort& operator=(PipePort&& other) noexcept {
    if (this != &other) {
      PipePort old(std::move(*this));
      state_ = std::move(other.state_);
      end_ = other.end_;
    }
    return *this;
  }
  ~PipePort() {
    if (state_)
      state_->Close(end_);
  }
  const std::shared_ptr<PipeState>& state() const { return state_; }
  int end() const { return end_; }

 private:
  std::shared_ptr<PipeState> state_;
  int end_;
};

using Object = std::variant<PlatformHandle,
                            base::subtle::PlatformSharedMemoryRegion,
                            PipePort,
                            std::shared_ptr<internal::HandleObject>>;

// The state and end index of a pipe handle, kept alive for the caller.
struct PortRef {
  std::shared_ptr<PipeState> state;
  int end = 0;
  explicit operator bool() const { return state != nullptr; }
};

class HandleTable {
 public:
  Handle Add(Object object) {
    std::lock_guard<std::mutex> guard(lock_);
    uint32_t value;
    do {
      value = next_value_++;
      if (next_value_ == 0)
        next_value_ = 1;
    } while (value == 0 || objects_.count(value));
    if (spare_nodes_.empty()) {
      objects_.emplace(value, std::move(object));
    } else {
      Objects::node_type node = std::move(spare_nodes_.back());
      spare_nodes_.pop_back();
      node.key() = value;
      node.mapped() = std::move(object);
      objects_.insert(std::move(node));
    }
    return Handle(value);
  }

  // Removes and returns the object; nullopt when |handle| names nothing.
  std::optional<Object> Take(Handle handle) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = objects_.find(handle.value());
    if (it == objects_.end())
      return std::nullopt;
    std::optional<Object> object(std::move(it->second));
    Objects::node_type node = objects_.extract(it);
    // Kept for the next handle (what it held was moved out, so it owns
    // nothing); pipes come and go in pairs.
    if (spare_nodes_.size() < kMaxSpareNodes) {
      node.mapped() = PlatformHandle();
      spare_nodes_.push_back(std::move(node));
    }
    return object;
  }

  HandleKind Kind(Handle handle) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = objects_.find(handle.value());
    if (it == objects_.end())
      return HandleKind::kNone;
    if (std::holds_alternative<PlatformHandle>(it->second))
      return HandleKind::kPlatformHandle;
    if (std::holds_alternative<PipePort>(it->second))
      return HandleKind::kMessagePipe;
    if (const auto* other = std::get_if<std::shared_ptr<internal::HandleObject>>(&it->second))
      return (*other)->kind();
    return HandleKind::kSharedMemoryRegion;
  }

  // The pipe end a handle names; null when it names none.
  PortRef Port(Handle handle) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = objects_.find(handle.value());
    if (it == objects_.end())
      return PortRef();
    const auto* port = std::get_if<PipePort>(&it->second);
    return port ? PortRef{port->state(), port->end()} : PortRef();
  }

  std::shared_ptr<internal::HandleObject> Other(Handle handle) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = objects_.find(handle.value());
    if (it == objects_.end())
      return nullptr;
    const auto* other = std::get_if<std::shared_ptr<internal::HandleObject>>(&it->second);
    return other ? *other : nullptr;
  }

 private:
  using Objects = std::unordered_map<uint32_t, Object>;
  static constexpr size_t kMaxSpareNodes = 16;

  std::mutex lock_;
  uint32_t next_value_ = 1;
  Objects objects_;
  // Nodes of closed handles, reused by Add.
  std::vector<Objects::node_type> spare_nodes_;
};

HandleTable& Table() {
  static base::NoDestructor<HandleTable> table;
  return *table;
}

}  // namespace

bool WirraClose(Handle handle) {
  if (!handle.is_valid())
    return false;
  // The object closes what it owns as it goes out of scope, outside the
  // table's lock.
  return Table().Take(handle).has_value();
}

namespace internal {

Handle AddHandleObject(std::shared_ptr<HandleObject> object) {
  if (!object)
    return Handle();
  return Table().Add(std::move(object));
}

std::shared_ptr<HandleObject> GetHandleObject(Handle handle) {
  if (!handle.is_valid())
    return nullptr;
  return Table().Other(handle);
}

}  // namespace internal

MessagePipe::MessagePipe() {
  auto state = std::make_shared<PipeState>();
  handle0 = ScopedHandle(Table().Add(PipePort(state, 0)));
  handle1 = ScopedHandle(Table().Add(PipePort(std::move(state), 1)));
}
MessagePipe::MessagePipe(MessagePipe&&) noexcept = default;
MessagePipe& MessagePipe::operator=(MessagePipe&&) noexcept = default;
MessagePipe::~MessagePipe() = default;

bool WriteMessage(Handle pipe, Message message) {
  return internal::MessagePipeEnd(pipe).Write(std::move(message));
}

bool ReadMessage(Handle pipe, Message* message) {
  return internal::MessagePipeEnd(pipe).Read(message);
}

bool IsPeerClosed(Handle pipe) {
  return internal::MessagePipeEnd(pipe).IsPeerClosed();
}

bool WatchMessagePipe(Handle pipe,
                      scoped_refptr<base::SequencedTaskRunner> task_runner,
                      base::RepeatingClosure on_signal) {
  PortRef port = Table().Port(pipe);
  if (!port)
    return false;
  return port.state->Watch(port.end, std::move(task_runner), std::move(on_signal));
}

bool AddMessagePipeSyncEvent(Handle pipe, std::shared_ptr<base::WaitableEvent> event) {
  PortRef port = Table().Port(pipe);
  if (!port)
    return false;
  port.state->AddSyncEvent(port.end, std::move(event));
  return true;
}

void RemoveMessagePipeSyncEvent(Handle pipe, const base::WaitableEvent* event) {
  if (PortRef port = Table().Port(pipe))
    port.state->RemoveSyncEvent(port.end, event);
}

namespace internal {

MessagePipeEnd::MessagePipeEnd() = default;

MessagePipeEnd::MessagePipeEnd(Handle pipe) {
  PortRef port = Table().Port(pipe);
  state_ = std::move(port.state);
  end_ = port.end;
}

MessagePipeEnd::MessagePipeEnd(const MessagePipeEnd&) = default;
MessagePipeEnd& MessagePipeEnd::operator=(const MessagePipeEnd&) = default;
MessagePipeEnd::~MessagePipeEnd() = default;

bool MessagePipeEnd::Write(Message&& message) const {
  return state_ && state_->Write(end_, std::move(message));
}

bool MessagePipeEnd::Read(Message* message) const {
  return state_ && state_->Read(end_, message);
}

bool MessagePipeEnd::IsPeerClosed() const {
  return !state_ || state_->EndOrPeerClosed(end_);
}

bool MessagePipeEnd::Watch(scoped_refptr<base::SequencedTaskRunner> runner,
                           base::RepeatingClosure on_signal,
                           std::shared_ptr<base::WaitableEvent> sync_event) const {
  return state_ &&
         state_->Watch(end_, std::move(runner), std::move(on_signal), std::move(sync_event));
}

}  // namespace internal

HandleKind GetHandleKind(Handle handle) {
  if (!handle.is_valid())
    return HandleKind::kNone;
  return Table().Kind(handle);
}

PlatformHandle::PlatformHandle() = default;
PlatformHandle::PlatformHandle(Scoped handle) : handle_(std::move(handle)) {}
PlatformHandle::PlatformHandle(PlatformHandle&&) noexcept = default;
PlatformHandle& PlatformHandle::operator=(PlatformHandle&&) noexcept = default;
PlatformHandle::~PlatformHandle() = default;

ScopedHandle WrapPlatformHandle(PlatformHandle handle) {
  if (!handle.is_valid())
    return ScopedHandle();
  return ScopedHandle(Table().Add(std::move(handle)));
}

PlatformHandle UnwrapPlatformHandle(ScopedHandle handle) {
  if (GetHandleKind(handle.get()) != HandleKind::kPlatformHandle)
    return PlatformHandle();
  std::optional<Object> object = Table().Take(handle.release());
  if (!object)
    return PlatformHandle();
  return std::move(std::get<PlatformHandle>(*object));
}

ScopedHandle WrapPlatformSharedMemoryRegion(base::subtle::PlatformSharedMemoryRegion region) {
  if (!region.IsValid())
    return ScopedHandle();
  return ScopedHandle(Table().Add(std::move(region)));
}

base::subtle::PlatformSharedMemoryRegion UnwrapPlatformSharedMemoryRegion(ScopedHandle handle) {
  if (GetHandleKind(handle.get()) != HandleKind::kSharedMemoryRegion)
    return base::subtle::PlatformSharedMemoryRegion();
  std::optional<Object> object = Table().Take(handle.release());
  if (!object)
    return base::subtle::PlatformSharedMemoryRegion();
  return std::move(std::get<base::subtle::PlatformSharedMemoryRegion>(*object));
}

}  // namespace wirra
