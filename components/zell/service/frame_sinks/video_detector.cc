/*
 * Turns draw notifications from surfaces into one started or ended signal for the observers. A
 * drawn surface is matched to its client's history by frame sink id, and the history answers
 * whether large enough updates have come densely for long enough. A yes restarts the inactivity
 * timer and, if nothing was playing, announces the start; the timer running out announces the end.
 * Playing is one state for the whole detector, not one per client.
 */
#include "components/zell/service/frame_sinks/video_detector.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "components/zell/service/surfaces/surface.h"
#include "components/zell/service/surfaces/surface_manager.h"
#include "zell_common/features.h"
#include "zell_common/quads/texture_draw_quad.h"

namespace zell {

// The update history of one client: a ring of the last 15 qualifying
// update times.
class VideoDetector::ClientInfo {
 public:
  ClientInfo()
      : ignore_non_video_frames_(features::ShouldVideoDetectorIgnoreNonVideoFrames()) {}

  // True when the client has been in video for the minimum duration.
  bool ReportDrawnAndCheckForVideo(Surface* surface, base::TimeTicks now) {
    if (!surface->HasActiveFrame())
      return false;
    uint64_t frame_index = surface->GetActiveFrameIndex();
    if (frame_index <= last_drawn_frame_index_)
      return false;
    // Recorded before the content checks, so a frame that is drawn again is neither counted twice
    // nor examined again.
    last_drawn_frame_index_ = frame_index;

    const CompositorFrame& frame = surface->GetActiveFrame();
    if (ignore_non_video_frames_ && !frame.metadata.may_contain_video)
      return false;
    if (frame.render_pass_list.empty())
      return false;
    const CompositorRenderPass& root = *frame.render_pass_list.back();
    gfx::Rect damage = root.damage_rect;
    if (root.has_per_quad_damage) {
      for (const DrawQuad* quad : root.quad_list) {
        if (quad->material != DrawQuad::Material::kTextureContent)
          continue;
        const TextureDrawQuad* texture = TextureDrawQuad::MaterialCast(quad);
        if (texture->damage_rect)
          damage.Union(*texture->damage_rect);
      }
    }
    float scale = frame.device_scale_factor();
    // Written this way round, the test rejects NaN as well as zero, which would break the division
    // below.
    if (!(scale > 0.0f))
      return false;
    // Damage is in pixels and the minimum is not: at scale 2, 666x500 becomes 333x250 and just
    // passes.
    damage = gfx::ScaleToEnclosingRect(damage, 1.0f / scale);
    if (damage.width() < kMinDamageWidth || damage.height() < kMinDamageHeight)
      return false;

    // A full ring overwrites its oldest entry: the 16th update lands in slot 0 and slot 1 becomes
    // the oldest. Until then start_ stays 0 and updates append.
    if (count_ == kMinFramesPerSecond) {
      update_times_[start_] = now;
      start_ = (start_ + 1) % kMinFramesPerSecond;
    } else {
      update_times_[(start_ + count_) % kMinFramesPerSecond] = now;
      ++count_;
    }
    const base::TimeTicks oldest = update_times_[start_];
    const bool in_video = count_ == kMinFramesPerSecond && now - oldest <= base::Seconds(1);
    if (!in_video) {
      video_start_time_ = base::TimeTicks();
      return false;
    }
    // Dates the run from the oldest update in the window. At 66.666 ms a frame, the 15th frame
    // sets the start to the first one's time; the 46th is 2.99997 s after it, so the 47th is the
    // first to reach 3 s.
    if (video_start_time_.is_null())
      video_start_time_ = oldest;
    return now - video_start_time_ >= kMinVideoDuration;
  }

 private:
  const bool ignore_non_video_frames_;
  std::array<base::TimeTicks, kMinFramesPerSecond> update_times_;
  base::TimeTicks video_start_time_;
  uint32_t start_ = 0;
  uint32_t count_ = 0;
  uint64_t last_drawn_frame_index_ = 0;
};

VideoDetector::VideoDetector(const std::vector<FrameSinkId>& registered_frame_sink_ids,
                             SurfaceManager* surface_manager,
                             const base::TickClock* tick_clock,
                             scoped_refptr<base::SequencedTaskRunner> task_runner)
    : tick_clock_(tick_clock),
      video_inactive_timer_(tick_clock),
      surface_manager_(surface_manager) {
  surface_manager_->AddObserver(this);
  for (const FrameSinkId& id : registered_frame_sink_ids)
    client_infos_[id] = std::make_unique<ClientInfo>();
  if (task_runner)
    video_inactive_timer_.SetTaskRunner(std::move(task_runner));
}

VideoDetector::~VideoDetector() {
  surface_manager_->RemoveObserver(this);
}

void VideoDetector::AddObserver(wirra::PendingRemote<wirram::VideoDetectorObserver> observer) {
  wirra::RemoteSetElementId id = observers_.Add(std::move(observer));
  // An observer that joins during playback would otherwise get an end without a start.
  if (video_is_playing_) {
    if (auto* remote = observers_.Get(id))
      remote->OnVideoActivityStarted();
  }
}

void VideoDetector::OnFrameSinkIdRegistered(const FrameSinkId& frame_sink_id) {
  client_infos_[frame_sink_id] = std::make_unique<ClientInfo>();
}

void VideoDetector::OnFrameSinkIdInvalidated(const FrameSinkId& frame_sink_id) {
  client_infos_.erase(frame_sink_id);
}

void VideoDetector::OnSurfaceWillBeDrawn(Surface* surface) {
  // Histories do not grow while nobody observes; stale times left in a ring fail the one-second
  // window later.
  if (observers_.empty())
    return;
  auto it = client_infos_.find(surface->surface_id().frame_sink_id());
  if (it == client_infos_.end())
    return;
  base::TimeTicks now = tick_clock_->NowTicks();
  if (!it->second->ReportDrawnAndCheckForVideo(surface, now))
    return;
  // Restarting on each qualifying frame of any client pushes the end back, so it comes one second
  // after the last of them.
  video_inactive_timer_.Start(FROM_HERE, kVideoTimeout, this, &VideoDetector::OnVideoActivityEnded);
  if (video_is_playing_)
    return;
  video_is_playing_ = true;
  for (auto* observer : observers_)
    observer->OnVideoActivityStarted();
}

void VideoDetector::OnVideoActivityEnded() {
  video_is_playing_ = false;
  for (auto* observer : observers_)
    observer->OnVideoActivityEnded();
}

}  // namespace zell
