#ifndef MEDIA_BASE_SEEKABLE_BUFFER_H_
#define MEDIA_BASE_SEEKABLE_BUFFER_H_

#include <cstdint>
#include <list>

#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "media/base/data_buffer.h"
#include "media/base/media_export.h"

namespace media {

// A byte stream assembled from data buffers. Up to `backward_capacity`
// already-read bytes stay behind the read position (trimmed a whole buffer
// at a time, oldest first, never the buffer being read), so a reader can
// seek back into recent data and forward into buffered data.
// `forward_capacity` is advisory: appends always succeed and report whether
// room remains. `current_time` follows the read position, interpolated
// inside timed buffers; a timed buffer of 0 bytes sets it to its timestamp.
class MEDIA_EXPORT SeekableBuffer {
 public:
  SeekableBuffer(int backward_capacity, int forward_capacity);
  SeekableBuffer(const SeekableBuffer&) = delete;
  SeekableBuffer& operator=(const SeekableBuffer&) = delete;
  ~SeekableBuffer();

  void Clear();
  // Copies up to `size` bytes and advances; returns the count copied.
  int Read(uint8_t* data, int size);
  // Copies up to `size` bytes from `forward_offset` past the read position
  // without moving.
  int Peek(uint8_t* data, int size, int forward_offset = 0);
  // The unread rest of the buffer at the read position; false when nothing
  // unread is held.
  bool GetCurrentChunk(const uint8_t** data, int* size) const;
  // Return whether forward room remains (forward_bytes < forward_capacity).
  bool Append(scoped_refptr<DataBuffer> buffer_in);
  bool Append(const uint8_t* data, int size);
  // Forward for positive offsets, backward for negative; false (nothing
  // moved) when the held data does not reach.
  bool Seek(int32_t offset);

  int forward_bytes() const { return forward_bytes_; }
  int backward_bytes() const { return backward_bytes_; }
  void set_forward_capacity(int capacity) { forward_capacity_ = capacity; }
  int forward_capacity() const { return forward_capacity_; }
  void set_backward_capacity(int capacity) { backward_capacity_ = capacity; }
  int backward_capacity() const { return backward_capacity_; }
  base::TimeDelta current_time() const { return current_time_; }

 private:
  using BufferQueue = std::list<scoped_refptr<DataBuffer>>;

  bool SeekForward(int size);
  bool SeekBackward(int size);
  void EvictBackwardBuffers();
  int InternalRead(uint8_t* data, int size, bool advance_position, int forward_offset);
  void UpdateCurrentTime(BufferQueue::iterator buffer, int offset);

  BufferQueue::iterator current_buffer_;
  BufferQueue buffers_;
  int current_buffer_offset_ = 0;
  int backward_capacity_;
  int backward_bytes_ = 0;
  int forward_capacity_;
  int forward_bytes_ = 0;
  base::TimeDelta current_time_;
};

}  // namespace media

#endif  // MEDIA_BASE_SEEKABLE_BUFFER_H_
