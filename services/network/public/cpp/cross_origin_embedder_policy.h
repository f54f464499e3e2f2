/*
 * Carries an embedder policy as a plain value whose default is kNone for both values and no
 * endpoints.
 */
#ifndef SERVICES_NETWORK_PUBLIC_CPP_CROSS_ORIGIN_EMBEDDER_POLICY_H_
#define SERVICES_NETWORK_PUBLIC_CPP_CROSS_ORIGIN_EMBEDDER_POLICY_H_

#include <optional>
#include <string>

#include "services/network/public/wirram/cross_origin_embedder_policy.wirram-shared.h"

namespace network {

// The embedder policy in force and the one only reported, each with its
// reporting endpoint (absent and empty are different endpoints).
struct CrossOriginEmbedderPolicy {
  using Value = wirram::CrossOriginEmbedderPolicyValue;

  CrossOriginEmbedderPolicy() = default;
  // Endpoints are taken by value and moved in, so a caller handing over a temporary pays for no
  // string copy. Inside the initializers the names mean the parameters, not the members.
  CrossOriginEmbedderPolicy(Value value,
                            std::optional<std::string> reporting_endpoint,
                            Value report_only_value,
                            std::optional<std::string> report_only_reporting_endpoint)
      : value(value),
        reporting_endpoint(std::move(reporting_endpoint)),
        report_only_value(report_only_value),
        report_only_reporting_endpoint(std::move(report_only_reporting_endpoint)) {}

  // Defaulted, so a field added later is compared without a change here. Policies that differ only
  // in a report-only field are unequal.
  friend bool operator==(const CrossOriginEmbedderPolicy&,
                         const CrossOriginEmbedderPolicy&) = default;

  Value value = Value::kNone;
  std::optional<std::string> reporting_endpoint;
  Value report_only_value = Value::kNone;
  std::optional<std::string> report_only_reporting_endpoint;
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_CROSS_ORIGIN_EMBEDDER_POLICY_H_
