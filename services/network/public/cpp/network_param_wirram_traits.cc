/*
 * Rebuilds a net::AuthChallengeInfo from its wire view, the reading half of traits whose getters
 * serve the writing half.
 */
#include "services/network/public/cpp/network_param_wirram_traits.h"

#include <utility>

#include "services/network/public/wirram/network_param.wirram.h"

namespace wirra {

// static
bool StructTraits<network::wirram::AuthChallengeInfoDataView, net::AuthChallengeInfo>::Read(
    network::wirram::AuthChallengeInfoDataView data,
    net::AuthChallengeInfo* out) {
  // Filled as a local, so a field that fails to read leaves the caller's object untouched.
  net::AuthChallengeInfo info;
  info.is_proxy = data.is_proxy();
  if (!data.ReadChallenger(&info.challenger) || !data.ReadScheme(&info.scheme) ||
      !data.ReadRealm(&info.realm) || !data.ReadChallenge(&info.challenge) ||
      !data.ReadPath(&info.path)) {
    return false;
  }
  *out = std::move(info);
  return true;
}

}  // namespace wirra
