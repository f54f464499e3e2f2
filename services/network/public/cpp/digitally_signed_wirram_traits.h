#ifndef SERVICES_NETWORK_PUBLIC_CPP_DIGITALLY_SIGNED_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_DIGITALLY_SIGNED_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "net/cert/digitally_signed.h"
#include "services/network/public/wirram/digitally_signed.wirram-shared.h"
#include "wirra/public/cpp/bindings/array_data_view.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// net::ct::DigitallySigned through its record. Algorithms outside the
// registries are refused. An empty signature is read, as the generated
// class reads it: it is well formed and simply never verifies, so both
// readers take the same bytes.
template <>
struct StructTraits<network::wirram::DigitallySignedDataView, net::ct::DigitallySigned> {
  static network::wirram::HashAlgorithm hash_algorithm(const net::ct::DigitallySigned& in) {
    return static_cast<network::wirram::HashAlgorithm>(in.hash_algorithm);
  }
  static network::wirram::SignatureAlgorithm signature_algorithm(
      const net::ct::DigitallySigned& in) {
    return static_cast<network::wirram::SignatureAlgorithm>(in.signature_algorithm);
  }
  static std::vector<uint8_t> signature(const net::ct::DigitallySigned& in) {
    return std::vector<uint8_t>(in.signature_data.begin(), in.signature_data.end());
  }

  // Leaves `out` as it was when the read fails.
  static bool Read(network::wirram::DigitallySignedDataView data, net::ct::DigitallySigned* out) {
    const uint32_t hash = static_cast<uint32_t>(data.hash_algorithm());
    const uint32_t signature = static_cast<uint32_t>(data.signature_algorithm());
    if (hash > net::ct::DigitallySigned::HASH_ALGO_SHA512 ||
        signature > net::ct::DigitallySigned::SIG_ALGO_ECDSA) {
      return false;
    }
    ArrayDataView<uint8_t> bytes;
    data.GetSignatureDataView(&bytes);
    if (bytes.is_null())
      return false;
    out->hash_algorithm = static_cast<net::ct::DigitallySigned::HashAlgorithm>(hash);
    out->signature_algorithm = static_cast<net::ct::DigitallySigned::SignatureAlgorithm>(signature);
    out->signature_data.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
  }
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_DIGITALLY_SIGNED_WIRRAM_TRAITS_H_
