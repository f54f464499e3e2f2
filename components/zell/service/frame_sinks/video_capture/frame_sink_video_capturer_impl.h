/*
 * Carries a capture from a damage report or refresh to the consumer. MaybeCaptureFrame decides and
 * prepares, RequestCopy asks the target for its output, DidCopyFrame takes the result, and
 * OnFrameReadyForDelivery restores capture order before MaybeDeliverFrame sends the frame. Copies
 * can finish in a different order than they were requested, so capture counters, not arrival,
 * decide what goes out next. The steps share the pending damage, the content version, the frame
 * pool and the in-flight count. Frames flow once a target is resolved and Start has supplied a
 * consumer; the refresh timer tries again when a capture could not be made or delivered.
 */
#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_FRAME_SINK_VIDEO_CAPTURER_IMPL_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_FRAME_SINK_VIDEO_CAPTURER_IMPL_H_

#include <stdint.h>

#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/time/tick_clock.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "base/unguessable_token.h"
#include "components/zell/service/frame_sinks/video_capture/capturable_frame_sink.h"
#include "components/zell/service/frame_sinks/video_capture/video_capture_overlay.h"
#include "components/zell/service/frame_sinks/video_capture/video_capturer.h"
#include "components/zell/service/frame_sinks/video_capture/video_frame_pool.h"
#include "components/zell/service/service_export.h"
#include "gfx/color_space.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "media/base/video_frame.h"
#include "media/capture/content/video_capture_oracle.h"
#include "services/zell/privileged/wirram/compositing/frame_sink_video_capture.wirram.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "zell_common/frame_sinks/copy_output_result.h"

namespace zell {

class BlitRequest;
class GmbVideoFramePoolContextProvider;

// Turns the output of one frame sink into a stream of video frames for a
// remote consumer: decides which updates become frames, copies the sink's
// output into pooled frames, blends overlays and delivers in capture order.
class ZELL_SERVICE_EXPORT FrameSinkVideoCapturerImpl final
    : public VideoCapturer,
      public CapturableFrameSink::Client,
      public VideoCaptureOverlay::FrameSource,
      public wirram::FrameSinkVideoCapturer {
 public:
  static constexpr media::VideoPixelFormat kDefaultPixelFormat = media::PIXEL_FORMAT_I420;
  static const gfx::ColorSpace kDefaultColorSpace;
  static constexpr int kDesignLimitMaxFrames = 10;
  // Eleven frames: one more than the ten that pipeline utilization is measured against.
  static constexpr int kFramePoolCapacity = kDesignLimitMaxFrames + 1;
  // Six frames in flight give 6 / 10 / 0.6 = 1.0, the full target; five give 0.8333.
  static constexpr float kTargetPipelineUtilization = 0.6f;
  // Upper bound on the refresh delay, which is otherwise twice the minimum capture period: 33 ms
  // gives 66 ms, but 600 ms gives 1 s and not 1.2 s.
  static constexpr base::TimeDelta kMaxRefreshDelay = base::Seconds(1);
  // Floor for requested periods, so that a request for zero becomes 1 ms.
  static constexpr base::TimeDelta kMinCapturePeriod = base::Milliseconds(1);
  // The higher floor used when the clock is not high resolution: a request for 20 ms becomes
  // 33.333 ms, while 40 ms is kept.
  static constexpr base::TimeDelta kMinLowResCapturePeriod = base::Microseconds(33333);
  // Inclusive limit for either side of the maximum size; 32768 is refused.
  static constexpr int kMaxCaptureDimension = 32767;

  // Takes ownership of |oracle|, while |manager| and |gmb_context_provider| stay with the caller
  // and must outlive the capturer. A null provider is accepted but makes SetFormat refuse NV12.
  // |receiver| may be unbound, which leaves the capturer to direct calls.
  FrameSinkVideoCapturerImpl(FrameSinkVideoCapturerManager* manager,
                             GmbVideoFramePoolContextProvider* gmb_context_provider,
                             wirra::PendingReceiver<wirram::FrameSinkVideoCapturer> receiver,
                             std::unique_ptr<media::VideoCaptureOracle> oracle,
                             bool log_to_consumer);
  // A capturer with an auto-throttling oracle, as the frame sink manager
  // makes one for each capture request.
  static std::unique_ptr<VideoCapturer> Create(
      FrameSinkVideoCapturerManager* manager,
      GmbVideoFramePoolContextProvider* gmb_context_provider,
      wirra::PendingReceiver<wirram::FrameSinkVideoCapturer> receiver,
      bool log_to_consumer);
  FrameSinkVideoCapturerImpl(const FrameSinkVideoCapturerImpl&) = delete;
  FrameSinkVideoCapturerImpl& operator=(const FrameSinkVideoCapturerImpl&) = delete;
  ~FrameSinkVideoCapturerImpl() override;

  // VideoCapturer:
  const std::optional<VideoCaptureTarget>& target() const override { return target_; }
  // Passing the sink that is already resolved changes nothing, so the capturer is not attached to
  // it as a client twice.
  void SetResolvedTarget(CapturableFrameSink* target) override;
  // Detaches from the sink, and ends its count of started captures if one is running, before the
  // raw pointer in |resolved_target_| can dangle.
  void OnTargetWillGoAway() override;

  // CapturableFrameSink::Client:
  void OnFrameDamaged(const gfx::Size& frame_size,
                      const gfx::Rect& damage_rect,
                      base::TimeTicks expected_display_time,
                      const CompositorFrameMetadata& frame_metadata) override;
  bool IsVideoCaptureStarted() override;

  // wirram::FrameSinkVideoCapturer:
  void SetFormat(media::VideoPixelFormat format) override;
  // Raises the period to the floor for the clock's resolution before handing it to the oracle.
  void SetMinCapturePeriod(base::TimeDelta min_capture_period) override;
  void SetMinSizeChangePeriod(base::TimeDelta min_size_change_period) override;
  // Keeps the earlier constraints unless both sides of |min_size| are positive, neither side of
  // |max_size| is below its minimum, and neither exceeds kMaxCaptureDimension.
  void SetResolutionConstraints(gfx::Size min_size,
                                gfx::Size max_size,
                                bool use_fixed_aspect_ratio) override;
  void SetAutoThrottlingEnabled(bool enabled) override;
  // A changed |crop_version| is reported to the consumer if one is bound and is otherwise only
  // stored. Frames captured under an earlier value are refused at delivery, so a consumer told of
  // the new crop does not then receive the old one.
  void ChangeTarget(const std::optional<VideoCaptureTarget>& target,
                    uint32_t crop_version) override;
  // Starting while already started first stops the running session, whose consumer is told so, and
  // then continues with the new consumer.
  void Start(wirra::PendingRemote<wirram::FrameSinkVideoConsumer> consumer,
             wirram::BufferFormatPreference buffer_format_preference) override;
  // Does nothing when capture is not started. Copy results that arrive afterwards are dropped.
  void Stop() override;
  // With unchanged content this can send the marked frame again, under a new capture counter and
  // without another copy from the sink.
  void RequestRefreshFrame() override;
  // If |stacking_index| is already taken, the existing overlay stays and the new receiver is not
  // served.
  void CreateOverlay(int32_t stacking_index,
                     wirra::PendingReceiver<wirram::FrameSinkVideoCaptureOverlay> receiver) override;

  // VideoCaptureOverlay::FrameSource:
  gfx::Size GetSourceSize() override;
  // Adds to the pending damage as a union, which the next capture reports as one update rect.
  void InvalidateRect(const gfx::Rect& rect) override;
  void RefreshNow() override;
  // Removes the overlay from |overlays_|, which owns it, so |overlay| must not be used after this
  // call.
  void OnOverlayConnectionLost(VideoCaptureOverlay* overlay) override;

  // Grows the rect outward to even edges, since I420 stores one chroma sample per 2x2 luma block.
  // For example, (3,5) 4x4 spans 3..7 by 5..9 and becomes 2..8 by 4..10, that is (2,4) 6x6.
  static gfx::Rect ExpandRectToI420SubsampleBoundaries(const gfx::Rect& rect);
  // For I420 rounds each side down to even with a minimum of 2, so 641x1 becomes 640x2. For ARGB
  // it only raises sides below 1 to 1.
  gfx::Size AdjustSizeForPixelFormat(const gfx::Size& size) const;

  CapturableFrameSink* resolved_target() const override { return resolved_target_; }
  media::VideoPixelFormat pixel_format() const { return pixel_format_; }
  media::VideoCaptureOracle* oracle() const { return oracle_.get(); }
  int num_frames_in_flight() const { return num_frames_in_flight_; }
  const gfx::Rect& pending_damage_rect() const { return pending_damage_rect_; }
  int64_t content_version() const { return content_version_; }
  size_t overlay_count() const { return overlays_.size(); }
  VideoCaptureOverlay* overlay_for_testing(int32_t index) const;
  bool refresh_timer_running_for_testing() const { return refresh_timer_.IsRunning(); }
  base::TimeDelta GetDelayBeforeNextRefreshAttempt() const;
  // The clock is not owned and must stay alive as long as the capturer uses it.
  void SetTickClockForTesting(const base::TickClock* clock) { clock_ = clock; }
  void SetClockIsHighResolutionForTesting(bool high) { clock_is_high_resolution_ = high; }

 private:
  // What one capture must remember while its copy is pending. It travels by value to DidCopyFrame
  // because members such as |content_version_| may have moved on by then.
  struct CaptureRequestProperties {
    int64_t capture_counter = 0;
    int oracle_frame_number = 0;
    int64_t content_version = 0;
    gfx::Rect content_rect;
    gfx::Rect capture_region;
    gfx::Rect frame_region;
    scoped_refptr<media::VideoFrame> frame;
    base::TimeTicks request_time;
  };

  // A finished capture waiting for those with lower counters to finish.
  struct PendingDelivery {
    int64_t capture_counter = 0;
    int oracle_frame_number = 0;
    gfx::Rect content_rect;
    scoped_refptr<media::VideoFrame> frame;
  };
  // std::priority_queue keeps its greatest element on top, so the reversed comparison puts the
  // lowest capture counter there, which is the next one due.
  struct PendingDeliveryOrder {
    bool operator()(const PendingDelivery& a, const PendingDelivery& b) const {
      return a.capture_counter > b.capture_counter;
    }
  };

  static const gfx::Rect kEntireSource;

  VideoCaptureSubTarget sub_target() const;
  void RefreshInternal(media::VideoCaptureOracle::Event event);
  void MaybeScheduleRefreshFrame();
  void InvalidateEntireSource();
  void RefreshEntireSourceNow();
  void ResolveTarget();
  bool TryResolveTarget();
  void MaybeInformConsumerOfEmptyRegion();
  void OnLog(const std::string& message);

  void MaybeCaptureFrame(media::VideoCaptureOracle::Event event,
                         const gfx::Rect& damage_rect,
                         base::TimeTicks event_time,
                         const CompositorFrameMetadata& frame_metadata);
  // The steps of MaybeCaptureFrame.
  scoped_refptr<media::VideoFrame> ResurrectFrame();
  scoped_refptr<media::VideoFrame> ReserveFrame(const gfx::Size& capture_size,
                                                const gfx::Rect& frame_region,
                                                const gfx::Rect& capture_region);
  void FillCaptureMetadata(media::VideoFrameMetadata& metadata,
                           base::TimeTicks capture_begin_time,
                           int64_t capture_counter,
                           base::TimeTicks event_time,
                           const CompositorFrameMetadata& frame_metadata,
                           const gfx::Size& source_size);
  // Where the source lands in a frame of |visible_rect|, letterboxed.
  static gfx::Rect ContentRectForCapture(const gfx::Rect& visible_rect,
                                         const gfx::Size& source_size,
                                         bool is_yuv);
  // The part of the frame that the pending damage changes, or all of it.
  gfx::Rect UpdateRectForCapture(const gfx::Rect& visible_rect,
                                 const gfx::Size& source_size,
                                 const gfx::Rect& content_rect,
                                 bool is_yuv);
  // The request to write a GPU memory buffer frame directly, with the
  // overlays blended in; null for frames read back into system memory.
  std::unique_ptr<BlitRequest> MakeBlitRequest(const media::VideoFrame& frame,
                                               const gfx::Rect& frame_region,
                                               const gfx::Rect& capture_region,
                                               const gfx::Rect& content_rect) const;
  void RequestCopy(CaptureRequestProperties properties,
                   std::unique_ptr<BlitRequest> blit_request,
                   const gfx::Size& source_size,
                   float utilization,
                   const VideoCaptureSubTarget& current_sub_target);
  // A failed copy must still be passed on, because its counter would otherwise hold back every
  // later capture. A result whose frame has an earlier pixel format is treated as failed.
  void DidCopyFrame(CaptureRequestProperties properties,
                    std::unique_ptr<CopyOutputResult> result);
  // Delivers only while the lowest waiting counter is the one due. With 0 delivered, captures 2
  // and 3 wait until 1 finishes; if 1 fails, its turn is used up without a frame and 2 and 3
  // follow.
  void OnFrameReadyForDelivery(int64_t capture_counter,
                               int oracle_frame_number,
                               const gfx::Rect& content_rect,
                               scoped_refptr<media::VideoFrame> frame);
  void MaybeDeliverFrame(int oracle_frame_number,
                         const gfx::Rect& content_rect,
                         scoped_refptr<media::VideoFrame> frame);
  // Must run once per delivered frame, whether the consumer reports it done or just closes the
  // callbacks pipe, or |num_frames_in_flight_| drifts.
  void NotifyFrameReleased(scoped_refptr<media::VideoFrame> frame);
  void MarkFrame(scoped_refptr<media::VideoFrame> frame, int64_t content_version);
  bool ShouldMark(const media::VideoFrame& frame, int64_t content_version) const;
  bool CanResurrectFrame(const gfx::Size& size) const;
  float GetPipelineUtilization() const;
  // The pointers are borrowed from |overlays_| and are valid only until an overlay is removed.
  std::vector<VideoCaptureOverlay*> GetOverlaysInOrder() const;

  FrameSinkVideoCapturerManager* const manager_;
  wirra::Receiver<wirram::FrameSinkVideoCapturer> receiver_{this};
  const base::UnguessableToken copy_request_source_;
  const base::TickClock* clock_;
  bool clock_is_high_resolution_;
  media::VideoPixelFormat pixel_format_ = kDefaultPixelFormat;
  std::unique_ptr<media::VideoCaptureOracle> oracle_;
  std::optional<VideoCaptureTarget> target_;
  // Not owned. Null while no target is set or the requested one cannot be found.
  CapturableFrameSink* resolved_target_ = nullptr;
  wirra::Remote<wirram::FrameSinkVideoConsumer> consumer_;
  // Damage gathered since the last capture, in source coordinates. It is also cleared when a frame
  // goes out black because its content rect is empty.
  gfx::Rect pending_damage_rect_;
  gfx::Rect last_visible_rect_;
  bool video_capture_started_ = false;
  wirram::BufferFormatPreference buffer_format_preference_ =
      wirram::BufferFormatPreference::kDefault;
  int64_t next_capture_counter_ = 0;
  // The capture counter that is due next; a failed capture advances it too.
  int64_t next_delivery_counter_ = 0;
  base::OneShotTimer refresh_timer_;
  GmbVideoFramePoolContextProvider* const gmb_video_frame_pool_context_provider_;
  // Declared before |marked_frame_| and |pending_deliveries_|, so on destruction their frame
  // references are dropped before the pool goes.
  std::unique_ptr<VideoFramePool> frame_pool_;
  int64_t content_version_ = 0;
  // Starts below |content_version_|, so nothing counts as marked before the first frame.
  int64_t marked_frame_version_ = -1;
  scoped_refptr<media::VideoFrame> marked_frame_;
  int num_frames_in_flight_ = 0;
  std::priority_queue<PendingDelivery, std::vector<PendingDelivery>, PendingDeliveryOrder>
      pending_deliveries_;
  // Time of the first frame, against which media timestamps are measured, so that they start at
  // zero.
  std::optional<base::TimeTicks> timestamp_origin_;
  // Sorted by stacking index, so iterating the map yields the stacking order.
  std::map<int32_t, std::unique_ptr<VideoCaptureOverlay>> overlays_;
  double last_top_controls_height_ = 0;
  // Declared after |oracle_|, so it can be built from that pointer and is destroyed, invalidating
  // its weak pointers, before the oracle.
  base::WeakPtrFactory<media::VideoCaptureOracle> oracle_weak_factory_;
  const bool log_to_consumer_;
  // Keeps repeated captures and refreshes of an empty region from informing the consumer again.
  bool empty_region_reported_ = false;
  uint32_t crop_version_ = 0;
  // Kept last so that it is destroyed first and callbacks bound to weak pointers cannot reach a
  // partly destroyed capturer.
  base::WeakPtrFactory<FrameSinkVideoCapturerImpl> weak_factory_{this};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_FRAME_SINK_VIDEO_CAPTURER_IMPL_H_
