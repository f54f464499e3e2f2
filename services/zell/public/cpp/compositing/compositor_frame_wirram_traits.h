#ifndef SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_COMPOSITOR_FRAME_WIRRAM_TRAITS_H_
#define SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_COMPOSITOR_FRAME_WIRRAM_TRAITS_H_

#include <memory>
#include <vector>

#include "services/zell/public/cpp/compositing/compositor_frame_metadata_wirram_traits.h"
#include "services/zell/public/cpp/compositing/compositor_render_pass_wirram_traits.h"
#include "services/zell/public/cpp/compositing/resource_wirram_traits.h"
#include "services/zell/public/wirram/compositing/compositor_frame.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"
#include "zell_common/resources/transferable_resource.h"
#include "zell_common_frame/compositor_frame.h"

namespace wirra {

// Reading refuses a frame without passes ("CompositorFrame::render_pass_list
// empty"), one whose root (last) pass has an empty output rect
// ("CompositorFrame empty"), one whose view-transition directives name a
// pass it does not hold, and one whose resources do not read ("Failed read
// CompositorFrame::resource_list"). Writing takes a frame without passes or
// with an empty root pass too, and reports it (a dump, at most one every
// 300 seconds).
template <>
struct StructTraits<zell::wirram::CompositorFrameDataView, zell::CompositorFrame> {
  static const zell::CompositorFrameMetadata& metadata(const zell::CompositorFrame& f) {
    return f.metadata;
  }
  static const std::vector<zell::TransferableResource>& resources(const zell::CompositorFrame& f) {
    return f.resource_list;
  }
  static zell::CompositorRenderPassList& passes(zell::CompositorFrame& f);

  static bool Read(zell::wirram::CompositorFrameDataView data, zell::CompositorFrame* out);
};

}  // namespace wirra

#endif  // SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_COMPOSITOR_FRAME_WIRRAM_TRAITS_H_
