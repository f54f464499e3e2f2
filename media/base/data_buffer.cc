/*
 * Implements a byte buffer whose null storage pointer doubles as the end-of-stream flag. The
 * constructors therefore guard against a null pointer arriving by accident, and the size checks
 * keep the valid byte count within the capacity.
 */
#include "media/base/data_buffer.h"

#include <cstring>
#include <utility>

#include "base/check.h"
#include "base/check_op.h"

namespace media {

DataBuffer::DataBuffer(int buffer_size) : buffer_size_(buffer_size) {
  CHECK_GE(buffer_size, 0);
  // make_unique zero-fills the array and returns a non-null pointer even for size 0, so an empty
  // buffer is not mistaken for end of stream.
  data_ = std::make_unique<uint8_t[]>(static_cast<size_t>(buffer_size_));
}

DataBuffer::DataBuffer(std::unique_ptr<uint8_t[]> buffer, int buffer_size)
    : data_(std::move(buffer)), buffer_size_(buffer_size), data_size_(buffer_size) {
  CHECK(data_);
  CHECK_GE(buffer_size, 0);
}

DataBuffer::DataBuffer(const uint8_t* data, int data_size)
    : buffer_size_(data_size), data_size_(data_size) {
  if (!data) {
    CHECK_EQ(data_size, 0);
    // Leaving `data_` null is what makes end_of_stream() true.
    return;
  }
  CHECK_GE(data_size, 0);
  data_ = std::make_unique<uint8_t[]>(static_cast<size_t>(buffer_size_));
  if (data_size > 0)
    std::memcpy(data_.get(), data, static_cast<size_t>(data_size));
}

DataBuffer::~DataBuffer() = default;

// static
scoped_refptr<DataBuffer> DataBuffer::CopyFrom(const uint8_t* data, int size) {
  CHECK(data);
  return base::WrapRefCounted(new DataBuffer(data, size));
}

// static
scoped_refptr<DataBuffer> DataBuffer::CreateEOSBuffer() {
  return base::WrapRefCounted(new DataBuffer(nullptr, 0));
}

void DataBuffer::set_data_size(int data_size) {
  CHECK_GE(data_size, 0);
  CHECK_LE(data_size, buffer_size_);
  data_size_ = data_size;
}

}  // namespace media
