/*
 * Defines the special members of the completion status; building one from an error code also
 * stamps it with the current time, which the default constructor leaves unset.
 */
#include "services/network/public/cpp/url_loader_completion_status.h"

namespace network {

URLLoaderCompletionStatus::URLLoaderCompletionStatus() = default;
URLLoaderCompletionStatus::URLLoaderCompletionStatus(int error_code)
    : error_code(error_code), completion_time(base::TimeTicks::Now()) {}
URLLoaderCompletionStatus::URLLoaderCompletionStatus(const URLLoaderCompletionStatus&) = default;
URLLoaderCompletionStatus& URLLoaderCompletionStatus::operator=(
    const URLLoaderCompletionStatus&) = default;
URLLoaderCompletionStatus::~URLLoaderCompletionStatus() = default;

}  // namespace network
