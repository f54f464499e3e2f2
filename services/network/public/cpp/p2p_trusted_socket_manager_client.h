// A trusted manager's client that checks each byte report before it reaches
// the implementation: the stated length must be the array's, and the array
// at most kMaxReportedBytes. A report that breaks either is a bad message
// (its pipe is closed) and is never delivered.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_P2P_TRUSTED_SOCKET_MANAGER_CLIENT_H_
#define SERVICES_NETWORK_PUBLIC_CPP_P2P_TRUSTED_SOCKET_MANAGER_CLIENT_H_

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "services/network/public/wirram/p2p.wirram.h"

namespace network {

class CheckedP2PTrustedSocketManagerClient : public wirram::P2PTrustedSocketManagerClient {
 public:
  static constexpr size_t kMaxReportedBytes = 64 * 1024;

  void ReportBytes(const std::vector<uint8_t>& bytes, uint64_t length, bool flag) final;

 protected:
  // A report that passed the checks; |bytes| holds exactly the stated length.
  virtual void OnBytesReported(const std::vector<uint8_t>& bytes, bool flag) = 0;
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_P2P_TRUSTED_SOCKET_MANAGER_CLIENT_H_
