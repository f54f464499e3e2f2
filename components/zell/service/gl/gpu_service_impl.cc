/*
 * Runs the GPU service on two threads. Messages arrive on the IO thread; work on channels,
 * contexts and GPU information moves to the main thread, and its replies are posted back. The
 * constructor takes the main thread's runner, and InitializeWithHost later creates the channel
 * managers and the compositor thread, so methods that may run earlier check those pointers for
 * null. News goes out through gpu_host_. Log messages have a path of their own and wait in
 * LogMessageManager until a host can take them. Destruction closes the receiver on the IO thread
 * before it takes the rest apart.
 */
#include "components/zell/service/gl/gpu_service_impl.h"

#include <cstring>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "base/containers/flat_map.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/memory/memory_pressure_listener.h"
#include "base/memory/shared_memory_mapping.h"
#include "base/metrics/histogram_macros.h"
#include "base/synchronization/lock.h"
#include "base/task/bind_post_task.h"
#include "base/task/thread_pool.h"
#include "base/threading/platform_thread.h"
#include "base/trace_event/trace_event.h"
#include "components/zell/service/display/dc_layer_overlay_processor.h"
#include "components/zell/service/gl/compositor_gpu_thread.h"
#include "gpu/vulkan/vulkan_in_process_context_provider.h"
#include "components/zell/service/gl/overlay_state_service.h"
#include "gpu/gl/gpu_switching_manager.h"
#include "gpu/gpu_features.h"
#include "gpu/ipc/service/gpu_info_collector.h"
#include "gpu/ipc/service/gpu_watchdog_thread.h"
#include "media/gpu/ipc/service/media_gpu_channel_manager.h"
#include "media_gpu/gpu_video_accelerator_util.h"
#include "media_gpu/gpu_video_decode_accelerator_factory.h"
#include "media_gpu/gpu_video_encode_accelerator_factory.h"
#include "media_gpu/gpu_wirra_media_client.h"
#include "media_gpu/wirra_video_encode_accelerator_provider.h"
#include "tressle/public/wirram/tokens.wirram.h"
#include "ui/base/ui_base_features.h"
#include "ui/gfx/wirram/gpu_memory_buffer_handle.wirram.h"
#include "ui/gfx/wirram/native_handle_types.wirram.h"
#include "url/wirram/url.wirram.h"

namespace zell {
namespace {

using LogCallback =
    base::RepeatingCallback<void(int32_t, const std::string&, const std::string&)>;

// `header` is the prefix that logging puts before the text, split off in ForwardLogMessage.
struct PendingLogMessage {
  int32_t severity;
  std::string header;
  std::string message;
};

// The process's log forwarding: messages queue here until a service
// forwards them to its host. The lock guards the queue and the callback.
// A forwarded message is sent outside the lock with a copy of the
// callback, which holds only the host's thread-safe remote: it may still
// run on another thread after a service reset it, and that is safe.
class LogMessageManager {
 public:
  static LogMessageManager* Get() {
    // Never deleted, so a thread that logs while the process exits still finds it.
    static LogMessageManager* const manager = new LogMessageManager();
    return manager;
  }

  // `queue` decides what happens while there is no callback: the handler used before
  // initialization keeps the message, the later one drops it.
  void Handle(int32_t severity, std::string header, std::string message, bool queue) {
    LogCallback forward;
    {
      base::AutoLock lock(lock_);
      forward = callback_;
      if (!forward) {
        if (queue)
          Queue(severity, std::move(header), std::move(message));
        return;
      }
    }
    // Runs on the thread that logged, without the lock, so one slow send does not hold up other
    // threads that log.
    forward.Run(severity, header, message);
  }

  // Runs `send` for every pending message in arrival order (after a note
  // of the dropped ones) and empties the queue; then, when `callback` is
  // set, installs it. All under the lock, so that no message forwarded
  // later overtakes the queued ones.
  void Drain(const LogCallback& send, LogCallback callback = {}) {
    base::AutoLock lock(lock_);
    // The dropped messages were the oldest, so their note goes out ahead of those that remain.
    if (dropped_) {
      send.Run(logging::LOGGING_WARNING, std::string(),
               std::to_string(dropped_) + " earlier log messages were dropped");
      dropped_ = 0;
    }
    for (const PendingLogMessage& entry : pending_)
      send.Run(entry.severity, entry.header, entry.message);
    pending_.clear();
    // An empty callback leaves the present one alone: FlushPreInitializeLogMessages empties the
    // queue without starting to forward.
    if (callback)
      callback_ = std::move(callback);
  }

  // From here on Handle finds no callback, so the handler in place decides again between queueing
  // and dropping.
  void ResetCallback() {
    base::AutoLock lock(lock_);
    callback_.Reset();
  }

 private:
  // Needs lock_ held. A full queue gives up its oldest message for the new one: with a limit of 3,
  // A B C followed by D leaves B C D and one dropped.
  void Queue(int32_t severity, std::string header, std::string message) {
    if (pending_.size() >= GpuServiceImpl::kMaxPendingLogMessages) {
      pending_.pop_front();
      ++dropped_;
    }
    pending_.push_back({severity, std::move(header), std::move(message)});
  }

  base::Lock lock_;
  std::deque<PendingLogMessage> pending_;
  size_t dropped_ = 0;
  LogCallback callback_;
};

// Logging from inside the forwarding (a send that logs) is not forwarded
// again, so the manager's lock is never taken twice on one thread.
thread_local bool t_forwarding_log = false;

// Returns false in every case, which tells the logging library that the message was not consumed
// and still goes to its usual destinations.
bool ForwardLogMessage(logging::LogSeverity severity,
                       size_t message_start,
                       const std::string& text,
                       bool queue) {
  if (t_forwarding_log)
    return false;
  t_forwarding_log = true;
  // Clamped because substr throws when its start lies past the end. With a message_start of 6,
  // "[1:2] lost" splits into "[1:2] " and "lost"; a start beyond the text gives an empty message.
  const size_t split = std::min(message_start, text.size());
  LogMessageManager::Get()->Handle(severity, text.substr(0, split), text.substr(split), queue);
  t_forwarding_log = false;
  return false;
}

// Serves while no host is known, so messages are queued. Once a callback is installed, the same
// handler forwards at once.
bool PreInitializeLogHandler(logging::LogSeverity severity,
                             const char* file,
                             int line,
                             size_t message_start,
                             const std::string& text) {
  return ForwardLogMessage(severity, message_start, text, /*queue=*/true);
}

// Without a callback the message is not kept, so the queue does not grow after the service has
// gone.
bool PostInitializeLogHandler(logging::LogSeverity severity,
                              const char* file,
                              int line,
                              size_t message_start,
                              const std::string& text) {
  return ForwardLogMessage(severity, message_start, text, /*queue=*/false);
}

// Two nulls are the same; a null and a list are not. Outputs are compared by position, so the same
// monitors in another order count as a change.
bool SameDXGIInfo(const gfx::wirram::DXGIInfoPtr& a, const gfx::wirram::DXGIInfoPtr& b) {
  if (!a || !b)
    return !a && !b;
  if (a->output_descs.size() != b->output_descs.size())
    return false;
  for (size_t i = 0; i < a->output_descs.size(); ++i) {
    const auto& x = a->output_descs[i];
    const auto& y = b->output_descs[i];
    // Single entries may be null as well: two nulls match, one does not.
    if (!x || !y) {
      if (x || y)
        return false;
      continue;
    }
    // Floats compare as floats: a value that is not a number never matches.
    if (x->device_name != y->device_name || x->hdr_enabled != y->hdr_enabled ||
        !(x->primaries == y->primaries) || !(x->min_luminance == y->min_luminance) ||
        !(x->max_luminance == y->max_luminance) ||
        !(x->max_full_frame_luminance == y->max_full_frame_luminance)) {
      return false;
    }
  }
  return true;
}

// The pointer owns its struct and is moved into the call that sends it, so a copy goes out and
// dxgi_info_ stays for the next comparison.
gfx::wirram::DXGIInfoPtr CloneDXGIInfo(const gfx::wirram::DXGIInfoPtr& info) {
  return info ? info.Clone() : nullptr;
}

url::wirram::UrlPtr ToUrl(const std::string& url) {
  return url::wirram::Url::New(url);
}

gfx::wirram::GpuMemoryBufferHandlePtr ToWirramHandle(gfx::GpuMemoryBufferHandle handle) {
  // A null handle still carries its id, with no platform handle, so the receiver can tell which
  // buffer the answer is about.
  if (handle.is_null())
    return gfx::wirram::GpuMemoryBufferHandle::New(
        gfx::wirram::GpuMemoryBufferId::New(handle.id.GetUnsafeValue()), 0u, 0u, nullptr);
  return gfx::wirram::GpuMemoryBufferHandle::New(
      gfx::wirram::GpuMemoryBufferId::New(handle.id.GetUnsafeValue()), handle.offset, handle.stride,
      gfx::wirram::GpuMemoryBufferPlatformHandle::NewSharedMemoryHandle(std::move(handle.region)));
}

}  // namespace

// For callers without a Vulkan implementation: the null passed on means that no Vulkan context
// provider is made.
GpuServiceImpl::GpuServiceImpl(
    const gpu::GPUInfo& gpu_info,
    std::unique_ptr<gpu::GpuWatchdogThread> watchdog,
    scoped_refptr<base::SingleThreadTaskRunner> io_runner,
    const gpu::GpuFeatureInfo& gpu_feature_info,
    const gpu::GpuPreferences& gpu_preferences,
    const std::optional<gpu::GPUInfo>& gpu_info_for_hardware_gpu,
    const std::optional<gpu::GpuFeatureInfo>& gpu_feature_info_for_hardware_gpu,
    const gfx::GpuExtraInfo& gpu_extra_info,
    ExitCallback exit_callback)
    : GpuServiceImpl(gpu_info,
                     std::move(watchdog),
                     std::move(io_runner),
                     gpu_feature_info,
                     gpu_preferences,
                     gpu_info_for_hardware_gpu,
                     gpu_feature_info_for_hardware_gpu,
                     gpu_extra_info,
                     /*vulkan_implementation=*/nullptr,
                     std::move(exit_callback)) {}

// Must run on the main thread, because main_runner_ is taken from the current one.
// `vulkan_implementation` is kept as a plain pointer and may be null. bind_cancelled_ is
// reference-counted because posted binds share it and may run after the service is gone.
GpuServiceImpl::GpuServiceImpl(
    const gpu::GPUInfo& gpu_info,
    std::unique_ptr<gpu::GpuWatchdogThread> watchdog,
    scoped_refptr<base::SingleThreadTaskRunner> io_runner,
    const gpu::GpuFeatureInfo& gpu_feature_info,
    const gpu::GpuPreferences& gpu_preferences,
    const std::optional<gpu::GPUInfo>& gpu_info_for_hardware_gpu,
    const std::optional<gpu::GpuFeatureInfo>& gpu_feature_info_for_hardware_gpu,
    const gfx::GpuExtraInfo& gpu_extra_info,
    gpu::VulkanImplementation* vulkan_implementation,
    ExitCallback exit_callback)
    : main_runner_(base::SingleThreadTaskRunner::GetCurrentDefault()),
      io_runner_(std::move(io_runner)),
      watchdog_(std::move(watchdog)),
      gpu_preferences_(gpu_preferences),
      gpu_info_(gpu_info),
      gpu_feature_info_(gpu_feature_info),
      gpu_driver_bug_workarounds_(gpu::GpuDriverBugWorkarounds::FromIds(
          gpu_feature_info.enabled_gpu_driver_bug_workarounds)),
      gpu_info_for_hardware_gpu_(gpu_info_for_hardware_gpu),
      gpu_feature_info_for_hardware_gpu_(gpu_feature_info_for_hardware_gpu),
      gpu_extra_info_(gpu_extra_info),
      vulkan_implementation_(vulkan_implementation),
      exit_callback_(std::move(exit_callback)),
      bind_cancelled_(base::MakeRefCounted<base::RefCountedData<base::AtomicFlag>>()) {
  // The main thread and the IO thread (where every message arrives) take
  // the watchdog's heartbeats: an idle GPU process lives, a hung one ends.
  if (watchdog_) {
    watchdog_->AddWatchedThread(main_runner_);
    watchdog_->AddWatchedThread(io_runner_);
  }
  if (DCLayerPlatform::Get()->SupportMediaFoundationClearPlayback())
    OverlayStateService::GetInstance()->Initialize(main_runner_);
  // Overlay changes may be reported from now on, before InitializeWithHost has set gpu_host_;
  // OnOverlayCapsChanged checks for that. The destructor unregisters.
  GpuPlatformQueries::Get()->AddOverlayCapsObserver(this);
  if (vulkan_implementation_) {
    // The GPU information helps only a native implementation on a known GPU.
    const uint32_t vendor = gpu_info_.gpu.vendor_id;
    const bool native = gpu_preferences_.use_vulkan == 1 || gpu_preferences_.use_vulkan == 2;
    vulkan_context_provider_ = VulkanInProcessContextProvider::Create(
        vulkan_implementation_, gpu_preferences_.vulkan_heap_memory_limit,
        gpu_preferences_.vulkan_sync_cpu_memory_limit,
        native && vendor != 0 && vendor != 0xFFFF ? &gpu_info_ : nullptr, base::Seconds(15));
  }
  // Creates buffers on the IO thread and is destroyed there. The channel manager gets a plain
  // pointer to it, so it has to outlive the manager.
  gpu_memory_buffer_factory_ = gpu::GpuMemoryBufferFactory::CreateNativeType();
  if (gpu_preferences_.gr_context_type == gpu::GrContextType::kPellis)
    pellis_context_provider_ = PellisContextProvider::Create();
  weak_ptr_ = weak_ptr_factory_.GetWeakPtr();
}

// Runs on the main thread and waits for the IO thread twice, for the receiver and for the buffer
// factory, so the IO thread must not be waiting for the main thread meanwhile. Users of an object
// are destroyed before the object they point to.
GpuServiceImpl::~GpuServiceImpl() {
  DCHECK(main_runner_->RunsTasksInCurrentSequence());
  // Set first, so that a channel request still arriving on the IO thread is turned away.
  is_exiting_.Set();
  weak_ptr_factory_.InvalidateWeakPtrs();
  // Posted binds hold a plain pointer to this service. The flag they share keeps one that runs
  // after the destruction from using it.
  bind_cancelled_->data.Set();
  if (!gpu_info_.in_process_gpu) {
    // Removes the handler only if it is still the one this class installed; another set since then
    // stays.
    if (logging::GetLogMessageHandler() == &PostInitializeLogHandler)
      logging::SetLogMessageHandler(nullptr);
    LogMessageManager::Get()->ResetCallback();
  }
  GpuPlatformQueries::Get()->RemoveOverlayCapsObserver(this);

  // The receiver and the buffer factory belong to the IO thread and go
  // there; when the IO thread is gone (the post fails) the factory goes
  // with the task that never runs.
  if (io_runner_->RunsTasksInCurrentSequence()) {
    // With one thread in both roles, posting and then waiting would deadlock, so the receiver is
    // closed directly.
    CloseReceiverOnIO();
  } else {
    base::WaitableEvent receiver_closed;
    if (io_runner_->PostTask(FROM_HERE, base::BindOnce(
                                            [](GpuServiceImpl* self, base::WaitableEvent* event) {
                                              self->CloseReceiverOnIO();
                                              event->Signal();
                                            },
                                            base::Unretained(this), &receiver_closed))) {
      // Waits only when the task was accepted, as otherwise nobody would signal the event. The
      // task uses this service and an event on this stack, so both have to stay until it has run.
      receiver_closed.Wait();
    }
  }
  if (watchdog_)
    watchdog_->OnGpuProcessTearDown();
  // Cleared before the object is destroyed, because OnBackgrounded and OnForegrounded read this
  // pointer on the IO thread.
  compositor_gpu_thread_for_io_.store(nullptr, std::memory_order_release);
  compositor_gpu_thread_ = nullptr;
  // The media channels hold the GPU channels' binders: they go first.
  media_gpu_channel_manager_ = nullptr;
  gpu_channel_manager_ = nullptr;

  // Comes after the channel manager, which was given a plain pointer to the factory.
  if (io_runner_->RunsTasksInCurrentSequence()) {
    gpu_memory_buffer_factory_ = nullptr;
  } else {
    base::WaitableEvent factory_destroyed;
    if (io_runner_->PostTask(
            FROM_HERE,
            base::BindOnce([](std::unique_ptr<gpu::GpuMemoryBufferFactory> factory,
                              base::WaitableEvent* event) {
                             factory = nullptr;
                             event->Signal();
                           },
                           std::move(gpu_memory_buffer_factory_), &factory_destroyed))) {
      factory_destroyed.Wait();
    }
  }
  // The scheduler was built on the sync point manager, so it goes first. Objects that the caller
  // supplied are not owned here and are left alone.
  owned_scheduler_ = nullptr;
  owned_sync_point_manager_ = nullptr;
  owned_shared_image_manager_ = nullptr;
  // An event supplied by the caller is not signalled.
  if (owned_shutdown_event_)
    owned_shutdown_event_->Signal();
}

// Tells the host what is known so far, starts log forwarding, then builds the channel managers and
// the compositor thread. Each of the four plain pointers may be null, and the service then makes
// and owns that object; one that is passed in stays the caller's and must outlive the channel
// managers.
void GpuServiceImpl::InitializeWithHost(
    wirra::PendingRemote<wirram::GpuHost> pending_gpu_host,
    scoped_refptr<gl::GLSurface> default_offscreen_surface,
    gpu::SyncPointManager* sync_point_manager,
    gpu::SharedImageManager* shared_image_manager,
    gpu::Scheduler* scheduler,
    base::WaitableEvent* shutdown_event) {
  DCHECK(main_runner_->RunsTasksInCurrentSequence());
  CHECK(!gpu_channel_manager_) << "InitializeWithHost runs once";
  {
    // DidInitialize goes out before the shared remote is made from the same pipe, so it precedes
    // everything sent through gpu_host_. What UpdateGPUInfo fills in is part of it only if that
    // ran earlier.
    wirra::Remote<wirram::GpuHost> gpu_host(std::move(pending_gpu_host));
    if (gpu_host.is_bound()) {
      gpu_host->DidInitialize(gpu_info_, gpu_feature_info_, gpu_info_for_hardware_gpu_,
                              gpu_feature_info_for_hardware_gpu_, gpu_extra_info_);
    }
    gpu_host_ = wirra::SharedRemote<wirram::GpuHost>(gpu_host.Unbind(), io_runner_);
  }

  if (!gpu_info_.in_process_gpu) {
    // Holds a copy of the shared remote and not the service, so a log call still running during
    // destruction does not depend on `this`.
    LogCallback callback = base::BindRepeating(
        [](const wirra::SharedRemote<wirram::GpuHost>& host, int32_t severity,
           const std::string& header, const std::string& message) {
          if (host)
            host->RecordLogMessage(severity, header, message);
        },
        gpu_host_);
    // The callback is installed before the handler changes. The other way round, a message logged
    // in between would meet a handler that does not queue and no callback, and be lost.
    LogMessageManager::Get()->Drain(callback, callback);
    logging::SetLogMessageHandler(&PostInitializeLogHandler);
  }

  if (sync_point_manager) {
    sync_point_manager_ = sync_point_manager;
  } else {
    owned_sync_point_manager_ = std::make_unique<gpu::SyncPointManager>();
    sync_point_manager_ = owned_sync_point_manager_.get();
  }
  if (shared_image_manager) {
    shared_image_manager_ = shared_image_manager;
  } else {
    // With the display's context on another thread, shared images are used from two threads and
    // the manager has to be thread-safe; raw draw turns that on as well.
    const bool display_context_on_another_thread =
        features::IsDrDcEnabled() && !gpu_driver_bug_workarounds_.disable_drdc;
    owned_shared_image_manager_ = std::make_unique<gpu::SharedImageManager>(
        /*thread_safe=*/display_context_on_another_thread || features::IsUsingRawDraw(),
        display_context_on_another_thread);
    shared_image_manager_ = owned_shared_image_manager_.get();
  }
  if (shutdown_event) {
    shutdown_event_ = shutdown_event;
  } else {
    // Manual reset: once signalled it stays signalled, for however many waiters.
    owned_shutdown_event_ = std::make_unique<base::WaitableEvent>(
        base::WaitableEvent::ResetPolicy::MANUAL, base::WaitableEvent::InitialState::NOT_SIGNALED);
    shutdown_event_ = owned_shutdown_event_.get();
  }
  if (scheduler) {
    scheduler_ = scheduler;
  } else {
    // Built on sync_point_manager_, so it comes after that one has been chosen.
    owned_scheduler_ = std::make_unique<gpu::Scheduler>(sync_point_manager_);
    scheduler_ = owned_scheduler_.get();
  }

  // Takes plain pointers to the watchdog, the scheduler, the two managers and the buffer factory,
  // so they must be settled by now and outlive it. From here on a second InitializeWithHost fails
  // the CHECK at the top.
  gpu_channel_manager_ = std::make_unique<gpu::GpuChannelManager>(
      gpu_preferences_, this, watchdog_.get(), main_runner_, io_runner_, scheduler_,
      sync_point_manager_, shared_image_manager_, gpu_memory_buffer_factory_.get(),
      gpu_feature_info_, std::move(default_offscreen_surface));
  media_gpu_channel_manager_ =
      std::make_unique<media::MediaGpuChannelManager>(
          gpu_channel_manager_.get(), media::GpuVideoDecodeAcceleratorFactory::Accelerators());

  // The surface was moved into the channel manager, so it is read back from there. Without one the
  // compositor thread gets no display.
  gl::GLSurface* surface = gpu_channel_manager_->default_offscreen_surface();
  compositor_gpu_thread_ =
      CompositorGpuThread::Create(gpu_channel_manager_.get(), vulkan_implementation_,
                                  vulkan_context_provider_ ? vulkan_context_provider_->GetDeviceQueue()
                                                           : nullptr,
                                  surface ? surface->GetGLDisplay() : nullptr, watchdog_ != nullptr);
  // Publishes the pointer to the IO thread. The release store pairs with the acquire loads in
  // OnBackgrounded and OnForegrounded, which see either null or a fully built object.
  compositor_gpu_thread_for_io_.store(compositor_gpu_thread_.get(), std::memory_order_release);
}

// On the main thread the bind is posted. Any other caller has to be on the IO thread already,
// which BindOnIO checks with a DCHECK.
void GpuServiceImpl::Bind(wirra::PendingReceiver<wirram::GpuService> pending_receiver) {
  if (main_runner_->RunsTasksInCurrentSequence()) {
    io_runner_->PostTask(
        FROM_HERE,
        base::BindOnce(
            [](GpuServiceImpl* self,
               scoped_refptr<base::RefCountedData<base::AtomicFlag>> cancelled,
               wirra::PendingReceiver<wirram::GpuService> pending) {
              // Destruction sets the flag before it closes the receiver on
              // this thread, so a bind that passes it is closed there.
              if (!cancelled->data.IsSet())
                self->BindOnIO(std::move(pending));
            },
            base::Unretained(this), bind_cancelled_, std::move(pending_receiver)));
    return;
  }
  BindOnIO(std::move(pending_receiver));
}

void GpuServiceImpl::BindOnIO(wirra::PendingReceiver<wirram::GpuService> pending_receiver) {
  DCHECK(io_runner_->RunsTasksInCurrentSequence());
  // Drops the earlier connection first, so a new receiver replaces the old one; an invalid
  // receiver just disconnects.
  receiver_.reset();
  if (pending_receiver.is_valid())
    receiver_.Bind(std::move(pending_receiver));
}

void GpuServiceImpl::CloseReceiverOnIO() {
  receiver_.reset();
}

void GpuServiceImpl::InstallPreInitializeLogHandler() {
  // Creates the manager before the first message can arrive.
  LogMessageManager::Get();
  logging::SetLogMessageHandler(&PreInitializeLogHandler);
}

void GpuServiceImpl::FlushPreInitializeLogMessages(wirram::GpuHost* gpu_host) {
  // No callback is installed, so nothing is forwarded to this host afterwards. Drain runs the
  // sender before it returns, so the unretained pointer is not used beyond this call.
  LogMessageManager::Get()->Drain(base::BindRepeating(
      [](wirram::GpuHost* host, int32_t severity, const std::string& header,
         const std::string& message) { host->RecordLogMessage(severity, header, message); },
      base::Unretained(gpu_host)));
}

// Fills the fields of gpu_info_ that need no GL context; UpdateGPUInfoGL collects the others.
// Nothing is sent from here: the host sees the result in DidInitialize or in the next
// DidUpdateGPUInfo.
void GpuServiceImpl::UpdateGPUInfo() {
  DCHECK(main_runner_->RunsTasksInCurrentSequence());
  const gpu::GpuDriverBugWorkarounds workarounds =
      gpu::GpuDriverBugWorkarounds::FromIds(gpu_feature_info_.enabled_gpu_driver_bug_workarounds);
  // Without an answer from the media client the profiles stay as they were; an answer replaces
  // them.
  if (std::optional<std::vector<media::SupportedVideoDecoderConfig>> configs =
          media::GpuWirraMediaClient::GetSupportedVideoDecoderConfigsStatic(
              gpu_preferences_, workarounds, gpu_info_)) {
    gpu_info_.video_decode_accelerator_supported_profiles =
        media::GpuVideoAcceleratorUtil::ConvertMediaConfigsToGpuDecodeProfiles(*configs);
  }
  gpu_info_.jpeg_decode_accelerator_supported = false;
  gpu_info_.shared_image_d3d = false;
  const base::TimeTicks now = base::TimeTicks::Now();
  // Zero when no start time was recorded or when it lies in the future, so the duration is never
  // negative. A start at 100 ms and a clock at 350 ms give 250 ms.
  gpu_info_.initialization_time = start_time_.is_null() || now < start_time_
                                      ? base::TimeDelta()
                                      : now - start_time_;
  // Sorts the time into 100 buckets between 5 ms and 90 s; times outside that range land in the
  // end buckets.
  UMA_HISTOGRAM_CUSTOM_TIMES("GPU.GPUInitializationTime.V4", gpu_info_.initialization_time,
                             base::Milliseconds(5), base::Seconds(90), 100);
  bool latency_enabled = false;
  TRACE_EVENT_CATEGORY_GROUP_ENABLED("latency", &latency_enabled);
  if (latency_enabled) {
    // The interval is already over at this point, so both of its ends are emitted now with
    // explicit timestamps.
    TRACE_EVENT_NESTABLE_ASYNC_BEGIN_WITH_TIMESTAMP0("latency", "GpuInitialization",
                                                     TRACE_ID_LOCAL(this), start_time_);
    TRACE_EVENT_NESTABLE_ASYNC_END_WITH_TIMESTAMP0("latency", "GpuInitialization",
                                                   TRACE_ID_LOCAL(this), now);
  }
}

// Tells the host in either case: without a context, or with one that cannot be made current, it
// gets gpu_info_ with the older GL values. The visibility counter below also travels to the host
// this way.
void GpuServiceImpl::UpdateGPUInfoGL() {
  DCHECK(main_runner_->RunsTasksInCurrentSequence());
  if (scoped_refptr<gpu::SharedContextState> state = GetContextState()) {
    // GL can be queried only on a current context.
    if (state->MakeCurrent(/*needs_gl=*/true))
      gpu::CollectGraphicsInfoGL(&gpu_info_, state->display());
  }
  if (gpu_host_)
    gpu_host_->DidUpdateGPUInfo(gpu_info_);
}

scoped_refptr<gpu::SharedContextState> GpuServiceImpl::GetContextState() {
  // The testing override wins even when it holds null, which then stands for "no context".
  if (context_state_for_testing_)
    return *context_state_for_testing_;
  if (!gpu_channel_manager_)
    return nullptr;
  // The reason for a failure is discarded; callers go by the null state.
  gpu::ContextResult result;
  return gpu_channel_manager_->GetSharedContextState(&result);
}

// The shared-memory buffers of this platform make no GL images.
gpu::ImageFactory* GpuServiceImpl::gpu_image_factory() {
  return nullptr;
}

void GpuServiceImpl::DisableGpuCompositing() {
  if (gpu_host_)
    gpu_host_->DisableGpuCompositing();
}

// Replaces the earlier callback. An empty one ends the notifications and, with them, the counting
// that follows a notification.
void GpuServiceImpl::SetVisibilityChangedCallback(base::RepeatingCallback<void(bool)> callback) {
  visibility_changed_callback_ = std::move(callback);
}

// WakeUpGpu reads this on the IO thread without a lock, so it has to be set before messages can
// arrive.
void GpuServiceImpl::SetWakeUpGpuClosure(base::RepeatingClosure closure) {
  wake_up_closure_ = std::move(closure);
}

// Delegate operations, on the main thread.

void GpuServiceImpl::LoseAllContexts() {
  if (IsExiting())
    return;
  if (gpu_channel_manager_)
    gpu_channel_manager_->LoseAllContexts();
  // The compositor thread is told separately, as the channel manager's call is not relied on to
  // reach its context.
  if (compositor_gpu_thread_)
    compositor_gpu_thread_->LoseContext();
}

void GpuServiceImpl::DidCreateContextSuccessfully() {
  if (gpu_host_)
    gpu_host_->DidCreateContextSuccessfully();
}

void GpuServiceImpl::DidCreateOffscreenContext(const std::string& url) {
  if (gpu_host_)
    gpu_host_->DidCreateOffscreenContext(ToUrl(url));
}

// Removes the media channel that EstablishGpuChannelOnMain added for the same client, and only
// then tells the host.
void GpuServiceImpl::DidDestroyChannel(int client_id) {
  if (media_gpu_channel_manager_)
    media_gpu_channel_manager_->RemoveMediaChannel(client_id);
  if (gpu_host_)
    gpu_host_->DidDestroyChannel(client_id);
}

void GpuServiceImpl::DidDestroyAllChannels() {
  // Every GPU channel went at once, without a DidDestroyChannel each: their
  // media channels go too, so none outlives its GPU channel.
  if (media_gpu_channel_manager_)
    media_gpu_channel_manager_->RemoveAllMediaChannels();
  if (gpu_host_)
    gpu_host_->DidDestroyAllChannels();
}

void GpuServiceImpl::DidDestroyOffscreenContext(const std::string& url) {
  if (gpu_host_)
    gpu_host_->DidDestroyOffscreenContext(ToUrl(url));
}

void GpuServiceImpl::DidLoseContext(bool offscreen,
                                    gpu::error::ContextLostReason reason,
                                    const std::string& active_url) {
  if (gpu_host_)
    gpu_host_->DidLoseContext(offscreen, reason, ToUrl(active_url));
}

void GpuServiceImpl::StoreBlobToDisk(const gpu::GpuDiskCacheHandle& handle,
                                     const std::string& key,
                                     const std::string& shader) {
  if (gpu_host_)
    gpu_host_->StoreBlobToDisk(handle, key, shader);
}

void GpuServiceImpl::GetIsolationKey(int client_id,
                                     const gpu::ExecutionContextToken& token,
                                     base::OnceCallback<void(const std::string&)> reply) {
  if (!gpu_host_)
    return;
  // A document token goes out as such; any other kind is sent as a dedicated worker token. The
  // token's value is carried over unchanged.
  tressle::wirram::WebGPUExecutionContextTokenPtr wire_token =
      token.kind == gpu::ExecutionContextToken::Kind::kDocument
          ? tressle::wirram::WebGPUExecutionContextToken::NewDocumentToken(
                tressle::DocumentToken(token.value))
          : tressle::wirram::WebGPUExecutionContextToken::NewDedicatedWorkerToken(
                tressle::DedicatedWorkerToken(token.value));
  gpu_host_->GetIsolationKey(client_id, std::move(wire_token), std::move(reply));
}

// Ends the process at most once: the exit callback is used up by the call, and later calls return
// at the checks. A service that shares its process with others does not exit, since they would go
// down with it.
void GpuServiceImpl::MaybeExitOnContextLost() {
  if (gpu_info_.in_process_gpu || IsExiting() || !exit_callback_)
    return;
  LOG(ERROR) << "Exiting GPU process because some drivers can't recover from errors. GPU "
                "process will restart shortly.";
  // Set before the callback runs, so the IO thread already refuses new channels while the exit is
  // under way.
  is_exiting_.Set();
  std::move(exit_callback_).Run(ExitCode::RESULT_CODE_GPU_EXIT_ON_CONTEXT_LOST);
}

bool GpuServiceImpl::IsExiting() const {
  // Asked on both threads: by EstablishGpuChannel on the IO thread and by the context-loss methods
  // on the main thread.
  return is_exiting_.IsSet();
}

gpu::Scheduler* GpuServiceImpl::GetGpuScheduler() {
  return scheduler_;
}

// Collects the overlay and the DXGI information again and sends each only if it changed. They are
// compared separately, so a new overlay state goes out even when the outputs are the same.
void GpuServiceImpl::OnOverlayCapsChanged() {
  GpuPlatformQueries* queries = GpuPlatformQueries::Get();
  const gpu::OverlayInfo old_overlay_info = gpu_info_.overlay_info;
  queries->CollectHardwareOverlayInfo(&gpu_info_.overlay_info);
  if (!(old_overlay_info == gpu_info_.overlay_info) && gpu_host_)
    gpu_host_->DidUpdateOverlayInfo(gpu_info_.overlay_info);

  // Null if nothing was queried before, so the first list of outputs counts as a change and is
  // sent.
  gfx::wirram::DXGIInfoPtr old_dxgi_info = std::move(dxgi_info_);
  dxgi_info_ = queries->GetDirectCompositionHDRMonitorDXGIInfo();
  if (SameDXGIInfo(old_dxgi_info, dxgi_info_))
    return;
  if (gpu_host_)
    gpu_host_->DidUpdateDXGIInfo(CloneDXGIInfo(dxgi_info_));
}

// Interface methods: every message arrives on the IO thread.

void GpuServiceImpl::EstablishGpuChannel(int32_t client_id,
                                         uint64_t client_tracing_id,
                                         bool is_gpu_host,
                                         EstablishGpuChannelCallback callback) {
  DCHECK(io_runner_->RunsTasksInCurrentSequence());
  // While exiting, the connection is closed and the callback is dropped without an answer; the
  // disconnect is what the caller notices.
  if (IsExiting()) {
    receiver_.reset();
    return;
  }
  // A negative id is answered at once with an empty pipe and default information, the same answer
  // a failure on the main thread gives.
  if (client_id < 0) {
    std::move(callback).Run(wirra::ScopedMessagePipeHandle(), gpu::GPUInfo(),
                            gpu::GpuFeatureInfo());
    return;
  }
  // The reply is wrapped so that running it on the main thread posts it back to the IO thread,
  // where the message came from.
  PostToMainThread(&GpuServiceImpl::EstablishGpuChannelOnMain, client_id, client_tracing_id,
                   is_gpu_host, base::BindPostTask(io_runner_, std::move(callback)));
}

void GpuServiceImpl::EstablishGpuChannelOnMain(int32_t client_id,
                                               uint64_t client_tracing_id,
                                               bool is_gpu_host,
                                               EstablishGpuChannelCallback callback) {
  gpu::GpuChannel* channel = nullptr;
  // One token is given to both the GPU channel and its media channel, which ties the two together.
  const base::UnguessableToken channel_token = base::UnguessableToken::Create();
  if (gpu_channel_manager_) {
    channel = gpu_channel_manager_->EstablishChannel(channel_token, client_id, client_tracing_id,
                                                     is_gpu_host);
  }
  // Null before InitializeWithHost has run and when the manager gives no channel for this client.
  if (!channel) {
    std::move(callback).Run(wirra::ScopedMessagePipeHandle(), gpu::GPUInfo(),
                            gpu::GpuFeatureInfo());
    return;
  }
  // The channel takes one end and the client the other. Init comes first, so the channel has its
  // end before the client can write to the pipe.
  wirra::MessagePipe pipe;
  channel->Init(std::move(pipe.handle0), shutdown_event_);
  // Needs no null check: InitializeWithHost creates both managers, and a channel can exist only
  // after that.
  media_gpu_channel_manager_->AddMediaChannel(client_id, channel_token);
  std::move(callback).Run(std::move(pipe.handle1), gpu_info_, gpu_feature_info_);
}

// Arrives on the IO thread. OnMainThread is given this same method with its arguments, and on
// false this pass ends, so the code below the check is for the main thread only. The other methods
// that begin this way follow the same pattern.
void GpuServiceImpl::SetChannelClientPid(int32_t client_id, const base::ProcessId& client_pid) {
  if (!OnMainThread(&GpuServiceImpl::SetChannelClientPid, client_id, client_pid))
    return;
  if (gpu_channel_manager_)
    gpu_channel_manager_->SetChannelClientPid(client_id, client_pid);
}

void GpuServiceImpl::SetChannelDiskCacheHandle(int32_t client_id,
                                               const gpu::GpuDiskCacheHandle& cache_handle) {
  if (!OnMainThread(&GpuServiceImpl::SetChannelDiskCacheHandle, client_id, cache_handle))
    return;
  if (gpu_channel_manager_)
    gpu_channel_manager_->SetChannelDiskCacheHandle(client_id, cache_handle);
}

void GpuServiceImpl::OnDiskCacheHandleDestoyed(const gpu::GpuDiskCacheHandle& cache_handle) {
  if (!OnMainThread(&GpuServiceImpl::OnDiskCacheHandleDestoyed, cache_handle))
    return;
  if (gpu_channel_manager_)
    gpu_channel_manager_->OnDiskCacheHandleDestoyed(cache_handle);
}

void GpuServiceImpl::CloseChannel(int32_t client_id) {
  if (!OnMainThread(&GpuServiceImpl::CloseChannel, client_id))
    return;
  if (gpu_channel_manager_)
    gpu_channel_manager_->RemoveChannel(client_id);
}

// There are no DirectComposition surfaces here: the handle is kept until it
// is unregistered, and the token names it.
void GpuServiceImpl::RegisterDCOMPSurfaceHandle(wirra::PlatformHandle surface_handle,
                                                RegisterDCOMPSurfaceHandleCallback callback) {
  const base::UnguessableToken token = base::UnguessableToken::Create();
  dcomp_surfaces_.emplace(token, std::move(surface_handle));
  std::move(callback).Run(token);
}

void GpuServiceImpl::UnregisterDCOMPSurfaceHandle(base::UnguessableToken token) {
  // An unknown token, or one that was unregistered before, erases nothing.
  dcomp_surfaces_.erase(token);
}

// On the IO thread. The provider and its encoders run on a pool thread of
// their own. The workarounds are the service's (built from the same feature
// info as the channel manager's, which only the main thread may reach), and
// the GPU devices are not changed after construction, so both are read
// here without a hop.
void GpuServiceImpl::CreateVideoEncodeAcceleratorProvider(
    wirra::PendingReceiver<media::wirram::VideoEncodeAcceleratorProvider> provider) {
  scoped_refptr<base::SingleThreadTaskRunner> runner =
      base::ThreadPool::CreateSingleThreadTaskRunner(
          {base::MayBlock(), base::TaskPriority::USER_BLOCKING},
          base::SingleThreadTaskRunnerThreadMode::SHARED);
  media::WirraVideoEncodeAcceleratorProvider::Create(
      std::move(provider), base::BindRepeating(&media::GpuVideoEncodeAcceleratorFactory::CreateVEA),
      gpu_preferences_, gpu_driver_bug_workarounds_, gpu_info_.active_gpu(), std::move(runner));
}

void GpuServiceImpl::CreateGpuMemoryBuffer(const gfx::wirram::GpuMemoryBufferIdPtr& id,
                                           gfx::Size size,
                                           gfx::BufferFormat format,
                                           gfx::BufferUsage usage,
                                           int32_t client_id,
                                           gpu::SurfaceHandle surface_handle,
                                           CreateGpuMemoryBufferCallback callback) {
  // A missing id counts as 0.
  const auto buffer_id = gfx::GpuMemoryBufferId::FromUnsafeValue(id ? id->id : 0);
  gfx::GpuMemoryBufferHandle handle;
  // Done without a hop to the main thread, because the factory belongs to the IO thread, where
  // this message arrives.
  if (gpu_memory_buffer_factory_) {
    handle = gpu_memory_buffer_factory_->CreateGpuMemoryBuffer(buffer_id, size, size, format,
                                                               usage, client_id, surface_handle);
  }
  // Set even when creation failed and the handle is null, so that the reply still names the buffer
  // it answers for.
  handle.id = buffer_id;
  std::move(callback).Run(ToWirramHandle(std::move(handle)));
}

void GpuServiceImpl::DestroyGpuMemoryBuffer(const gfx::wirram::GpuMemoryBufferIdPtr& id,
                                            int32_t client_id,
                                            gpu::SyncToken sync_token) {
  // `id` refers to an argument of this call, which is gone by the time a posted task runs, so the
  // task gets a clone.
  if (!OnMainThread(&GpuServiceImpl::DestroyGpuMemoryBuffer, id.Clone(), client_id, sync_token))
    return;
  if (gpu_channel_manager_) {
    gpu_channel_manager_->DestroyGpuMemoryBuffer(
        gfx::GpuMemoryBufferId::FromUnsafeValue(id ? id->id : 0), client_id, sync_token);
  }
}

// Copies the buffer's shared memory into the region; false for any other
// kind of buffer or when either side cannot be mapped or is too small.
void GpuServiceImpl::CopyGpuMemoryBuffer(gfx::wirram::GpuMemoryBufferHandlePtr buffer_handle,
                                         base::UnsafeSharedMemoryRegion shared_memory,
                                         CopyGpuMemoryBufferCallback callback) {
  bool copied = false;
  if (buffer_handle && buffer_handle->platform_handle &&
      buffer_handle->platform_handle->is_shared_memory_handle()) {
    base::WritableSharedMemoryMapping source =
        buffer_handle->platform_handle->get_shared_memory_handle().Map();
    base::WritableSharedMemoryMapping target = shared_memory.Map();
    // The offset is compared before it is subtracted. Sizes are unsigned, so an offset of 5000 in
    // a 4096-byte mapping would otherwise wrap round to a huge remainder.
    if (source.IsValid() && target.IsValid() && buffer_handle->offset <= source.size()) {
      const size_t available = source.size() - buffer_handle->offset;
      // The target's size sets the length. With 4096 source bytes and an offset of 1024, 3072
      // remain: a 3072-byte target is filled, a 3073-byte one is refused and nothing is copied.
      if (target.size() <= available) {
        std::memcpy(target.memory(), static_cast<uint8_t*>(source.memory()) + buffer_handle->offset,
                    target.size());
        copied = true;
      }
    }
  }
  std::move(callback).Run(copied);
}

// Does its own hop instead of using OnMainThread, because the callback has to be wrapped on the
// first pass and must not be wrapped again on the second, which runs the body on the main thread.
void GpuServiceImpl::GetVideoMemoryUsageStats(GetVideoMemoryUsageStatsCallback callback) {
  if (!main_runner_->RunsTasksInCurrentSequence()) {
    // The answer goes back to the IO thread, where the message came from.
    PostToMainThread(&GpuServiceImpl::GetVideoMemoryUsageStats,
                     base::BindPostTask(io_runner_, std::move(callback)));
    return;
  }
  // Without a channel manager these default values are the answer.
  gpu::VideoMemoryUsageStats stats;
  if (gpu_channel_manager_)
    gpu_channel_manager_->GetVideoMemoryUsageStats(&stats);
  std::move(callback).Run(stats);
}

// The sequence number ties this call to the later GetPeakMemoryUsage that asks for the result.
void GpuServiceImpl::StartPeakMemoryMonitor(uint32_t sequence_number) {
  PostToMainThread(&GpuServiceImpl::StartPeakMemoryMonitorOnMainThread, sequence_number);
}

void GpuServiceImpl::StartPeakMemoryMonitorOnMainThread(uint32_t sequence_number) {
  if (gpu_channel_manager_)
    gpu_channel_manager_->StartPeakMemoryMonitor(sequence_number);
}

void GpuServiceImpl::GetPeakMemoryUsage(uint32_t sequence_number,
                                        GetPeakMemoryUsageCallback callback) {
  PostToMainThread(&GpuServiceImpl::GetPeakMemoryUsageOnMainThread, sequence_number,
                   base::BindPostTask(io_runner_, std::move(callback)));
}

void GpuServiceImpl::GetPeakMemoryUsageOnMainThread(uint32_t sequence_number,
                                                    GetPeakMemoryUsageCallback callback) {
  // Stays 0, with an empty breakdown, when there is no channel manager, so the caller is answered
  // either way.
  uint64_t peak = 0;
  std::map<gpu::GpuPeakMemoryAllocationSource, uint64_t> by_source;
  if (gpu_channel_manager_)
    by_source = gpu_channel_manager_->GetPeakMemoryUsage(sequence_number, &peak);
  // The reply takes a flat_map. It is built from the whole range at once, which avoids shifting
  // its elements on repeated inserts.
  base::flat_map<gpu::GpuPeakMemoryAllocationSource, uint64_t> result(by_source.begin(),
                                                                       by_source.end());
  std::move(callback).Run(peak, result);
}

void GpuServiceImpl::RequestDXGIInfo(RequestDXGIInfoCallback callback) {
  PostToMainThread(&GpuServiceImpl::RequestDXGIInfoOnMainThread,
                   base::BindPostTask(io_runner_, std::move(callback)));
}

void GpuServiceImpl::RequestDXGIInfoOnMainThread(RequestDXGIInfoCallback callback) {
  // Updates the stored copy as well, so OnOverlayCapsChanged next compares with what this caller
  // has just been told.
  dxgi_info_ = GpuPlatformQueries::Get()->GetDirectCompositionHDRMonitorDXGIInfo();
  std::move(callback).Run(CloneDXGIInfo(dxgi_info_));
}

void GpuServiceImpl::LoadedBlob(const gpu::GpuDiskCacheHandle& cache_handle,
                                const std::string& key,
                                const std::string& data) {
  if (!OnMainThread(&GpuServiceImpl::LoadedBlob, cache_handle, key, data))
    return;
  if (gpu_channel_manager_)
    gpu_channel_manager_->PopulateCache(cache_handle, key, data);
}

// The wake-up step itself does nothing on this platform.
void GpuServiceImpl::WakeUpGpu() {
  // Runs on the thread the message came in on, with no hop to the main thread.
  if (wake_up_closure_)
    wake_up_closure_.Run();
}

void GpuServiceImpl::GpuSwitched(gl::GpuPreference active_gpu_heuristic) {
  if (!OnMainThread(&GpuServiceImpl::GpuSwitched, active_gpu_heuristic))
    return;
  // Reported before the observers and the GL queries below take up the main thread.
  if (watchdog_)
    watchdog_->ReportProgress();
  if (!gpu_info_.in_process_gpu)
    ui::GpuSwitchingManager::GetInstance()->NotifyGpuSwitched(active_gpu_heuristic);
  // The GL values may now describe another GPU, so they are collected again and sent to the host.
  UpdateGPUInfoGL();
}

void GpuServiceImpl::DisplayAdded() {
  if (!OnMainThread(&GpuServiceImpl::DisplayAdded))
    return;
  if (!gpu_info_.in_process_gpu)
    ui::GpuSwitchingManager::GetInstance()->NotifyDisplayAdded();
}

void GpuServiceImpl::DisplayRemoved() {
  if (!OnMainThread(&GpuServiceImpl::DisplayRemoved))
    return;
  if (!gpu_info_.in_process_gpu)
    ui::GpuSwitchingManager::GetInstance()->NotifyDisplayRemoved();
}

void GpuServiceImpl::DisplayMetricsChanged() {
  if (!OnMainThread(&GpuServiceImpl::DisplayMetricsChanged))
    return;
  if (!gpu_info_.in_process_gpu)
    ui::GpuSwitchingManager::GetInstance()->NotifyDisplayMetricsChanged();
}

void GpuServiceImpl::DestroyAllChannels() {
  if (!OnMainThread(&GpuServiceImpl::DestroyAllChannels))
    return;
  if (gpu_channel_manager_)
    gpu_channel_manager_->DestroyAllChannels();
}

// Does nothing; the work of going to the background is in OnBackgrounded.
void GpuServiceImpl::OnBackgroundCleanup() {}

void GpuServiceImpl::OnBackgrounded() {
  // The watchdog and the compositor thread are told straight from the IO thread, without waiting
  // for a main thread that may be busy; the rest is posted there.
  if (watchdog_)
    watchdog_->OnBackgrounded();
  if (CompositorGpuThread* thread = compositor_gpu_thread_for_io_.load(std::memory_order_acquire))
    thread->OnBackgrounded();
  PostToMainThread(&GpuServiceImpl::OnBackgroundedOnMainThread);
}

void GpuServiceImpl::OnBackgroundedOnMainThread() {
  // Happens whether or not a visibility callback is set, while the counting below needs one.
  if (gpu_channel_manager_)
    gpu_channel_manager_->OnApplicationBackgrounded();
  if (!visibility_changed_callback_)
    return;
  visibility_changed_callback_.Run(false);
  if (gpu_preferences_.enable_gpu_benchmarking_extension) {
    // Hiding and showing share one counter, so going to the background and back adds 2.
    // UpdateGPUInfoGL then carries the count to the host.
    ++gpu_info_.visibility_callback_call_count;
    UpdateGPUInfoGL();
  }
}

void GpuServiceImpl::OnForegrounded() {
  if (watchdog_)
    watchdog_->OnForegrounded();
  // Null until InitializeWithHost has published the thread.
  if (CompositorGpuThread* thread = compositor_gpu_thread_for_io_.load(std::memory_order_acquire))
    thread->OnForegrounded();
  PostToMainThread(&GpuServiceImpl::OnForegroundedOnMainThread);
}

// The channel manager is told nothing here, unlike on the way to the background, so without a
// callback this does nothing.
void GpuServiceImpl::OnForegroundedOnMainThread() {
  if (!visibility_changed_callback_)
    return;
  visibility_changed_callback_.Run(true);
  if (gpu_preferences_.enable_gpu_benchmarking_extension) {
    ++gpu_info_.visibility_callback_call_count;
    UpdateGPUInfoGL();
  }
}

void GpuServiceImpl::OnMemoryPressure(base::MemoryPressureListener::MemoryPressureLevel level) {
  // Notifies the process's listeners directly from the IO thread, with no hop to the main thread.
  base::MemoryPressureListener::NotifyMemoryPressure(level);
}

void GpuServiceImpl::GetPellisInfo(GetPellisInfoCallback callback) {
  PostToMainThread(&GpuServiceImpl::GetPellisInfoOnMain,
                   base::BindPostTask(io_runner_, std::move(callback)));
}

void GpuServiceImpl::GetPellisInfoOnMain(GetPellisInfoCallback callback) {
  std::vector<std::string> info;
  // The reply is whatever the platform's queries add, which may be nothing.
  GpuPlatformQueries::Get()->CollectPellisInfo(gpu_preferences_, &info);
  std::move(callback).Run(info);
}

void GpuServiceImpl::Crash() {
  // LOG(FATAL) ends the process, so this does not return.
  LOG(FATAL) << "GPU process crash requested by the GPU host";
}

// The main thread stops taking tasks, so that the watchdog finds a hang.
void GpuServiceImpl::Hang() {
  // Posted, so the IO thread that took the message stays free and the main thread alone stops. The
  // constructor placed that thread under the watchdog, if there is one. Sleeping in the loop
  // blocks it without using up a core.
  main_runner_->PostTask(FROM_HERE, base::BindOnce([] {
                           for (;;)
                             base::PlatformThread::Sleep(base::Seconds(1));
                         }));
}

// There is no Java on this platform, so the request is ignored.
void GpuServiceImpl::ThrowJavaException() {}

}  // namespace zell
