#ifndef TAMBLOR_STREAMS_H_
#define TAMBLOR_STREAMS_H_

// Byte streams of Tamblor patches.
//
// ByteSource is a read cursor over borrowed bytes; ByteSink a growable
// buffer from HeapOrFileAllocator. Both speak varints: 7 bits a byte, low
// group first, the top bit set on all but the last byte, at most 5 bytes for
// a 32-bit value. A fifth byte above 0x0F does not fit 32 bits and fails.
// Signed values are zigzag-mapped first (0, -1, 1, -2 ... become 0, 1, 2, 3).
//
// A serialized stream set is: version 20090218, a count of at most 10, one
// length per stream, then the stream bodies back to back with nothing after.
// ByteSinkSet writes one; ByteSourceSet splits one without copying.
//
// Failures are reported by bool results and leave sources unchanged. A sink
// whose memory could not be grown drops its content and refuses every later
// write and reservation.

#include <stddef.h>
#include <stdint.h>

#include "tamblor/memory_allocator.h"

namespace tamblor {

inline constexpr uint32_t kStreamSetVersion = 20090218;
inline constexpr size_t kStreamSetCapacity = 10;

// Decodes an unsigned varint in [start, end); the pointer past it, or null.
const uint8_t* ReadVarint32(const uint8_t* start, const uint8_t* end, uint32_t* value);

class ByteSink;

class ByteSource {
 public:
  ByteSource() = default;
  ByteSource(const uint8_t* data, size_t length) { Init(data, length); }

  void Init(const uint8_t* data, size_t length) {
    start_ = current_ = data;
    end_ = data + length;
  }
  void InitFromSink(const ByteSink& sink);

  const uint8_t* start() const { return start_; }
  const uint8_t* current() const { return current_; }
  const uint8_t* end() const { return end_; }
  size_t Remaining() const { return static_cast<size_t>(end_ - current_); }
  bool Empty() const { return current_ == end_; }

  bool Read(uint8_t* destination, size_t count);
  bool ReadVarint32(uint32_t* value);
  bool ReadVarint32Signed(int32_t* value);
  // Points |other| at [current + offset, current + offset + length).
  bool ShareRange(size_t offset, size_t length, ByteSource* other) const;
  // Points |other| at the next |length| bytes and advances past them.
  bool TakeRange(size_t length, ByteSource* other);
  bool Skip(size_t count);

 private:
  const uint8_t* start_ = nullptr;
  const uint8_t* end_ = nullptr;
  const uint8_t* current_ = nullptr;
};

class ByteSink {
 public:
  ByteSink() = default;
  ByteSink(const ByteSink&) = delete;
  ByteSink& operator=(const ByteSink&) = delete;
  ~ByteSink() { Clear(); }

  uint8_t* data() const { return data_; }
  uint64_t length() const { return length_; }
  uint64_t capacity() const { return capacity_; }
  bool failed() const { return failed_; }

  bool Write(const uint8_t* bytes, size_t count);
  bool Reserve(uint64_t size);
  bool WriteVarint32(uint32_t value);
  bool WriteVarint32Signed(int32_t value);
  // |size| must fit 32 bits; a larger one ends the process.
  bool WriteSizeVarint32(uint64_t size);
  // Appends |other|'s content and empties it; |other| is untouched on failure.
  bool Append(ByteSink* other);
  // Releases the buffer; a failed sink becomes healthy and empty again.
  void Clear();

 private:
  void Fail();

  uint8_t* data_ = nullptr;
  uint64_t length_ = 0;
  uint64_t capacity_ = 0;
  bool failed_ = false;
  HeapOrFileAllocator allocator_;
};

class ByteSourceSet {
 public:
  ByteSourceSet() = default;

  // True when [data, data + length) is exactly one serialized set.
  bool Init(const uint8_t* data, size_t length);
  // As above over |source|'s remaining bytes; |source| is not advanced.
  bool Init(const ByteSource& source);
  // Fills |other| from a nested set held in this set's streams.
  bool ReadNestedSet(ByteSourceSet* other);
  // True when every stream in use is read to its end.
  bool Empty() const;

  size_t count() const { return count_; }
  ByteSource* stream(size_t index);

 private:
  size_t count_ = kStreamSetCapacity;
  ByteSource streams_[kStreamSetCapacity];
};

class ByteSinkSet {
 public:
  ByteSinkSet() = default;
  ByteSinkSet(const ByteSinkSet&) = delete;
  ByteSinkSet& operator=(const ByteSinkSet&) = delete;
  ~ByteSinkSet();

  bool SetStreamCount(size_t count);
  size_t count() const { return count_; }
  ByteSink* stream(size_t index);

  bool WriteHeaderTo(ByteSink* sink) const;
  // Writes the whole set into |sink| and empties the streams.
  bool WriteTo(ByteSink* sink);
  // Stores |other| as a nested set inside this set's streams. Streams beyond
  // either set's count in use are a failure.
  bool WriteNestedSet(ByteSinkSet* other);

 private:
  size_t count_ = kStreamSetCapacity;
  ByteSink streams_[kStreamSetCapacity];
};

}  // namespace tamblor

#endif  // TAMBLOR_STREAMS_H_
