#ifndef WIRRA_PUBLIC_CPP_BINDINGS_STRING_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_STRING_TRAITS_H_

#include <stddef.h>

#include <string>
#include <string_view>

#include "base/strings/string_util.h"
#include "wirra/public/cpp/bindings/array_data_view.h"
#include "wirra/public/cpp/bindings/lib/validation_errors.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Strings read into std::string and written from it or from
// std::string_view (write only). Bytes that are not UTF-8 are counted and
// kept.
template <>
struct StringTraits<std::string> {
  static size_t GetSize(const std::string& input) { return input.size(); }
  static const char* GetData(const std::string& input) { return input.data(); }
  static bool Read(StringDataView input, std::string* output) {
    output->assign(input.storage() ? input.storage() : "", input.size());
    if (!base::IsStringUTF8(*output))
      internal::RecordInvalidStringDeserialization();
    return true;
  }
};

template <>
struct StringTraits<std::string_view> {
  static size_t GetSize(std::string_view input) { return input.size(); }
  static const char* GetData(std::string_view input) { return input.data(); }
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_STRING_TRAITS_H_
