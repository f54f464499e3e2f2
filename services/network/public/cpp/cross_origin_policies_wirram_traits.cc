/*
 * Rebuilds the two policies from their wire records. Each read first checks the raw enum values,
 * then fills a local policy field by field, and moves it into the output only after the last field
 * has succeeded.
 */
#include "services/network/public/cpp/cross_origin_policies_wirram_traits.h"

#include "services/network/public/wirram/cross_origin_embedder_policy.wirram.h"
#include "services/network/public/wirram/cross_origin_opener_policy.wirram.h"

namespace wirra {

// static
bool StructTraits<network::wirram::CrossOriginEmbedderPolicyDataView,
                  network::CrossOriginEmbedderPolicy>::
    Read(network::wirram::CrossOriginEmbedderPolicyDataView data, Policy* out) {
  // One unknown value is enough to refuse: a good value beside an unknown report_only_value still
  // fails, before any endpoint is read.
  if (!IsKnownEnumValue(data.value()) || !IsKnownEnumValue(data.report_only_value()))
    return false;
  // Takes the partial result. If the last endpoint fails after three fields were read, only this
  // local has changed.
  Policy policy;
  if (!data.ReadValue(&policy.value) || !data.ReadReportingEndpoint(&policy.reporting_endpoint) ||
      !data.ReadReportOnlyValue(&policy.report_only_value) ||
      !data.ReadReportOnlyReportingEndpoint(&policy.report_only_reporting_endpoint)) {
    return false;
  }
  *out = std::move(policy);
  return true;
}

// static
bool StructTraits<network::wirram::CrossOriginOpenerPolicyDataView,
                  network::CrossOriginOpenerPolicy>::
    Read(network::wirram::CrossOriginOpenerPolicyDataView data, Policy* out) {
  // The opener record has a third enum, so the check covers soap_by_default_value too.
  if (!IsKnownEnumValue(data.value()) || !IsKnownEnumValue(data.report_only_value()) ||
      !IsKnownEnumValue(data.soap_by_default_value())) {
    return false;
  }
  Policy policy;
  if (!data.ReadValue(&policy.value) || !data.ReadReportingEndpoint(&policy.reporting_endpoint) ||
      !data.ReadReportOnlyValue(&policy.report_only_value) ||
      !data.ReadReportOnlyReportingEndpoint(&policy.report_only_reporting_endpoint) ||
      !data.ReadSoapByDefaultValue(&policy.soap_by_default_value)) {
    return false;
  }
  *out = std::move(policy);
  return true;
}

}  // namespace wirra
