/*
 * Carries an opener policy as a plain value whose default is kUnsafeNone in all three values and
 * no endpoints.
 */
#ifndef SERVICES_NETWORK_PUBLIC_CPP_CROSS_ORIGIN_OPENER_POLICY_H_
#define SERVICES_NETWORK_PUBLIC_CPP_CROSS_ORIGIN_OPENER_POLICY_H_

#include <optional>
#include <string>

#include "services/network/public/wirram/cross_origin_opener_policy.wirram-shared.h"

namespace network {

// The opener policy in force, the one only reported, their endpoints and
// the value used when the document sent no policy.
struct CrossOriginOpenerPolicy {
  using Value = wirram::CrossOriginOpenerPolicyValue;

  CrossOriginOpenerPolicy() = default;
  // The strings are moved from the parameters into the members. Three of the five arguments share
  // the type Value, so the compiler will not notice two of them swapped.
  CrossOriginOpenerPolicy(Value value,
                          std::optional<std::string> reporting_endpoint,
                          Value report_only_value,
                          std::optional<std::string> report_only_reporting_endpoint,
                          Value soap_by_default_value)
      : value(value),
        reporting_endpoint(std::move(reporting_endpoint)),
        report_only_value(report_only_value),
        report_only_reporting_endpoint(std::move(report_only_reporting_endpoint)),
        soap_by_default_value(soap_by_default_value) {}

  // Compares all five fields, soap_by_default_value included.
  friend bool operator==(const CrossOriginOpenerPolicy&,
                         const CrossOriginOpenerPolicy&) = default;

  Value value = Value::kUnsafeNone;
  std::optional<std::string> reporting_endpoint;
  Value report_only_value = Value::kUnsafeNone;
  std::optional<std::string> report_only_reporting_endpoint;
  // Nothing here derives this from value or keeps the two in step; whoever fills the struct sets
  // both.
  Value soap_by_default_value = Value::kUnsafeNone;
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_CROSS_ORIGIN_OPENER_POLICY_H_
