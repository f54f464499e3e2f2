#ifndef SERVICES_NETWORK_PUBLIC_CPP_STRUCTURED_HEADERS_STRUCTURED_HEADERS_WIRRAM_TEST_UTIL_H_
#define SERVICES_NETWORK_PUBLIC_CPP_STRUCTURED_HEADERS_STRUCTURED_HEADERS_WIRRAM_TEST_UTIL_H_

// Writes structured-header records with the generated classes (which hold
// Ondrel's items), gives access to their wire bytes, and reads them back
// through the traits.

#include <string>
#include <utility>
#include <vector>

#include "services/network/public/cpp/structured_headers/structured_headers_wirram_traits.h"
#include "services/network/public/wirram/structured_headers.wirram.h"
#include "wirra/public/cpp/base/wirram_test_util.h"

namespace network::test {

using Parameter = std::pair<std::string, ondrel::structured_headers::Item>;
using ParameterView = wirram::StructuredHeadersParameterDataView;
using ParameterizedItemView = wirram::StructuredHeadersParameterizedItemDataView;
using WireItem = wirram::internal::StructuredHeadersItem_Data;

inline wirra::Message WriteParameter(std::string key, ondrel::structured_headers::Item item) {
  return wirra_base::test::WriteRecord<ParameterView>(
      wirram::StructuredHeadersParameter(std::move(key), std::move(item)));
}

// Items are written with the tag of their type (a null item as tag 0 with
// value 0); tests that need a null union or other payload bits edit the
// wire bytes (WireItem).
inline wirra::Message WriteParameterizedItem(ondrel::structured_headers::Item item,
                                             ondrel::structured_headers::Parameters parameters) {
  return wirra_base::test::WriteRecord<ParameterizedItemView>(
      wirram::StructuredHeadersParameterizedItem(std::move(item), std::move(parameters)));
}

template <typename View>
bool Validate(const wirra::Message& message) {
  return wirra_base::test::ValidateRecord<View>(message);
}

inline wirram::internal::StructuredHeadersParameter_Data* ParameterData(wirra::Message& message) {
  return wirra_base::test::MutableRecord<ParameterView>(message);
}

inline wirram::internal::StructuredHeadersParameterizedItem_Data* ParameterizedItemData(
    wirra::Message& message) {
  return wirra_base::test::MutableRecord<ParameterizedItemView>(message);
}

inline wirra::internal::Pointer<wirram::internal::StructuredHeadersParameter_Data>&
ParameterElement(wirra::Message& message, uint32_t index) {
  return ParameterizedItemData(message)->parameters.Get()->at(index);
}

inline wirra_base::wirram::internal::ByteString_Data* ByteStringOf(WireItem& item) {
  return item.data.f_byte_sequence_value.Get();
}

inline bool ReadParameter(wirra::Message& message, Parameter* out) {
  return wirra::StructTraits<ParameterView, Parameter>::Read(
      ParameterView(ParameterData(message), &message), out);
}

inline bool ReadParameterizedItem(wirra::Message& message,
                                  ondrel::structured_headers::ParameterizedItem* out) {
  return wirra::StructTraits<ParameterizedItemView, ondrel::structured_headers::ParameterizedItem>::
      Read(ParameterizedItemView(ParameterizedItemData(message), &message), out);
}

}  // namespace network::test

#endif  // SERVICES_NETWORK_PUBLIC_CPP_STRUCTURED_HEADERS_STRUCTURED_HEADERS_WIRRAM_TEST_UTIL_H_
