#ifndef WIRRA_PUBLIC_CPP_BASE_BIG_BUFFER_WIRRAM_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BASE_BIG_BUFFER_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <vector>

#include "base/containers/span.h"
#include "platform/wirra/public/wirram/base/big_buffer.wirram-shared.h"
#include "wirra/public/cpp/base/big_buffer.h"
#include "wirra/public/cpp/bindings/array_traits.h"
#include "wirra/public/cpp/bindings/traits.h"
#include "wirra/public/cpp/system/handle.h"

namespace wirra {

// Writing moves the region's handle into the message; the writer keeps its
// mapping. Reading maps the first |size| bytes and refuses a size of 0, a
// size past the region's end, a region of another mode or one that cannot
// be mapped.
template <>
struct StructTraits<wirra_base::wirram::BigBufferSharedMemoryRegionDataView,
                    wirra_base::internal::BigBufferSharedMemoryRegion> {
  static ScopedHandle buffer_handle(wirra_base::internal::BigBufferSharedMemoryRegion& region);
  static uint32_t size(const wirra_base::internal::BigBufferSharedMemoryRegion& region) {
    return static_cast<uint32_t>(region.size());
  }
  static bool Read(wirra_base::wirram::BigBufferSharedMemoryRegionDataView data,
                   wirra_base::internal::BigBufferSharedMemoryRegion* out);
};

// Inline bytes above BigBuffer::kMaxInlineBytes are refused: a sender puts
// them in shared memory.
template <>
struct UnionTraits<wirra_base::wirram::BigBufferDataView, wirra_base::BigBuffer> {
  static wirra_base::wirram::BigBufferDataView::Tag GetTag(const wirra_base::BigBuffer& buffer);
  static const std::vector<uint8_t>& bytes(const wirra_base::BigBuffer& buffer) {
    return buffer.bytes();
  }
  static wirra_base::internal::BigBufferSharedMemoryRegion& shared_memory(
      wirra_base::BigBuffer& buffer) {
    return buffer.shared_memory();
  }
  static bool invalid_buffer(const wirra_base::BigBuffer&) { return true; }
  static bool Read(wirra_base::wirram::BigBufferDataView data, wirra_base::BigBuffer* out);
};

// The same wire form; inline bytes read into a view refer to the message.
template <>
struct UnionTraits<wirra_base::wirram::BigBufferDataView, wirra_base::BigBufferView> {
  static wirra_base::wirram::BigBufferDataView::Tag GetTag(const wirra_base::BigBufferView& view);
  static base::span<const uint8_t> bytes(const wirra_base::BigBufferView& view) {
    return view.bytes();
  }
  static wirra_base::internal::BigBufferSharedMemoryRegion& shared_memory(
      wirra_base::BigBufferView& view) {
    return view.shared_memory();
  }
  static bool invalid_buffer(const wirra_base::BigBufferView&) { return true; }
  static bool Read(wirra_base::wirram::BigBufferDataView data, wirra_base::BigBufferView* out);
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BASE_BIG_BUFFER_WIRRAM_TRAITS_H_
