#ifndef BASE_HASH_MD5_H_
#define BASE_HASH_MD5_H_

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <string_view>

#include "base/base_export.h"
#include "base/containers/span.h"

namespace base {

// MD5 (RFC 1321). Broken for security purposes; use it only for checksums
// and fingerprints that an adversary does not choose.

struct MD5Digest {
  uint8_t a[16];
};

// Running state of an incremental hash. Initialise with MD5Init.
struct MD5Context {
  uint32_t state[4];
  uint64_t length;  // bytes hashed so far
  uint8_t buffer[64];
};

BASE_EXPORT void MD5Init(MD5Context* context);
BASE_EXPORT void MD5Update(MD5Context* context, std::string_view data);
BASE_EXPORT void MD5Update(MD5Context* context, span<const uint8_t> data);
// Finishes the hash; |context| must be re-initialised before reuse.
BASE_EXPORT void MD5Final(MD5Digest* digest, MD5Context* context);
// The digest of what was fed so far, leaving |context| usable.
BASE_EXPORT void MD5IntermediateFinal(MD5Digest* digest,
                                      const MD5Context* context);

// 32 lower-case hexadecimal digits.
BASE_EXPORT std::string MD5DigestToBase16(const MD5Digest& digest);

BASE_EXPORT void MD5Sum(span<const uint8_t> data, MD5Digest* digest);
// MD5DigestToBase16 of the digest of |str|.
BASE_EXPORT std::string MD5String(std::string_view str);

}  // namespace base

#endif  // BASE_HASH_MD5_H_
