#ifndef SERVICES_NETWORK_PUBLIC_CPP_STRUCTURED_HEADERS_STRUCTURED_HEADERS_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_STRUCTURED_HEADERS_STRUCTURED_HEADERS_WIRRAM_TRAITS_H_

// Reads structured header values from their wire form into Ondrel's types.
//
// - The item's tag is its type number, both ways.
// - Strings (parameter names, string and token values) are kept byte for
//   byte; bytes that are not UTF-8 are counted by the binding library's
//   invalid-string record and kept.
// - A null item union leaves the output's item as it was; a null byte
//   sequence reads as empty. The only read that fails on validated input is
//   a byte sequence whose bytes cannot be read; the item is then left
//   untouched and the failure passes up.
// - The reads keep no state and expect a message that passed validation.
// - Writing (the inline members) gives each item the tag of its type; the
//   network module's typemap carries the item and the parameter as these
//   types, so the generated records hold them.

#include <stdint.h>

#include <string>
#include <utility>

#include "ondrel/structured_headers.h"
#include "services/network/public/cpp/structured_headers/sfv_wire_support_export.h"
#include "services/network/public/wirram/structured_headers.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

template <>
struct UnionTraits<network::wirram::StructuredHeadersItemDataView,
                   ondrel::structured_headers::Item> {
  SFV_WIRE_SUPPORT_EXPORT static network::wirram::StructuredHeadersItem_Tag GetTag(
      const ondrel::structured_headers::Item& item);
  SFV_WIRE_SUPPORT_EXPORT static bool Read(network::wirram::StructuredHeadersItemDataView data,
                                           ondrel::structured_headers::Item* out);

  // The members for writing (inline, not exported): each is called only
  // for the item's own type, by its tag.
  static uint8_t null_value(const ondrel::structured_headers::Item&) { return 0; }
  static int64_t integer_value(const ondrel::structured_headers::Item& item) {
    return item.GetInteger();
  }
  static double decimal_value(const ondrel::structured_headers::Item& item) {
    return item.GetDecimal();
  }
  static const std::string& string_value(const ondrel::structured_headers::Item& item) {
    return item.GetString();
  }
  static const std::string& token_value(const ondrel::structured_headers::Item& item) {
    return item.GetString();
  }
  static const std::string& byte_sequence_value(const ondrel::structured_headers::Item& item) {
    return item.GetString();
  }
  static bool boolean_value(const ondrel::structured_headers::Item& item) {
    return item.GetBoolean();
  }
};

template <>
struct StructTraits<network::wirram::StructuredHeadersParameterDataView,
                    std::pair<std::string, ondrel::structured_headers::Item>> {
  SFV_WIRE_SUPPORT_EXPORT static bool Read(
      network::wirram::StructuredHeadersParameterDataView data,
      std::pair<std::string, ondrel::structured_headers::Item>* out);

  static const std::string& key(
      const std::pair<std::string, ondrel::structured_headers::Item>& parameter) {
    return parameter.first;
  }
  static const ondrel::structured_headers::Item& item(
      const std::pair<std::string, ondrel::structured_headers::Item>& parameter) {
    return parameter.second;
  }
};

// A parameters array of another length than the output's is read into as
// many fresh (empty, null) parameters; of the same length, into the ones
// there. A null element leaves its parameter as it was. On failure the
// parameters before the failing one are filled and the later ones unchanged.
template <>
struct StructTraits<network::wirram::StructuredHeadersParameterizedItemDataView,
                    ondrel::structured_headers::ParameterizedItem> {
  SFV_WIRE_SUPPORT_EXPORT static bool Read(
      network::wirram::StructuredHeadersParameterizedItemDataView data,
      ondrel::structured_headers::ParameterizedItem* out);
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_STRUCTURED_HEADERS_STRUCTURED_HEADERS_WIRRAM_TRAITS_H_
