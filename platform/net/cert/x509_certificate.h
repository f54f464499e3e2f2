// A certificate and the intermediates that came with it, as DER. Shared
// between threads by reference.

#ifndef NET_CERT_X509_CERTIFICATE_H_
#define NET_CERT_X509_CERTIFICATE_H_

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"

namespace net {

class X509Certificate : public base::RefCountedThreadSafe<X509Certificate> {
 public:
  // Largest DER certificate accepted, and most intermediates.
  static constexpr size_t kMaxDERLength = 64 * 1024;
  static constexpr size_t kMaxIntermediates = 16;

  // Null unless |der| and every intermediate is one DER certificate: a
  // SEQUENCE holding exactly a SEQUENCE (to-be-signed part), a SEQUENCE
  // (signature algorithm) and a BIT STRING (signature), with definite
  // lengths that account for every byte.
  static scoped_refptr<X509Certificate> CreateFromDER(std::string_view der,
                                                      const std::vector<std::string>& intermediates = {});

  // Whether |der| has the shape above.
  static bool IsWellFormedDER(std::string_view der);

  const std::string& der() const { return der_; }
  const std::vector<std::string>& intermediates() const { return intermediates_; }

  // Same certificate and same intermediates.
  bool EqualsIncludingChain(const X509Certificate& other) const {
    return der_ == other.der_ && intermediates_ == other.intermediates_;
  }

 private:
  friend class base::RefCountedThreadSafe<X509Certificate>;
  X509Certificate(std::string der, std::vector<std::string> intermediates)
      : der_(std::move(der)), intermediates_(std::move(intermediates)) {}
  ~X509Certificate() = default;

  std::string der_;
  std::vector<std::string> intermediates_;
};

}  // namespace net

#endif  // NET_CERT_X509_CERTIFICATE_H_
