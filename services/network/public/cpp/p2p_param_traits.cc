/*
 * Writes P2P socket values into a pickle, reads them back and describes them for logs. Each Read
 * takes fields in the exact order its Write put them, since the pickle holds no field names. The
 * records that contain an endpoint hand it to the endpoint's own traits, so its checks apply there
 * too. Values are gathered in locals and assigned to the result at the end, so a failed Read
 * leaves the caller's object as it was, though the iterator may have moved on.
 */
#include "services/network/public/cpp/p2p_param_traits.h"

#include <stdint.h>

#include "base/containers/span.h"
#include "net/base/ip_address.h"

namespace IPC {
namespace {

// Ports travel as int and are checked before narrowing. Without the check 65616 would wrap round
// to port 80; with it, 0 and 65535 are the outermost values accepted.
bool ReadPort(const base::Pickle* m, base::PickleIterator* iter, uint16_t* out) {
  int port;
  if (!ReadParam(m, iter, &port) || port < 0 || port > UINT16_MAX)
    return false;
  *out = static_cast<uint16_t>(port);
  return true;
}

}  // namespace

// The address goes out as a byte string whose length tells the family: 4 bytes for IPv4, 16 for
// IPv6, none for an empty address.
void ParamTraits<net::IPEndPoint>::Write(base::Pickle* m, const param_type& p) {
  base::span<const uint8_t> bytes = p.address().bytes();
  WriteParam(m, std::string(bytes.begin(), bytes.end()));
  WriteParam(m, static_cast<int>(p.port()));
}

bool ParamTraits<net::IPEndPoint>::Read(const base::Pickle* m, base::PickleIterator* iter,
                                        param_type* r) {
  std::string bytes;
  uint16_t port;
  if (!ReadParam(m, iter, &bytes) || !ReadPort(m, iter, &port))
    return false;
  net::IPAddress address;
  // No bytes means an empty address, which is valid, so it skips the conversion and keeps the
  // default `address`. Bytes that can't be converted fail the read.
  if (!bytes.empty() &&
      !net::IPAddress::FromBytes(
          base::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
          &address)) {
    return false;
  }
  *r = net::IPEndPoint(address, port);
  return true;
}

// Names the address family alone, which keeps the address and port out of logs.
void ParamTraits<net::IPEndPoint>::Log(const param_type& p, std::string* l) {
  l->append(p.address().IsIPv6() ? "IPv6 endpoint" : p.address().IsIPv4() ? "IPv4 endpoint"
                                                                           : "empty endpoint");
}

void ParamTraits<network::P2PPortRange>::Write(base::Pickle* m, const param_type& p) {
  WriteParam(m, static_cast<int>(p.min_port));
  WriteParam(m, static_cast<int>(p.max_port));
}

bool ParamTraits<network::P2PPortRange>::Read(const base::Pickle* m, base::PickleIterator* iter,
                                              param_type* r) {
  network::P2PPortRange range;
  // The order test comes last because it needs both ports read. Equal ends pass, as in 5000 to
  // 5000, while 5001 to 5000 is refused.
  if (!ReadPort(m, iter, &range.min_port) || !ReadPort(m, iter, &range.max_port) ||
      range.min_port > range.max_port) {
    return false;
  }
  *r = range;
  return true;
}

void ParamTraits<network::P2PPortRange>::Log(const param_type& p, std::string* l) {
  l->append(std::to_string(p.min_port) + "-" + std::to_string(p.max_port));
}

void ParamTraits<network::P2PHostAndIPEndPoint>::Write(base::Pickle* m, const param_type& p) {
  WriteParam(m, p.hostname);
  WriteParam(m, p.ip_address);
}

bool ParamTraits<network::P2PHostAndIPEndPoint>::Read(const base::Pickle* m,
                                                      base::PickleIterator* iter,
                                                      param_type* r) {
  network::P2PHostAndIPEndPoint value;
  // The length is checked as soon as the name is read, before the endpoint. A name of exactly the
  // maximum length is accepted.
  if (!ReadParam(m, iter, &value.hostname) || value.hostname.size() > kMaxP2PHostNameLength ||
      !ReadParam(m, iter, &value.ip_address)) {
    return false;
  }
  *r = std::move(value);
  return true;
}

// Leaves the host name out and passes the endpoint on to its own Log, which gives just the family.
void ParamTraits<network::P2PHostAndIPEndPoint>::Log(const param_type& p, std::string* l) {
  LogParam(p.ip_address, l);
}

// Two packet ids are written, the one inside the options first and the record's own after it.
// Swapping them here without swapping them in Read would exchange them unnoticed, as no check
// tells them apart.
void ParamTraits<network::P2PPacketInfo>::Write(base::Pickle* m, const param_type& p) {
  WriteParam(m, p.destination);
  WriteParam(m, static_cast<int>(p.packet_options.dscp));
  WriteParam(m, p.packet_options.packet_id);
  WriteParam(m, p.packet_id);
}

bool ParamTraits<network::P2PPacketInfo>::Read(const base::Pickle* m, base::PickleIterator* iter,
                                               param_type* r) {
  network::P2PPacketInfo info;
  int dscp;
  // `dscp` starts uninitialised, so its read must stand before the range tests, which
  // short-circuiting then skips if the read failed. A DSCP value has six bits, hence 0 to 63; 64
  // is refused.
  if (!ReadParam(m, iter, &info.destination) || !ReadParam(m, iter, &dscp) || dscp < 0 ||
      dscp > 63 || !ReadParam(m, iter, &info.packet_options.packet_id) ||
      !ReadParam(m, iter, &info.packet_id)) {
    return false;
  }
  info.packet_options.dscp = dscp;
  *r = info;
  return true;
}

void ParamTraits<network::P2PPacketInfo>::Log(const param_type& p, std::string* l) {
  l->append("packet " + std::to_string(p.packet_id));
}

// Read depends on this order: packet id, RTC packet id, send time.
void ParamTraits<network::P2PSendPacketMetrics>::Write(base::Pickle* m, const param_type& p) {
  WriteParam(m, p.packet_id);
  WriteParam(m, static_cast<int>(p.rtc_packet_id));
  WriteParam(m, p.send_time_ms);
}

bool ParamTraits<network::P2PSendPacketMetrics>::Read(const base::Pickle* m,
                                                      base::PickleIterator* iter,
                                                      param_type* r) {
  network::P2PSendPacketMetrics metrics;
  int rtc_packet_id;
  if (!ReadParam(m, iter, &metrics.packet_id) || !ReadParam(m, iter, &rtc_packet_id) ||
      !ReadParam(m, iter, &metrics.send_time_ms)) {
    return false;
  }
  metrics.rtc_packet_id = rtc_packet_id;
  *r = metrics;
  return true;
}

void ParamTraits<network::P2PSendPacketMetrics>::Log(const param_type& p, std::string* l) {
  l->append("sent " + std::to_string(p.packet_id));
}

}  // namespace IPC
