/*
 * Carries render pass ids and view-transition element ids over the wire as plain integers, 64 bits
 * wide for the first and 32 bits for the second. Writing takes the number out of the id and
 * reading wraps the received number again, so neither Read here ever fails.
 */
#ifndef SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_COMPOSITOR_RENDER_PASS_ID_WIRRAM_TRAITS_H_
#define SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_COMPOSITOR_RENDER_PASS_ID_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "services/zell/public/wirram/compositing/compositor_render_pass_id.wirram-shared.h"
#include "services/zell/public/wirram/compositing/view_transition_element_resource_id.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"
#include "zell_common/quads/compositor_render_pass_id.h"
#include "zell_common/view_transitions/view_transition_element_resource_id.h"

namespace wirra {

// Every value reads; the readers that need a non-zero pass id test it.
template <>
struct StructTraits<zell::wirram::CompositorRenderPassIdDataView, zell::CompositorRenderPassId> {
  static uint64_t value(const zell::CompositorRenderPassId& id) { return id.GetUnsafeValue(); }
  static bool Read(zell::wirram::CompositorRenderPassIdDataView data,
                   zell::CompositorRenderPassId* out) {
    *out = zell::CompositorRenderPassId::FromUnsafeValue(data.value());
    return true;
  }
};

// Zero reads like any other number, so a pass or shared element quad gets an id built from exactly
// the number that was sent.
template <>
struct StructTraits<zell::wirram::ViewTransitionElementResourceIdDataView,
                    zell::ViewTransitionElementResourceId> {
  static uint32_t id(const zell::ViewTransitionElementResourceId& id) { return id.id(); }
  static bool Read(zell::wirram::ViewTransitionElementResourceIdDataView data,
                   zell::ViewTransitionElementResourceId* out) {
    *out = zell::ViewTransitionElementResourceId(data.id());
    return true;
  }
};

}  // namespace wirra

#endif  // SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_COMPOSITOR_RENDER_PASS_ID_WIRRAM_TRAITS_H_
