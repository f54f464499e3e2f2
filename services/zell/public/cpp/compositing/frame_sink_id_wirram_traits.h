/*
 * Converts three kinds of id between their zell types and their wire records. When writing, the
 * bindings take each word from the accessors; when reading, Read builds a new id from the view's
 * words and stores it in the output. Only the frame sink id can be refused, since the other two
 * Read methods return true for whatever words arrive.
 */
#ifndef SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_FRAME_SINK_ID_WIRRAM_TRAITS_H_
#define SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_FRAME_SINK_ID_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "services/zell/public/wirram/compositing/frame_sink_bundle_id.wirram-shared.h"
#include "services/zell/public/wirram/compositing/frame_sink_id.wirram-shared.h"
#include "services/zell/public/wirram/compositing/subtree_capture_id.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"
#include "zell_common/surfaces/frame_sink_bundle_id.h"
#include "zell_common/surfaces/frame_sink_id.h"
#include "zell_common/surfaces/subtree_capture_id.h"

namespace wirra {

// (0, 0) is not a frame sink and is refused; the generated record's own
// reader takes any pair.
template <>
struct StructTraits<zell::wirram::FrameSinkIdDataView, zell::FrameSinkId> {
  static uint32_t client_id(const zell::FrameSinkId& id) { return id.client_id(); }
  static uint32_t sink_id(const zell::FrameSinkId& id) { return id.sink_id(); }
  static bool Read(zell::wirram::FrameSinkIdDataView data, zell::FrameSinkId* out) {
    *out = zell::FrameSinkId(data.client_id(), data.sink_id());
    // The output is assigned before this check, so a refused read has already overwritten it with
    // the invalid id. Callers have to go by the return value and not expect the old id to remain.
    return out->is_valid();
  }
};

// Any pair of words names a bundle, (0, 0) included.
template <>
struct StructTraits<zell::wirram::FrameSinkBundleIdDataView, zell::FrameSinkBundleId> {
  static uint32_t client_id(const zell::FrameSinkBundleId& id) { return id.client_id(); }
  static uint32_t bundle_id(const zell::FrameSinkBundleId& id) { return id.bundle_id(); }
  static bool Read(zell::wirram::FrameSinkBundleIdDataView data, zell::FrameSinkBundleId* out) {
    *out = zell::FrameSinkBundleId(data.client_id(), data.bundle_id());
    return true;
  }
};

// A single word with no reserved value on the wire: 0 is read like any other number, so Read has
// nothing to refuse.
template <>
struct StructTraits<zell::wirram::SubtreeCaptureIdDataView, zell::SubtreeCaptureId> {
  static uint32_t subtree_id(const zell::SubtreeCaptureId& id) { return id.subtree_id(); }
  static bool Read(zell::wirram::SubtreeCaptureIdDataView data, zell::SubtreeCaptureId* out) {
    *out = zell::SubtreeCaptureId(data.subtree_id());
    return true;
  }
};

}  // namespace wirra

#endif  // SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_FRAME_SINK_ID_WIRRAM_TRAITS_H_
