/*
 * Keeps each pushed buffer in arrival order in one deque and, in a second, references to just
 * those that arrived in timestamp order. Push decides membership once and Pop drops from both, so
 * the second stays a subsequence of the first.
 */
#include "media/base/decoder_buffer_queue.h"

#include <utility>

#include "base/check.h"
#include "media/base/timestamp_constants.h"

namespace media {

DecoderBufferQueue::DecoderBufferQueue() : last_in_order_timestamp_(kNoTimestamp) {}
DecoderBufferQueue::~DecoderBufferQueue() = default;

void DecoderBufferQueue::Push(scoped_refptr<DecoderBuffer> buffer) {
  CHECK(buffer);
  data_size_ += buffer->data_size();
  const base::TimeDelta timestamp = buffer->timestamp();
  queue_.push_back(std::move(buffer));
  if (timestamp == kNoTimestamp)
    return;
  // The first timed buffer seeds the mark with its own timestamp, so it passes the next test;
  // equal timestamps pass too.
  if (last_in_order_timestamp_ == kNoTimestamp)
    last_in_order_timestamp_ = timestamp;
  if (timestamp < last_in_order_timestamp_)
    return;
  last_in_order_timestamp_ = timestamp;
  ordered_queue_.push_back(queue_.back());
}

// Draining by Pop keeps the newest timestamp, so an older buffer pushed afterwards still adds no
// duration.
scoped_refptr<DecoderBuffer> DecoderBufferQueue::Pop() {
  CHECK(!queue_.empty());
  scoped_refptr<DecoderBuffer> buffer = std::move(queue_.front());
  queue_.pop_front();
  data_size_ -= buffer->data_size();
  // Being a subsequence, the ordered deque can hold the popped buffer only at its front.
  if (!ordered_queue_.empty() && ordered_queue_.front() == buffer)
    ordered_queue_.pop_front();
  return buffer;
}

void DecoderBufferQueue::Clear() {
  queue_.clear();
  ordered_queue_.clear();
  data_size_ = 0;
  last_in_order_timestamp_ = kNoTimestamp;
}

base::TimeDelta DecoderBufferQueue::Duration() const {
  if (ordered_queue_.size() < 2)
    return base::TimeDelta();
  return ordered_queue_.back()->timestamp() - ordered_queue_.front()->timestamp();
}

}  // namespace media
