#ifndef NET_BASE_ADDRESS_LIST_H_
#define NET_BASE_ADDRESS_LIST_H_

#include <string>
#include <vector>

#include "net/base/ip_endpoint.h"

namespace net {

// The endpoints a host resolved to, in the resolver's order, and the DNS
// aliases met on the way. Aliases are kept as given, in order; SetDnsAliases
// drops empty names and later duplicates.
class AddressList {
 public:
  AddressList() = default;
  explicit AddressList(const IPEndPoint& endpoint) : endpoints_{endpoint} {}
  AddressList(std::vector<IPEndPoint> endpoints,
              std::vector<std::string> dns_aliases);

  const std::vector<IPEndPoint>& endpoints() const { return endpoints_; }
  std::vector<IPEndPoint>& endpoints() { return endpoints_; }
  const std::vector<std::string>& dns_aliases() const { return dns_aliases_; }
  void SetDnsAliases(std::vector<std::string> aliases);

  size_t size() const { return endpoints_.size(); }
  bool empty() const { return endpoints_.empty(); }
  const IPEndPoint& front() const { return endpoints_.front(); }
  void push_back(const IPEndPoint& endpoint) { endpoints_.push_back(endpoint); }
  std::vector<IPEndPoint>::const_iterator begin() const { return endpoints_.begin(); }
  std::vector<IPEndPoint>::const_iterator end() const { return endpoints_.end(); }

  friend bool operator==(const AddressList&, const AddressList&) = default;

 private:
  std::vector<IPEndPoint> endpoints_;
  std::vector<std::string> dns_aliases_;
};

}  // namespace net

#endif  // NET_BASE_ADDRESS_LIST_H_
