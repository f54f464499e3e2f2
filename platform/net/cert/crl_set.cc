/*
 * Reads and writes the serialized revocation set and answers lookups in it. Parsing walks a view
 * over the input, checking each count and length against the bytes left before using it, and fills
 * a new set that is handed out only on full success. Lookups then use the parsed map, not the kept
 * bytes.
 */
#include "net/cert/crl_set.h"

#include <string.h>

#include <utility>

namespace net {
namespace {

constexpr std::string_view kMagic = "CRL1";

// Takes four bytes off the front, lowest first: 01 02 00 00 gives 0x0201, or 513. With fewer than
// four bytes left, neither argument changes.
bool ReadU32(std::string_view* in, uint32_t* out) {
  if (in->size() < 4)
    return false;
  *out = 0;
  for (int i = 3; i >= 0; --i)
    *out = (*out << 8) | static_cast<uint8_t>((*in)[i]);
  in->remove_prefix(4);
  return true;
}

void AppendU32(std::string* out, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    out->push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

// static
bool CRLSet::ParseAndStoreUnparsedData(std::string data, scoped_refptr<CRLSet>* out) {
  std::string_view in(data);
  if (in.substr(0, kMagic.size()) != kMagic)
    return false;
  in.remove_prefix(kMagic.size());
  auto set = base::WrapRefCounted(new CRLSet());
  uint32_t issuers;
  // An issuer takes at least 36 bytes, a 32-byte hash and a 4-byte count, so with 80 bytes left a
  // count of 3 is refused.
  if (!ReadU32(&in, &set->sequence_) || !ReadU32(&in, &issuers) ||
      issuers > in.size() / (kIssuerHashLength + 4)) {
    return false;
  }
  for (uint32_t i = 0; i < issuers; ++i) {
    if (in.size() < kIssuerHashLength)
      return false;
    std::string hash(in.substr(0, kIssuerHashLength));
    in.remove_prefix(kIssuerHashLength);
    uint32_t serials;
    // The shortest serial entry is two bytes, a length and one byte of serial.
    if (!ReadU32(&in, &serials) || serials > in.size() / 2)
      return false;
    // An issuer with no serials still gets an entry, and a hash that appears twice has its serials
    // merged.
    std::set<std::string>& revoked = set->revoked_[hash];
    for (uint32_t s = 0; s < serials; ++s) {
      if (in.empty())
        return false;
      const size_t length = static_cast<uint8_t>(in[0]);
      if (length == 0 || length > kMaxSerialLength || in.size() < 1 + length)
        return false;
      revoked.emplace(in.substr(1, length));
      in.remove_prefix(1 + length);
    }
  }
  if (!in.empty())
    return false;
  // `in` views into `data`, so the move has to wait until parsing is over.
  set->unparsed_ = std::move(data);
  *out = std::move(set);
  return true;
}

// static
std::string CRLSet::Serialize(uint32_t sequence,
                              const std::map<std::string, std::set<std::string>>& revoked) {
  std::string out(kMagic);
  AppendU32(&out, sequence);
  AppendU32(&out, static_cast<uint32_t>(revoked.size()));
  // Map and set iterate in sorted order, so equal input gives identical bytes.
  for (const auto& [hash, serials] : revoked) {
    out += hash;
    AppendU32(&out, static_cast<uint32_t>(serials.size()));
    for (const std::string& serial : serials) {
      out.push_back(static_cast<char>(serial.size()));
      out += serial;
    }
  }
  return out;
}

bool CRLSet::IsRevoked(std::string_view issuer_hash, std::string_view serial) const {
  // The map's transparent comparator lets a string_view be looked up directly; the inner set has
  // none, hence the std::string built for the serial.
  auto it = revoked_.find(issuer_hash);
  return it != revoked_.end() && it->second.count(std::string(serial));
}

}  // namespace net
