/*
 * Converts big buffers to and from their message form, a union whose tag mirrors the storage type.
 * Reading goes by the tag: inline bytes pass a length check, a region is mapped with the size the
 * message states, and the invalid kind is accepted as it is. BigBuffer and BigBufferView share
 * these steps but differ for inline bytes, which the first copies and the second refers to inside
 * the message.
 */
#include "wirra/public/cpp/base/big_buffer_wirram_traits.h"

#include <utility>

#include "base/memory/unsafe_shared_memory_region.h"
#include "platform/wirra/public/wirram/base/big_buffer.wirram.h"
#include "wirra/public/cpp/system/platform_handle.h"

namespace wirra {

using wirra_base::BigBuffer;
using wirra_base::BigBufferStorageType;
using wirra_base::BigBufferView;
using wirra_base::internal::BigBufferSharedMemoryRegion;
using wirra_base::wirram::BigBufferDataView;
using Tag = BigBufferDataView::Tag;

namespace {

Tag TagOf(BigBufferStorageType type) {
  switch (type) {
    case BigBufferStorageType::kBytes:
      return Tag::kBytes;
    case BigBufferStorageType::kSharedMemory:
      return Tag::kSharedMemory;
    case BigBufferStorageType::kInvalidBuffer:
      return Tag::kInvalidBuffer;
  }
  return Tag::kInvalidBuffer;
}

// The inline bytes of |data|, or nullopt past the inline limit.
std::optional<base::span<const uint8_t>> InlineBytes(BigBufferDataView data) {
  ArrayDataView<uint8_t> bytes;
  data.GetBytesDataView(&bytes);
  // The limit is enforced here because validation by tag does not bound the length, and
  // FromInlineBytes() would end the process on a longer array. The returned span points into the
  // message.
  if (bytes.is_null() || bytes.size() > BigBuffer::kMaxInlineBytes)
    return std::nullopt;
  return base::span<const uint8_t>(bytes.data(), bytes.size());
}

}  // namespace

// Takes the handle out of |region|, so a region can be written once. Its mapping stays, and the
// bytes remain readable to the writer.
ScopedHandle StructTraits<wirra_base::wirram::BigBufferSharedMemoryRegionDataView,
                          BigBufferSharedMemoryRegion>::buffer_handle(BigBufferSharedMemoryRegion&
                                                                          region) {
  return WrapPlatformSharedMemoryRegion(
      base::UnsafeSharedMemoryRegion::TakeHandleForSerialization(region.TakeBufferHandle()));
}

bool StructTraits<wirra_base::wirram::BigBufferSharedMemoryRegionDataView,
                  BigBufferSharedMemoryRegion>::
    Read(wirra_base::wirram::BigBufferSharedMemoryRegionDataView data,
         BigBufferSharedMemoryRegion* out) {
  ScopedHandle handle;
  if (!data.ReadBufferHandle(&handle))
    return false;
  base::UnsafeSharedMemoryRegion region = base::UnsafeSharedMemoryRegion::Deserialize(
      UnwrapPlatformSharedMemoryRegion(std::move(handle)));
  // The size is the sender's claim. The constructor compares it with the region received and
  // leaves |mapped| invalid if it is 0 or too large, so |out| is not touched.
  BigBufferSharedMemoryRegion mapped(std::move(region), data.size());
  if (!mapped.is_valid())
    return false;
  *out = std::move(mapped);
  return true;
}

Tag UnionTraits<BigBufferDataView, BigBuffer>::GetTag(const BigBuffer& buffer) {
  return TagOf(buffer.storage_type());
}

bool UnionTraits<BigBufferDataView, BigBuffer>::Read(BigBufferDataView data, BigBuffer* out) {
  switch (data.tag()) {
    case Tag::kBytes: {
      std::optional<base::span<const uint8_t>> bytes = InlineBytes(data);
      if (!bytes)
        return false;
      *out = BigBuffer::FromInlineBytes(std::vector<uint8_t>(bytes->begin(), bytes->end()));
      return true;
    }
    case Tag::kSharedMemory: {
      BigBufferSharedMemoryRegion region;
      if (!data.ReadSharedMemory(&region))
        return false;
      *out = BigBuffer(std::move(region));
      return true;
    }
    // A sender that could not make a region is a valid message, so this succeeds, and the caller
    // must look at the storage type.
    case Tag::kInvalidBuffer:
      *out = BigBuffer::CreateInvalid();
      return true;
  }
  return false;
}

Tag UnionTraits<BigBufferDataView, BigBufferView>::GetTag(const BigBufferView& view) {
  return TagOf(view.storage_type());
}

bool UnionTraits<BigBufferDataView, BigBufferView>::Read(BigBufferDataView data,
                                                         BigBufferView* out) {
  switch (data.tag()) {
    case Tag::kBytes: {
      std::optional<base::span<const uint8_t>> bytes = InlineBytes(data);
      if (!bytes)
        return false;
      // No copy is made, so the view must not outlive the message. In the shared memory case below
      // it owns the region and has no such tie.
      out->SetBytes(*bytes);
      return true;
    }
    case Tag::kSharedMemory: {
      BigBufferSharedMemoryRegion region;
      if (!data.ReadSharedMemory(&region))
        return false;
      out->SetSharedMemory(std::move(region));
      return true;
    }
    case Tag::kInvalidBuffer:
      out->SetInvalid();
      return true;
  }
  return false;
}

}  // namespace wirra
