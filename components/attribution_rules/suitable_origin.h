#ifndef COMPONENTS_ATTRIBUTION_RULES_SUITABLE_ORIGIN_H_
#define COMPONENTS_ATTRIBUTION_RULES_SUITABLE_ORIGIN_H_

#include <optional>
#include <string>
#include <string_view>

#include "components/attribution_rules/attribution_rules_export.h"
#include "url/origin.h"

class GURL;

namespace wirra {
template <typename DataViewType, typename T>
struct StructTraits;
}  // namespace wirra

namespace attribution_rules {

struct SourceRegistration;

// An origin that may be an attribution destination or reporting origin: an
// http or https origin that the network library counts as potentially
// trustworthy. Every instance made by a factory holds such an origin; only
// the wire reader may default-construct one (opaque, not valid until
// assigned).
class ATTRIBUTION_RULES_EXPORT SuitableOrigin {
 public:
  static bool IsSuitable(const url::Origin& origin);

  static std::optional<SuitableOrigin> Create(url::Origin origin);
  static std::optional<SuitableOrigin> Create(const GURL& url);

  // Any URL text whose origin is suitable; path, query and fragment are
  // dropped.
  static std::optional<SuitableOrigin> Deserialize(std::string_view str);

  SuitableOrigin(const SuitableOrigin&);
  SuitableOrigin& operator=(const SuitableOrigin&);
  SuitableOrigin(SuitableOrigin&&) noexcept;
  SuitableOrigin& operator=(SuitableOrigin&&) noexcept;
  ~SuitableOrigin();

  bool IsValid() const;
  std::string Serialize() const;

  const url::Origin& operator*() const { return origin_; }
  const url::Origin* operator->() const { return &origin_; }

  friend bool operator==(const SuitableOrigin& a, const SuitableOrigin& b) {
    return a.origin_ == b.origin_;
  }
  friend bool operator<(const SuitableOrigin& a, const SuitableOrigin& b) {
    return a.origin_ < b.origin_;
  }

 private:
  template <typename DataViewType, typename T>
  friend struct wirra::StructTraits;
  friend struct SourceRegistration;

  SuitableOrigin();
  explicit SuitableOrigin(url::Origin origin);

  url::Origin origin_;
};

}  // namespace attribution_rules

#endif  // COMPONENTS_ATTRIBUTION_RULES_SUITABLE_ORIGIN_H_
