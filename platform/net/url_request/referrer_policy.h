// What a URL request sends as its referrer, and what it keeps of it when it
// is redirected.

#ifndef NET_URL_REQUEST_REFERRER_POLICY_H_
#define NET_URL_REQUEST_REFERRER_POLICY_H_

namespace net {

enum class ReferrerPolicy {
  kClearOnTransitionFromSecureToInsecure,
  kReduceGranularityOnTransitionCrossOrigin,
  kOriginOnlyOnTransitionCrossOrigin,
  kNeverClear,
  kOrigin,
  kClearOnTransitionCrossOrigin,
  kOriginClearOnTransitionFromSecureToInsecure,
  kNoReferrer,
  kMaxValue = kNoReferrer,
};

}  // namespace net

#endif  // NET_URL_REQUEST_REFERRER_POLICY_H_
