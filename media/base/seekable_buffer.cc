/*
 * Keeps a list of buffers and a read position made of a list iterator and an offset into that
 * buffer. backward_bytes_ counts the held bytes before the position and forward_bytes_ those after
 * it, so moving the position shifts bytes from one count to the other. Read, Peek and forward
 * seeks share InternalRead, which walks the list and, when it advances, updates the time and then
 * evicts old buffers. The position may rest at the end of a buffer, and the methods that walk the
 * list step over that.
 */
#include "media/base/seekable_buffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "base/check.h"
#include "media/base/timestamp_constants.h"

namespace media {

SeekableBuffer::SeekableBuffer(int backward_capacity, int forward_capacity)
    : backward_capacity_(backward_capacity),
      forward_capacity_(forward_capacity),
      current_time_(kNoTimestamp) {
  // Set in the body because current_buffer_ is declared before buffers_, so the list does not
  // exist yet when the iterator is initialized.
  current_buffer_ = buffers_.begin();
}

SeekableBuffer::~SeekableBuffer() = default;

void SeekableBuffer::Clear() {
  buffers_.clear();
  // clear() invalidates the iterator, so it must be taken anew.
  current_buffer_ = buffers_.begin();
  current_buffer_offset_ = 0;
  backward_bytes_ = 0;
  forward_bytes_ = 0;
  current_time_ = kNoTimestamp;
}

int SeekableBuffer::Read(uint8_t* data, int size) {
  // InternalRead takes null to mean "advance without copying", which is reserved for SeekForward.
  CHECK(data);
  return InternalRead(data, size, true, 0);
}

int SeekableBuffer::Peek(uint8_t* data, int size, int forward_offset) {
  CHECK(data);
  return InternalRead(data, size, false, forward_offset);
}

bool SeekableBuffer::GetCurrentChunk(const uint8_t** data, int* size) const {
  // Works on a copy of the position: used-up and zero-byte buffers are stepped over without moving
  // the reader.
  auto it = BufferQueue::const_iterator(current_buffer_);
  int offset = current_buffer_offset_;
  while (it != buffers_.end() && (*it)->data_size() - offset <= 0) {
    ++it;
    offset = 0;
  }
  if (it == buffers_.end())
    return false;
  *data = (*it)->data() + offset;
  *size = (*it)->data_size() - offset;
  return true;
}

bool SeekableBuffer::Append(scoped_refptr<DataBuffer> buffer_in) {
  CHECK(buffer_in);
  if (buffers_.empty() && buffer_in->timestamp() != kNoTimestamp)
    current_time_ = buffer_in->timestamp();
  // The position equals end() only while the list is empty. After push_back it would still be
  // end() and miss the new buffer, so it is moved to the front.
  const bool was_at_end = current_buffer_ == buffers_.end();
  forward_bytes_ += buffer_in->data_size();
  buffers_.push_back(std::move(buffer_in));
  if (was_at_end)
    current_buffer_ = buffers_.begin();
  return forward_bytes_ < forward_capacity_;
}

bool SeekableBuffer::Append(const uint8_t* data, int size) {
  if (size > 0)
    return Append(DataBuffer::CopyFrom(data, size));
  return forward_bytes_ < forward_capacity_;
}

bool SeekableBuffer::Seek(int32_t offset) {
  if (offset > 0)
    return SeekForward(offset);
  if (offset < 0) {
    // -INT32_MIN does not fit; no buffer can hold that many bytes anyway.
    if (offset == std::numeric_limits<int32_t>::min())
      return false;
    return SeekBackward(-offset);
  }
  return true;
}

bool SeekableBuffer::SeekForward(int size) {
  if (forward_bytes_ < size)
    return false;
  InternalRead(nullptr, size, true, 0);
  return true;
}

bool SeekableBuffer::SeekBackward(int size) {
  if (backward_bytes_ < size)
    return false;
  int taken = 0;
  // Example with two 4-byte buffers and the position at byte 5: seeking back 5 takes 1 byte from
  // the second buffer, moves to offset 4 of the first and takes the other 4.
  while (taken < size) {
    const int consumed = std::min(size - taken, current_buffer_offset_);
    current_buffer_offset_ -= consumed;
    backward_bytes_ -= consumed;
    forward_bytes_ += consumed;
    taken += consumed;
    if (current_buffer_offset_ == 0) {
      if (current_buffer_ == buffers_.begin())
        break;
      --current_buffer_;
      current_buffer_offset_ = (*current_buffer_)->data_size();
    }
  }
  UpdateCurrentTime(current_buffer_, current_buffer_offset_);
  return true;
}

void SeekableBuffer::EvictBackwardBuffers() {
  while (backward_bytes_ > backward_capacity_) {
    auto first = buffers_.begin();
    // The current buffer is kept even over capacity, since current_buffer_ points at it.
    // backward_bytes_ can therefore stay above the limit until the reader moves on.
    if (first == current_buffer_)
      break;
    backward_bytes_ -= (*first)->data_size();
    buffers_.erase(first);
  }
}

int SeekableBuffer::InternalRead(uint8_t* data,
                                 int size,
                                 bool advance_position,
                                 int forward_offset) {
  int taken = 0;
  auto it = current_buffer_;
  int offset = current_buffer_offset_;
  // The skip is used up before copying starts. Peeking 3 bytes at offset 2 over two 4-byte buffers
  // skips 2, copies 2, then copies 1 from the second.
  int skip = std::max(forward_offset, 0);
  while (taken < size && it != buffers_.end()) {
    const DataBuffer& buffer = **it;
    const int remaining = buffer.data_size() - offset;
    if (skip == 0) {
      const int copied = std::min(remaining, size - taken);
      if (data && copied > 0)
        std::memcpy(data + taken, buffer.data() + offset, static_cast<size_t>(copied));
      taken += copied;
      offset += copied;
    } else {
      const int skipped = std::min(remaining, skip);
      offset += skipped;
      skip -= skipped;
    }
    if (offset == buffer.data_size()) {
      // Applied at each buffer end, so that when the next buffer has no timestamp the time stays
      // at the end of the last timed one.
      if (advance_position)
        UpdateCurrentTime(it, offset);
      auto next = std::next(it);
      // Staying at the end of the last buffer, not at end(), lets a later append be reached
      // through std::next.
      if (next == buffers_.end())
        break;
      it = next;
      offset = 0;
    }
  }
  if (advance_position) {
    forward_bytes_ -= taken;
    backward_bytes_ += taken;
    current_buffer_ = it;
    current_buffer_offset_ = offset;
    UpdateCurrentTime(current_buffer_, current_buffer_offset_);
    // Must follow the update of current_buffer_, which is where eviction stops.
    EvictBackwardBuffers();
  }
  return taken;
}

void SeekableBuffer::UpdateCurrentTime(BufferQueue::iterator buffer, int offset) {
  if (buffer == buffers_.end() || (*buffer)->timestamp() == kNoTimestamp)
    return;
  const DataBuffer& b = **buffer;
  // Guards the division below against a buffer of 0 bytes.
  if (b.data_size() <= 0) {
    current_time_ = b.timestamp();
    return;
  }
  // The product may exceed 64 bits for absurd durations; clamp the quotient.
  const __int128 scaled = static_cast<__int128>(b.duration().InMicroseconds()) * offset /
                          b.data_size();
  const int64_t us = scaled > std::numeric_limits<int64_t>::max()   ? std::numeric_limits<int64_t>::max()
                     : scaled < std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::min()
                                                                    : static_cast<int64_t>(scaled);
  current_time_ = b.timestamp() + base::Microseconds(us);
}

}  // namespace media
