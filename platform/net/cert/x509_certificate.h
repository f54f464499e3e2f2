// A certificate as its DER bytes, with the DER bytes of the intermediates
// that came with it.

#ifndef NET_CERT_X509_CERTIFICATE_H_
#define NET_CERT_X509_CERTIFICATE_H_

#include <stdint.h>

#include <utility>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"

namespace net {

class X509Certificate : public base::RefCountedThreadSafe<X509Certificate> {
 public:
  using Der = std::vector<uint8_t>;

  // Null when |der| is empty: a certificate has bytes.
  static scoped_refptr<X509Certificate> CreateFromDer(Der der, std::vector<Der> intermediates) {
    if (der.empty())
      return nullptr;
    return base::WrapRefCounted(new X509Certificate(std::move(der), std::move(intermediates)));
  }

  const Der& der() const { return der_; }
  const std::vector<Der>& intermediates() const { return intermediates_; }

 private:
  friend class base::RefCountedThreadSafe<X509Certificate>;
  X509Certificate(Der der, std::vector<Der> intermediates)
      : der_(std::move(der)), intermediates_(std::move(intermediates)) {}
  ~X509Certificate() = default;

  Der der_;
  std::vector<Der> intermediates_;
};

}  // namespace net

#endif  // NET_CERT_X509_CERTIFICATE_H_
