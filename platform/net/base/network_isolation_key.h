#ifndef NET_BASE_NETWORK_ISOLATION_KEY_H_
#define NET_BASE_NETWORK_ISOLATION_KEY_H_

#include <optional>
#include <string>

#include "base/unguessable_token.h"
#include "net/base/schemeful_site.h"

namespace net {

// The key that partitions network state by the site of the top-level
// frame and the site of the frame, with an optional nonce that makes it
// unique to one partition.
//
// A key is either empty (no sites, no nonce) or has both sites; a nonce
// needs sites. Ordered member by member (top-frame site, frame site,
// nonce; absent first).
class NetworkIsolationKey {
 public:
  NetworkIsolationKey();
  NetworkIsolationKey(const SchemefulSite& top_frame_site,
                      const SchemefulSite& frame_site,
                      const std::optional<base::UnguessableToken>& nonce = std::nullopt);
  NetworkIsolationKey(const NetworkIsolationKey&);
  NetworkIsolationKey(NetworkIsolationKey&&) noexcept;
  NetworkIsolationKey& operator=(const NetworkIsolationKey&);
  NetworkIsolationKey& operator=(NetworkIsolationKey&&) noexcept;
  ~NetworkIsolationKey();

  // A key with fresh opaque sites: shares state with no other key.
  static NetworkIsolationKey CreateTransientForTesting();

  // Rebuilds a received key; refuses one site without the other, an empty
  // nonce token and a nonce without sites. `out` is untouched on refusal.
  static bool FromWire(const std::optional<SchemefulSite>& top_frame_site,
                       const std::optional<SchemefulSite>& frame_site,
                       const std::optional<base::UnguessableToken>& nonce,
                       NetworkIsolationKey* out);

  bool IsEmpty() const { return !top_frame_site_ && !frame_site_; }
  bool IsFullyPopulated() const { return top_frame_site_ && frame_site_; }
  // Not usable as a cache key: not fully populated, an opaque site, or a
  // nonce.
  bool IsTransient() const;

  const std::optional<SchemefulSite>& GetTopFrameSite() const { return top_frame_site_; }
  const std::optional<SchemefulSite>& GetFrameSite() const { return frame_site_; }
  const std::optional<base::UnguessableToken>& GetNonce() const { return nonce_; }

  // "<top-frame site> <frame site>" for keys that are not transient,
  // nullopt otherwise.
  std::optional<std::string> ToCacheKeyString() const;
  std::string ToDebugString() const;

  friend bool operator==(const NetworkIsolationKey&,
                         const NetworkIsolationKey&) = default;
  friend bool operator<(const NetworkIsolationKey& a,
                        const NetworkIsolationKey& b);

 private:
  std::optional<SchemefulSite> top_frame_site_;
  std::optional<SchemefulSite> frame_site_;
  std::optional<base::UnguessableToken> nonce_;
};

}  // namespace net

#endif  // NET_BASE_NETWORK_ISOLATION_KEY_H_
