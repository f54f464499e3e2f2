#ifndef WIRRA_PUBLIC_CPP_SYSTEM_DATA_PIPE_H_
#define WIRRA_PUBLIC_CPP_SYSTEM_DATA_PIPE_H_

#include <stdint.h>

#include <utility>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "wirra/public/cpp/system/handle.h"

namespace wirra {

// A data pipe moves a stream of bytes, in elements of a fixed size, from its
// producer end to its consumer end through a ring buffer of fixed capacity.
// Both ends are handles, so either can travel in a message.

// Results of the data pipe calls.
enum class WirraResult {
  kOk,
  // Not possible now; possible later (no data, or no room).
  kShouldWait,
  // The peer is closed, or there is no two-phase operation to end.
  kFailedPrecondition,
  // All-or-none: fewer bytes than asked for are available (or room for them).
  kOutOfRange,
  // Not an end of the right kind, a size that is not a whole number of
  // elements, bad options, or a two-phase end beyond what was begun.
  kInvalidArgument,
  // A two-phase operation is in progress on this end.
  kBusy,
  // The requested capacity is above the limit.
  kResourceExhausted,
};

// Flags of WriteData.
using WriteDataFlags = uint32_t;
inline constexpr WriteDataFlags kWriteDataFlagNone = 0;
// Write everything or nothing (kOutOfRange when there is not room).
inline constexpr WriteDataFlags kWriteDataFlagAllOrNone = 1 << 0;

// Flags of ReadData.
using ReadDataFlags = uint32_t;
inline constexpr ReadDataFlags kReadDataFlagNone = 0;
// Read (or discard, or peek) everything asked for or nothing.
inline constexpr ReadDataFlags kReadDataFlagAllOrNone = 1 << 0;
// Drop the bytes instead of copying them (the buffer may be null).
inline constexpr ReadDataFlags kReadDataFlagDiscard = 1 << 1;
// Only report in *num_bytes how many bytes are readable.
inline constexpr ReadDataFlags kReadDataFlagQuery = 1 << 2;
// Copy the bytes but leave them in the pipe.
inline constexpr ReadDataFlags kReadDataFlagPeek = 1 << 3;

namespace internal {

// An owned end of one kind; closes it on destruction.
template <HandleKind kKind>
class ScopedDataPipeEndHandle {
 public:
  ScopedDataPipeEndHandle() = default;
  // Takes |handle|; calls on an end of another kind fail with
  // kInvalidArgument.
  explicit ScopedDataPipeEndHandle(ScopedHandle handle) : handle_(std::move(handle)) {}
  ScopedDataPipeEndHandle(ScopedDataPipeEndHandle&&) noexcept = default;
  ScopedDataPipeEndHandle& operator=(ScopedDataPipeEndHandle&&) noexcept = default;

  Handle get() const { return handle_.get(); }
  bool is_valid() const { return handle_.is_valid(); }
  [[nodiscard]] Handle release() { return handle_.release(); }
  void reset() { handle_.reset(); }
  // The end as a plain handle (for a message or a handle field).
  ScopedHandle PassHandle() { return std::move(handle_); }

 private:
  ScopedHandle handle_;
};

}  // namespace internal

using ScopedDataPipeProducerHandle =
    internal::ScopedDataPipeEndHandle<HandleKind::kDataPipeProducer>;
using ScopedDataPipeConsumerHandle =
    internal::ScopedDataPipeEndHandle<HandleKind::kDataPipeConsumer>;

struct DataPipeOptions {
  // Size of one element; every transfer is a whole number of elements.
  uint32_t element_num_bytes = 1;
  // Capacity of the pipe, a multiple of the element size; 0 picks
  // kDefaultDataPipeCapacity rounded down to whole elements (at least one).
  uint32_t capacity_num_bytes = 0;
};

inline constexpr uint32_t kDefaultDataPipeCapacity = 64 * 1024;
inline constexpr uint32_t kMaxDataPipeCapacity = 256 * 1024 * 1024;

// Creates a pipe (null |options|: the defaults). kInvalidArgument for an
// element size of 0 or a capacity that is not a whole number of elements,
// kResourceExhausted above kMaxDataPipeCapacity; the ends are left empty
// then.
WirraResult CreateDataPipe(const DataPipeOptions* options,
                           ScopedDataPipeProducerHandle& producer,
                           ScopedDataPipeConsumerHandle& consumer);
// The same with one-byte elements and |capacity_num_bytes|.
WirraResult CreateDataPipe(uint32_t capacity_num_bytes,
                           ScopedDataPipeProducerHandle& producer,
                           ScopedDataPipeConsumerHandle& consumer);

// Copies up to *num_bytes from |elements| into the pipe and sets *num_bytes
// to what was written. kShouldWait when the pipe is full, kFailedPrecondition
// when the consumer is closed, kOutOfRange for all-or-none without room,
// kBusy during a two-phase write.
WirraResult WriteData(Handle producer,
                      const void* elements,
                      uint32_t* num_bytes,
                      WriteDataFlags flags);

// Takes up to *num_bytes into |elements| (see the read flags) and sets
// *num_bytes to the count. kShouldWait when empty, kFailedPrecondition when
// empty (or, all-or-none, short) and the producer is closed, kOutOfRange
// for all-or-none when short, kBusy during a two-phase read. Query never
// fails on an open or peer-closed consumer.
WirraResult ReadData(Handle consumer, void* elements, uint32_t* num_bytes, ReadDataFlags flags);

// Two-phase write: *buffer and *buffer_num_bytes give the largest contiguous
// free region; EndWriteData commits the first |num_bytes_written| of it. Until
// then WriteData and another BeginWriteData are kBusy. EndWriteData beyond
// the region or not in whole elements is kInvalidArgument and commits
// nothing; either way the operation ends.
WirraResult BeginWriteData(Handle producer, void** buffer, uint32_t* buffer_num_bytes);
WirraResult EndWriteData(Handle producer, uint32_t num_bytes_written);

// Two-phase read: the largest contiguous readable region; EndReadData
// consumes the first |num_bytes_read| of it, with the same rules.
WirraResult BeginReadData(Handle consumer, const void** buffer, uint32_t* buffer_num_bytes);
WirraResult EndReadData(Handle consumer, uint32_t num_bytes_read);

// State of one end.
struct DataPipeSignals {
  // Consumer: bytes are readable. Producer: there is room and the consumer
  // is open.
  bool readable = false;
  bool writable = false;
  bool peer_closed = false;
};

// The end's signals; all false when |end| is not a data pipe end.
DataPipeSignals QueryDataPipeSignals(Handle end);

// Posts |on_signal| to |task_runner| whenever the end's state changes in a
// way that concerns it (consumer: bytes arrive or the producer closes;
// producer: room is freed or the consumer closes), and once now if it is
// readable, writable or peer-closed. The callback queries the state itself
// and may outlive the end (it is simply no longer posted). A null callback
// stops watching. False when |end| is not a data pipe end.
bool WatchDataPipe(Handle end,
                   scoped_refptr<base::SequencedTaskRunner> task_runner,
                   base::RepeatingClosure on_signal);

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_SYSTEM_DATA_PIPE_H_
