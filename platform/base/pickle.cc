/*
 * Writes items into one flat byte buffer and reads them back in the same order. Writes funnel into
 * WriteBytes, which appends the bytes, pads them to 4 and then refreshes the payload size in the
 * header. Reads funnel into GetReadPointerAndAdvance, which does the bounds check and skips the
 * same padding. No type tags are stored, so a reader has to repeat the writer's sequence of types.
 * An empty buffer marks a refused or moved-from pickle, and the first write turns it into a fresh
 * one.
 */
#include "base/pickle.h"

#include <string.h>

#include <limits>
#include <utility>

#include "base/check.h"
#include "base/check_op.h"

namespace base {

namespace {

constexpr size_t kAlignment = sizeof(uint32_t);

// Rounds up to a multiple of 4 by adding 3 and clearing the low two bits: 5 becomes 8, and 8 stays
// 8.
constexpr size_t AlignUp(size_t n) {
  return (n + (kAlignment - 1)) & ~(kAlignment - 1);
}

}  // namespace

// PickleIterator --------------------------------------------------------------

PickleIterator::PickleIterator(const Pickle& pickle)
    : payload_(pickle.payload()), end_index_(pickle.payload_size()) {}

const char* PickleIterator::GetReadPointerAndAdvance(size_t num_bytes) {
  // Compares with what is left instead of adding to |read_index_|, so a huge |num_bytes| cannot
  // wrap around and pass.
  if (num_bytes > end_index_ - read_index_) {
    read_index_ = end_index_;
    return nullptr;
  }
  // Stands in when there is no payload, so that a read of zero bytes still returns non-null;
  // nullptr is the failure signal.
  static const char kEmpty = 0;
  const char* p = payload_ ? payload_ + read_index_ : &kEmpty;
  // The last item may lack its padding in a pickle that another writer
  // built; stop at the end rather than past it.
  const size_t aligned = AlignUp(num_bytes);
  // With 1 byte left and 1 requested, the aligned size 4 exceeds the rest, so the index stops at
  // the end.
  read_index_ = aligned > end_index_ - read_index_ ? end_index_
                                                   : read_index_ + aligned;
  return p;
}

template <typename T>
bool PickleIterator::ReadPod(T* result) {
  const char* p = GetReadPointerAndAdvance(sizeof(T));
  if (!p)
    return false;
  // Copies only sizeof(T) bytes, though the index has moved by the padded size: a uint16_t takes 2
  // bytes and advances 4.
  memcpy(result, p, sizeof(T));
  return true;
}

bool PickleIterator::ReadBool(bool* result) {
  int value;
  if (!ReadInt(&value))
    return false;
  if (value != 0 && value != 1) {
    // ReadInt succeeded, so the index has to be moved to the end here to make later non-empty
    // reads fail as well.
    read_index_ = end_index_;
    return false;
  }
  *result = value == 1;
  return true;
}

bool PickleIterator::ReadInt(int* result) {
  return ReadPod(result);
}

bool PickleIterator::ReadLong(long* result) {
  int64_t value;
  if (!ReadPod(&value))
    return false;
  // Can only be true where long is narrower than 64 bits, as on Windows.
  if (value < std::numeric_limits<long>::min() ||
      value > std::numeric_limits<long>::max()) {
    read_index_ = end_index_;
    return false;
  }
  *result = static_cast<long>(value);
  return true;
}

bool PickleIterator::ReadUInt16(uint16_t* result) {
  return ReadPod(result);
}

bool PickleIterator::ReadUInt32(uint32_t* result) {
  return ReadPod(result);
}

bool PickleIterator::ReadInt64(int64_t* result) {
  return ReadPod(result);
}

bool PickleIterator::ReadUInt64(uint64_t* result) {
  return ReadPod(result);
}

bool PickleIterator::ReadFloat(float* result) {
  return ReadPod(result);
}

bool PickleIterator::ReadDouble(double* result) {
  return ReadPod(result);
}

bool PickleIterator::ReadLength(size_t* result) {
  int length;
  if (!ReadInt(&length))
    return false;
  // Rejected before the cast, which would turn -1 into a huge size_t.
  if (length < 0) {
    read_index_ = end_index_;
    return false;
  }
  *result = static_cast<size_t>(length);
  return true;
}

bool PickleIterator::ReadStringPiece(StringPiece* result) {
  size_t length;
  if (!ReadLength(&length))
    return false;
  const char* p = GetReadPointerAndAdvance(length);
  if (!p)
    return false;
  *result = StringPiece(p, length);
  return true;
}

bool PickleIterator::ReadString(std::string* result) {
  StringPiece piece;
  if (!ReadStringPiece(&piece))
    return false;
  // Copies the characters, so the string outlives the pickle, unlike the view from
  // ReadStringPiece.
  result->assign(piece.data(), piece.size());
  return true;
}

bool PickleIterator::ReadStringPiece16(StringPiece16* result) {
  // Only the two-byte form is read in place; alignment of the payload is 4
  // bytes, so the characters are suitably aligned.
  size_t length;
  if (!ReadLength(&length))
    return false;
  // length <= INT_MAX, so the byte count cannot overflow.
  const char* p = GetReadPointerAndAdvance(length * sizeof(char16_t));
  if (!p)
    return false;
  *result = StringPiece16(reinterpret_cast<const char16_t*>(p), length);
  return true;
}

bool PickleIterator::ReadString16(std::u16string* result) {
  size_t length;
  if (!ReadLength(&length))
    return false;
  const char* p = GetReadPointerAndAdvance(length * sizeof(char16_t));
  if (!p)
    return false;
  // Resized only after the bounds check, so a false length prefix cannot cause a large allocation.
  result->resize(length);
  if (length)
    memcpy(result->data(), p, length * sizeof(char16_t));
  return true;
}

bool PickleIterator::ReadData(const char** data, size_t* length) {
  size_t n;
  if (!ReadLength(&n))
    return false;
  const char* p = GetReadPointerAndAdvance(n);
  if (!p)
    return false;
  *data = p;
  *length = n;
  return true;
}

bool PickleIterator::ReadBytes(const char** data, int length) {
  // A negative count fails like one past the end; zero succeeds, even at the end.
  if (length < 0) {
    read_index_ = end_index_;
    return false;
  }
  const char* p = GetReadPointerAndAdvance(static_cast<size_t>(length));
  if (!p)
    return false;
  *data = p;
  return true;
}

bool PickleIterator::SkipBytes(int num_bytes) {
  const char* ignored;
  return ReadBytes(&ignored, num_bytes);
}

// Pickle ------------------------------------------------------------------------

Pickle::Pickle() : Pickle(sizeof(Header)) {}

Pickle::Pickle(size_t header_size)
    : buffer_(header_size, 0), header_size_(header_size) {
  // The header must hold at least the payload size field, and its size must be a multiple of 4 to
  // keep the payload aligned.
  CHECK_GE(header_size, sizeof(Header));
  CHECK_EQ(header_size, AlignUp(header_size));
}

Pickle::Pickle(const char* data, size_t data_len) {
  // Each early return leaves the buffer empty, which is the refused state. This test also keeps
  // the subtraction below from wrapping.
  if (!data || data_len < sizeof(Header))
    return;
  Header header;
  memcpy(&header, data, sizeof(header));
  const size_t payload_size = header.payload_size;
  if (payload_size > data_len - sizeof(Header))
    return;
  // Whatever the payload does not account for is header: 12 bytes that state a payload of 4 give a
  // header of 8.
  const size_t header_size = data_len - payload_size;
  if (header_size != AlignUp(header_size))
    return;
  buffer_.assign(data, data + data_len);
  header_size_ = header_size;
}

// static
Pickle Pickle::WithData(span<const uint8_t> data) {
  return Pickle(reinterpret_cast<const char*>(data.data()), data.size());
}

Pickle::Pickle(const Pickle& other) = default;
Pickle& Pickle::operator=(const Pickle& other) = default;

Pickle::Pickle(Pickle&& other) noexcept
    : buffer_(std::move(other.buffer_)), header_size_(other.header_size_) {
  // Emptied explicitly so that the source has size 0 and can be written again; it then restarts
  // with the default header size.
  other.buffer_.clear();
  other.header_size_ = 0;
}

Pickle& Pickle::operator=(Pickle&& other) noexcept {
  buffer_ = std::move(other.buffer_);
  header_size_ = other.header_size_;
  other.buffer_.clear();
  other.header_size_ = 0;
  return *this;
}

Pickle::~Pickle() = default;

void Pickle::EnsureWritable() {
  if (buffer_.empty()) {
    header_size_ = sizeof(Header);
    buffer_.assign(header_size_, 0);
  }
}

void Pickle::SetPayloadSize() {
  // Computed from the buffer, not tracked separately, so the stored size follows each append.
  const size_t payload = buffer_.size() - header_size_;
  CHECK_LE(payload, std::numeric_limits<uint32_t>::max())
      << "pickle payload over 4 GiB";
  const uint32_t size32 = static_cast<uint32_t>(payload);
  // The size is the first field of any header, so the rest of a larger header is left untouched.
  memcpy(buffer_.data(), &size32, sizeof(size32));
}

void Pickle::Reserve(size_t additional_capacity) {
  EnsureWritable();
  // Changes capacity only. Length prefixes are not added, so the caller has to count them.
  buffer_.reserve(buffer_.size() + AlignUp(additional_capacity));
}

void Pickle::WriteBytes(const void* data, size_t length) {
  EnsureWritable();
  CHECK_LE(length, std::numeric_limits<uint32_t>::max());
  const size_t old_size = buffer_.size();
  // New bytes are zero-filled, which supplies the padding: 5 bytes grow the buffer by 8, the last
  // 3 zero.
  buffer_.resize(old_size + AlignUp(length), 0);
  if (length)
    memcpy(buffer_.data() + old_size, data, length);
  SetPayloadSize();
}

void Pickle::WriteString(StringPiece value) {
  WriteData(value.data(), value.size());
}

void Pickle::WriteString16(StringPiece16 value) {
  CHECK_LE(value.size(),
           static_cast<size_t>(std::numeric_limits<int>::max()));
  // The prefix counts characters, not bytes: 5 characters store 5, then 10 bytes padded to 12.
  WriteInt(static_cast<int>(value.size()));
  WriteBytes(value.data(), value.size() * sizeof(char16_t));
}

void Pickle::WriteData(const char* data, size_t length) {
  // Checked before anything is written, because the prefix is an int and ReadLength refuses
  // negative values.
  CHECK_LE(length, static_cast<size_t>(std::numeric_limits<int>::max()));
  WriteInt(static_cast<int>(length));
  WriteBytes(data, length);
}

}  // namespace base
