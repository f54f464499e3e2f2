/*
 * Builds encoded-data buffers over one of four kinds of storage: a heap array, a read-only
 * mapping, a writable mapping or external memory. The static factories validate their input and
 * then call a matching constructor, which fills in just one kind. The accessors look for whichever
 * is present, and end_of_stream() is true when none is. For that reason a factory must not let
 * missing storage through, or an ordinary buffer would turn into the end-of-stream marker.
 */
#include "media/base/decoder_buffer.h"

#include <cstring>

#include "base/check.h"
#include "base/check_op.h"

namespace media {

// new[] returns a non-null pointer even for size 0, which keeps an empty buffer distinct from end
// of stream.
DecoderBuffer::DecoderBuffer(size_t size) : data_(new uint8_t[size]), size_(size) {}

DecoderBuffer::DecoderBuffer(const uint8_t* data,
                             size_t size,
                             const uint8_t* side_data,
                             size_t side_data_size)
    : size_(size), side_data_size_(side_data_size) {
  // No storage is set on this path, so the result is the end-of-stream marker. Non-null `data`
  // with size 0 goes on to allocate and gives an ordinary empty buffer.
  if (!data) {
    CHECK_EQ(size_, 0u);
    CHECK(!side_data);
    return;
  }
  data_.reset(new uint8_t[size_]);
  std::memcpy(data_.get(), data, size_);
  if (!side_data) {
    CHECK_EQ(side_data_size_, 0u);
    return;
  }
  if (side_data_size_ > 0) {
    side_data_.reset(new uint8_t[side_data_size_]);
    std::memcpy(side_data_.get(), side_data, side_data_size_);
  }
}

DecoderBuffer::DecoderBuffer(std::unique_ptr<uint8_t[]> data, size_t size)
    : data_(std::move(data)), size_(size) {}

DecoderBuffer::DecoderBuffer(base::ReadOnlySharedMemoryMapping mapping, size_t size)
    : size_(size), read_only_mapping_(std::move(mapping)) {}

DecoderBuffer::DecoderBuffer(base::WritableSharedMemoryMapping mapping, size_t size)
    : size_(size), writable_mapping_(std::move(mapping)) {}

// `size_` is declared before `external_memory_` and so is initialised first, while the argument
// still owns the object. Swapping the two members would read the span through a moved-from
// pointer.
DecoderBuffer::DecoderBuffer(std::unique_ptr<ExternalMemory> external_memory)
    : size_(external_memory->span().size()), external_memory_(std::move(external_memory)) {}

DecoderBuffer::~DecoderBuffer() = default;

scoped_refptr<DecoderBuffer> DecoderBuffer::CopyFrom(const uint8_t* data, size_t size) {
  CHECK(data);
  return base::WrapRefCounted(new DecoderBuffer(data, size, nullptr, 0));
}

scoped_refptr<DecoderBuffer> DecoderBuffer::CopyFrom(const uint8_t* data,
                                                     size_t size,
                                                     const uint8_t* side_data,
                                                     size_t side_data_size) {
  CHECK(data);
  CHECK(side_data);
  return base::WrapRefCounted(new DecoderBuffer(data, size, side_data, side_data_size));
}

scoped_refptr<DecoderBuffer> DecoderBuffer::FromArray(std::unique_ptr<uint8_t[]> data,
                                                      size_t size) {
  // A null array would make the buffer read as end of stream.
  CHECK(data);
  return base::WrapRefCounted(new DecoderBuffer(std::move(data), size));
}

scoped_refptr<DecoderBuffer> DecoderBuffer::FromSharedMemoryRegion(
    base::UnsafeSharedMemoryRegion region,
    uint64_t offset,
    size_t size) {
  if (size == 0)
    return nullptr;
  // The mapping outlives the region handle, which is closed when this function returns. An unsafe
  // region yields a writable mapping, so writable_data() works on this buffer.
  auto mapping = region.MapAt(offset, size);
  if (!mapping.IsValid())
    return nullptr;
  return base::WrapRefCounted(new DecoderBuffer(std::move(mapping), size));
}

scoped_refptr<DecoderBuffer> DecoderBuffer::FromSharedMemoryRegion(
    base::ReadOnlySharedMemoryRegion region,
    uint64_t offset,
    size_t size) {
  if (size == 0)
    return nullptr;
  // Unlike the overload above, this yields a read-only mapping, and writable_data() will CHECK on
  // the resulting buffer.
  auto mapping = region.MapAt(offset, size);
  if (!mapping.IsValid())
    return nullptr;
  return base::WrapRefCounted(new DecoderBuffer(std::move(mapping), size));
}

scoped_refptr<DecoderBuffer> DecoderBuffer::FromExternalMemory(
    std::unique_ptr<ExternalMemory> external_memory) {
  CHECK(external_memory);
  if (external_memory->span().empty())
    return nullptr;
  return base::WrapRefCounted(new DecoderBuffer(std::move(external_memory)));
}

scoped_refptr<DecoderBuffer> DecoderBuffer::CreateEOSBuffer() {
  return base::WrapRefCounted(new DecoderBuffer(nullptr, 0, nullptr, 0));
}

void DecoderBuffer::set_timestamp(base::TimeDelta timestamp) {
  time_info_.timestamp = timestamp;
}

const uint8_t* DecoderBuffer::data() const {
  // At most one kind of storage is set, so the order of these tests does not affect the result.
  // The end-of-stream marker falls through to a null `data_`.
  if (read_only_mapping_.IsValid())
    return static_cast<const uint8_t*>(read_only_mapping_.memory());
  if (writable_mapping_.IsValid())
    return static_cast<const uint8_t*>(writable_mapping_.memory());
  if (external_memory_)
    return external_memory_->span().data();
  return data_.get();
}

uint8_t* DecoderBuffer::writable_data() const {
  // Read-only mappings and external memory are fatal here and not reported as null. Only heap
  // arrays and writable mappings can be written.
  CHECK(!read_only_mapping_.IsValid());
  if (writable_mapping_.IsValid())
    return static_cast<uint8_t*>(writable_mapping_.memory());
  CHECK(!external_memory_);
  return data_.get();
}

void DecoderBuffer::CopySideDataFrom(const uint8_t* side_data, size_t side_data_size) {
  // A zero size removes the existing side data, and `side_data` may then be null.
  if (side_data_size == 0) {
    side_data_size_ = 0;
    side_data_.reset();
    return;
  }
  CHECK(side_data);
  side_data_size_ = side_data_size;
  side_data_.reset(new uint8_t[side_data_size_]);
  std::memcpy(side_data_.get(), side_data, side_data_size_);
}

bool DecoderBuffer::end_of_stream() const {
  // Derived from the storage, not kept as a flag or read from the size: a buffer with `size_` 0
  // and a heap array is not end of stream.
  return !read_only_mapping_.IsValid() && !writable_mapping_.IsValid() && !external_memory_ &&
         !data_;
}

std::string DecoderBuffer::AsHumanReadableString(bool verbose) const {
  if (end_of_stream())
    return "EOS";
  // Times are printed in microseconds. A 3-byte key frame at 1 ms lasting 2 ms gives
  // "{timestamp=1000 duration=2000 size=3 is_key_frame=1}".
  std::string text = "{timestamp=" + std::to_string(timestamp().InMicroseconds()) +
                     " duration=" + std::to_string(duration().InMicroseconds()) +
                     " size=" + std::to_string(size_) +
                     " is_key_frame=" + (is_key_frame_ ? "1" : "0");
  if (verbose) {
    text += " side_data_size=" + std::to_string(side_data_size_) + " discard_padding (us)=(" +
            std::to_string(discard_padding().first.InMicroseconds()) + ", " +
            std::to_string(discard_padding().second.InMicroseconds()) + ")";
  }
  return text + "}";
}

}  // namespace media
