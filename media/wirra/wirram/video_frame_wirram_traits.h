#ifndef MEDIA_WIRRA_WIRRAM_VIDEO_FRAME_WIRRAM_TRAITS_H_
#define MEDIA_WIRRA_WIRRAM_VIDEO_FRAME_WIRRAM_TRAITS_H_

#include <optional>

#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "gfx/color_space.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "gfx/hdr_metadata.h"
#include "media/base/video_frame.h"
#include "media/wirra/wirram/media_types.wirram-shared.h"
#include "wirra/public/cpp/bindings/struct_ptr.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace media::wirram {
class VideoFrameData;
}  // namespace media::wirram

namespace wirra {

// A frame travels as its properties and a description of its storage: an
// end-of-stream marker, planes in one read-only region (memory frames are
// copied into a new one, shared-memory frames share theirs), a GPU memory
// buffer (shared-memory buffers carry their region) with its mailboxes, or
// mailboxes alone. A frame whose storage has no description goes out with a
// null storage union, which the receiver refuses.
//
// The reader refuses a shared-memory frame unless it has one stride and one
// offset per plane of its format, the offsets increase and lie inside the
// region, and every plane holds its rows at its stride; mailbox and GPU
// memory buffer frames need all four holders to read.
template <>
struct StructTraits<media::wirram::VideoFrameDataView, scoped_refptr<media::VideoFrame>> {
  using Frame = scoped_refptr<media::VideoFrame>;
  static bool IsNull(const Frame& frame) { return !frame; }
  static void SetToNull(Frame* frame) { *frame = nullptr; }

  static media::VideoPixelFormat format(const Frame& f) { return f->format(); }
  static const gfx::Size& coded_size(const Frame& f) { return f->coded_size(); }
  static const gfx::Rect& visible_rect(const Frame& f) { return f->visible_rect(); }
  static const gfx::Size& natural_size(const Frame& f) { return f->natural_size(); }
  static base::TimeDelta timestamp(const Frame& f) { return f->timestamp(); }
  static StructPtr<media::wirram::VideoFrameData> data(const Frame& f);
  static const media::VideoFrameMetadata& metadata(const Frame& f) { return f->metadata(); }
  static gfx::ColorSpace color_space(const Frame& f) { return f->ColorSpace(); }
  static const std::optional<gfx::HDRMetadata>& hdr_metadata(const Frame& f) {
    return f->hdr_metadata();
  }
  static bool Read(media::wirram::VideoFrameDataView data, Frame* out);
};

}  // namespace wirra

#endif  // MEDIA_WIRRA_WIRRAM_VIDEO_FRAME_WIRRAM_TRAITS_H_
