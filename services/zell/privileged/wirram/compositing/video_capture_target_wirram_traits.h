/*
 * Turns a capture target into its message form and back, and refuses ids that name nothing. The
 * target's traits pass the sub-target on to the union traits, which choose null or a tag from the
 * type the variant holds and rebuild that type when reading. When writing, IsNull has to be asked
 * before GetTag, and only the getter that matches the tag may be called.
 */
#ifndef SERVICES_ZELL_PRIVILEGED_WIRRAM_COMPOSITING_VIDEO_CAPTURE_TARGET_WIRRAM_TRAITS_H_
#define SERVICES_ZELL_PRIVILEGED_WIRRAM_COMPOSITING_VIDEO_CAPTURE_TARGET_WIRRAM_TRAITS_H_

#include <variant>

#include "base/token.h"
#include "services/zell/privileged/wirram/compositing/frame_sink_video_capture.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"
#include "zell_common/surfaces/frame_sink_id.h"
#include "zell_common/surfaces/subtree_capture_id.h"
#include "zell_common/video_capture/video_capture_target.h"

namespace wirra {

// The sub-target variant: no sub-target is the null union, a subtree
// capture id tag 0, a region capture crop id tag 1.
template <>
struct UnionTraits<zell::wirram::VideoCaptureSubTargetDataView, zell::VideoCaptureSubTarget> {
  using Tag = zell::wirram::VideoCaptureSubTargetDataView::Tag;
  static bool IsNull(const zell::VideoCaptureSubTarget& t) {
    return std::holds_alternative<std::monostate>(t);
  }
  static void SetToNull(zell::VideoCaptureSubTarget* t) { *t = std::monostate(); }
  // Tells just two types apart: an empty variant would come out as the crop id, hence the need for
  // IsNull first.
  static Tag GetTag(const zell::VideoCaptureSubTarget& t) {
    return std::holds_alternative<zell::SubtreeCaptureId>(t) ? Tag::kSubtreeCaptureId
                                                              : Tag::kRegionCaptureCropId;
  }
  // std::get throws if the variant holds another type. The reference points into the variant,
  // which must outlive its use.
  static const zell::SubtreeCaptureId& subtree_capture_id(const zell::VideoCaptureSubTarget& t) {
    return std::get<zell::SubtreeCaptureId>(t);
  }
  static const base::Token& region_capture_crop_id(const zell::VideoCaptureSubTarget& t) {
    return std::get<base::Token>(t);
  }
  // A zero subtree id or an empty token names nothing and is refused.
  static bool Read(zell::wirram::VideoCaptureSubTargetDataView data,
                   zell::VideoCaptureSubTarget* out) {
    if (data.is_null()) {
      *out = std::monostate();
      return true;
    }
    if (data.is_subtree_capture_id()) {
      // Read into a local, so a refused id never reaches the output.
      zell::SubtreeCaptureId id;
      if (!data.ReadSubtreeCaptureId(&id) || !id.is_valid())
        return false;
      *out = id;
      return true;
    }
    if (data.is_region_capture_crop_id()) {
      base::Token token;
      if (!data.ReadRegionCaptureCropId(&token) || token.is_zero())
        return false;
      *out = token;
      return true;
    }
    return false;
  }
};

// The sub-target is read first, then the frame sink id, which may not be
// (0, 0).
template <>
struct StructTraits<zell::wirram::VideoCaptureTargetDataView, zell::VideoCaptureTarget> {
  static const zell::FrameSinkId& frame_sink_id(const zell::VideoCaptureTarget& t) {
    return t.frame_sink_id;
  }
  static const zell::VideoCaptureSubTarget& sub_target(const zell::VideoCaptureTarget& t) {
    return t.sub_target;
  }
  // The && stops at the first failure. If the frame sink id is the part refused, the output
  // already has its new sub-target, so it must not be used after false.
  static bool Read(zell::wirram::VideoCaptureTargetDataView data, zell::VideoCaptureTarget* out) {
    return data.ReadSubTarget(&out->sub_target) && data.ReadFrameSinkId(&out->frame_sink_id);
  }
};

}  // namespace wirra

#endif  // SERVICES_ZELL_PRIVILEGED_WIRRAM_COMPOSITING_VIDEO_CAPTURE_TARGET_WIRRAM_TRAITS_H_
