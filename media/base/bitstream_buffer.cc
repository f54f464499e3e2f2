/*
 * Describes a stretch of shared memory and converts it, or part of it, into a DecoderBuffer. The
 * constructor stores its arguments unchecked; the range is checked at conversion. A successful
 * conversion gives the region away, so it can be done once per region.
 */
#include "media/base/bitstream_buffer.h"

#include <limits>

#include "base/numerics/checked_math.h"
#include "media/base/decoder_buffer.h"

namespace media {

BitstreamBuffer::BitstreamBuffer() = default;

BitstreamBuffer::BitstreamBuffer(int32_t id,
                                 base::UnsafeSharedMemoryRegion region,
                                 size_t size,
                                 uint64_t offset,
                                 base::TimeDelta presentation_timestamp)
    : id_(id),
      region_(std::move(region)),
      size_(size),
      offset_(offset),
      presentation_timestamp_(presentation_timestamp) {}

BitstreamBuffer::BitstreamBuffer(BitstreamBuffer&&) = default;
BitstreamBuffer& BitstreamBuffer::operator=(BitstreamBuffer&&) = default;
BitstreamBuffer::~BitstreamBuffer() = default;

scoped_refptr<DecoderBuffer> BitstreamBuffer::ToDecoderBuffer() {
  return ToDecoderBuffer(0, size_);
}

scoped_refptr<DecoderBuffer> BitstreamBuffer::ToDecoderBuffer(int64_t offset, size_t size) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  // Must come before the casts to int32_t: an offset of 2^40 would be cut to 0 and then pass the
  // range check.
  if (offset_ > static_cast<uint64_t>(kMax) || size > static_cast<size_t>(kMax))
    return nullptr;
  base::CheckedNumeric<int32_t> start = static_cast<int32_t>(offset_);
  start += offset;
  base::CheckedNumeric<int32_t> end = start + static_cast<int32_t>(size);
  int32_t start_value = 0, end_value = 0;
  // An overflow in either sum shows up here. The end may equal the region size: 100 + 28 fits 128
  // bytes, 100 + 50 does not. Returning before the move keeps the region here.
  if (!start.AssignIfValid(&start_value) || !end.AssignIfValid(&end_value) || start_value < 0 ||
      end_value < 0 || static_cast<uint64_t>(end_value) > region_.GetSize()) {
    return nullptr;
  }
  auto buffer = DecoderBuffer::FromSharedMemoryRegion(std::move(region_),
                                                      static_cast<uint64_t>(start_value), size);
  if (buffer)
    buffer->set_timestamp(presentation_timestamp_);
  return buffer;
}

}  // namespace media
