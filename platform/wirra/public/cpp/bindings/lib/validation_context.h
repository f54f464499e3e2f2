#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_CONTEXT_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_CONTEXT_H_

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string_view>

#include "base/check.h"
#include "base/compiler_specific.h"
#include "wirra/public/cpp/bindings/lib/bindings_internal.h"
#include "wirra/public/cpp/bindings/lib/validation_errors.h"

namespace wirra {
class Message;
}

namespace wirra::internal {

// State of checking one message: the range not yet claimed (objects may be
// claimed only once and only in forward order), the handle and
// associated-endpoint indexes not yet claimed (likewise ascending), and the
// nesting depth of followed pointers.
class ValidationContext {
 public:
  // |data| and |data_num_bytes| give the bytes to check; |message| (may be
  // null) and |description| (the interface name, which must outlive the
  // context: callers pass names with static storage) label the reports.
  // Made for every message received, so made in line.
  ALWAYS_INLINE ValidationContext(const void* data,
                                  size_t data_num_bytes,
                                  size_t num_handles,
                                  size_t num_associated_endpoint_handles,
                                  const Message* message = nullptr,
                                  std::string_view description = {},
                                  int stack_depth = 0)
      : message_(message),
        description_(description),
        data_begin_(reinterpret_cast<uintptr_t>(data)),
        data_end_(data_begin_ + data_num_bytes),
        handle_end_(ClampToUint32(num_handles)),
        associated_endpoint_handle_end_(ClampToUint32(num_associated_endpoint_handles)),
        stack_depth_(stack_depth) {
    // Data that wraps the address space is a caller bug, not a message fault.
    CHECK(data_end_ >= data_begin_);
  }
  ValidationContext(const ValidationContext&) = delete;
  ValidationContext& operator=(const ValidationContext&) = delete;
  ~ValidationContext() = default;

  // Claims [position, position + num_bytes): it must lie inside the
  // unclaimed range; the lowest unclaimed address moves to its end.
  ALWAYS_INLINE bool ClaimMemory(const void* position, uint64_t num_bytes) {
    if (!IsValidRange(position, num_bytes))
      return false;
    data_begin_ = reinterpret_cast<uintptr_t>(position) + num_bytes;
    return true;
  }

  // ClaimMemory() of a range that IsValidRange() has just accepted.
  ALWAYS_INLINE void ClaimCheckedRange(const void* position, uint64_t num_bytes) {
    data_begin_ = reinterpret_cast<uintptr_t>(position) + num_bytes;
  }

  // Whether [position, position + num_bytes) lies inside the unclaimed range
  // without wrapping. Claims nothing.
  ALWAYS_INLINE bool IsValidRange(const void* position, uint64_t num_bytes) const {
    const uintptr_t begin = reinterpret_cast<uintptr_t>(position);
    if (begin < data_begin_ || begin > data_end_)
      return false;
    return num_bytes <= data_end_ - begin;
  }

  // An invalid handle succeeds without claiming. A valid one must be below
  // the table size and not below the next unclaimed index.
  bool ClaimHandle(const Handle_Data& encoded_handle);
  bool ClaimAssociatedEndpointHandle(const AssociatedEndpointHandle_Data& encoded_handle);

  ALWAYS_INLINE void IncreaseStackDepth() { ++stack_depth_; }
  ALWAYS_INLINE void DecreaseStackDepth() { --stack_depth_; }
  ALWAYS_INLINE bool ExceedsMaxDepth() const { return stack_depth_ > kMaxRecursionDepth; }
  ALWAYS_INLINE int stack_depth() const { return stack_depth_; }

  const Message* message() const { return message_; }
  std::string_view description() const { return description_; }

  // Set by the generic validators once the method is known.
  void set_method_ordinal(uint32_t ordinal) { method_ordinal_ = ordinal; }
  std::optional<uint32_t> method_ordinal() const { return method_ordinal_; }
  void set_is_response(bool is_response) { is_response_ = is_response; }
  bool is_response() const { return is_response_; }

  // The first error reported against this context.
  ValidationError first_error() const;
  void set_first_error(int error);

 private:
  static constexpr uint32_t ClampToUint32(size_t n) {
    return n > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(n);
  }

  const Message* const message_;
  const std::string_view description_;
  uintptr_t data_begin_;
  const uintptr_t data_end_;
  uint32_t handle_begin_ = 0;
  const uint32_t handle_end_;
  uint32_t associated_endpoint_handle_begin_ = 0;
  const uint32_t associated_endpoint_handle_end_;
  int stack_depth_;
  std::optional<uint32_t> method_ordinal_;
  bool is_response_ = false;
  int first_error_ = 0;
};

// Raises the context's nesting depth for its lifetime.
class ScopedDepthTracker {
 public:
  ALWAYS_INLINE explicit ScopedDepthTracker(ValidationContext* context) : context_(context) {
    context_->IncreaseStackDepth();
  }
  ScopedDepthTracker(const ScopedDepthTracker&) = delete;
  ScopedDepthTracker& operator=(const ScopedDepthTracker&) = delete;
  ALWAYS_INLINE ~ScopedDepthTracker() { context_->DecreaseStackDepth(); }

 private:
  ValidationContext* const context_;
};

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_CONTEXT_H_
