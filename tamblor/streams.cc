/*
 * Reads and writes byte streams with variable-length integers, and packs sets of streams into one.
 * A sink grows by moving to a larger block; if none can be had it drops its bytes and refuses
 * writes until Clear. A source moves its position only after a bounds check has passed. A sink set
 * is written as version, count, lengths and contents, the order in which ByteSourceSet::Init reads
 * it. A nested set puts its count and lengths in stream 0 of the outer set and its contents in the
 * outer streams of the same index, so reads must follow the order of the writes.
 */
#include "tamblor/streams.h"

#include <string.h>

#include <algorithm>
#include <limits>

#include "base/check.h"
#include "base/logging.h"

namespace tamblor {
namespace {

constexpr uint64_t kFirstCapacity = 256;

// Interleaves signs so that small magnitudes stay short: 0, -1, 1, -2 become 0, 1, 2, 3. Using
// ~value avoids negating INT32_MIN, which would overflow.
uint32_t ZigZag(int32_t value) {
  return value >= 0 ? static_cast<uint32_t>(value) << 1
                    : (static_cast<uint32_t>(~value) << 1) | 1u;
}

}  // namespace

// Takes seven bits a byte, lowest first, while the top bit is set: AC 02 gives 0x2C + (2 << 7) =
// 300. Returns the position after the integer, or null with |value| untouched when the input ends
// early or exceeds 32 bits.
const uint8_t* ReadVarint32(const uint8_t* start, const uint8_t* end, uint32_t* value) {
  uint32_t result = 0;
  const uint8_t* p = start;
  for (int k = 0; k < 4; ++k) {
    if (p >= end)
      return nullptr;
    const uint8_t byte = *p++;
    result |= static_cast<uint32_t>(byte & 0x7F) << (7 * k);
    if (!(byte & 0x80)) {
      *value = result;
      return p;
    }
  }
  // The fifth byte holds bits 28 to 31 only.
  if (p >= end || *p > 0x0F)
    return nullptr;
  // The check above also refused a set top bit, so an integer cannot run to a sixth byte.
  result |= static_cast<uint32_t>(*p++) << 28;
  *value = result;
  return p;
}

void ByteSource::InitFromSink(const ByteSink& sink) {
  Init(sink.data(), static_cast<size_t>(sink.length()));
}

bool ByteSource::Read(uint8_t* destination, size_t count) {
  if (count > Remaining())
    return false;
  if (count)
    memcpy(destination, current_, count);
  current_ += count;
  return true;
}

bool ByteSource::ReadVarint32(uint32_t* value) {
  const uint8_t* next = tamblor::ReadVarint32(current_, end_, value);
  if (!next)
    return false;
  current_ = next;
  return true;
}

// Undoes ZigZag: 5 gives 2 ^ 0xFFFFFFFF, which is -3, and 6 gives 3 ^ 0, which is 3.
bool ByteSource::ReadVarint32Signed(int32_t* value) {
  uint32_t zigzag = 0;
  if (!ReadVarint32(&zigzag))
    return false;
  *value = static_cast<int32_t>((zigzag >> 1) ^ (0u - (zigzag & 1)));
  return true;
}

bool ByteSource::ShareRange(size_t offset, size_t length, ByteSource* other) const {
  // Subtracting after the first test avoids offset + length, which could wrap and pass.
  if (offset > Remaining() || length > Remaining() - offset)
    return false;
  other->Init(current_ + offset, length);
  return true;
}

bool ByteSource::TakeRange(size_t length, ByteSource* other) {
  if (!ShareRange(0, length, other))
    return false;
  current_ += length;
  return true;
}

bool ByteSource::Skip(size_t count) {
  if (count > Remaining())
    return false;
  current_ += count;
  return true;
}

// Unlike Clear, leaves failed_ set, so a sink that lost its bytes cannot go on to collect a stream
// with a gap.
void ByteSink::Fail() {
  allocator_.Free(data_);
  data_ = nullptr;
  length_ = 0;
  capacity_ = 0;
  failed_ = true;
}

bool ByteSink::Write(const uint8_t* bytes, size_t count) {
  if (failed_)
    return false;
  if (count > std::numeric_limits<uint64_t>::max() - length_)
    return false;
  if (count == 0)
    return true;
  if (capacity_ - length_ < count) {
    const uint64_t needed = length_ + count;
    // Doubling keeps repeated small writes cheap: 300 bytes into an empty sink raise 256 to 512.
    // Near the top of the range it settles on the maximum instead of wrapping to a value below
    // |needed|.
    uint64_t capacity = capacity_ ? capacity_ : kFirstCapacity;
    while (capacity < needed) {
      if (capacity > std::numeric_limits<uint64_t>::max() / 2) {
        capacity = std::numeric_limits<uint64_t>::max();
        break;
      }
      capacity *= 2;
    }
    if (!Reserve(capacity))
      return false;
  }
  memcpy(data_ + length_, bytes, count);
  length_ += count;
  return true;
}

bool ByteSink::Reserve(uint64_t size) {
  if (failed_)
    return false;
  if (capacity_ >= size)
    return true;
  // Apart from the 256-byte minimum, the size is taken as asked; the doubling is done in Write.
  const uint64_t capacity = std::max(size, kFirstCapacity);
  uint8_t* block = nullptr;
  if (capacity <= std::numeric_limits<size_t>::max())
    block = allocator_.Allocate(static_cast<size_t>(capacity));
  if (!block) {
    Fail();
    return false;
  }
  if (length_)
    memcpy(block, data_, static_cast<size_t>(length_));
  // The old block is released only after its bytes are copied. Pointers obtained from data()
  // before this are no longer valid.
  allocator_.Free(data_);
  data_ = block;
  capacity_ = capacity;
  return true;
}

// 300 is written as AC 02: the cast keeps the low byte with its top bit set, then 300 >> 7 leaves
// 2.
bool ByteSink::WriteVarint32(uint32_t value) {
  uint8_t bytes[5];
  size_t count = 0;
  while (value >= 0x80) {
    bytes[count++] = static_cast<uint8_t>(value | 0x80);
    value >>= 7;
  }
  bytes[count++] = static_cast<uint8_t>(value);
  // One Write for all the bytes, so an integer is added whole or not at all.
  return Write(bytes, count);
}

bool ByteSink::WriteVarint32Signed(int32_t value) {
  return WriteVarint32(ZigZag(value));
}

bool ByteSink::WriteSizeVarint32(uint64_t size) {
  const uint32_t narrowed = static_cast<uint32_t>(size);
  // Lengths are stored in 32 bits; a larger one ends the process rather than being cut short.
  if (narrowed != size)
    LOG(FATAL) << "Assert failed: value == narrowed_value. ";
  return WriteVarint32(narrowed);
}

// Copies the bytes and then empties |other|, which keeps them if the write fails.
bool ByteSink::Append(ByteSink* other) {
  if (!Write(other->data_, static_cast<size_t>(other->length_)))
    return false;
  other->Clear();
  return true;
}

void ByteSink::Clear() {
  allocator_.Free(data_);
  data_ = nullptr;
  length_ = 0;
  capacity_ = 0;
  failed_ = false;
}

bool ByteSourceSet::Init(const uint8_t* data, size_t length) {
  ByteSource header(data, length);
  uint32_t version = 0;
  if (!header.ReadVarint32(&version) || version != kStreamSetVersion)
    return false;
  uint32_t count = 0;
  if (!header.ReadVarint32(&count) || count > kStreamSetCapacity)
    return false;
  count_ = count;
  uint32_t lengths[kStreamSetCapacity];
  uint64_t total = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (!header.ReadVarint32(&lengths[i]))
      return false;
    // A 64-bit sum, so that 32-bit lengths cannot wrap round to match the bytes that remain.
    total += lengths[i];
  }
  // The contents must fill the rest exactly; trailing bytes are refused too. This is also why the
  // results of TakeRange below need no check.
  if (header.Remaining() != total)
    return false;
  for (uint32_t i = 0; i < count; ++i)
    header.TakeRange(lengths[i], &streams_[i]);
  return true;
}

bool ByteSourceSet::Init(const ByteSource& source) {
  return Init(source.current(), source.Remaining());
}

bool ByteSourceSet::ReadNestedSet(ByteSourceSet* other) {
  if (count_ == 0)
    return false;
  uint32_t count = 0;
  if (!streams_[0].ReadVarint32(&count))
    return false;
  if (count > kStreamSetCapacity || count > count_ || count > other->count_)
    return false;
  // All lengths are read before any content is taken, because stream 0 holds its own share of the
  // nested contents right after them.
  uint32_t lengths[kStreamSetCapacity];
  for (uint32_t i = 0; i < count; ++i) {
    if (!streams_[0].ReadVarint32(&lengths[i]))
      return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (!streams_[i].TakeRange(lengths[i], &other->streams_[i]))
      return false;
  }
  return true;
}

bool ByteSourceSet::Empty() const {
  for (size_t i = 0; i < count_; ++i) {
    if (!streams_[i].Empty())
      return false;
  }
  return true;
}

ByteSource* ByteSourceSet::stream(size_t index) {
  CHECK(index < count_);
  return &streams_[index];
}

ByteSinkSet::~ByteSinkSet() {
  // Goes over the full capacity, not count_: SetStreamCount may have lowered the count while
  // higher streams still held bytes.
  for (size_t i = kStreamSetCapacity; i-- > 0;)
    streams_[i].Clear();
}

bool ByteSinkSet::SetStreamCount(size_t count) {
  if (count > kStreamSetCapacity)
    return false;
  count_ = count;
  return true;
}

ByteSink* ByteSinkSet::stream(size_t index) {
  CHECK(index < count_);
  return &streams_[index];
}

// For two streams of 3 and 200 bytes, the version is followed by 02 03 C8 01.
bool ByteSinkSet::WriteHeaderTo(ByteSink* sink) const {
  if (!sink->WriteVarint32(kStreamSetVersion) || !sink->WriteSizeVarint32(count_))
    return false;
  for (size_t i = 0; i < count_; ++i) {
    if (!sink->WriteSizeVarint32(streams_[i].length()))
      return false;
  }
  return true;
}

bool ByteSinkSet::WriteTo(ByteSink* sink) {
  ByteSink header;
  if (!WriteHeaderTo(&header))
    return false;
  // Lengths are added up before Append empties the streams, and the single Reserve then spares the
  // sink from growing during the copies.
  uint64_t total = header.length();
  for (size_t i = 0; i < count_; ++i)
    total += streams_[i].length();
  if (!sink->Reserve(sink->length() + total) || !sink->Append(&header))
    return false;
  for (size_t i = 0; i < count_; ++i) {
    if (!sink->Append(&streams_[i]))
      return false;
  }
  return true;
}

bool ByteSinkSet::WriteNestedSet(ByteSinkSet* other) {
  // Trailing empty streams are left out, but gaps are kept: lengths 4, 0, 7, 0 give a count of 3.
  // Scanning the full capacity makes bytes beyond other's count fail the check below.
  size_t count = 0;
  for (size_t i = 0; i < kStreamSetCapacity; ++i) {
    if (other->streams_[i].length() != 0)
      count = i + 1;
  }
  if (count_ == 0 || count > count_ || count > other->count_)
    return false;
  if (!streams_[0].WriteSizeVarint32(count))
    return false;
  // The lengths must go in before any Append: it resets each length to 0, and the reader expects
  // them in stream 0 ahead of the contents.
  for (size_t i = 0; i < count; ++i) {
    if (!streams_[0].WriteSizeVarint32(other->streams_[i].length()))
      return false;
  }
  for (size_t i = 0; i < count; ++i) {
    if (!streams_[i].Append(&other->streams_[i]))
      return false;
  }
  return true;
}

}  // namespace tamblor
