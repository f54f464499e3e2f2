/*
 * Checks that handle and associated-endpoint indexes in a message lie inside their tables and come
 * in strictly ascending order, and keeps the first error code set on the context.
 */
#include "wirra/public/cpp/bindings/lib/validation_context.h"

namespace wirra::internal {

bool ValidationContext::ClaimHandle(const Handle_Data& encoded_handle) {
  const uint32_t index = encoded_handle.value;
  if (index == kEncodedInvalidHandleValue)
    return true;
  if (index < handle_begin_ || index >= handle_end_)
    return false;
  // Skipping indexes is allowed: with begin 0 and end 4, claiming 2 moves begin to 3, so a later 1
  // or 2 fails and 3 passes.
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
