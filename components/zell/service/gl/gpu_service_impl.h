#ifndef COMPONENTS_ZELL_SERVICE_GL_GPU_SERVICE_IMPL_H_
#define COMPONENTS_ZELL_SERVICE_GL_GPU_SERVICE_IMPL_H_

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/synchronization/atomic_flag.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/single_thread_task_runner.h"
#include "base/time/time.h"
#include "components/zell/service/gl/gpu_platform_queries.h"
#include "components/zell/service/service_export.h"
#include "gfx/gpu_extra_info.h"
#include "gpu/gl/gl_objects.h"
#include "gpu/gpu_feature_info.h"
#include "gpu/gpu_info.h"
#include "gpu/gpu_memory_buffer_factory.h"
#include "gpu/gpu_preferences.h"
#include "gpu/ipc/service/gpu_channel_manager.h"
#include "gpu/ipc/service/gpu_watchdog_thread.h"
#include "gpu/scheduler.h"
#include "gpu/shared_context_state.h"
#include "gpu/shared_image_manager.h"
#include "gpu/sync_point_manager.h"
#include "services/zell/privileged/wirram/gl/gpu_host.wirram.h"
#include "services/zell/privileged/wirram/gl/gpu_service.wirram.h"
#include "wirra/public/cpp/bindings/pending_receiver.h"
#include "wirra/public/cpp/bindings/pending_remote.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/shared_remote.h"
#include "zell_common/gpu/pellis_context_provider.h"

namespace gpu {
class ImageFactory;
class VulkanImplementation;
}  // namespace gpu

namespace media {
class MediaGpuChannelManager;
}  // namespace media

namespace zell {

class CompositorGpuThread;
class VulkanContextProvider;

// What the exit callback is told.
enum class ExitCode : int {
  // The driver cannot recover from a lost context.
  RESULT_CODE_GPU_EXIT_ON_CONTEXT_LOST = 34,
};

// The GPU process's central object. Made and destroyed on the GPU main
// thread; its interface is served on the IO thread, and the work that needs
// the channel manager hops to the main thread (tasks carry a weak pointer,
// so none runs after the service is gone, and their replies are dropped).
class ZELL_SERVICE_EXPORT GpuServiceImpl : public gpu::GpuChannelManagerDelegate,
                                           public GpuPlatformQueries::OverlayCapsObserver,
                                           public wirram::GpuService {
 public:
  using ExitCallback = base::OnceCallback<void(ExitCode)>;

  // Pending log messages kept before the service reaches its host; older
  // ones beyond this are dropped and counted.
  static constexpr size_t kMaxPendingLogMessages = 1000;

  GpuServiceImpl(const gpu::GPUInfo& gpu_info,
                 std::unique_ptr<gpu::GpuWatchdogThread> watchdog,
                 scoped_refptr<base::SingleThreadTaskRunner> io_runner,
                 const gpu::GpuFeatureInfo& gpu_feature_info,
                 const gpu::GpuPreferences& gpu_preferences,
                 const std::optional<gpu::GPUInfo>& gpu_info_for_hardware_gpu,
                 const std::optional<gpu::GpuFeatureInfo>& gpu_feature_info_for_hardware_gpu,
                 const gfx::GpuExtraInfo& gpu_extra_info,
                 ExitCallback exit_callback);
  // The same with a Vulkan implementation (not owned, may be null): the
  // service then has a Vulkan context provider when one can be made.
  GpuServiceImpl(const gpu::GPUInfo& gpu_info,
                 std::unique_ptr<gpu::GpuWatchdogThread> watchdog,
                 scoped_refptr<base::SingleThreadTaskRunner> io_runner,
                 const gpu::GpuFeatureInfo& gpu_feature_info,
                 const gpu::GpuPreferences& gpu_preferences,
                 const std::optional<gpu::GPUInfo>& gpu_info_for_hardware_gpu,
                 const std::optional<gpu::GpuFeatureInfo>& gpu_feature_info_for_hardware_gpu,
                 const gfx::GpuExtraInfo& gpu_extra_info,
                 gpu::VulkanImplementation* vulkan_implementation,
                 ExitCallback exit_callback);
  GpuServiceImpl(const GpuServiceImpl&) = delete;
  GpuServiceImpl& operator=(const GpuServiceImpl&) = delete;
  ~GpuServiceImpl() override;

  // Once, on the main thread. The four pointers may be null: the service
  // then makes its own; given ones are not owned and outlive the service.
  // `default_offscreen_surface` may be null (the shared context is then
  // surfaceless).
  void InitializeWithHost(wirra::PendingRemote<wirram::GpuHost> pending_gpu_host,
                          scoped_refptr<gl::GLSurface> default_offscreen_surface,
                          gpu::SyncPointManager* sync_point_manager = nullptr,
                          gpu::SharedImageManager* shared_image_manager = nullptr,
                          gpu::Scheduler* scheduler = nullptr,
                          base::WaitableEvent* shutdown_event = nullptr);
  // On the main or the IO thread; binds on the IO thread.
  void Bind(wirra::PendingReceiver<wirram::GpuService> pending_receiver);

  // Log messages before the service exists queue in the process; they go
  // to the host once it is initialised (or with the flush).
  static void InstallPreInitializeLogHandler();
  static void FlushPreInitializeLogMessages(wirram::GpuHost* gpu_host);

  void UpdateGPUInfo();
  void UpdateGPUInfoGL();
  // The channel manager's shared context; null when none can be made.
  scoped_refptr<gpu::SharedContextState> GetContextState();
  gpu::ImageFactory* gpu_image_factory();
  void DisableGpuCompositing();
  void SetVisibilityChangedCallback(base::RepeatingCallback<void(bool)> callback);
  void SetWakeUpGpuClosure(base::RepeatingClosure closure);
  void set_start_time(base::TimeTicks start_time) { start_time_ = start_time; }
  // GetContextState answers `state` (may be null) from now on.
  void SetContextStateForTesting(scoped_refptr<gpu::SharedContextState> state) {
    context_state_for_testing_ = std::move(state);
  }

  // Read access for the output surface dependency.
  const gpu::GpuPreferences& gpu_preferences() const { return gpu_preferences_; }
  const gpu::GpuFeatureInfo& gpu_feature_info() const { return gpu_feature_info_; }
  const gpu::GpuDriverBugWorkarounds& gpu_driver_bug_workarounds() const {
    return gpu_driver_bug_workarounds_;
  }
  const gpu::GPUInfo& gpu_info() const { return gpu_info_; }
  gpu::GpuChannelManager* gpu_channel_manager() const { return gpu_channel_manager_.get(); }
  // The media channel beside each established GPU channel; main thread.
  media::MediaGpuChannelManager* media_gpu_channel_manager() const {
    return media_gpu_channel_manager_.get();
  }
  CompositorGpuThread* compositor_gpu_thread() const { return compositor_gpu_thread_.get(); }
  // Made at construction when the preferences ask for the WebGPU backend;
  // null otherwise or when no device could be made.
  PellisContextProvider* pellis_context_provider() const { return pellis_context_provider_.get(); }
  gpu::VulkanImplementation* vulkan_implementation() const { return vulkan_implementation_; }
  // None without a Vulkan implementation or when no provider could be made.
  VulkanContextProvider* vulkan_context_provider() const { return vulkan_context_provider_.get(); }
  gpu::SyncPointManager* sync_point_manager() const { return sync_point_manager_; }
  gpu::SharedImageManager* shared_image_manager() const { return shared_image_manager_; }
  gpu::GpuWatchdogThread* watchdog() const { return watchdog_.get(); }
  const scoped_refptr<base::SingleThreadTaskRunner>& main_runner() const { return main_runner_; }
  const scoped_refptr<base::SingleThreadTaskRunner>& io_runner() const { return io_runner_; }

  // gpu::GpuChannelManagerDelegate:
  void LoseAllContexts() override;
  void DidCreateContextSuccessfully() override;
  void DidCreateOffscreenContext(const std::string& url) override;
  void DidDestroyChannel(int client_id) override;
  void DidDestroyAllChannels() override;
  void DidDestroyOffscreenContext(const std::string& url) override;
  void DidLoseContext(bool offscreen,
                      gpu::error::ContextLostReason reason,
                      const std::string& active_url) override;
  void StoreBlobToDisk(const gpu::GpuDiskCacheHandle& handle,
                       const std::string& key,
                       const std::string& shader) override;
  void GetIsolationKey(int client_id,
                       const gpu::ExecutionContextToken& token,
                       base::OnceCallback<void(const std::string&)> reply) override;
  void MaybeExitOnContextLost() override;
  bool IsExiting() const override;
  gpu::Scheduler* GetGpuScheduler() override;

  // GpuPlatformQueries::OverlayCapsObserver:
  void OnOverlayCapsChanged() override;

  // wirram::GpuService:
  void EstablishGpuChannel(int32_t client_id,
                           uint64_t client_tracing_id,
                           bool is_gpu_host,
                           EstablishGpuChannelCallback callback) override;
  void SetChannelClientPid(int32_t client_id, const base::ProcessId& client_pid) override;
  void SetChannelDiskCacheHandle(int32_t client_id,
                                 const gpu::GpuDiskCacheHandle& cache_handle) override;
  void OnDiskCacheHandleDestoyed(const gpu::GpuDiskCacheHandle& cache_handle) override;
  void CloseChannel(int32_t client_id) override;
  void RegisterDCOMPSurfaceHandle(wirra::PlatformHandle surface_handle,
                                  RegisterDCOMPSurfaceHandleCallback callback) override;
  void UnregisterDCOMPSurfaceHandle(base::UnguessableToken token) override;
  void CreateVideoEncodeAcceleratorProvider(
      wirra::PendingReceiver<media::wirram::VideoEncodeAcceleratorProvider> provider) override;
  void CreateGpuMemoryBuffer(const gfx::wirram::GpuMemoryBufferIdPtr& id,
                             gfx::Size size,
                             gfx::BufferFormat format,
                             gfx::BufferUsage usage,
                             int32_t client_id,
                             gpu::SurfaceHandle surface_handle,
                             CreateGpuMemoryBufferCallback callback) override;
  void DestroyGpuMemoryBuffer(const gfx::wirram::GpuMemoryBufferIdPtr& id,
                              int32_t client_id,
                              gpu::SyncToken sync_token) override;
  void CopyGpuMemoryBuffer(gfx::wirram::GpuMemoryBufferHandlePtr buffer_handle,
                           base::UnsafeSharedMemoryRegion shared_memory,
                           CopyGpuMemoryBufferCallback callback) override;
  void GetVideoMemoryUsageStats(GetVideoMemoryUsageStatsCallback callback) override;
  void StartPeakMemoryMonitor(uint32_t sequence_number) override;
  void GetPeakMemoryUsage(uint32_t sequence_number, GetPeakMemoryUsageCallback callback) override;
  void RequestDXGIInfo(RequestDXGIInfoCallback callback) override;
  void LoadedBlob(const gpu::GpuDiskCacheHandle& cache_handle,
                  const std::string& key,
                  const std::string& data) override;
  void WakeUpGpu() override;
  void GpuSwitched(gl::GpuPreference active_gpu_heuristic) override;
  void DisplayAdded() override;
  void DisplayRemoved() override;
  void DisplayMetricsChanged() override;
  void DestroyAllChannels() override;
  void OnBackgroundCleanup() override;
  void OnBackgrounded() override;
  void OnForegrounded() override;
  void OnMemoryPressure(base::MemoryPressureListener::MemoryPressureLevel level) override;
  void GetPellisInfo(GetPellisInfoCallback callback) override;
  void Crash() override;
  void Hang() override;
  void ThrowJavaException() override;

 private:
  // The one way interface methods get to the main thread. PostToMainThread
  // queues `method` there with `args`, bound to the weak pointer (so that
  // it does nothing once the service is gone, and a reply among `args` is
  // dropped unrun), from whichever thread calls: the methods that always
  // post hand it their main-thread continuation. OnMainThread is true when
  // the caller runs on the main thread and goes on; elsewhere it posts
  // `method` (the caller itself) with `args` and is false, and the caller
  // returns.
  template <typename... Params, typename... Args>
  void PostToMainThread(void (GpuServiceImpl::*method)(Params...), Args&&... args) {
    main_runner_->PostTask(FROM_HERE,
                           base::BindOnce(method, weak_ptr_, std::forward<Args>(args)...));
  }
  template <typename... Params, typename... Args>
  bool OnMainThread(void (GpuServiceImpl::*method)(Params...), Args&&... args) {
    if (main_runner_->RunsTasksInCurrentSequence())
      return true;
    PostToMainThread(method, std::forward<Args>(args)...);
    return false;
  }

  void BindOnIO(wirra::PendingReceiver<wirram::GpuService> pending_receiver);
  void EstablishGpuChannelOnMain(int32_t client_id,
                                 uint64_t client_tracing_id,
                                 bool is_gpu_host,
                                 EstablishGpuChannelCallback callback);
  void StartPeakMemoryMonitorOnMainThread(uint32_t sequence_number);
  void GetPeakMemoryUsageOnMainThread(uint32_t sequence_number,
                                      GetPeakMemoryUsageCallback callback);
  void RequestDXGIInfoOnMainThread(RequestDXGIInfoCallback callback);
  void GetPellisInfoOnMain(GetPellisInfoCallback callback);
  void OnBackgroundedOnMainThread();
  void OnForegroundedOnMainThread();
  void CloseReceiverOnIO();

  const scoped_refptr<base::SingleThreadTaskRunner> main_runner_;
  const scoped_refptr<base::SingleThreadTaskRunner> io_runner_;
  std::unique_ptr<gpu::GpuWatchdogThread> watchdog_;
  const gpu::GpuPreferences gpu_preferences_;
  gpu::GPUInfo gpu_info_;
  const gpu::GpuFeatureInfo gpu_feature_info_;
  const gpu::GpuDriverBugWorkarounds gpu_driver_bug_workarounds_;
  gfx::wirram::DXGIInfoPtr dxgi_info_;
  const std::optional<gpu::GPUInfo> gpu_info_for_hardware_gpu_;
  const std::optional<gpu::GpuFeatureInfo> gpu_feature_info_for_hardware_gpu_;
  const gfx::GpuExtraInfo gpu_extra_info_;
  gpu::VulkanImplementation* const vulkan_implementation_;
  // Outlives the compositor GPU thread, whose device queue shares its device.
  scoped_refptr<VulkanContextProvider> vulkan_context_provider_;
  wirra::SharedRemote<wirram::GpuHost> gpu_host_;
  std::unique_ptr<gpu::GpuChannelManager> gpu_channel_manager_;
  std::unique_ptr<media::MediaGpuChannelManager> media_gpu_channel_manager_;
  std::unique_ptr<CompositorGpuThread> compositor_gpu_thread_;
  std::unique_ptr<PellisContextProvider> pellis_context_provider_;
  // The same for the IO thread, which may take messages before the
  // service is initialized.
  std::atomic<CompositorGpuThread*> compositor_gpu_thread_for_io_{nullptr};
  std::unique_ptr<gpu::SyncPointManager> owned_sync_point_manager_;
  std::unique_ptr<gpu::SharedImageManager> owned_shared_image_manager_;
  std::unique_ptr<gpu::Scheduler> owned_scheduler_;
  gpu::SyncPointManager* sync_point_manager_ = nullptr;
  gpu::SharedImageManager* shared_image_manager_ = nullptr;
  gpu::Scheduler* scheduler_ = nullptr;
  std::unique_ptr<gpu::GpuMemoryBufferFactory> gpu_memory_buffer_factory_;
  std::unique_ptr<base::WaitableEvent> owned_shutdown_event_;
  base::WaitableEvent* shutdown_event_ = nullptr;
  ExitCallback exit_callback_;
  base::AtomicFlag is_exiting_;
  base::TimeTicks start_time_;
  // Set when the service is going: a bind task still queued does nothing.
  const scoped_refptr<base::RefCountedData<base::AtomicFlag>> bind_cancelled_;
  wirra::Receiver<wirram::GpuService> receiver_{this};
  // DirectComposition surface handles by token; IO thread.
  std::map<base::UnguessableToken, wirra::PlatformHandle> dcomp_surfaces_;
  base::RepeatingCallback<void(bool)> visibility_changed_callback_;
  base::RepeatingClosure wake_up_closure_;
  std::optional<scoped_refptr<gpu::SharedContextState>> context_state_for_testing_;
  base::WeakPtr<GpuServiceImpl> weak_ptr_;
  base::WeakPtrFactory<GpuServiceImpl> weak_ptr_factory_{this};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_GL_GPU_SERVICE_IMPL_H_
