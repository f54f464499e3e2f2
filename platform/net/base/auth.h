#ifndef NET_BASE_AUTH_H_
#define NET_BASE_AUTH_H_

#include <string>

#include "url/scheme_host_port.h"

namespace net {

// An authentication challenge of a server or proxy: who sent it, its
// scheme and realm, the challenge text and the path it was met on.
struct AuthChallengeInfo {
  AuthChallengeInfo();
  AuthChallengeInfo(const AuthChallengeInfo&);
  AuthChallengeInfo& operator=(const AuthChallengeInfo&);
  ~AuthChallengeInfo();

  // Equal challenges except for the path.
  bool MatchesExceptPath(const AuthChallengeInfo& other) const;

  bool is_proxy = false;
  url::SchemeHostPort challenger;
  std::string scheme;
  std::string realm;
  std::string challenge;
  std::string path;

  friend bool operator==(const AuthChallengeInfo&,
                         const AuthChallengeInfo&) = default;
};

}  // namespace net

#endif  // NET_BASE_AUTH_H_
