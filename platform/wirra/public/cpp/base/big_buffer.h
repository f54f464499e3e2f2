#ifndef WIRRA_PUBLIC_CPP_BASE_BIG_BUFFER_H_
#define WIRRA_PUBLIC_CPP_BASE_BIG_BUFFER_H_

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <vector>

#include "base/containers/span.h"
#include "base/memory/shared_memory_mapping.h"
#include "base/memory/unsafe_shared_memory_region.h"

namespace wirra_base {

class BigBuffer;
class BigBufferView;

// Where the bytes of a big buffer live.
enum class BigBufferStorageType {
  kBytes,         // inline, at most BigBuffer::kMaxInlineBytes
  kSharedMemory,  // a mapped shared memory region
  kInvalidBuffer, // the region could not be made; no bytes
};

namespace internal {

// A mapped shared memory region holding |size()| bytes of a big buffer
// (the region may be larger: it is rounded to pages). Move-only.
class BigBufferSharedMemoryRegion {
 public:
  BigBufferSharedMemoryRegion();
  // Maps the first |size| bytes of |region|; invalid when |size| is 0, is
  // larger than the region or the mapping fails.
  BigBufferSharedMemoryRegion(base::UnsafeSharedMemoryRegion region, size_t size);
  BigBufferSharedMemoryRegion(BigBufferSharedMemoryRegion&&) noexcept;
  BigBufferSharedMemoryRegion& operator=(BigBufferSharedMemoryRegion&&) noexcept;
  BigBufferSharedMemoryRegion(const BigBufferSharedMemoryRegion&) = delete;
  BigBufferSharedMemoryRegion& operator=(const BigBufferSharedMemoryRegion&) = delete;
  ~BigBufferSharedMemoryRegion();

  // A new zero-filled region of |size| bytes; nullopt when it cannot be made.
  static std::optional<BigBufferSharedMemoryRegion> Create(size_t size);

  bool is_valid() const { return mapping_.IsValid(); }
  size_t size() const { return size_; }
  uint8_t* memory() const { return static_cast<uint8_t*>(mapping_.memory()); }

  // The region, for writing into a message; the mapping stays until this
  // object goes, so the writer's bytes stay readable.
  base::UnsafeSharedMemoryRegion TakeBufferHandle();

 private:
  base::UnsafeSharedMemoryRegion region_;
  base::WritableSharedMemoryMapping mapping_;
  size_t size_ = 0;
};

}  // namespace internal

// A byte buffer meant to travel in messages whatever its size: up to
// kMaxInlineBytes it holds its bytes itself (they are copied into the
// message); above, in a shared memory region that the message carries as a
// handle. When a region cannot be made the buffer is of the invalid kind and
// holds nothing. Move-only.
class BigBuffer {
 public:
  static constexpr size_t kMaxInlineBytes = 64 * 1024;

  // Empty, inline.
  BigBuffer();
  // A copy of |data|.
  explicit BigBuffer(base::span<const uint8_t> data);
  // |size| zero bytes.
  explicit BigBuffer(size_t size);
  // Takes over |region| (of any size).
  explicit BigBuffer(internal::BigBufferSharedMemoryRegion region);
  BigBuffer(BigBuffer&&) noexcept;
  BigBuffer& operator=(BigBuffer&&) noexcept;
  BigBuffer(const BigBuffer&) = delete;
  BigBuffer& operator=(const BigBuffer&) = delete;
  ~BigBuffer();

  // Inline bytes: |bytes| must be at most kMaxInlineBytes long.
  static BigBuffer FromInlineBytes(std::vector<uint8_t> bytes);
  static BigBuffer CreateInvalid();

  // A copy with the same bytes (a new region for shared memory).
  BigBuffer Clone() const;

  BigBufferStorageType storage_type() const { return storage_type_; }
  uint8_t* data();
  const uint8_t* data() const;
  size_t size() const;
  base::span<const uint8_t> byte_span() const { return base::span<const uint8_t>(data(), size()); }

  // Storage-specific access; each CHECKs the storage type.
  const std::vector<uint8_t>& bytes() const;
  internal::BigBufferSharedMemoryRegion& shared_memory();

 private:
  friend class BigBufferView;

  BigBufferStorageType storage_type_ = BigBufferStorageType::kBytes;
  std::vector<uint8_t> bytes_;
  std::optional<internal::BigBufferSharedMemoryRegion> shared_memory_;
};

// The bytes of a big buffer without owning inline ones: writing a view of
// up to kMaxInlineBytes copies them straight into the message. A view read
// from a message refers to the message's bytes, so it must not outlive it.
// Move-only.
class BigBufferView {
 public:
  BigBufferView();
  // Refers to |bytes| when they fit inline; larger ones are copied into a new
  // region (the invalid kind when that fails).
  explicit BigBufferView(base::span<const uint8_t> bytes);
  BigBufferView(BigBufferView&&) noexcept;
  BigBufferView& operator=(BigBufferView&&) noexcept;
  BigBufferView(const BigBufferView&) = delete;
  BigBufferView& operator=(const BigBufferView&) = delete;
  ~BigBufferView();

  static BigBufferView CreateInvalid();
  // A view of |buffer|'s bytes (its region is moved into the view).
  static BigBufferView FromBigBuffer(BigBuffer& buffer);
  // An owning buffer: inline bytes are copied, a region is moved.
  static BigBuffer ToBigBuffer(BigBufferView view);

  BigBufferStorageType storage_type() const { return storage_type_; }
  base::span<const uint8_t> data() const;

  // Storage-specific access; each CHECKs the storage type.
  base::span<const uint8_t> bytes() const;
  internal::BigBufferSharedMemoryRegion& shared_memory();

  // For readers.
  void SetBytes(base::span<const uint8_t> bytes);
  void SetSharedMemory(internal::BigBufferSharedMemoryRegion region);
  void SetInvalid();

 private:
  BigBufferStorageType storage_type_ = BigBufferStorageType::kBytes;
  base::span<const uint8_t> bytes_;
  std::optional<internal::BigBufferSharedMemoryRegion> shared_memory_;
};

}  // namespace wirra_base

#endif  // WIRRA_PUBLIC_CPP_BASE_BIG_BUFFER_H_
