/*
 * Gives each CheckedObserver its own flag, whose expiry reveals its destruction.
 */
#include "base/observer_list_types.h"

namespace base {

CheckedObserver::CheckedObserver() : alive_(std::make_shared<const char>('\0')) {}

CheckedObserver::~CheckedObserver() = default;

}  // namespace base
