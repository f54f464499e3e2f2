/*
 * Restricts origins to http and https ones that are potentially trustworthy. The factories all end
 * in the Create overload that takes an origin, so IsSuitable is the one place where the rule is
 * decided.
 */
#include "components/attribution_rules/suitable_origin.h"

#include <utility>

#include "url/gurl.h"
#include "url/is_potentially_trustworthy.h"
#include "url/url_constants.h"

namespace attribution_rules {

// static
bool SuitableOrigin::IsSuitable(const url::Origin& origin) {
  // The scheme is tested first because the trust check alone would also admit others, such as wss.
  const std::string& scheme = origin.scheme();
  if (scheme != url::kHttpScheme && scheme != url::kHttpsScheme)
    return false;
  return network::IsOriginPotentiallyTrustworthy(origin);
}

// static
std::optional<SuitableOrigin> SuitableOrigin::Create(url::Origin origin) {
  if (!IsSuitable(origin))
    return std::nullopt;
  return SuitableOrigin(std::move(origin));
}

// static
std::optional<SuitableOrigin> SuitableOrigin::Create(const GURL& url) {
  return Create(url::Origin::Create(url));
}

// static
std::optional<SuitableOrigin> SuitableOrigin::Deserialize(std::string_view str) {
  // Text that is not a valid URL, such as "d.test", yields an opaque origin with an empty scheme,
  // so it is refused without a separate check.
  return Create(GURL(str));
}

SuitableOrigin::SuitableOrigin() = default;
SuitableOrigin::SuitableOrigin(url::Origin origin) : origin_(std::move(origin)) {}
SuitableOrigin::SuitableOrigin(const SuitableOrigin&) = default;
SuitableOrigin& SuitableOrigin::operator=(const SuitableOrigin&) = default;
SuitableOrigin::SuitableOrigin(SuitableOrigin&&) noexcept = default;
SuitableOrigin& SuitableOrigin::operator=(SuitableOrigin&&) noexcept = default;
SuitableOrigin::~SuitableOrigin() = default;

// Returns false for a default-constructed instance, whose origin is opaque.
bool SuitableOrigin::IsValid() const {
  return IsSuitable(origin_);
}

std::string SuitableOrigin::Serialize() const {
  return origin_.Serialize();
}

}  // namespace attribution_rules
