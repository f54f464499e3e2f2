// Where a redirect leads: its status code, the method and URL of the new
// request, and the referrer it carries.

#ifndef NET_URL_REQUEST_REDIRECT_INFO_H_
#define NET_URL_REQUEST_REDIRECT_INFO_H_

#include <string>

#include "url/gurl.h"

namespace net {

struct RedirectInfo {
  friend bool operator==(const RedirectInfo&, const RedirectInfo&) = default;

  int status_code = -1;
  std::string new_method;
  GURL new_url;
  std::string new_referrer;
  bool insecure_scheme_was_upgraded = false;
};

}  // namespace net

#endif  // NET_URL_REQUEST_REDIRECT_INFO_H_
