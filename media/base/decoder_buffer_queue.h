#ifndef MEDIA_BASE_DECODER_BUFFER_QUEUE_H_
#define MEDIA_BASE_DECODER_BUFFER_QUEUE_H_

#include <cstddef>
#include <cstdint>
#include <deque>

#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_export.h"

namespace media {

// A FIFO of encoded buffers with a running byte count. Its duration spans
// the buffers whose timestamps never went backwards; a buffer older than
// the newest accepted one is queued and counted in bytes but not in time.
class MEDIA_EXPORT DecoderBufferQueue {
 public:
  DecoderBufferQueue();
  DecoderBufferQueue(const DecoderBufferQueue&) = delete;
  DecoderBufferQueue& operator=(const DecoderBufferQueue&) = delete;
  ~DecoderBufferQueue();

  void Push(scoped_refptr<DecoderBuffer> buffer);
  // The oldest buffer; the queue must not be empty.
  scoped_refptr<DecoderBuffer> Pop();
  void Clear();
  bool IsEmpty() const { return queue_.empty(); }
  // Last minus first in-order timestamp (saturating); 0 with fewer than two.
  base::TimeDelta Duration() const;
  uint64_t data_size() const { return data_size_; }

 private:
  std::deque<scoped_refptr<DecoderBuffer>> queue_;
  std::deque<scoped_refptr<DecoderBuffer>> ordered_queue_;
  base::TimeDelta last_in_order_timestamp_;
  uint64_t data_size_ = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_DECODER_BUFFER_QUEUE_H_
