// How a connection's certificate met the certificate-transparency policy.

#ifndef NET_CERT_CT_POLICY_STATUS_H_
#define NET_CERT_CT_POLICY_STATUS_H_

namespace net::ct {

enum class CTPolicyCompliance {
  CT_POLICY_COMPLIES_VIA_SCTS = 0,
  CT_POLICY_NOT_ENOUGH_SCTS = 1,
  CT_POLICY_NOT_DIVERSE_SCTS = 2,
  CT_POLICY_BUILD_NOT_TIMELY = 3,
  CT_POLICY_COMPLIANCE_DETAILS_NOT_AVAILABLE = 4,
  CT_POLICY_COUNT = 5,
};

}  // namespace net::ct

#endif  // NET_CERT_CT_POLICY_STATUS_H_
