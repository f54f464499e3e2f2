/*
 * Checks a compositor frame on its way into and out of its wire form. Writing hands out the pass
 * list in whatever state it is and only reports a bad one, while reading fills the caller's frame
 * step by step and stops at the first part it refuses. Passes are read before the metadata because
 * transition directives can only be checked against passes already in the frame.
 */
#include "services/zell/public/cpp/compositing/compositor_frame_wirram_traits.h"

#include <unordered_set>

#include "base/debug/dump_without_crashing.h"
#include "base/location.h"
#include "base/time/time.h"
#include "services/zell/public/cpp/compositing/deserialization_crash_key.h"
#include "services/zell/public/wirram/compositing/compositor_frame.wirram.h"

namespace wirra {

// static
zell::CompositorRenderPassList&
StructTraits<zell::wirram::CompositorFrameDataView, zell::CompositorFrame>::passes(
    zell::CompositorFrame& f) {
  // The receiver refuses such a frame; the sender's fault is reported, not
  // fatal.
  if (f.render_pass_list.empty() || f.render_pass_list.back()->output_rect.IsEmpty()) {
    base::debug::DumpWithoutCrashing(
        base::Location("passes",
                       "services/zell/public/cpp/compositing/compositor_frame_wirram_traits", 40),
        base::Seconds(300));
  }
  return f.render_pass_list;
}

// static
bool StructTraits<zell::wirram::CompositorFrameDataView, zell::CompositorFrame>::Read(
    zell::wirram::CompositorFrameDataView data,
    zell::CompositorFrame* out) {
  if (!data.ReadPasses(&out->render_pass_list))
    return false;
  if (out->render_pass_list.empty()) {
    zell::SetDeserializationCrashKeyString("CompositorFrame::render_pass_list empty");
    return false;
  }
  if (out->render_pass_list.back()->output_rect.IsEmpty()) {
    zell::SetDeserializationCrashKeyString("CompositorFrame empty");
    return false;
  }
  if (!data.ReadMetadata(&out->metadata))
    return false;

  // Filled at the first element that names a pass, so a frame without such elements does not pay
  // for the set. The pass list is known to be non-empty here, so the set is filled once and later
  // elements reuse it.
  std::unordered_set<uint64_t> pass_ids;
  for (const auto& directive : out->metadata.transition_directives) {
    for (const auto& element : directive.shared_elements()) {
      // A null id names no pass, so the element is passed over rather than refused.
      if (element.render_pass_id.is_null())
        continue;
      if (pass_ids.empty()) {
        for (const auto& pass : out->render_pass_list)
          pass_ids.insert(pass->id.GetUnsafeValue());
      }
      if (!pass_ids.contains(element.render_pass_id.GetUnsafeValue()))
        return false;
    }
  }

  if (!data.ReadResources(&out->resource_list)) {
    zell::SetDeserializationCrashKeyString("Failed read CompositorFrame::resource_list");
    return false;
  }
  return true;
}

}  // namespace wirra
