/*
 * Defines out of line the constructors, moves and destructors of ResourceRequest and its two
 * nested types. All three are move-only, because the pending remotes inside cannot be copied, so a
 * request passes from owner to owner by std::move.
 */
#include "services/network/public/cpp/resource_request.h"

#include <utility>

namespace network {

// Gives isolation_info an object from the start, so a newly built TrustedParams does not carry a
// null pointer there.
ResourceRequest::TrustedParams::TrustedParams() : isolation_info(wirram::IsolationInfo::New()) {}
ResourceRequest::TrustedParams::TrustedParams(TrustedParams&&) noexcept = default;
ResourceRequest::TrustedParams& ResourceRequest::TrustedParams::operator=(
    TrustedParams&&) noexcept = default;
ResourceRequest::TrustedParams::~TrustedParams() = default;

ResourceRequest::WebBundleTokenParams::WebBundleTokenParams() = default;
// In the initializers the names in parentheses are the parameters, which hide the members of the
// same name. render_process_id is not passed and stays -1.
ResourceRequest::WebBundleTokenParams::WebBundleTokenParams(
    GURL bundle_url, base::UnguessableToken token,
    wirra::PendingRemote<wirram::WebBundleHandle> handle)
    : bundle_url(std::move(bundle_url)), token(token), handle(std::move(handle)) {}
ResourceRequest::WebBundleTokenParams::WebBundleTokenParams(WebBundleTokenParams&&) noexcept =
    default;
ResourceRequest::WebBundleTokenParams& ResourceRequest::WebBundleTokenParams::operator=(
    WebBundleTokenParams&&) noexcept = default;
ResourceRequest::WebBundleTokenParams::~WebBundleTokenParams() = default;

ResourceRequest::ResourceRequest() = default;
ResourceRequest::ResourceRequest(ResourceRequest&&) noexcept = default;
ResourceRequest& ResourceRequest::operator=(ResourceRequest&&) noexcept = default;
ResourceRequest::~ResourceRequest() = default;

}  // namespace network
