/*
 * Defines the challenge record's special members and a comparison over five of its six fields.
 */
#include "net/base/auth.h"

namespace net {

AuthChallengeInfo::AuthChallengeInfo() = default;
AuthChallengeInfo::AuthChallengeInfo(const AuthChallengeInfo&) = default;
AuthChallengeInfo& AuthChallengeInfo::operator=(const AuthChallengeInfo&) =
    default;
AuthChallengeInfo::~AuthChallengeInfo() = default;

// A field added to the struct must be added here by hand, unlike in the defaulted operator==.
bool AuthChallengeInfo::MatchesExceptPath(const AuthChallengeInfo& other) const {
  return is_proxy == other.is_proxy && challenger == other.challenger &&
         scheme == other.scheme && realm == other.realm &&
         challenge == other.challenge;
}

}  // namespace net
