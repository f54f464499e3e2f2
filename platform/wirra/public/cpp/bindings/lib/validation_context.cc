#include "wirra/public/cpp/bindings/lib/validation_context.h"

#include <limits>

#include "base/check.h"

namespace wirra::internal {

namespace {

uint32_t ClampToUint32(size_t n) {
  return n > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                  : static_cast<uint32_t>(n);
}

}  // namespace

ValidationContext::ValidationContext(const void* data,
                                     size_t data_num_bytes,
                                     size_t num_handles,
                                     size_t num_associated_endpoint_handles,
                                     const Message* message,
                                     std::string_view description,
                                     int stack_depth)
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

ValidationContext::~ValidationContext() = default;

bool ValidationContext::ClaimHandle(const Handle_Data& encoded_handle) {
  const uint32_t index = encoded_handle.value;
  if (index == kEncodedInvalidHandleValue)
    return true;
  if (index < handle_begin_ || index >= handle_end_)
    return false;
  handle_begin_ = index + 1;
  return true;
}

bool ValidationContext::ClaimAssociatedEndpointHandle(
    const AssociatedEndpointHandle_Data& encoded_handle) {
  const uint32_t index = encoded_handle.value;
  if (index == kEncodedInvalidHandleValue)
    return true;
  if (index < associated_endpoint_handle_begin_ || index >= associated_endpoint_handle_end_)
    return false;
  associated_endpoint_handle_begin_ = index + 1;
  return true;
}

ValidationError ValidationContext::first_error() const {
  return static_cast<ValidationError>(first_error_);
}

void ValidationContext::set_first_error(int error) {
  if (first_error_ == 0)
    first_error_ = error;
}

}  // namespace wirra::internal
