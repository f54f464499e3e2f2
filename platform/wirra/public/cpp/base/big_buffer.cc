/*
 * Holds a byte buffer in one of three ways: inline up to 64 KiB, in a mapped shared memory region
 * above that, or as an invalid kind without bytes when the region could not be made. BigBuffer
 * owns its bytes, while BigBufferView borrows inline ones and owns a region, and the two convert
 * into each other by moving the region. In both, the storage type says which of the other members
 * counts, so the two must change together. A move resets its source to an empty inline buffer,
 * which keeps that rule true for the source as well.
 */
#include "wirra/public/cpp/base/big_buffer.h"

#include <string.h>

#include <utility>

#include "base/check_op.h"

namespace wirra_base {
namespace internal {

BigBufferSharedMemoryRegion::BigBufferSharedMemoryRegion() = default;

// Works all or nothing: the members are set after the mapping has succeeded, so after an early
// return the object is in its default state and is_valid() is false. |region| was passed by value
// and is dropped in that case.
BigBufferSharedMemoryRegion::BigBufferSharedMemoryRegion(base::UnsafeSharedMemoryRegion region,
                                                         size_t size) {
  // |size| may come from a message, so it is compared with the region's real size: 101 bytes
  // claimed of a 100-byte region are refused.
  if (size == 0 || !region.IsValid() || size > region.GetSize())
    return;
  base::WritableSharedMemoryMapping mapping = region.MapAt(0, size);
  if (!mapping.IsValid())
    return;
  region_ = std::move(region);
  mapping_ = std::move(mapping);
  size_ = size;
}

// The move copies size_, so a moved-from object still reports its old size though its mapping is
// gone. Owners must drop such an object and not ask it for its size.
BigBufferSharedMemoryRegion::BigBufferSharedMemoryRegion(BigBufferSharedMemoryRegion&&) noexcept =
    default;
BigBufferSharedMemoryRegion& BigBufferSharedMemoryRegion::operator=(
    BigBufferSharedMemoryRegion&&) noexcept = default;
BigBufferSharedMemoryRegion::~BigBufferSharedMemoryRegion() = default;

// static
std::optional<BigBufferSharedMemoryRegion> BigBufferSharedMemoryRegion::Create(size_t size) {
  // A failed creation gives an invalid region, which the constructor turns down, so one check
  // covers both steps. A size of 0 also ends as nullopt.
  BigBufferSharedMemoryRegion result(base::UnsafeSharedMemoryRegion::Create(size), size);
  if (!result.is_valid())
    return std::nullopt;
  return result;
}

// Works once: a second call returns an invalid region. is_valid() looks at the mapping and stays
// true after the handle has gone.
base::UnsafeSharedMemoryRegion BigBufferSharedMemoryRegion::TakeBufferHandle() {
  return std::move(region_);
}

}  // namespace internal

namespace {

// Storage for |size| bytes: inline when they fit, else a new region (the
// invalid kind when it cannot be made).
void InitStorage(size_t size,
                 BigBufferStorageType* type,
                 std::vector<uint8_t>* bytes,
                 std::optional<internal::BigBufferSharedMemoryRegion>* shared_memory) {
  // The limit itself is inline: 65536 bytes go into the vector, 65537 into a region.
  if (size <= BigBuffer::kMaxInlineBytes) {
    *type = BigBufferStorageType::kBytes;
    bytes->assign(size, 0);
    return;
  }
  *shared_memory = internal::BigBufferSharedMemoryRegion::Create(size);
  *type = *shared_memory ? BigBufferStorageType::kSharedMemory
                         : BigBufferStorageType::kInvalidBuffer;
}

}  // namespace

BigBuffer::BigBuffer() = default;

// The delegated constructor picks and allocates the storage first. The copy is skipped for the
// invalid kind, whose data() is null, and for empty input, where the pointers may be null and must
// not reach memcpy.
BigBuffer::BigBuffer(base::span<const uint8_t> data) : BigBuffer(data.size()) {
  if (!data.empty() && storage_type_ != BigBufferStorageType::kInvalidBuffer)
    memcpy(this->data(), data.data(), data.size());
}

BigBuffer::BigBuffer(size_t size) {
  InitStorage(size, &storage_type_, &bytes_, &shared_memory_);
}

// A region below the inline limit is kept as a region, so the storage type cannot be worked out
// from the size.
BigBuffer::BigBuffer(internal::BigBufferSharedMemoryRegion region) {
  if (!region.is_valid()) {
    storage_type_ = BigBufferStorageType::kInvalidBuffer;
    return;
  }
  storage_type_ = BigBufferStorageType::kSharedMemory;
  shared_memory_ = std::move(region);
}

BigBuffer::BigBuffer(BigBuffer&& other) noexcept
    : storage_type_(std::exchange(other.storage_type_, BigBufferStorageType::kBytes)),
      bytes_(std::move(other.bytes_)),
      shared_memory_(std::move(other.shared_memory_)) {
  other.bytes_.clear();
  // Moving from an optional leaves it engaged with a moved-from region, so it has to be reset.
  other.shared_memory_.reset();
}

BigBuffer& BigBuffer::operator=(BigBuffer&& other) noexcept {
  // Without this test a self-assignment would set its own type to inline and clear its bytes.
  if (this != &other) {
    storage_type_ = std::exchange(other.storage_type_, BigBufferStorageType::kBytes);
    bytes_ = std::move(other.bytes_);
    shared_memory_ = std::move(other.shared_memory_);
    other.bytes_.clear();
    other.shared_memory_.reset();
  }
  return *this;
}

BigBuffer::~BigBuffer() = default;

// static
BigBuffer BigBuffer::FromInlineBytes(std::vector<uint8_t> bytes) {
  // Ends the process on longer input, so code that reads a message must check the length before
  // calling this.
  CHECK_LE(bytes.size(), kMaxInlineBytes);
  BigBuffer buffer;
  buffer.bytes_ = std::move(bytes);
  return buffer;
}

// static
BigBuffer BigBuffer::CreateInvalid() {
  BigBuffer buffer;
  buffer.storage_type_ = BigBufferStorageType::kInvalidBuffer;
  return buffer;
}

BigBuffer BigBuffer::Clone() const {
  // The invalid kind has an empty span, and copying that would give a valid empty buffer. The copy
  // below chooses its storage by size, so a small region is cloned inline.
  if (storage_type_ == BigBufferStorageType::kInvalidBuffer)
    return CreateInvalid();
  return BigBuffer(byte_span());
}

uint8_t* BigBuffer::data() {
  // as_const selects the const overload; without it this function would call itself.
  return const_cast<uint8_t*>(std::as_const(*this).data());
}

const uint8_t* BigBuffer::data() const {
  switch (storage_type_) {
    case BigBufferStorageType::kBytes:
      return bytes_.data();
    case BigBufferStorageType::kSharedMemory:
      return shared_memory_->memory();
    case BigBufferStorageType::kInvalidBuffer:
      return nullptr;
  }
  return nullptr;
}

size_t BigBuffer::size() const {
  switch (storage_type_) {
    case BigBufferStorageType::kBytes:
      return bytes_.size();
    case BigBufferStorageType::kSharedMemory:
      return shared_memory_->size();
    case BigBufferStorageType::kInvalidBuffer:
      return 0;
  }
  return 0;
}

const std::vector<uint8_t>& BigBuffer::bytes() const {
  CHECK(storage_type_ == BigBufferStorageType::kBytes);
  return bytes_;
}

internal::BigBufferSharedMemoryRegion& BigBuffer::shared_memory() {
  CHECK(storage_type_ == BigBufferStorageType::kSharedMemory);
  return *shared_memory_;
}

BigBufferView::BigBufferView() = default;

BigBufferView::BigBufferView(base::span<const uint8_t> bytes) {
  if (bytes.size() <= BigBuffer::kMaxInlineBytes) {
    bytes_ = bytes;
    return;
  }
  // |copy| is over the limit and so is not inline. The view takes its region or becomes invalid,
  // and is not left pointing into this local.
  BigBuffer copy(bytes);
  *this = FromBigBuffer(copy);
}

BigBufferView::BigBufferView(BigBufferView&& other) noexcept
    : storage_type_(std::exchange(other.storage_type_, BigBufferStorageType::kBytes)),
      bytes_(std::exchange(other.bytes_, base::span<const uint8_t>())),
      shared_memory_(std::move(other.shared_memory_)) {
  other.shared_memory_.reset();
}

BigBufferView& BigBufferView::operator=(BigBufferView&& other) noexcept {
  if (this != &other) {
    storage_type_ = std::exchange(other.storage_type_, BigBufferStorageType::kBytes);
    bytes_ = std::exchange(other.bytes_, base::span<const uint8_t>());
    shared_memory_ = std::move(other.shared_memory_);
    other.shared_memory_.reset();
  }
  return *this;
}

BigBufferView::~BigBufferView() = default;

// static
BigBufferView BigBufferView::CreateInvalid() {
  BigBufferView view;
  view.SetInvalid();
  return view;
}

// static
BigBufferView BigBufferView::FromBigBuffer(BigBuffer& buffer) {
  BigBufferView view;
  switch (buffer.storage_type()) {
    case BigBufferStorageType::kBytes:
      // The view borrows these bytes, so |buffer| must outlive it and keep its contents.
      view.SetBytes(buffer.byte_span());
      break;
    case BigBufferStorageType::kSharedMemory:
      view.SetSharedMemory(std::move(buffer.shared_memory()));
      // The moved-from region would leave |buffer| claiming shared memory it no longer has, so it
      // becomes an empty inline buffer.
      buffer = BigBuffer();
      break;
    case BigBufferStorageType::kInvalidBuffer:
      view.SetInvalid();
      break;
  }
  return view;
}

// static
BigBuffer BigBufferView::ToBigBuffer(BigBufferView view) {
  switch (view.storage_type_) {
    case BigBufferStorageType::kBytes:
      return BigBuffer(view.bytes_);
    case BigBufferStorageType::kSharedMemory:
      return BigBuffer(std::move(*view.shared_memory_));
    case BigBufferStorageType::kInvalidBuffer:
      return BigBuffer::CreateInvalid();
  }
  return BigBuffer();
}

base::span<const uint8_t> BigBufferView::data() const {
  switch (storage_type_) {
    case BigBufferStorageType::kBytes:
      return bytes_;
    case BigBufferStorageType::kSharedMemory:
      return base::span<const uint8_t>(shared_memory_->memory(), shared_memory_->size());
    case BigBufferStorageType::kInvalidBuffer:
      return base::span<const uint8_t>();
  }
  return base::span<const uint8_t>();
}

base::span<const uint8_t> BigBufferView::bytes() const {
  CHECK(storage_type_ == BigBufferStorageType::kBytes);
  return bytes_;
}

internal::BigBufferSharedMemoryRegion& BigBufferView::shared_memory() {
  CHECK(storage_type_ == BigBufferStorageType::kSharedMemory);
  return *shared_memory_;
}

// Like the two setters below, sets the type, the span and the region together, so a reused view
// keeps nothing of its earlier storage. The length is not checked here.
void BigBufferView::SetBytes(base::span<const uint8_t> bytes) {
  storage_type_ = BigBufferStorageType::kBytes;
  bytes_ = bytes;
  shared_memory_.reset();
}

void BigBufferView::SetSharedMemory(internal::BigBufferSharedMemoryRegion region) {
  storage_type_ = BigBufferStorageType::kSharedMemory;
  bytes_ = base::span<const uint8_t>();
  shared_memory_ = std::move(region);
}

void BigBufferView::SetInvalid() {
  storage_type_ = BigBufferStorageType::kInvalidBuffer;
  bytes_ = base::span<const uint8_t>();
  shared_memory_.reset();
}

}  // namespace wirra_base
