/*
 * Maps the two cross-origin policy structs to and from their wire records. The small accessors
 * serve writing: each hands out one field of an existing policy under the record's field name.
 * Read goes the other way and is defined in the .cc file.
 */
#ifndef SERVICES_NETWORK_PUBLIC_CPP_CROSS_ORIGIN_POLICIES_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_CROSS_ORIGIN_POLICIES_WIRRAM_TRAITS_H_

#include <optional>
#include <string>

#include "services/network/public/cpp/cross_origin_embedder_policy.h"
#include "services/network/public/cpp/cross_origin_opener_policy.h"
#include "services/network/public/wirram/cross_origin_embedder_policy.wirram-shared.h"
#include "services/network/public/wirram/cross_origin_opener_policy.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

// Reads refuse values outside the enumerations (validation already has)
// and leave the output as it was when any field fails.
namespace wirra {

// A new field in the policy needs an accessor here and a matching step in Read, or it will not
// survive the trip.
template <>
struct StructTraits<network::wirram::CrossOriginEmbedderPolicyDataView,
                    network::CrossOriginEmbedderPolicy> {
  using Policy = network::CrossOriginEmbedderPolicy;
  static Policy::Value value(const Policy& p) { return p.value; }
  // Returns a reference into p, so no string is copied but p has to outlive the use of the result.
  // A nullopt is passed on as such and not turned into an empty string.
  static const std::optional<std::string>& reporting_endpoint(const Policy& p) {
    return p.reporting_endpoint;
  }
  static Policy::Value report_only_value(const Policy& p) { return p.report_only_value; }
  static const std::optional<std::string>& report_only_reporting_endpoint(const Policy& p) {
    return p.report_only_reporting_endpoint;
  }

  static bool Read(network::wirram::CrossOriginEmbedderPolicyDataView data, Policy* out);
};

// Has the same shape as the embedder traits plus one more enum field, soap_by_default_value.
template <>
struct StructTraits<network::wirram::CrossOriginOpenerPolicyDataView,
                    network::CrossOriginOpenerPolicy> {
  using Policy = network::CrossOriginOpenerPolicy;
  static Policy::Value value(const Policy& p) { return p.value; }
  static const std::optional<std::string>& reporting_endpoint(const Policy& p) {
    return p.reporting_endpoint;
  }
  static Policy::Value report_only_value(const Policy& p) { return p.report_only_value; }
  static const std::optional<std::string>& report_only_reporting_endpoint(const Policy& p) {
    return p.report_only_reporting_endpoint;
  }
  static Policy::Value soap_by_default_value(const Policy& p) { return p.soap_by_default_value; }

  static bool Read(network::wirram::CrossOriginOpenerPolicyDataView data, Policy* out);
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_CROSS_ORIGIN_POLICIES_WIRRAM_TRAITS_H_
