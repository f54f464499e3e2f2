#ifndef SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_FILTER_OPERATION_WIRRAM_TRAITS_H_
#define SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_FILTER_OPERATION_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <optional>
#include <vector>

#include "gfx/geometry/point.h"
#include "gfx/geometry/rect.h"
#include "kelvar/public/wirram/color_wirram_traits.h"
#include "lamc/paint/filter_operation.h"
#include "lamc/paint/filter_operations.h"
#include "lamc/paint/paint_filter.h"
#include "services/zell/public/wirram/compositing/filter_operation.wirram-shared.h"
#include "services/zell/public/wirram/compositing/filter_operations.wirram-shared.h"
#include "services/zell/public/wirram/compositing/paint_filter.wirram-shared.h"
#include "ui/gfx/wirram/geometry_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// A filter travels as the bytes of the paint-op writer; absent bytes are
// the null filter. Reading refuses bytes the paint-op reader refuses and
// bytes left over after one filter.
template <>
struct StructTraits<zell::wirram::PaintFilterDataView, kv_sp<lamc::PaintFilter>> {
  static std::optional<std::vector<uint8_t>> data(const kv_sp<lamc::PaintFilter>& filter);
  static bool Read(zell::wirram::PaintFilterDataView data, kv_sp<lamc::PaintFilter>* out);
};

// Types past ALPHA_THRESHOLD are written as OFFSET.
template <>
struct EnumTraits<zell::wirram::FilterType, lamc::FilterOperation::FilterType> {
  static zell::wirram::FilterType ToWirram(lamc::FilterOperation::FilterType type);
  static bool FromWirram(zell::wirram::FilterType input, lamc::FilterOperation::FilterType* out);
};

// Each type reads only its own parameters. A blur tile mode above 3, a
// zoom amount that is negative or NaN, a negative zoom inset, a refused
// paint filter or shape rectangle refuse the operation.
template <>
struct StructTraits<zell::wirram::FilterOperationDataView, lamc::FilterOperation> {
  using Op = lamc::FilterOperation;
  static Op::FilterType type(const Op& op) { return op.type(); }
  static float amount(const Op& op) { return op.amount(); }
  static float outer_threshold(const Op& op) { return op.outer_threshold(); }
  static const gfx::Point& offset(const Op& op) { return op.offset(); }
  static const KvColor4f& drop_shadow_color(const Op& op) { return op.drop_shadow_color(); }
  static const kv_sp<lamc::PaintFilter>& image_filter(const Op& op) { return op.image_filter(); }
  static std::optional<std::vector<float>> matrix(const Op& op);
  static int32_t zoom_inset(const Op& op) { return op.zoom_inset(); }
  static KvTileMode blur_tile_mode(const Op& op) { return op.blur_tile_mode(); }
  static std::optional<std::vector<gfx::Rect>> shape(const Op& op);
  static bool Read(zell::wirram::FilterOperationDataView data, Op* out);
};

// A refused operation refuses the list and leaves the output unchanged.
template <>
struct StructTraits<zell::wirram::FilterOperationsDataView, lamc::FilterOperations> {
  static const std::vector<lamc::FilterOperation>& operations(const lamc::FilterOperations& ops) {
    return ops.operations();
  }
  static bool Read(zell::wirram::FilterOperationsDataView data, lamc::FilterOperations* out);
};

}  // namespace wirra

#endif  // SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_FILTER_OPERATION_WIRRAM_TRAITS_H_
