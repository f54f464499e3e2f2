#include "base/memory/ref_counted_memory.h"

#include <cstring>
#include <utility>

namespace base {

RefCountedMemory::RefCountedMemory() = default;
RefCountedMemory::~RefCountedMemory() = default;

bool RefCountedMemory::Equals(const scoped_refptr<RefCountedMemory>& other) const {
  if (!other || size() != other->size()) return false;
  return size() == 0 || std::memcmp(front(), other->front(), size()) == 0;
}

RefCountedStaticMemory::RefCountedStaticMemory() : data_(nullptr), length_(0) {}
RefCountedStaticMemory::RefCountedStaticMemory(const void* data, size_t length)
    : data_(static_cast<const unsigned char*>(length ? data : nullptr)), length_(length) {
  CHECK(data || length == 0) << "null data with a non-zero length";
}
RefCountedStaticMemory::~RefCountedStaticMemory() = default;
const unsigned char* RefCountedStaticMemory::front() const {
  return data_;
}
size_t RefCountedStaticMemory::size() const {
  return length_;
}

RefCountedBytes::RefCountedBytes() = default;
RefCountedBytes::RefCountedBytes(std::vector<unsigned char> initializer)
    : data_(std::move(initializer)) {}
RefCountedBytes::RefCountedBytes(const unsigned char* p, size_t size) {
  CHECK(p || size == 0) << "null data with a non-zero length";
  if (size) data_.assign(p, p + size);
}
RefCountedBytes::RefCountedBytes(size_t size) : data_(size, 0) {}
RefCountedBytes::~RefCountedBytes() = default;

scoped_refptr<RefCountedBytes> RefCountedBytes::TakeVector(std::vector<unsigned char>* to_destroy) {
  auto bytes = MakeRefCounted<RefCountedBytes>();
  bytes->data_.swap(*to_destroy);
  return bytes;
}

const unsigned char* RefCountedBytes::front() const {
  return data_.empty() ? nullptr : data_.data();
}
size_t RefCountedBytes::size() const {
  return data_.size();
}

RefCountedString::RefCountedString() = default;
RefCountedString::RefCountedString(std::string value) : data_(std::move(value)) {}
RefCountedString::~RefCountedString() = default;

scoped_refptr<RefCountedString> RefCountedString::TakeString(std::string* to_destroy) {
  auto self = MakeRefCounted<RefCountedString>();
  to_destroy->swap(self->data_);
  return self;
}

const unsigned char* RefCountedString::front() const {
  return data_.empty() ? nullptr : reinterpret_cast<const unsigned char*>(data_.data());
}
size_t RefCountedString::size() const {
  return data_.size();
}

}  // namespace base
