#ifndef MEDIA_BASE_VIDEO_RENDERER_SINK_H_
#define MEDIA_BASE_VIDEO_RENDERER_SINK_H_

#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "media/base/media_export.h"

namespace media {

class VideoFrame;

// Where a video renderer hands its frames.
class MEDIA_EXPORT VideoRendererSink {
 public:
  class RenderCallback {
   public:
    enum class RenderingMode { kNormal = 0, kStartup = 1, kBackground = 2 };
    // The frame to show over [deadline_min, deadline_max].
    virtual scoped_refptr<VideoFrame> Render(base::TimeTicks deadline_min,
                                             base::TimeTicks deadline_max,
                                             RenderingMode mode) = 0;
    virtual void OnFrameDropped() = 0;
    virtual base::TimeDelta GetPreferredRenderInterval() = 0;

   protected:
    virtual ~RenderCallback() = default;
  };

  // `callback` is not owned and must outlive the running sink.
  virtual void Start(RenderCallback* callback) = 0;
  virtual void Stop() = 0;
  virtual void PaintSingleFrame(scoped_refptr<VideoFrame> frame,
                                bool repaint_duplicate_frame = false) = 0;
  virtual ~VideoRendererSink() = default;
};

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_RENDERER_SINK_H_
