/*
 * Builds an address list from resolver output, with the constructor and later callers sharing one
 * routine that filters alias names.
 */
#include "net/base/address_list.h"

#include <algorithm>

namespace net {

AddressList::AddressList(std::vector<IPEndPoint> endpoints,
                         std::vector<std::string> dns_aliases)
    : endpoints_(std::move(endpoints)) {
  SetDnsAliases(std::move(dns_aliases));
}

void AddressList::SetDnsAliases(std::vector<std::string> aliases) {
  dns_aliases_.clear();
  for (std::string& alias : aliases) {
    if (alias.empty() ||
        std::find(dns_aliases_.begin(), dns_aliases_.end(), alias) !=
            dns_aliases_.end()) {
      continue;
    }
    // Moved only after the search above, which still needs the name's text.
    dns_aliases_.push_back(std::move(alias));
  }
}

}  // namespace net
