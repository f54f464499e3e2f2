/*
 * Copies a frame sink's output into video frames and hands them to one consumer in capture order.
 * Sink damage and refreshes both lead to MaybeCaptureFrame, which asks the oracle for permission,
 * reuses the marked frame or reserves one from the pool, and requests a copy. The result returns
 * to DidCopyFrame; OnFrameReadyForDelivery restores the order and MaybeDeliverFrame sends the
 * frame. pending_damage_rect_ holds what changed since the last copy request, and content_version_
 * tells whether the marked frame is still current. Stop cancels everything under way through the
 * weak pointers.
 */
#include "components/zell/service/frame_sinks/video_capture/frame_sink_video_capturer_impl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/metrics/histogram_macros.h"
#include "base/numerics/safe_conversions.h"
#include "base/strings/stringprintf.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/default_tick_clock.h"
#include "base/trace_event/trace_event.h"
#include "components/zell/service/display/surface_aggregator.h"
#include "components/zell/service/frame_sinks/video_capture/in_flight_frame_delivery.h"
#include "components/zell/service/surfaces/pending_copy_output_request.h"
#include "media/base/video_util.h"
#include "wirra/public/cpp/bindings/self_owned_receiver.h"
#include "kelvar/core/kv_image.h"
#include "zell_common/frame_sinks/blit_request.h"
#include "zell_common/frame_sinks/copy_output_request.h"
#include "zell_common/frame_sinks/copy_output_util.h"

namespace zell {
namespace {

constexpr char kCategory[] = "gpu.capture";

std::string FrameSinkIdText(const CapturableFrameSink* sink) {
  return sink ? sink->GetFrameSinkId().ToString() : std::string("None");
}

// Compares the four edges, in 64 bits so that the subtraction cannot overflow. With a tolerance of
// 1, a 640x479 rect at the origin matches a 640x480 one, as the bottom edges 479 and 480 differ by
// one.
bool RectsApproximatelyEqual(const gfx::Rect& a, const gfx::Rect& b, int tolerance) {
  auto close = [tolerance](int64_t p, int64_t q) { return std::abs(p - q) <= tolerance; };
  return close(a.x(), b.x()) && close(a.y(), b.y()) && close(a.right(), b.right()) &&
         close(a.bottom(), b.bottom());
}

std::string StridesText(const media::VideoFrame& frame) {
  switch (frame.format()) {
    case media::PIXEL_FORMAT_ARGB:
      return base::StringPrintf("strideRGBA:%d", frame.stride(0));
    case media::PIXEL_FORMAT_NV12:
      return base::StringPrintf("strideY:%d StrideUV:%d", frame.stride(0), frame.stride(1));
    case media::PIXEL_FORMAT_I420:
      return base::StringPrintf("strideY:%d StrideU:%d StrideV:%d", frame.stride(0),
                                frame.stride(1), frame.stride(2));
    default:
      return "strides:???";
  }
}

std::string ResultFormatText(const CopyOutputResult& result) {
  switch (result.format()) {
    case CopyOutputResult::Format::RGBA:
      return result.destination() == CopyOutputResult::Destination::kSystemMemory
                 ? "RGBA_Bitmap"
                 : "RGBA_Texture";
    case CopyOutputResult::Format::I420_PLANES:
      return "I420";
    case CopyOutputResult::Format::NV12_PLANES:
      return "NV12";
  }
  return "";
}

}  // namespace

// Set on finished I420 and NV12 frames and also given to the NV12 pool, so that the buffers and
// the frames made from them agree.
const gfx::ColorSpace FrameSinkVideoCapturerImpl::kDefaultColorSpace(
    gfx::ColorSpace::PrimaryID::BT709,
    gfx::ColorSpace::TransferID::BT709,
    gfx::ColorSpace::MatrixID::BT709,
    gfx::ColorSpace::RangeID::LIMITED);

// Stands for "everything changed" whatever the source size is. Damage is clipped to it before
// being added, so once it is pending further damage leaves it unchanged, and UpdateRectForCapture
// can recognize it by equality.
const gfx::Rect FrameSinkVideoCapturerImpl::kEntireSource(0,
                                                          0,
                                                          std::numeric_limits<int>::max(),
                                                          std::numeric_limits<int>::max());

// The manager is not owned and must outlive the receiver, whose disconnect handler calls it. An
// invalid receiver leaves the capturer without a pipe, to be driven by direct calls. Frames come
// from shared memory until SetFormat chooses NV12.
FrameSinkVideoCapturerImpl::FrameSinkVideoCapturerImpl(
    FrameSinkVideoCapturerManager* manager,
    GmbVideoFramePoolContextProvider* gmb_context_provider,
    wirra::PendingReceiver<wirram::FrameSinkVideoCapturer> receiver,
    std::unique_ptr<media::VideoCaptureOracle> oracle,
    bool log_to_consumer)
    : manager_(manager),
      copy_request_source_(base::UnguessableToken::Create()),
      clock_(base::DefaultTickClock::GetInstance()),
      clock_is_high_resolution_(base::TimeTicks::IsHighResolution()),
      oracle_(std::move(oracle)),
      gmb_video_frame_pool_context_provider_(gmb_context_provider),
      frame_pool_(std::make_unique<SharedMemoryVideoFramePool>(kFramePoolCapacity)),
      oracle_weak_factory_(oracle_.get()),
      log_to_consumer_(log_to_consumer) {
  CHECK(oracle_);
  if (log_to_consumer_) {
    // Bound through weak_factory_, whose pointers Stop invalidates; that is why Stop has to set
    // this callback again.
    oracle_->SetLogCallback(base::BindRepeating(&FrameSinkVideoCapturerImpl::OnLog,
                                                weak_factory_.GetWeakPtr()));
  }
  if (receiver.is_valid()) {
    receiver_.Bind(std::move(receiver));
    receiver_.set_disconnect_handler(
        base::BindOnce(&FrameSinkVideoCapturerManager::OnCapturerConnectionLost,
                       base::Unretained(manager_), base::Unretained(this)));
  }
}

// static
std::unique_ptr<VideoCapturer> FrameSinkVideoCapturerImpl::Create(
    FrameSinkVideoCapturerManager* manager,
    GmbVideoFramePoolContextProvider* gmb_context_provider,
    wirra::PendingReceiver<wirram::FrameSinkVideoCapturer> receiver,
    bool log_to_consumer) {
  return std::make_unique<FrameSinkVideoCapturerImpl>(
      manager, gmb_context_provider, std::move(receiver),
      std::make_unique<media::VideoCaptureOracle>(/*enable_auto_throttling=*/true),
      log_to_consumer);
}

// Stop comes first, while the sink is still attached and can be told that capture ended. The
// overlays were given a pointer to this capturer, so they are destroyed here, before any member
// goes away.
FrameSinkVideoCapturerImpl::~FrameSinkVideoCapturerImpl() {
  Stop();
  SetResolvedTarget(nullptr);
  overlays_.clear();
}

VideoCaptureSubTarget FrameSinkVideoCapturerImpl::sub_target() const {
  return target_ ? target_->sub_target : VideoCaptureSubTarget();
}

// Keeps the capturer attached to at most one sink by detaching from the old one before attaching
// to the new. Passing the current sink does nothing, not even a refresh. A new sink means other
// content, hence the full refresh; with no sink, a consumer of a region capture is told that there
// is nothing to show.
void FrameSinkVideoCapturerImpl::SetResolvedTarget(CapturableFrameSink* target) {
  if (target == resolved_target_)
    return;
  TRACE_EVENT_INSTANT2(kCategory, "SetResolvedTarget", TRACE_EVENT_SCOPE_THREAD, "current",
                       FrameSinkIdText(resolved_target_), "new", FrameSinkIdText(target));
  if (resolved_target_)
    resolved_target_->DetachCaptureClient(this);
  // Assigned before the refresh below: RefreshInternal looks up the target whenever this is null,
  // and would otherwise come back here again and again.
  resolved_target_ = target;
  if (resolved_target_) {
    resolved_target_->AttachCaptureClient(this);
    RefreshEntireSourceNow();
  } else {
    MaybeInformConsumerOfEmptyRegion();
  }
}

// Only the resolved pointer is dropped. target_ stays, so a later refresh can look for a matching
// sink again.
void FrameSinkVideoCapturerImpl::OnTargetWillGoAway() {
  SetResolvedTarget(nullptr);
}

bool FrameSinkVideoCapturerImpl::IsVideoCaptureStarted() {
  return video_capture_started_;
}

// A refused format leaves the current one in place. I420 and ARGB can be chosen at any time, NV12
// only with a context provider and while capture is stopped. Choosing the format already in use
// returns early and keeps the pool and the marked frame.
void FrameSinkVideoCapturerImpl::SetFormat(media::VideoPixelFormat format) {
  const bool supported = format == media::PIXEL_FORMAT_I420 ||
                         format == media::PIXEL_FORMAT_ARGB ||
                         format == media::PIXEL_FORMAT_NV12;
  if (!supported) {
    LOG(ERROR) << "Invalid pixel format: Only I420, ARGB & NV12 formats are supported.";
    return;
  }
  // NV12 frames live in GPU memory buffers, made through the context
  // provider; a running capture keeps the buffers it was started with.
  if (format == media::PIXEL_FORMAT_NV12 && pixel_format_ != format) {
    if (!gmb_video_frame_pool_context_provider_) {
      LOG(ERROR) << "Invalid pixel format: NV12 needs GPU memory buffers, which this capturer "
                    "cannot make.";
      return;
    }
    if (video_capture_started_) {
      LOG(ERROR) << "Invalid pixel format: NV12 cannot be chosen while capture runs.";
      return;
    }
  }
  if (pixel_format_ == format)
    return;
  pixel_format_ = format;
  TRACE_EVENT_INSTANT1(kCategory, "SetFormat", TRACE_EVENT_SCOPE_THREAD, "format",
                       media::VideoPixelFormatToString(format));
  // CanResurrectFrame compares version and size but not format, so a marked frame of the old
  // format is dropped here instead of being left for it to find.
  MarkFrame(nullptr, 0);
  if (format == media::PIXEL_FORMAT_NV12) {
    frame_pool_ = std::make_unique<GpuMemoryBufferVideoFramePool>(
        kFramePoolCapacity, gmb_video_frame_pool_context_provider_, kDefaultColorSpace);
  } else {
    frame_pool_ = std::make_unique<SharedMemoryVideoFramePool>(kFramePoolCapacity);
  }
  RefreshEntireSourceNow();
}

// A period below the floor is raised to it, not refused. The floor is kMinCapturePeriod, or
// kMinLowResCapturePeriod if that is longer and the clock is too coarse to time shorter periods.
void FrameSinkVideoCapturerImpl::SetMinCapturePeriod(base::TimeDelta min_capture_period) {
  base::TimeDelta period = std::max(min_capture_period, kMinCapturePeriod);
  if (!clock_is_high_resolution_ && period < kMinLowResCapturePeriod)
    period = kMinLowResCapturePeriod;
  TRACE_EVENT_INSTANT1(kCategory, "SetMinCapturePeriod", TRACE_EVENT_SCOPE_THREAD,
                       "min_capture_period", period.InMicroseconds());
  oracle_->SetMinCapturePeriod(period);
  // The running timer got its delay from the old period. Refreshing now lets a shorter period take
  // effect without waiting for that delay to pass.
  if (refresh_timer_.IsRunning())
    RefreshInternal(media::VideoCaptureOracle::kRefreshDemand);
}

void FrameSinkVideoCapturerImpl::SetMinSizeChangePeriod(base::TimeDelta min_size_change_period) {
  TRACE_EVENT_INSTANT1(kCategory, "SetMinSizeChangePeriod", TRACE_EVENT_SCOPE_THREAD,
                       "min_size_change_period", min_size_change_period.InMicroseconds());
  oracle_->SetMinSizeChangePeriod(min_size_change_period);
}

// Bad constraints are logged and the old ones stay. Both minimum sides must be at least 1, neither
// maximum side may exceed kMaxCaptureDimension, and no minimum may exceed its maximum: 0x10 to
// 640x480 is refused, 640x480 to 640x480 accepted.
void FrameSinkVideoCapturerImpl::SetResolutionConstraints(gfx::Size min_size,
                                                          gfx::Size max_size,
                                                          bool use_fixed_aspect_ratio) {
  TRACE_EVENT_INSTANT2(kCategory, "SetResolutionConstraints", TRACE_EVENT_SCOPE_THREAD,
                       "min_size", min_size.ToString(), "max_size", max_size.ToString());
  if (min_size.width() <= 0 || min_size.height() <= 0 ||
      max_size.width() > kMaxCaptureDimension || max_size.height() > kMaxCaptureDimension ||
      min_size.width() > max_size.width() || min_size.height() > max_size.height()) {
    LOG(ERROR) << "Invalid resolutions constraints: " << min_size.ToString()
               << " must not be greater than " << max_size.ToString()
               << "; and also within media::limits.";
    return;
  }
  oracle_->SetCaptureSizeConstraints(min_size, max_size, use_fixed_aspect_ratio);
  RefreshEntireSourceNow();
}

void FrameSinkVideoCapturerImpl::SetAutoThrottlingEnabled(bool enabled) {
  TRACE_EVENT_INSTANT1(kCategory, "SetAutoThrottlingEnabled", TRACE_EVENT_SCOPE_THREAD,
                       "autothrottling_enabled", enabled);
  oracle_->SetAutoThrottlingEnabled(enabled);
}

// The consumer hears of a new crop version before the target is resolved, so on its pipe the
// message precedes any frame captured under that version. A target that cannot be found yet is
// remembered and looked up again on later refreshes.
void FrameSinkVideoCapturerImpl::ChangeTarget(const std::optional<VideoCaptureTarget>& target,
                                              uint32_t crop_version) {
  target_ = target;
  if (crop_version != crop_version_) {
    crop_version_ = crop_version;
    if (consumer_.is_bound())
      consumer_->OnNewCropVersion(crop_version);
  }
  SetResolvedTarget(target_ ? manager_->FindCapturableFrameSink(*target_) : nullptr);
}

void FrameSinkVideoCapturerImpl::Start(
    wirra::PendingRemote<wirram::FrameSinkVideoConsumer> consumer,
    wirram::BufferFormatPreference buffer_format_preference) {
  // NV12 frames are written on the GPU into their own buffers: a consumer
  // that does not take GPU memory buffers cannot be served.
  if (pixel_format_ == media::PIXEL_FORMAT_NV12 &&
      buffer_format_preference != wirram::BufferFormatPreference::kPreferGpuMemoryBuffer) {
    LOG(ERROR) << "NV12 capture needs a consumer that prefers GPU memory buffers.";
    return;
  }
  // A second Start replaces the first. Stop resets the started flag and the buffer preference, so
  // it has to run before both are set below.
  if (video_capture_started_)
    Stop();
  video_capture_started_ = true;
  buffer_format_preference_ = buffer_format_preference;
  TRACE_EVENT_NESTABLE_ASYNC_BEGIN2(kCategory, "FrameSinkVideoCapturerImpl::Start",
                                    TRACE_ID_LOCAL(this), "pixel_format_",
                                    media::VideoPixelFormatToString(pixel_format_),
                                    "buffer_format_preference_",
                                    static_cast<int>(buffer_format_preference_));
  if (resolved_target_)
    resolved_target_->OnClientCaptureStarted();
  consumer_.Bind(std::move(consumer));
  consumer_.set_disconnect_handler(
      base::BindOnce(&FrameSinkVideoCapturerImpl::Stop, base::Unretained(this)));
  // The new consumer has seen nothing yet, so its first frame must report full damage. Raising the
  // version also keeps a frame marked for an earlier consumer from being reused as that first
  // frame.
  pending_damage_rect_ = kEntireSource;
  ++content_version_;
  RefreshInternal(media::VideoCaptureOracle::kRefreshDemand);
}

// Ends the capture and drops all work under way; without a running capture it does nothing. It
// also serves as the consumer's disconnect handler and is called by Start, by the destructor and
// when the first frame cannot be allocated. The target, format and overlays are kept for the next
// Start.
void FrameSinkVideoCapturerImpl::Stop() {
  if (!video_capture_started_)
    return;
  refresh_timer_.Stop();
  // Copy results still on their way are bound to these pointers, so DidCopyFrame will not run for
  // them and no frame of this capture can reach the next consumer.
  weak_factory_.InvalidateWeakPtrs();
  if (log_to_consumer_) {
    oracle_->SetLogCallback(base::BindRepeating(&FrameSinkVideoCapturerImpl::OnLog,
                                                weak_factory_.GetWeakPtr()));
  }
  oracle_->CancelAllCaptures();
  while (!pending_deliveries_.empty())
    pending_deliveries_.pop();
  // Numbers handed to cancelled copies will never arrive, and waiting for them would block
  // delivery for good. If 0 to 6 were handed out and 5 was next to deliver, both counters now
  // stand at 7.
  next_delivery_counter_ = next_capture_counter_;
  if (consumer_.is_bound()) {
    consumer_->OnStopped();
    consumer_.reset();
    // The next consumer has not been told about an empty region, so the report is armed again.
    empty_region_reported_ = false;
  }
  if (resolved_target_)
    resolved_target_->OnClientCaptureStopped();
  TRACE_EVENT_NESTABLE_ASYNC_END0(kCategory, "FrameSinkVideoCapturerImpl::Start",
                                  TRACE_ID_LOCAL(this));
  video_capture_started_ = false;
  buffer_format_preference_ = wirram::BufferFormatPreference::kDefault;
}

// Without a sink there is nothing to refresh, and no retry is scheduled. Otherwise the pending
// timer gives way to an immediate attempt, which starts the timer again if the oracle refuses it.
void FrameSinkVideoCapturerImpl::RequestRefreshFrame() {
  if (!resolved_target_)
    ResolveTarget();
  if (!resolved_target_)
    return;
  refresh_timer_.Stop();
  RefreshInternal(media::VideoCaptureOracle::kRefreshDemand);
}

void FrameSinkVideoCapturerImpl::CreateOverlay(
    int32_t stacking_index,
    wirra::PendingReceiver<wirram::FrameSinkVideoCaptureOverlay> receiver) {
  auto overlay = std::make_unique<VideoCaptureOverlay>(this, std::move(receiver));
  // An index already in use keeps its overlay; the new one closes at once.
  overlays_.emplace(stacking_index, std::move(overlay));
}

gfx::Size FrameSinkVideoCapturerImpl::GetSourceSize() {
  return oracle_->source_size();
}

// Only records the damage; capturing it takes a refresh or the next damage from the sink. Clipping
// to kEntireSource removes negative coordinates: (-10, 0, 30, 20) becomes (0, 0, 20, 20). The
// version rises even if nothing remains after clipping.
void FrameSinkVideoCapturerImpl::InvalidateRect(const gfx::Rect& rect) {
  gfx::Rect bounded = rect;
  bounded.Intersect(kEntireSource);
  pending_damage_rect_.Union(bounded);
  ++content_version_;
}

void FrameSinkVideoCapturerImpl::RefreshNow() {
  RefreshInternal(media::VideoCaptureOracle::kRefreshDemand);
}

// Erasing the entry destroys the overlay, so the caller must not use it afterwards. It is found by
// pointer, since the overlay's stacking index is not passed in.
void FrameSinkVideoCapturerImpl::OnOverlayConnectionLost(VideoCaptureOverlay* overlay) {
  std::erase_if(overlays_, [overlay](const auto& entry) { return entry.second.get() == overlay; });
}

void FrameSinkVideoCapturerImpl::InvalidateEntireSource() {
  pending_damage_rect_ = kEntireSource;
  ++content_version_;
}

void FrameSinkVideoCapturerImpl::RefreshEntireSourceNow() {
  InvalidateEntireSource();
  RefreshInternal(media::VideoCaptureOracle::kRefreshDemand);
}

void FrameSinkVideoCapturerImpl::ResolveTarget() {
  SetResolvedTarget(target_ ? manager_->FindCapturableFrameSink(*target_) : nullptr);
}

bool FrameSinkVideoCapturerImpl::TryResolveTarget() {
  if (!resolved_target_)
    ResolveTarget();
  return resolved_target_ != nullptr;
}

// Attempts a capture without new damage from the sink. A missing target or an empty region
// schedules another try, so capture resumes by itself once there is something to copy. If the
// target is found only here, SetResolvedTarget has already run a nested refresh by the time this
// one goes on.
void FrameSinkVideoCapturerImpl::RefreshInternal(media::VideoCaptureOracle::Event event) {
  if (!consumer_.is_bound())
    return;
  if (!TryResolveTarget()) {
    MaybeScheduleRefreshFrame();
    return;
  }
  const gfx::Rect region = resolved_target_->GetCopyOutputRequestRegion(sub_target());
  if (region.IsEmpty()) {
    MaybeInformConsumerOfEmptyRegion();
    MaybeScheduleRefreshFrame();
    return;
  }
  // The oracle chooses the capture size from the source size, so it must know the new size first.
  // Pending damage was measured against the old size and no longer fits, hence the full
  // invalidation.
  if (region.size() != oracle_->source_size()) {
    oracle_->SetSourceSize(region.size());
    InvalidateEntireSource();
    OnLog(base::StringPrintf(
        "FrameSinkVideoCapturerImpl::RefreshInternal() changed active frame size: %s",
        region.size().ToString().c_str()));
  }
  const CompositorFrameMetadata* metadata = resolved_target_->GetLastActivatedFrameMetadata();
  // A sink with a capture region but no frame is treated as a frame without
  // metadata.
  MaybeCaptureFrame(event, gfx::Rect(), clock_->NowTicks(),
                    metadata ? *metadata : CompositorFrameMetadata());
}

// One timer at a time: a running one keeps its deadline, so frequent refusals cannot push the
// retry further and further away. Unretained is enough because the timer is a member and goes away
// with the capturer.
void FrameSinkVideoCapturerImpl::MaybeScheduleRefreshFrame() {
  if (refresh_timer_.IsRunning())
    return;
  refresh_timer_.Start(FROM_HERE, GetDelayBeforeNextRefreshAttempt(),
                       base::BindOnce(&FrameSinkVideoCapturerImpl::RefreshInternal,
                                      base::Unretained(this),
                                      media::VideoCaptureOracle::kRefreshRequest));
}

// Twice the longer of the two durations, which gives the sink time to produce damage of its own
// first. With an estimated duration of 20 ms and a minimum period of 50 ms the delay is 100 ms, or
// kMaxRefreshDelay if that is shorter.
base::TimeDelta FrameSinkVideoCapturerImpl::GetDelayBeforeNextRefreshAttempt() const {
  const base::TimeDelta longest =
      std::max(oracle_->estimated_frame_duration(), oracle_->min_capture_period());
  return std::min(kMaxRefreshDelay, longest * 2);
}

// Reports an empty region once per spell, and only for region captures. The flag is cleared when a
// frame is delivered or the consumer is dropped, so repeated damage or refreshes do not repeat the
// message.
void FrameSinkVideoCapturerImpl::MaybeInformConsumerOfEmptyRegion() {
  if (consumer_.is_bound() && target_ && IsRegionCapture(target_->sub_target) &&
      !empty_region_reported_) {
    consumer_->OnFrameWithEmptyRegionCapture();
    empty_region_reported_ = true;
  }
}

void FrameSinkVideoCapturerImpl::OnLog(const std::string& message) {
  if (log_to_consumer_ && consumer_.is_bound())
    consumer_->OnLog(message);
}

// Notes the damage of an aggregated frame and then tries to capture it. The damage is recorded
// before the oracle is asked, so a refused frame's damage stays pending and is covered by the next
// capture.
void FrameSinkVideoCapturerImpl::OnFrameDamaged(const gfx::Size& frame_size,
                                                const gfx::Rect& damage_rect,
                                                base::TimeTicks expected_display_time,
                                                const CompositorFrameMetadata& frame_metadata) {
  if (!resolved_target_)
    return;
  const gfx::Rect region = resolved_target_->GetCopyOutputRequestRegion(sub_target());
  if (region.IsEmpty()) {
    MaybeInformConsumerOfEmptyRegion();
    return;
  }
  if (region.size() != oracle_->source_size()) {
    oracle_->SetSourceSize(region.size());
    pending_damage_rect_ = kEntireSource;
    ++content_version_;
    OnLog(base::StringPrintf("FrameSinkVideoCapturerImpl::OnFrameDamaged() changed frame size: %s",
                             region.size().ToString().c_str()));
  } else {
    // Damage comes in the coordinates of the whole frame, while a region or subtree is captured in
    // its own. Any damage therefore counts as full damage of the sub-target instead of being
    // mapped.
    if (!IsEntireTabCapture(sub_target())) {
      pending_damage_rect_ = kEntireSource;
    } else {
      gfx::Rect bounded = damage_rect;
      bounded.Intersect(kEntireSource);
      pending_damage_rect_.Union(bounded);
    }
    ++content_version_;
  }
  MaybeCaptureFrame(media::VideoCaptureOracle::kCompositorUpdate, damage_rect,
                    expected_display_time, frame_metadata);
}

// Grows the rect to even coordinates, because one chroma sample covers 2x2 pixels and half of it
// cannot be updated. (3, 5, 4, 4) has right 7 and bottom 9 and becomes (2, 4, 6, 6). The sums are
// done in 64 bits and saturated, as adding 1 to the largest int would overflow.
gfx::Rect FrameSinkVideoCapturerImpl::ExpandRectToI420SubsampleBoundaries(const gfx::Rect& rect) {
  const int64_t x = rect.x() & ~1;
  const int64_t y = rect.y() & ~1;
  const int64_t right = base::saturated_cast<int>((int64_t{rect.right()} + 1) & ~int64_t{1});
  const int64_t bottom = base::saturated_cast<int>((int64_t{rect.bottom()} + 1) & ~int64_t{1});
  return gfx::Rect(static_cast<int>(x), static_cast<int>(y),
                   base::saturated_cast<int>(std::max<int64_t>(0, right - x)),
                   base::saturated_cast<int>(std::max<int64_t>(0, bottom - y)));
}

// Subsampled formats need even sides of at least 2: 641x361 becomes 640x360 and a side of 1
// becomes 2. ARGB has no such need and only avoids empty sides.
gfx::Size FrameSinkVideoCapturerImpl::AdjustSizeForPixelFormat(const gfx::Size& size) const {
  if (pixel_format_ == media::PIXEL_FORMAT_ARGB)
    return gfx::Size(std::max(size.width(), 1), std::max(size.height(), 1));
  auto even = [](int v) { return v < 2 ? 2 : (v & ~1); };
  return gfx::Size(even(size.width()), even(size.height()));
}

// Counts frames that were sent to the consumer and not yet released. Copies still being made are
// not included.
float FrameSinkVideoCapturerImpl::GetPipelineUtilization() const {
  return static_cast<float>(num_frames_in_flight_) / kDesignLimitMaxFrames;
}

// Lists the overlays as overlays_ holds them, by stacking index, which is the order
// MakeBlitRequest appends them in. The pointers are borrowed and valid only until an overlay is
// removed.
std::vector<VideoCaptureOverlay*> FrameSinkVideoCapturerImpl::GetOverlaysInOrder() const {
  std::vector<VideoCaptureOverlay*> list;
  for (const auto& [index, overlay] : overlays_)
    list.push_back(overlay.get());
  return list;
}

// Decides whether to capture now and starts the capture. damage_rect serves only the oracle's
// decision; the update rect sent to the consumer comes from pending_damage_rect_. A capture ends
// in one of three ways: a reused frame or a black one is delivered without a copy, otherwise a
// copy is requested and DidCopyFrame finishes the job.
void FrameSinkVideoCapturerImpl::MaybeCaptureFrame(media::VideoCaptureOracle::Event event,
                                                   const gfx::Rect& damage_rect,
                                                   base::TimeTicks event_time,
                                                   const CompositorFrameMetadata& frame_metadata) {
  const char* trigger = media::VideoCaptureOracle::EventAsString(event);
  if (!oracle_->ObserveEventAndDecideCapture(event, damage_rect, event_time)) {
    TRACE_EVENT_INSTANT1(kCategory, "FpsRateLimited", TRACE_EVENT_SCOPE_THREAD, "trigger",
                         trigger);
    // The refused damage is still pending. The timer makes sure that it gets captured even if the
    // sink draws nothing more.
    MaybeScheduleRefreshFrame();
    return;
  }
  refresh_timer_.Stop();
  // OnFrameDamaged does not check for a consumer, so damage of an attached sink gets this far
  // while no capture is running.
  if (!consumer_.is_bound() || !resolved_target_) {
    TRACE_EVENT_INSTANT1(kCategory, "NoConsumer", TRACE_EVENT_SCOPE_THREAD, "trigger", trigger);
    return;
  }

  const gfx::Rect frame_region = resolved_target_->GetCopyOutputRequestRegion(std::monostate());
  const gfx::Rect capture_region = resolved_target_->GetCopyOutputRequestRegion(sub_target());
  // The two regions are queried separately, and a sub-target can lie partly outside the frame. A
  // copy of it would include area that the frame does not have, so the attempt is put off.
  if (!frame_region.Contains(capture_region)) {
    TRACE_EVENT_INSTANT2(kCategory, "DroppingFrameWithUncontainedRegion", TRACE_EVENT_SCOPE_THREAD,
                         "compositor_frame_region", frame_region.ToString(), "capture_region",
                         capture_region.ToString());
    MaybeScheduleRefreshFrame();
    return;
  }

  const base::TimeTicks capture_begin_time = clock_->NowTicks();
  // Read before RecordCapture below, so that it is this capture's number. FinishCapture and the
  // consumer's feedback refer to the capture by it later.
  const int oracle_frame_number = oracle_->next_frame_number();
  const gfx::Size capture_size = AdjustSizeForPixelFormat(oracle_->GetCaptureSize());
  const gfx::Size source_size = oracle_->source_size();

  // If nothing changed since the marked frame was copied and the size still fits, that frame is
  // sent again, which saves both a buffer and a copy.
  const bool resurrected = CanResurrectFrame(capture_size);
  scoped_refptr<media::VideoFrame> frame =
      resurrected ? ResurrectFrame() : ReserveFrame(capture_size, frame_region, capture_region);
  UMA_HISTOGRAM_BOOLEAN("Zell.FrameSinkVideoCapturer.FrameResurrected", resurrected);

  // Load relative to the target: 1.0 means the target is reached, while the design limit itself
  // lies at 1 / kTargetPipelineUtilization.
  const float utilization = GetPipelineUtilization() / kTargetPipelineUtilization;
  const int utilization_percent = base::saturated_cast<int>(std::lround(100.0 * utilization));
  if (!frame) {
    TRACE_EVENT_INSTANT2(kCategory, "PipelineLimited", TRACE_EVENT_SCOPE_THREAD, "trigger",
                         trigger, "atten_util_percent", utilization_percent);
    oracle_->RecordWillNotCapture(utilization);
    // Without a single capture so far, no consumer can be holding frames, so waiting for a release
    // would not help and capture stops. Later failures are taken for a full pool and retried.
    if (next_capture_counter_ == 0) {
      LOG(ERROR) << "Unable to allocate frame for first frame capture: OOM?";
      Stop();
    } else {
      MaybeScheduleRefreshFrame();
    }
    return;
  }
  if (utilization >= 1.0f) {
    TRACE_EVENT_INSTANT2(kCategory, "NearlyPipelineLimited", TRACE_EVENT_SCOPE_THREAD, "trigger",
                         trigger, "atten_util_percent", utilization_percent);
  }

  // Numbered only now that a frame is in hand. Every number has to reach OnFrameReadyForDelivery,
  // as a missing one would hold back all later frames.
  const int64_t capture_counter = next_capture_counter_++;

  media::VideoFrameMetadata& metadata = frame->metadata();
  FillCaptureMetadata(metadata, capture_begin_time, capture_counter, event_time, frame_metadata,
                      source_size);

  oracle_->RecordCapture(utilization);

  const bool is_yuv = pixel_format_ != media::PIXEL_FORMAT_ARGB;
  const gfx::Rect content_rect = ContentRectForCapture(frame->visible_rect(), source_size, is_yuv);
  TRACE_EVENT_INSTANT2(kCategory, "ContentRectDeterminedForCapture", TRACE_EVENT_SCOPE_THREAD,
                       "source_size", source_size.ToString(), "content_rect",
                       content_rect.ToString());
  TRACE_EVENT_NESTABLE_ASYNC_BEGIN2(kCategory, "Capture", TRACE_ID_LOCAL(oracle_frame_number),
                                    "frame_number", capture_counter, "trigger", trigger);

  // Computed before RequestCopy, which clears the pending damage this is derived from.
  metadata.capture_update_rect =
      UpdateRectForCapture(frame->visible_rect(), source_size, content_rect, is_yuv);

  // The pixels are already in place, so the frame goes straight to the delivery queue, where it
  // still waits for earlier captures.
  if (resurrected) {
    if (log_to_consumer_) {
      OnLog(base::StringPrintf(
          "FrameSinkVideoCapturerImpl: Resurrecting frame format=%s frame_coded_size: %s "
          "frame_visible_rect: %s frame_natural_size: %s %s",
          media::VideoPixelFormatToString(frame->format()).c_str(),
          frame->coded_size().ToString().c_str(), frame->visible_rect().ToString().c_str(),
          frame->natural_size().ToString().c_str(), StridesText(*frame).c_str()));
    }
    OnFrameReadyForDelivery(capture_counter, oracle_frame_number, content_rect, std::move(frame));
    return;
  }

  // The source leaves no pixels in the frame, so there is nothing to copy. The whole frame is
  // filled with black instead, and the pending damage counts as shown.
  if (content_rect.IsEmpty()) {
    media::LetterboxVideoFrame(frame.get(), gfx::Rect());
    frame->set_color_space(is_yuv ? kDefaultColorSpace
                                  : gfx::ColorSpace(gfx::ColorSpace::PrimaryID::BT709,
                                                    gfx::ColorSpace::TransferID::SRGB,
                                                    gfx::ColorSpace::MatrixID::RGB,
                                                    gfx::ColorSpace::RangeID::FULL));
    pending_damage_rect_ = gfx::Rect();
    OnFrameReadyForDelivery(capture_counter, oracle_frame_number, gfx::Rect(), std::move(frame));
    return;
  }

  const VideoCaptureSubTarget current_sub_target = sub_target();
  // Reports the captured region in density-independent units: at a scale factor of 2, (100, 50,
  // 400, 300) becomes (50, 25, 200, 150). A factor of 0, as in default metadata, would divide by
  // zero, so the region is then left in pixels. source_size stays in pixels.
  if (target_ && resolved_target_->GetFrameSinkId() == target_->frame_sink_id &&
      IsRegionCapture(current_sub_target)) {
    const float scale = frame_metadata.device_scale_factor;
    metadata.region_capture_rect =
        scale == 0 ? capture_region
                   : SurfaceAggregator::ScaleRectToEnclosing(capture_region, 1.0f / scale, 1.0f / scale);
    metadata.source_size = capture_region.size();
  }
  // The version at the time of the request. MaybeDeliverFrame compares it with the current one,
  // which may have moved on while the copy was made.
  metadata.crop_version = crop_version_;

  CaptureRequestProperties properties;
  properties.capture_counter = capture_counter;
  properties.oracle_frame_number = oracle_frame_number;
  properties.content_version = content_version_;
  properties.content_rect = content_rect;
  properties.capture_region = capture_region;
  // For a subtree, overlays are placed relative to the subtree itself; for a tab or a region,
  // relative to the whole frame.
  properties.frame_region = IsSubtreeCapture(current_sub_target) ? capture_region : frame_region;
  properties.frame = frame;
  properties.request_time = clock_->NowTicks();

  std::unique_ptr<BlitRequest> blit_request =
      MakeBlitRequest(*frame, properties.frame_region, capture_region, content_rect);

  RequestCopy(std::move(properties), std::move(blit_request), source_size, utilization,
              current_sub_target);
}

// Returns the same frame object, not a duplicate. The mark stays, so an unchanged source can be
// served from it repeatedly.
scoped_refptr<media::VideoFrame> FrameSinkVideoCapturerImpl::ResurrectFrame() {
  TRACE_EVENT_INSTANT0(kCategory, "UsingResurrectedFrame", TRACE_EVENT_SCOPE_THREAD);
  return marked_frame_;
}

scoped_refptr<media::VideoFrame> FrameSinkVideoCapturerImpl::ReserveFrame(
    const gfx::Size& capture_size,
    const gfx::Rect& frame_region,
    const gfx::Rect& capture_region) {
  TRACE_EVENT_INSTANT2(kCategory, "ReservingVideoFrame", TRACE_EVENT_SCOPE_THREAD,
                       "compositor_frame_region", frame_region.ToString(), "capture_region",
                       capture_region.ToString());
  const base::TimeTicks reserve_begin = clock_->NowTicks();
  scoped_refptr<media::VideoFrame> frame =
      frame_pool_->ReserveVideoFrame(pixel_format_, capture_size);
  UMA_HISTOGRAM_CUSTOM_TIMES("Zell.FrameSinkVideoCapturer.ReserveFrameDuration",
                             clock_->NowTicks() - reserve_begin, base::Milliseconds(1),
                             base::Milliseconds(250), 50);
  return frame;
}

// Fills in everything known before the copy. The end time, update rect and crop version are added
// at later steps. A reused frame passes through here too, so its times and counter describe the
// new capture.
void FrameSinkVideoCapturerImpl::FillCaptureMetadata(media::VideoFrameMetadata& metadata,
                                                     base::TimeTicks capture_begin_time,
                                                     int64_t capture_counter,
                                                     base::TimeTicks event_time,
                                                     const CompositorFrameMetadata& frame_metadata,
                                                     const gfx::Size& source_size) {
  metadata.capture_begin_time = capture_begin_time;
  metadata.capture_counter = static_cast<int32_t>(capture_counter);
  metadata.frame_duration = oracle_->estimated_frame_duration();
  const base::TimeDelta period = oracle_->min_capture_period();
  // An unlimited period is turned into infinity so that the rate comes out as 0. A period of 50 ms
  // gives 20 frames per second.
  const double period_seconds = period.is_max()   ? std::numeric_limits<double>::infinity()
                                : period.is_min() ? -std::numeric_limits<double>::infinity()
                                                  : period.InSecondsF();
  metadata.frame_rate = 1.0 / period_seconds;
  metadata.reference_time = event_time;
  metadata.device_scale_factor = frame_metadata.device_scale_factor;
  metadata.page_scale_factor = frame_metadata.page_scale_factor;
  metadata.root_scroll_offset_x = frame_metadata.root_scroll_offset.x();
  metadata.root_scroll_offset_y = frame_metadata.root_scroll_offset.y();
  metadata.source_size = source_size;
  // Not every frame states the height; the last stated one is kept and repeated until another
  // arrives.
  if (frame_metadata.top_controls_visible_height)
    last_top_controls_height_ = *frame_metadata.top_controls_visible_height;
  metadata.top_controls_visible_height = last_top_controls_height_;
}

// static
gfx::Rect FrameSinkVideoCapturerImpl::ContentRectForCapture(const gfx::Rect& visible_rect,
                                                            const gfx::Size& source_size,
                                                            bool is_yuv) {
  if (is_yuv)
    return media::ComputeLetterboxRegionForI420(visible_rect, source_size);
  const gfx::Rect content_rect = media::ComputeLetterboxRegion(visible_rect, source_size);
  // Rounding can leave the fitted rect a pixel short of the frame. Using the full rect then avoids
  // a one-pixel black bar. The YUV path does without this step.
  return RectsApproximatelyEqual(content_rect, visible_rect, 1) ? visible_rect : content_rect;
}

// Maps the pending damage from source to frame coordinates. The whole visible rect is reported if
// everything changed, if the frame's visible rect differs from the last one, or if an empty size
// leaves nothing to scale by.
gfx::Rect FrameSinkVideoCapturerImpl::UpdateRectForCapture(const gfx::Rect& visible_rect,
                                                           const gfx::Size& source_size,
                                                           const gfx::Rect& content_rect,
                                                           bool is_yuv) {
  if (pending_damage_rect_ == kEntireSource || visible_rect != last_visible_rect_ ||
      source_size.IsEmpty() || content_rect.IsEmpty()) {
    last_visible_rect_ = visible_rect;
    return visible_rect;
  }
  // With a 1280x720 source in a 640x360 content rect at (0, 60), damage of (100, 100, 50, 50)
  // scales to (50, 50, 25, 25), moves to (50, 110, 25, 25) and, for YUV, grows to (50, 110, 26,
  // 26).
  gfx::Rect update_rect = copy_output::ComputeResultRect(
      pending_damage_rect_, gfx::Vector2d(source_size.width(), source_size.height()),
      gfx::Vector2d(content_rect.width(), content_rect.height()));
  update_rect.Offset(content_rect.OffsetFromOrigin());
  return is_yuv ? ExpandRectToI420SubsampleBoundaries(update_rect) : update_rect;
}

// Returns null unless the consumer prefers GPU memory buffers and the frame is an NV12 one that
// has such a buffer. RequestCopy takes null to mean a copy into system memory.
std::unique_ptr<BlitRequest> FrameSinkVideoCapturerImpl::MakeBlitRequest(
    const media::VideoFrame& frame,
    const gfx::Rect& frame_region,
    const gfx::Rect& capture_region,
    const gfx::Rect& content_rect) const {
  // NV12 frames are written by the GPU straight into their planes' images,
  // overlays included.
  if (buffer_format_preference_ != wirram::BufferFormatPreference::kPreferGpuMemoryBuffer ||
      pixel_format_ != media::PIXEL_FORMAT_NV12 || !frame.HasGpuMemoryBuffer()) {
    return nullptr;
  }
  TRACE_EVENT0(kCategory, "PopulateBlitRequest");
  std::array<gpu::MailboxHolder, CopyOutputResult::kMaxPlanes> planes{};
  planes[0] = frame.mailbox_holder(0);
  planes[1] = frame.mailbox_holder(1);
  auto blit_request =
      std::make_unique<BlitRequest>(content_rect.origin(), LetterboxingBehavior::kLetterbox, planes,
                                    /*populates_gpu_memory_buffer=*/true);
  const VideoCaptureOverlay::CapturedFrameProperties overlay_properties{
      frame_region, capture_region, content_rect, media::PIXEL_FORMAT_NV12};
  // Overlays have to be attached to the request here, as DidCopyFrame does not draw them onto
  // frames with a GPU memory buffer. One without blend information for this frame is skipped.
  for (VideoCaptureOverlay* overlay : GetOverlaysInOrder()) {
    std::optional<VideoCaptureOverlay::BlendInformation> blend =
        overlay->CalculateBlendInformation(overlay_properties);
    if (!blend)
      continue;
    // Blend bitmaps land in the copy's result, whose origin is the
    // content rect's.
    gfx::Rect destination = blend->dst_rect_in_content;
    // With the content rect at (0, 60), an overlay at (10, 70) in the frame lands at (10, 10) in
    // the result.
    destination.Offset(-content_rect.x(), -content_rect.y());
    blit_request->AppendBlendBitmap(blend->src_rect, destination,
                                    KvImage::MakeFromBitmap(overlay->image()));
  }
  return blit_request;
}

// Asks the sink for a copy scaled to the content rect. The properties, and with them a reference
// to the frame, travel inside the callback, so the frame lives until the result arrives or the
// callback is dropped.
void FrameSinkVideoCapturerImpl::RequestCopy(CaptureRequestProperties properties,
                                             std::unique_ptr<BlitRequest> blit_request,
                                             const gfx::Size& source_size,
                                             float utilization,
                                             const VideoCaptureSubTarget& current_sub_target) {
  // Copied out first, because properties is moved into the callback below while both rects are
  // still needed for the request.
  const gfx::Rect content_rect = properties.content_rect;
  const gfx::Rect capture_region = properties.capture_region;
  CopyOutputResult::Format result_format = CopyOutputResult::Format::I420_PLANES;
  if (pixel_format_ == media::PIXEL_FORMAT_ARGB)
    result_format = CopyOutputResult::Format::RGBA;
  else if (pixel_format_ == media::PIXEL_FORMAT_NV12)
    result_format = CopyOutputResult::Format::NV12_PLANES;
  auto request = std::make_unique<CopyOutputRequest>(
      result_format,
      blit_request ? CopyOutputResult::Destination::kNativeTextures
                   : CopyOutputResult::Destination::kSystemMemory,
      base::BindOnce(&FrameSinkVideoCapturerImpl::DidCopyFrame, weak_factory_.GetWeakPtr(),
                     std::move(properties)));
  // The callback holds a weak pointer, which may only be used on the sequence this capturer runs
  // on, so the result has to come back there.
  request->set_result_task_runner(base::SequencedTaskRunner::GetCurrentDefault());
  request->set_source(copy_request_source_);
  request->set_area(capture_region);
  // Expressed as a ratio of sizes, so uneven factors need no rounding here: 1280x720 to 640x360
  // halves both sides.
  request->SetScaleRatio(gfx::Vector2d(source_size.width(), source_size.height()),
                         gfx::Vector2d(content_rect.width(), content_rect.height()));
  // Limits the result to the content rect's size, so DidCopyFrame does not receive more pixels
  // than that part of the frame holds.
  request->set_result_selection(gfx::Rect(content_rect.size()));
  if (blit_request)
    request->set_blit_request(std::move(*blit_request));
  // Cleared when the copy is requested, not when it finishes: damage reported in between is
  // missing from this copy and belongs to the next one.
  pending_damage_rect_ = gfx::Rect();

  if (log_to_consumer_) {
    OnLog(base::StringPrintf(
        "FrameSinkVideoCapturerImpl: Sending CopyRequest: format=%s (%s) area:%s "
        "scale_from: %s scale_to: %s frame pool utilization: %f",
        media::VideoPixelFormatToString(pixel_format_).c_str(),
        pixel_format_ == media::PIXEL_FORMAT_NV12 ? "GPU memory buffer" : "bitmap",
        request->area().ToString().c_str(), request->scale_from().ToString().c_str(),
        request->scale_to().ToString().c_str(), static_cast<double>(utilization)));
  }
  const SubtreeCaptureId subtree_id = IsSubtreeCapture(current_sub_target)
                                          ? std::get<SubtreeCaptureId>(current_sub_target)
                                          : SubtreeCaptureId();
  resolved_target_->RequestCopyOfOutput(
      PendingCopyOutputRequest(LocalSurfaceId(), subtree_id, std::move(request)));
}

// Moves a copy's result into its frame, adds overlays and black bars, and passes the frame on. A
// failed copy goes on as a null frame so that its capture number is still accounted for.
void FrameSinkVideoCapturerImpl::DidCopyFrame(CaptureRequestProperties properties,
                                              std::unique_ptr<CopyOutputResult> result) {
  scoped_refptr<media::VideoFrame> frame = std::move(properties.frame);
  CHECK(frame);
  if (log_to_consumer_ && consumer_.is_bound()) {
    OnLog(base::StringPrintf(
        "FrameSinkVideoCapturerImpl: got CopyOutputResult: format=%s size:%s frame_coded_size: "
        "%s frame_visible_rect: %s frame_natural_size: %s content_rect: %s %s",
        ResultFormatText(*result).c_str(), result->size().ToString().c_str(),
        frame->coded_size().ToString().c_str(), frame->visible_rect().ToString().c_str(),
        frame->natural_size().ToString().c_str(), properties.content_rect.ToString().c_str(),
        StridesText(*frame).c_str()));
  }

  const gfx::Rect& content_rect = properties.content_rect;
  const base::TimeDelta duration = clock_->NowTicks() - properties.request_time;
  bool success = false;
  // Read with the routine of the current format; a result of another format
  // refuses the read. A frame of another format (a format change while the
  // copy was in flight) is not read at all.
  if (frame->format() == pixel_format_ && pixel_format_ == media::PIXEL_FORMAT_ARGB) {
    uint8_t* const base = frame->GetWritableVisibleData(0);
    const int stride = frame->stride(0);
    // The result fills only the content rect, so writing starts at its corner. With a stride of
    // 256 and the corner at (2, 3) the offset is 3 * 256 + 2 * 4 = 776 bytes.
    uint8_t* const origin = base + stride * content_rect.y() + 4 * content_rect.x();
    success = result->ReadRGBAPlane(origin, stride);
    if (success) {
      // The result is R, G, B, A bytes; ARGB frames hold 32-bit words with
      // alpha on top, which is B, G, R, A in memory.
      for (int row = 0; row < result->size().height(); ++row) {
        uint8_t* pixel = origin + static_cast<size_t>(stride) * row;
        for (int col = 0; col < result->size().width(); ++col, pixel += 4)
          std::swap(pixel[0], pixel[2]);
      }
      frame->set_color_space(result->GetRGBAColorSpace());
      UMA_HISTOGRAM_CUSTOM_TIMES("Zell.FrameSinkVideoCapturer.RGBA.CaptureDuration", duration,
                                 base::Milliseconds(1), base::Seconds(1), 50);
      UMA_HISTOGRAM_CUSTOM_TIMES("Zell.FrameSinkVideoCapturer.CaptureDuration", duration,
                                 base::Milliseconds(1), base::Seconds(1), 50);
    }
  } else if (frame->format() == pixel_format_ && (pixel_format_ == media::PIXEL_FORMAT_I420 ||
                                                   pixel_format_ == media::PIXEL_FORMAT_NV12)) {
    const bool nv12 = pixel_format_ == media::PIXEL_FORMAT_NV12;
    if (nv12) {
      // The GPU wrote the frame's planes; only an NV12 result of that copy
      // says it did.
      success = frame->HasGpuMemoryBuffer() && !result->IsEmpty() &&
                result->format() == CopyOutputResult::Format::NV12_PLANES &&
                result->destination() == CopyOutputResult::Destination::kNativeTextures;
    } else {
      const int y = content_rect.y(), x = content_rect.x();
      const int y_stride = frame->stride(0);
      const int u_stride = frame->stride(1);
      const int v_stride = frame->stride(2);
      // Chroma planes have half the resolution, so their offsets use halved coordinates. With the
      // corner at (4, 6) and strides of 64 and 32, Y starts at 6 * 64 + 4 = 388 and U and V at 3 *
      // 32 + 2 = 98.
      success = result->ReadI420Planes(
          frame->GetWritableVisibleData(0) + y_stride * y + x, y_stride,
          frame->GetWritableVisibleData(1) + u_stride * (y / 2) + x / 2, u_stride,
          frame->GetWritableVisibleData(2) + v_stride * (y / 2) + x / 2, v_stride);
    }
    const std::string prefix =
        std::string("Zell.FrameSinkVideoCapturer.") + (nv12 ? "NV12" : "I420");
    if (success) {
      frame->set_color_space(kDefaultColorSpace);
      base::UmaHistogramCustomTimes(prefix + ".CaptureDuration", duration, base::Milliseconds(1),
                                    base::Seconds(1), 50);
      base::UmaHistogramCustomTimes("Zell.FrameSinkVideoCapturer.CaptureDuration", duration,
                                    base::Milliseconds(1), base::Seconds(1), 50);
    }
    base::UmaHistogramBoolean(prefix + ".CaptureSucceeded", success);
    base::UmaHistogramBoolean("Zell.FrameSinkVideoCapturer.CaptureSucceeded", success);
  }

  if (!success) {
    frame = nullptr;
  } else {
    // Overlays are drawn on the CPU here. Frames with a GPU memory buffer got theirs through the
    // blit request, and drawing them again would blend them twice.
    if (!frame->HasGpuMemoryBuffer()) {
      VideoCaptureOverlay::CapturedFrameProperties overlay_properties{
          properties.frame_region, properties.capture_region, content_rect, frame->format()};
      VideoCaptureOverlay::OnceRenderer renderer =
          VideoCaptureOverlay::MakeCombinedRenderer(GetOverlaysInOrder(), overlay_properties);
      if (renderer) {
        TRACE_EVENT1(kCategory, "BlendVideoCaptureOverlays", "frame_properties",
                     overlay_properties.ToString());
        std::move(renderer).Run(frame.get());
      }
    }
    // Uses the size that really came back, which may be smaller than the content rect. Everything
    // around it is painted black, since a pooled frame may still hold older pixels there.
    gfx::Rect letterbox(content_rect.origin(), result->size());
    if (letterbox != frame->visible_rect() && !frame->HasGpuMemoryBuffer())
      media::LetterboxVideoFrame(frame.get(), letterbox);
    // Marked only after overlays and bars are in place, because a reused frame is delivered
    // without further drawing. The version is the one from the request, so damage that arrived
    // during the copy prevents reuse.
    if (ShouldMark(*frame, properties.content_version))
      MarkFrame(frame, properties.content_version);
  }
  OnFrameReadyForDelivery(properties.capture_counter, properties.oracle_frame_number,
                          content_rect, std::move(frame));
}

// Puts captures back in order. Copies may finish in any order, so each result waits here until all
// lower numbers have been delivered or have failed.
void FrameSinkVideoCapturerImpl::OnFrameReadyForDelivery(int64_t capture_counter,
                                                         int oracle_frame_number,
                                                         const gfx::Rect& content_rect,
                                                         scoped_refptr<media::VideoFrame> frame) {
  if (frame) {
    const base::TimeTicks end = clock_->NowTicks();
    frame->metadata().capture_end_time = end;
    const base::TimeDelta total =
        end - frame->metadata().capture_begin_time.value_or(base::TimeTicks());
    if (frame->format() == media::PIXEL_FORMAT_NV12) {
      UMA_HISTOGRAM_CUSTOM_TIMES("Zell.FrameSinkVideoCapturer.NV12.TotalDuration", total,
                                 base::Milliseconds(1), base::Seconds(1), 50);
    } else if (frame->format() == media::PIXEL_FORMAT_I420) {
      UMA_HISTOGRAM_CUSTOM_TIMES("Zell.FrameSinkVideoCapturer.I420.TotalDuration", total,
                                 base::Milliseconds(1), base::Seconds(1), 50);
    }
    UMA_HISTOGRAM_CUSTOM_TIMES("Zell.FrameSinkVideoCapturer.TotalDuration", total,
                               base::Milliseconds(1), base::Seconds(1), 50);
  }
  // Failed captures are queued as well, with a null frame: their number has to pass through for
  // the later ones to move.
  pending_deliveries_.push(
      PendingDelivery{capture_counter, oracle_frame_number, content_rect, std::move(frame)});
  // Relies on the queue keeping the lowest number on top. If 5 finishes before 4 it stays queued;
  // when 4 arrives, both leave in this loop, 4 first.
  while (!pending_deliveries_.empty() &&
         pending_deliveries_.top().capture_counter == next_delivery_counter_) {
    PendingDelivery delivery = pending_deliveries_.top();
    pending_deliveries_.pop();
    ++next_delivery_counter_;
    MaybeDeliverFrame(delivery.oracle_frame_number, delivery.content_rect,
                      std::move(delivery.frame));
  }
}

// Settles one capture with the oracle and, if that succeeds, sends the frame. Without a handle the
// oracle is told of a failure, and a refresh is scheduled to make up for the lost frame.
void FrameSinkVideoCapturerImpl::MaybeDeliverFrame(int oracle_frame_number,
                                                   const gfx::Rect& content_rect,
                                                   scoped_refptr<media::VideoFrame> frame) {
  // Only the pool that made a frame can make its handle; a frame of an
  // earlier pool (a format change while it was captured) is dropped.
  media::wirram::VideoBufferHandlePtr handle;
  // A frame copied under version 1 gets no handle once ChangeTarget has moved on to version 2,
  // since the consumer has already been told to expect the new crop.
  if (frame && frame->metadata().crop_version == crop_version_)
    handle = frame_pool_->CloneHandleForDelivery(*frame);
  base::TimeTicks reference_time;
  // The code after this uses frame and handle unchecked, so it depends on FinishCapture returning
  // true only when it was told that there is a handle.
  if (!oracle_->FinishCapture(oracle_frame_number, !!handle, &reference_time)) {
    TRACE_EVENT_NESTABLE_ASYNC_END1(kCategory, "Capture", TRACE_ID_LOCAL(oracle_frame_number),
                                    "success", false);
    MaybeScheduleRefreshFrame();
    return;
  }
  // The first delivered frame gets timestamp 0 and later ones count from it. Stop does not clear
  // the origin, so timestamps carry on across a restart.
  if (!timestamp_origin_)
    timestamp_origin_ = reference_time;
  frame->set_timestamp(reference_time - *timestamp_origin_);
  TRACE_EVENT_NESTABLE_ASYNC_END2(kCategory, "Capture", TRACE_ID_LOCAL(oracle_frame_number),
                                  "success", true, "time_delta",
                                  frame->timestamp().InMicroseconds());

  auto info = media::wirram::VideoFrameInfo::New();
  info->timestamp = frame->timestamp();
  info->metadata = frame->metadata();
  info->pixel_format = frame->format();
  info->coded_size = frame->coded_size();
  info->visible_rect = frame->visible_rect();
  info->color_space = frame->ColorSpace();

  wirra::PendingRemote<wirram::FrameSinkVideoConsumerFrameCallbacks> callbacks;
  // The receiver owns itself and lives as long as the consumer keeps its end of the pipe. The
  // release callback holds a reference to the frame, which keeps the frame alive until the
  // callback is run or destroyed. Feedback uses the oracle's own weak factory, so unlike the
  // release callback it is not cancelled by Stop.
  wirra::MakeSelfOwnedReceiver(
      std::make_unique<InFlightFrameDelivery>(
          base::BindOnce(&FrameSinkVideoCapturerImpl::NotifyFrameReleased,
                         weak_factory_.GetWeakPtr(), frame),
          base::BindOnce(&media::VideoCaptureOracle::RecordConsumerFeedback,
                         oracle_weak_factory_.GetWeakPtr(), oracle_frame_number)),
      callbacks.InitWithNewPipeAndPassReceiver());

  ++num_frames_in_flight_;
  TRACE_COUNTER_ID1(kCategory, "FrameSinkVideoCapturerImpl::num_frames_in_flight_",
                    TRACE_ID_LOCAL(this), num_frames_in_flight_);
  consumer_->OnFrameCaptured(std::move(handle), std::move(info), content_rect,
                             std::move(callbacks));
  // A delivered frame ends the empty spell, so the next empty region is reported again.
  empty_region_reported_ = false;
}

// The frame parameter is not read. It carries the reference held for the consumer, which is
// dropped on return.
void FrameSinkVideoCapturerImpl::NotifyFrameReleased(scoped_refptr<media::VideoFrame> frame) {
  --num_frames_in_flight_;
  TRACE_COUNTER_ID1(kCategory, "FrameSinkVideoCapturerImpl::num_frames_in_flight_",
                    TRACE_ID_LOCAL(this), num_frames_in_flight_);
}

// Remembers the frame that CanResurrectFrame may offer again; null forgets it. The version is set
// before the move, because frame is null afterwards.
void FrameSinkVideoCapturerImpl::MarkFrame(scoped_refptr<media::VideoFrame> frame,
                                           int64_t content_version) {
  marked_frame_version_ = frame ? content_version : -1;
  marked_frame_ = std::move(frame);
}

// A newer copy replaces the marked frame, and so does one of another size, since the old mark
// could not serve captures of that size. A second copy of the same version and size leaves the
// mark alone.
bool FrameSinkVideoCapturerImpl::ShouldMark(const media::VideoFrame& frame,
                                            int64_t content_version) const {
  return !marked_frame_ || marked_frame_version_ < content_version ||
         marked_frame_->coded_size() != frame.coded_size();
}

// Both conditions must hold: no damage or invalidation since the marked frame's copy was
// requested, and a coded size equal to what would be reserved now. Any rise of content_version_
// rules the frame out.
bool FrameSinkVideoCapturerImpl::CanResurrectFrame(const gfx::Size& size) const {
  return marked_frame_ && content_version_ == marked_frame_version_ &&
         marked_frame_->coded_size() == size;
}

}  // namespace zell
