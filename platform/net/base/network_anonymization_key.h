#ifndef NET_BASE_NETWORK_ANONYMIZATION_KEY_H_
#define NET_BASE_NETWORK_ANONYMIZATION_KEY_H_

#include <optional>
#include <string>

#include "base/unguessable_token.h"
#include "net/base/schemeful_site.h"

namespace net {

// The key that partitions connections and credentials: the top-level
// frame's site, whether the frame is cross-site to it, and an optional
// nonce. The frame's own site is not kept (it is not part of the key).
//
// A key without a top-frame site is the empty key: not cross-site and
// without nonce. Ordered member by member (top-frame site, cross-site
// flag, nonce; absent first).
class NetworkAnonymizationKey {
 public:
  NetworkAnonymizationKey();
  NetworkAnonymizationKey(const NetworkAnonymizationKey&);
  NetworkAnonymizationKey(NetworkAnonymizationKey&&) noexcept;
  NetworkAnonymizationKey& operator=(const NetworkAnonymizationKey&);
  NetworkAnonymizationKey& operator=(NetworkAnonymizationKey&&) noexcept;
  ~NetworkAnonymizationKey();

  static NetworkAnonymizationKey CreateSameSite(const SchemefulSite& site);
  static NetworkAnonymizationKey CreateCrossSite(const SchemefulSite& top_frame_site);
  // Cross-site exactly when the two sites differ.
  static NetworkAnonymizationKey CreateFromFrameSite(
      const SchemefulSite& top_frame_site,
      const SchemefulSite& frame_site,
      const std::optional<base::UnguessableToken>& nonce = std::nullopt);
  static NetworkAnonymizationKey CreateTransient();

  // Rebuilds a received key. A key without a top-frame site must be the
  // empty key (no cross-site flag, no nonce); an empty nonce token is
  // refused. `out` is untouched on refusal.
  static bool FromWire(const std::optional<SchemefulSite>& top_frame_site,
                       bool is_cross_site,
                       const std::optional<base::UnguessableToken>& nonce,
                       NetworkAnonymizationKey* out);

  bool IsEmpty() const { return !top_frame_site_.has_value(); }
  bool IsFullyPopulated() const { return top_frame_site_.has_value(); }
  bool IsTransient() const;
  bool IsCrossSite() const { return is_cross_site_; }

  const std::optional<SchemefulSite>& GetTopFrameSite() const { return top_frame_site_; }
  const std::optional<base::UnguessableToken>& GetNonce() const { return nonce_; }
  std::string ToDebugString() const;

  friend bool operator==(const NetworkAnonymizationKey&,
                         const NetworkAnonymizationKey&) = default;
  friend bool operator<(const NetworkAnonymizationKey& a,
                        const NetworkAnonymizationKey& b);

 private:
  std::optional<SchemefulSite> top_frame_site_;
  bool is_cross_site_ = false;
  std::optional<base::UnguessableToken> nonce_;
};

}  // namespace net

#endif  // NET_BASE_NETWORK_ANONYMIZATION_KEY_H_
