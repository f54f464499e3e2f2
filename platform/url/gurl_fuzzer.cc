#include <stddef.h>
#include <stdint.h>

#include <string_view>

#include "base/check.h"
#include "base/check_op.h"
#include "url/gurl.h"
#include "url/is_potentially_trustworthy.h"
#include "url/origin.h"
#include "url/url_canon.h"

// Parses arbitrary text as a URL and checks that canonical forms are fixed
// points: the serialized form of a valid URL, the serialization of its origin and a
// canonical host all parse back to themselves. The input is also used as a
// relative reference against fixed https and file bases and as a host.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const GURL url(input);
  if (url.is_valid()) {
    const GURL again(url.spec());
    CHECK(again.is_valid()) << url.spec();
    CHECK_EQ(again.spec(), url.spec());
    if (url.inner_url()) {
      CHECK_EQ(GURL(url.inner_url()->spec()).spec(), url.inner_url()->spec());
    }

    const url::Origin origin = url::Origin::Create(url);
    if (!origin.opaque()) {
      const url::Origin from_serialization = url::Origin::Create(GURL(origin.Serialize()));
      CHECK(from_serialization == origin) << origin.Serialize();
      CHECK(url::Origin::UnsafelyCreateTupleOriginWithoutNormalization(
          origin.scheme(), origin.host(), origin.port()));
    }
    (void)network::IsUrlPotentiallyTrustworthy(url);
  }

  static const GURL kBases[] = {GURL("https://user@base.test:8443/a/b/c?q#r"),
                                GURL("file://host/C:/a/b?q#r")};
  for (const GURL& base : kBases) {
    const GURL resolved = base.Resolve(input);
    if (resolved.is_valid()) {
      CHECK_EQ(GURL(resolved.spec()).spec(), resolved.spec());
    }
  }

  url::CanonHostInfo info;
  const std::string host = url::CanonicalizeHost(input, &info);
  if (info.family != url::CanonHostInfo::BROKEN && !host.empty()) {
    url::CanonHostInfo again_info;
    CHECK_EQ(url::CanonicalizeHost(host, &again_info), host);
    CHECK(again_info.family == info.family);
  }
  return 0;
}
