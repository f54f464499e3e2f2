#ifndef WIRRA_PUBLIC_CPP_BASE_VERSION_WIRRAM_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BASE_VERSION_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <utility>
#include <vector>

#include "base/version.h"
#include "platform/wirra/public/wirram/base/version.wirram-shared.h"
#include "wirra/public/cpp/bindings/array_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Every list of components is a version; the empty one is the invalid
// version, so that travels too.
template <>
struct StructTraits<wirra_base::wirram::VersionDataView, base::Version> {
  static const std::vector<uint32_t>& components(const base::Version& version) {
    return version.components();
  }
  static bool Read(wirra_base::wirram::VersionDataView data, base::Version* out) {
    std::vector<uint32_t> components;
    if (!data.ReadComponents(&components))
      return false;
    *out = base::Version(std::move(components));
    return true;
  }
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BASE_VERSION_WIRRAM_TRAITS_H_
