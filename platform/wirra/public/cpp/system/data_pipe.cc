#include "wirra/public/cpp/system/data_pipe.h"

#include <string.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "base/location.h"

namespace wirra {

namespace {

enum Side { kProducer = 0, kConsumer = 1 };

// The ring buffer and the state of both ends. Bytes held are
// [read_, read_ + held_) modulo the capacity; a two-phase write fills the
// free region after them, a two-phase read consumes from read_, so the two
// never overlap and their bytes are touched outside the lock.
class DataPipeState {
 public:
  DataPipeState(uint32_t element_size, uint32_t capacity)
      : element_size_(element_size), buffer_(capacity) {}

  WirraResult Write(const void* elements, uint32_t* num_bytes, WriteDataFlags flags) {
    if (!num_bytes || (flags & ~kWriteDataFlagAllOrNone))
      return WirraResult::kInvalidArgument;
    const uint32_t requested = *num_bytes;
    if (requested % element_size_ != 0 || (requested && !elements))
      return WirraResult::kInvalidArgument;
    std::lock_guard<std::mutex> guard(lock_);
    if (ends_[kConsumer].closed)
      return WirraResult::kFailedPrecondition;
    if (ends_[kProducer].two_phase)
      return WirraResult::kBusy;
    const uint32_t room = capacity() - held_;
    if ((flags & kWriteDataFlagAllOrNone) && requested > room)
      return WirraResult::kOutOfRange;
    if (requested && !room)
      return WirraResult::kShouldWait;
    const uint32_t count = std::min(requested, room);
    *num_bytes = count;
    if (!count)
      return WirraResult::kOk;
    const uint32_t at = WritePosition();
    const uint32_t first = std::min(count, capacity() - at);
    const auto* bytes = static_cast<const uint8_t*>(elements);
    memcpy(buffer_.data() + at, bytes, first);
    memcpy(buffer_.data(), bytes + first, count - first);
    Commit(count);
    return WirraResult::kOk;
  }

  WirraResult Read(void* elements, uint32_t* num_bytes, ReadDataFlags flags) {
    constexpr ReadDataFlags kKnown = kReadDataFlagAllOrNone | kReadDataFlagDiscard |
                                     kReadDataFlagQuery | kReadDataFlagPeek;
    if (!num_bytes || (flags & ~kKnown))
      return WirraResult::kInvalidArgument;
    if (flags & kReadDataFlagQuery) {
      std::lock_guard<std::mutex> guard(lock_);
      *num_bytes = held_;
      return WirraResult::kOk;
    }
    const bool discard = flags & kReadDataFlagDiscard;
    const bool peek = flags & kReadDataFlagPeek;
    const uint32_t requested = *num_bytes;
    if ((discard && peek) || requested % element_size_ != 0 ||
        (requested && !discard && !elements)) {
      return WirraResult::kInvalidArgument;
    }
    std::lock_guard<std::mutex> guard(lock_);
    if (ends_[kConsumer].two_phase)
      return WirraResult::kBusy;
    if (!requested)
      return WirraResult::kOk;
    if (held_ < requested && ((flags & kReadDataFlagAllOrNone) || held_ == 0)) {
      if (ends_[kProducer].closed)
        return WirraResult::kFailedPrecondition;
      return held_ ? WirraResult::kOutOfRange : WirraResult::kShouldWait;
    }
    const uint32_t count = std::min(requested, held_);
    if (!discard) {
      const uint32_t first = std::min(count, capacity() - read_);
      auto* bytes = static_cast<uint8_t*>(elements);
      memcpy(bytes, buffer_.data() + read_, first);
      memcpy(bytes + first, buffer_.data(), count - first);
    }
    if (!peek)
      Consume(count);
    *num_bytes = count;
    return WirraResult::kOk;
  }

  WirraResult BeginWrite(void** buffer, uint32_t* buffer_num_bytes) {
    if (!buffer || !buffer_num_bytes)
      return WirraResult::kInvalidArgument;
    std::lock_guard<std::mutex> guard(lock_);
    End& end = ends_[kProducer];
    if (ends_[kConsumer].closed)
      return WirraResult::kFailedPrecondition;
    if (end.two_phase)
      return WirraResult::kBusy;
    if (held_ == capacity())
      return WirraResult::kShouldWait;
    const uint32_t at = WritePosition();
    end.two_phase = true;
    end.two_phase_size = std::min(capacity() - held_, capacity() - at);
    *buffer = buffer_.data() + at;
    *buffer_num_bytes = end.two_phase_size;
    return WirraResult::kOk;
  }

  WirraResult EndWrite(uint32_t num_bytes) {
    std::lock_guard<std::mutex> guard(lock_);
    End& end = ends_[kProducer];
    if (!end.two_phase)
      return WirraResult::kFailedPrecondition;
    end.two_phase = false;
    if (num_bytes > end.two_phase_size || num_bytes % element_size_ != 0)
      return WirraResult::kInvalidArgument;
    if (ends_[kConsumer].closed)
      return WirraResult::kFailedPrecondition;
    Commit(num_bytes);
    return WirraResult::kOk;
  }

  WirraResult BeginRead(const void** buffer, uint32_t* buffer_num_bytes) {
    if (!buffer || !buffer_num_bytes)
      return WirraResult::kInvalidArgument;
    std::lock_guard<std::mutex> guard(lock_);
    End& end = ends_[kConsumer];
    if (end.two_phase)
      return WirraResult::kBusy;
    if (!held_) {
      return ends_[kProducer].closed ? WirraResult::kFailedPrecondition
                                     : WirraResult::kShouldWait;
    }
    end.two_phase = true;
    end.two_phase_size = std::min(held_, capacity() - read_);
    *buffer = buffer_.data() + read_;
    *buffer_num_bytes = end.two_phase_size;
    return WirraResult::kOk;
  }

  WirraResult EndRead(uint32_t num_bytes) {
    std::lock_guard<std::mutex> guard(lock_);
    End& end = ends_[kConsumer];
    if (!end.two_phase)
      return WirraResult::kFailedPrecondition;
    end.two_phase = false;
    if (num_bytes > end.two_phase_size || num_bytes % element_size_ != 0)
      return WirraResult::kInvalidArgument;
    Consume(num_bytes);
    return WirraResult::kOk;
  }

  DataPipeSignals Signals(Side side) {
    std::lock_guard<std::mutex> guard(lock_);
    return SignalsLocked(side);
  }

  void Watch(Side side,
             scoped_refptr<base::SequencedTaskRunner> runner,
             base::RepeatingClosure on_signal) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      End& end = ends_[side];
      std::swap(end.runner, runner);
      std::swap(end.on_signal, on_signal);
      const DataPipeSignals now = SignalsLocked(side);
      if (now.readable || now.writable || now.peer_closed)
        NotifyLocked(side);
    }
    // The replaced watcher goes outside the lock: its bound state may use
    // this pipe as it is destroyed.
  }

  void Close(Side side) {
    scoped_refptr<base::SequencedTaskRunner> runner;
    base::RepeatingClosure on_signal;
    {
      std::lock_guard<std::mutex> guard(lock_);
      End& end = ends_[side];
      end.closed = true;
      end.two_phase = false;
      std::swap(end.runner, runner);
      std::swap(end.on_signal, on_signal);
      NotifyLocked(side == kProducer ? kConsumer : kProducer);
    }
    // The watcher goes outside the lock.
  }

 private:
  struct End {
    bool closed = false;
    bool two_phase = false;
    uint32_t two_phase_size = 0;
    scoped_refptr<base::SequencedTaskRunner> runner;
    base::RepeatingClosure on_signal;
  };

  uint32_t capacity() const { return static_cast<uint32_t>(buffer_.size()); }
  uint32_t WritePosition() const {
    return static_cast<uint32_t>((uint64_t{read_} + held_) % capacity());
  }

  void Commit(uint32_t count) {
    if (!count)
      return;
    held_ += count;
    NotifyLocked(kConsumer);
  }

  void Consume(uint32_t count) {
    if (!count)
      return;
    read_ = static_cast<uint32_t>((uint64_t{read_} + count) % capacity());
    held_ -= count;
    NotifyLocked(kProducer);
  }

  DataPipeSignals SignalsLocked(Side side) const {
    DataPipeSignals signals;
    if (side == kConsumer) {
      signals.readable = held_ > 0;
      signals.peer_closed = ends_[kProducer].closed;
    } else {
      signals.peer_closed = ends_[kConsumer].closed;
      signals.writable = !signals.peer_closed && held_ < capacity();
    }
    return signals;
  }

  void NotifyLocked(Side side) {
    End& end = ends_[side];
    if (!end.closed && end.runner && end.on_signal)
      end.runner->PostTask(FROM_HERE, end.on_signal);
  }

  std::mutex lock_;
  const uint32_t element_size_;
  std::vector<uint8_t> buffer_;
  uint32_t read_ = 0;
  uint32_t held_ = 0;
  End ends_[2];
};

// One end in the handle table; closing its handle closes the end.
class DataPipeEnd : public internal::HandleObject {
 public:
  DataPipeEnd(std::shared_ptr<DataPipeState> state, Side side)
      : state_(std::move(state)), side_(side) {}
  ~DataPipeEnd() override { state_->Close(side_); }

  HandleKind kind() const override {
    return side_ == kProducer ? HandleKind::kDataPipeProducer : HandleKind::kDataPipeConsumer;
  }
  DataPipeState& state() const { return *state_; }
  Side side() const { return side_; }

 private:
  std::shared_ptr<DataPipeState> state_;
  const Side side_;
};

// The end |handle| names when it is of |kind| (either end for kNone).
std::shared_ptr<DataPipeEnd> FindEnd(Handle handle, HandleKind kind) {
  std::shared_ptr<internal::HandleObject> object = internal::GetHandleObject(handle);
  if (!object)
    return nullptr;
  const HandleKind found = object->kind();
  if (found != HandleKind::kDataPipeProducer && found != HandleKind::kDataPipeConsumer)
    return nullptr;
  if (kind != HandleKind::kNone && found != kind)
    return nullptr;
  return std::static_pointer_cast<DataPipeEnd>(std::move(object));
}

}  // namespace

WirraResult CreateDataPipe(const DataPipeOptions* options,
                           ScopedDataPipeProducerHandle& producer,
                           ScopedDataPipeConsumerHandle& consumer) {
  const DataPipeOptions chosen = options ? *options : DataPipeOptions();
  const uint32_t element = chosen.element_num_bytes;
  if (element == 0)
    return WirraResult::kInvalidArgument;
  uint32_t capacity = chosen.capacity_num_bytes;
  if (capacity == 0)
    capacity = std::max(element, kDefaultDataPipeCapacity / element * element);
  if (capacity % element != 0)
    return WirraResult::kInvalidArgument;
  if (capacity > kMaxDataPipeCapacity)
    return WirraResult::kResourceExhausted;
  auto state = std::make_shared<DataPipeState>(element, capacity);
  producer = ScopedDataPipeProducerHandle(
      ScopedHandle(internal::AddHandleObject(std::make_shared<DataPipeEnd>(state, kProducer))));
  consumer = ScopedDataPipeConsumerHandle(
      ScopedHandle(internal::AddHandleObject(std::make_shared<DataPipeEnd>(state, kConsumer))));
  return WirraResult::kOk;
}

WirraResult CreateDataPipe(uint32_t capacity_num_bytes,
                           ScopedDataPipeProducerHandle& producer,
                           ScopedDataPipeConsumerHandle& consumer) {
  DataPipeOptions options;
  options.capacity_num_bytes = capacity_num_bytes;
  return CreateDataPipe(&options, producer, consumer);
}

WirraResult WriteData(Handle producer,
                      const void* elements,
                      uint32_t* num_bytes,
                      WriteDataFlags flags) {
  auto end = FindEnd(producer, HandleKind::kDataPipeProducer);
  return end ? end->state().Write(elements, num_bytes, flags) : WirraResult::kInvalidArgument;
}

WirraResult ReadData(Handle consumer, void* elements, uint32_t* num_bytes, ReadDataFlags flags) {
  auto end = FindEnd(consumer, HandleKind::kDataPipeConsumer);
  return end ? end->state().Read(elements, num_bytes, flags) : WirraResult::kInvalidArgument;
}

WirraResult BeginWriteData(Handle producer, void** buffer, uint32_t* buffer_num_bytes) {
  auto end = FindEnd(producer, HandleKind::kDataPipeProducer);
  return end ? end->state().BeginWrite(buffer, buffer_num_bytes)
             : WirraResult::kInvalidArgument;
}

WirraResult EndWriteData(Handle producer, uint32_t num_bytes_written) {
  auto end = FindEnd(producer, HandleKind::kDataPipeProducer);
  return end ? end->state().EndWrite(num_bytes_written) : WirraResult::kInvalidArgument;
}

WirraResult BeginReadData(Handle consumer, const void** buffer, uint32_t* buffer_num_bytes) {
  auto end = FindEnd(consumer, HandleKind::kDataPipeConsumer);
  return end ? end->state().BeginRead(buffer, buffer_num_bytes)
             : WirraResult::kInvalidArgument;
}

WirraResult EndReadData(Handle consumer, uint32_t num_bytes_read) {
  auto end = FindEnd(consumer, HandleKind::kDataPipeConsumer);
  return end ? end->state().EndRead(num_bytes_read) : WirraResult::kInvalidArgument;
}

DataPipeSignals QueryDataPipeSignals(Handle handle) {
  auto end = FindEnd(handle, HandleKind::kNone);
  return end ? end->state().Signals(end->side()) : DataPipeSignals();
}

bool WatchDataPipe(Handle handle,
                   scoped_refptr<base::SequencedTaskRunner> task_runner,
                   base::RepeatingClosure on_signal) {
  auto end = FindEnd(handle, HandleKind::kNone);
  if (!end)
    return false;
  end->state().Watch(end->side(), std::move(task_runner), std::move(on_signal));
  return true;
}

}  // namespace wirra
