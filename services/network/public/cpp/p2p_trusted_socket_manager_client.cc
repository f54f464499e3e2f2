/*
 * Filters byte reports by size first and then by stated length, and forwards just the array and
 * the flag.
 */
#include "services/network/public/cpp/p2p_trusted_socket_manager_client.h"

#include "wirra/public/cpp/bindings/message.h"

namespace network {

void CheckedP2PTrustedSocketManagerClient::ReportBytes(const std::vector<uint8_t>& bytes,
                                                       uint64_t length,
                                                       bool flag) {
  if (bytes.size() > kMaxReportedBytes) {
    wirra::ReportBadMessage("reported bytes beyond the limit");
    return;
  }
  // Zero bytes stated as 0 pass; 3 bytes stated as 2 are refused.
  if (length != bytes.size()) {
    wirra::ReportBadMessage("reported length differs from the bytes");
    return;
  }
  OnBytesReported(bytes, flag);
}

}  // namespace network
