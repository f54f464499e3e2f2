#ifndef SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_SHARED_IMAGE_FORMAT_WIRRAM_TRAITS_H_
#define SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_SHARED_IMAGE_FORMAT_WIRRAM_TRAITS_H_

#include "services/zell/public/wirram/compositing/shared_image_format.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"
#include "zell_common/resources/shared_image_format.h"

namespace zell::wirram {
class MultiplanarFormat;
}

namespace wirra {

// A format of plane type kUnknown is never written. Reading refuses a
// value outside the enumerations (the validator already does).
template <>
struct UnionTraits<zell::wirram::SharedImageFormatDataView, zell::SharedImageFormat> {
  static zell::wirram::SharedImageFormatDataView::Tag GetTag(const zell::SharedImageFormat& f);
  static zell::wirram::ResourceFormat resource_format(const zell::SharedImageFormat& f);
  static wirra::InlinedStructPtr<zell::wirram::MultiplanarFormat> multiplanar_format(
      const zell::SharedImageFormat& f);
  static bool Read(zell::wirram::SharedImageFormatDataView data, zell::SharedImageFormat* out);
};

}  // namespace wirra

#endif  // SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_SHARED_IMAGE_FORMAT_WIRRAM_TRAITS_H_
