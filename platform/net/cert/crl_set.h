// A set of revoked certificates, listed by issuer (the SHA-256 hash of the
// issuer's public key information) and serial number.
//
// Serialized form, little-endian:
//   "CRL1", u32 sequence number, u32 issuer count, then per issuer its
//   32-byte key hash, a u32 serial count and per serial a length byte
//   (1 to 20) followed by that many bytes.
// Every byte must belong to an entry; counts beyond what the rest of the
// data can hold are refused before anything is allocated.

#ifndef NET_CERT_CRL_SET_H_
#define NET_CERT_CRL_SET_H_

#include <stdint.h>

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"

namespace net {

class CRLSet : public base::RefCountedThreadSafe<CRLSet> {
 public:
  static constexpr size_t kIssuerHashLength = 32;
  static constexpr size_t kMaxSerialLength = 20;

  // Parses |data|; on success |out| holds the set, which keeps |data| as
  // its unparsed form. On failure |out| is left as it was.
  static bool ParseAndStoreUnparsedData(std::string data, scoped_refptr<CRLSet>* out);

  // |data| in the serialized form above, for callers that build sets.
  static std::string Serialize(uint32_t sequence,
                               const std::map<std::string, std::set<std::string>>& revoked);

  uint32_t sequence() const { return sequence_; }
  const std::string& unparsed_crl_set() const { return unparsed_; }
  bool IsRevoked(std::string_view issuer_hash, std::string_view serial) const;

 private:
  friend class base::RefCountedThreadSafe<CRLSet>;
  CRLSet() = default;
  ~CRLSet() = default;

  uint32_t sequence_ = 0;
  std::map<std::string, std::set<std::string>, std::less<>> revoked_;
  std::string unparsed_;
};

}  // namespace net

#endif  // NET_CERT_CRL_SET_H_
