#ifndef GPU_IPC_SERVICE_GPU_CHANNEL_MANAGER_H_
#define GPU_IPC_SERVICE_GPU_CHANNEL_MANAGER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/memory/memory_pressure_listener.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/process/process_handle.h"
#include "base/synchronization/lock.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/single_thread_task_runner.h"
#include "base/unguessable_token.h"
#include "gfx/gpu_memory_buffer.h"
#include "gpu/channel_budget.h"
#include "gpu/context_lost_reason.h"
#include "gpu/gl/gl_objects.h"
#include "gpu/gpu_disk_cache_type.h"
#include "gpu/gpu_feature_info.h"
#include "gpu/gpu_preferences.h"
#include "gpu/memory_tracking.h"
#include "gpu/shared_context_state.h"
#include "gpu/sync_token.h"
#include "gpu/video_memory_usage_stats.h"
#include "gpu/zkx_shader_cache.h"
#include "wirra/public/cpp/bindings/generic_pending_associated_receiver.h"
#include "wirra/public/cpp/system/message_pipe.h"

namespace gpu {

class CommandBufferStub;
class GpuChannelManager;
class TextureStore;
class GpuMemoryBufferFactory;
class GpuWatchdogThread;
class Scheduler;
class SharedImageManager;
class SyncPointManager;

// The page or worker a WebGPU client runs in.
struct ExecutionContextToken {
  enum class Kind { kDocument, kDedicatedWorker };
  Kind kind = Kind::kDocument;
  base::UnguessableToken value;
};

// What the channel manager reports to the GPU service, on the main thread.
class GpuChannelManagerDelegate {
 public:
  virtual void LoseAllContexts() = 0;
  virtual void DidCreateContextSuccessfully() = 0;
  virtual void DidCreateOffscreenContext(const std::string& url) = 0;
  virtual void DidDestroyChannel(int client_id) = 0;
  virtual void DidDestroyAllChannels() = 0;
  virtual void DidDestroyOffscreenContext(const std::string& url) = 0;
  virtual void DidLoseContext(bool offscreen,
                              error::ContextLostReason reason,
                              const std::string& active_url) = 0;
  virtual void StoreBlobToDisk(const GpuDiskCacheHandle& handle,
                               const std::string& key,
                               const std::string& shader) = 0;
  virtual void GetIsolationKey(int client_id,
                               const ExecutionContextToken& token,
                               base::OnceCallback<void(const std::string&)> reply) = 0;
  virtual void MaybeExitOnContextLost() = 0;
  virtual bool IsExiting() const = 0;
  virtual Scheduler* GetGpuScheduler() = 0;

 protected:
  virtual ~GpuChannelManagerDelegate() = default;
};

// One client's channel: the service end of its message pipe, which it
// reads on the manager's thread, and the command buffers made on it (by
// the client's messages, or by the GPU process itself). The channel owns
// its command buffers: they go (telling their observers) before the
// channel does. When the client's end closes, the manager removes the
// channel. What the channel's client may hold at once (command buffers,
// texels of their textures, media objects) is counted in its budget.
class GpuChannel {
 public:
  GpuChannel(GpuChannelManager* manager,
             const base::UnguessableToken& channel_token,
             int32_t client_id,
             uint64_t client_tracing_id,
             bool is_gpu_host,
             const ChannelLimits& limits = ChannelLimits());
  GpuChannel(const GpuChannel&) = delete;
  GpuChannel& operator=(const GpuChannel&) = delete;
  ~GpuChannel();

  // Takes the service end of the client's pipe and reads it on the
  // manager's thread; the channel stops when `shutdown_event` is signalled.
  void Init(wirra::ScopedMessagePipeHandle channel_handle, base::WaitableEvent* shutdown_event);

  int32_t client_id() const { return client_id_; }
  uint64_t client_tracing_id() const { return client_tracing_id_; }
  bool is_gpu_host() const { return is_gpu_host_; }
  const base::UnguessableToken& channel_token() const { return channel_token_; }
  base::ProcessId client_pid() const { return client_pid_; }
  void set_client_pid(base::ProcessId pid) { client_pid_ = pid; }
  const GpuDiskCacheHandle& disk_cache_handle() const { return disk_cache_handle_; }
  void set_disk_cache_handle(const GpuDiskCacheHandle& handle) { disk_cache_handle_ = handle; }
  bool is_initialized() const { return initialized_; }
  base::WaitableEvent* shutdown_event() const { return shutdown_event_; }
  GpuChannelManager* gpu_channel_manager() const { return manager_; }
  // Shared with what the channel made, which may outlive it.
  const scoped_refptr<ChannelBudget>& budget() const { return budget_; }

  // A command buffer under `route_id`, run on `task_runner`; `textures`
  // null gives it no context group. Null for a negative or taken id, or
  // when the channel holds its limit of command buffers (logged).
  CommandBufferStub* CreateCommandBuffer(int32_t route_id,
                                         scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                                         scoped_refptr<TextureStore> textures);
  // Destroys the command buffer; an unknown id does nothing.
  void DestroyCommandBuffer(int32_t route_id);
  CommandBufferStub* LookupCommandBuffer(int32_t route_id) const;
  size_t command_buffer_count() const { return stubs_.size(); }

  // Run for every associated interface request addressed to one of the
  // channel's command buffers; replaces the binder held before.
  using CommandBufferMediaBinder =
      base::RepeatingCallback<void(CommandBufferStub*, wirra::GenericPendingAssociatedReceiver)>;
  void set_command_buffer_media_binder(CommandBufferMediaBinder binder) {
    command_buffer_media_binder_ = std::move(binder);
  }
  // Hands a request to the binder; without one the request is closed.
  void BindCommandBufferMediaReceiver(CommandBufferStub* stub,
                                      wirra::GenericPendingAssociatedReceiver receiver) {
    if (command_buffer_media_binder_)
      command_buffer_media_binder_.Run(stub, std::move(receiver));
  }

 private:
  class PipeReader;

  GpuChannelManager* const manager_;
  const base::UnguessableToken channel_token_;
  const int32_t client_id_;
  const uint64_t client_tracing_id_;
  const bool is_gpu_host_;
  base::ProcessId client_pid_ = base::kNullProcessId;
  GpuDiskCacheHandle disk_cache_handle_;
  bool initialized_ = false;
  base::WaitableEvent* shutdown_event_ = nullptr;
  const scoped_refptr<ChannelBudget> budget_;
  CommandBufferMediaBinder command_buffer_media_binder_;
  std::map<int32_t, std::unique_ptr<CommandBufferStub>> stubs_;
  // Goes before the command buffers: no message reaches them after.
  std::unique_ptr<PipeReader> pipe_reader_;
};

// The GPU process's client channels, keyed by client id (and found by
// channel token), and the main thread's shared context. Used on the main
// thread, except the memory callback (any thread).
class GpuChannelManager {
 public:
  // The shader cache's size.
  static constexpr size_t kShaderCacheBytes = 2 * 1024 * 1024;

  // `watchdog`, `gpu_memory_buffer_factory` and `default_offscreen_surface`
  // may be null; the pointers are not owned and outlive the manager.
  GpuChannelManager(const GpuPreferences& gpu_preferences,
                    GpuChannelManagerDelegate* delegate,
                    GpuWatchdogThread* watchdog,
                    scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                    scoped_refptr<base::SingleThreadTaskRunner> io_task_runner,
                    Scheduler* scheduler,
                    SyncPointManager* sync_point_manager,
                    SharedImageManager* shared_image_manager,
                    GpuMemoryBufferFactory* gpu_memory_buffer_factory,
                    const GpuFeatureInfo& gpu_feature_info,
                    scoped_refptr<gl::GLSurface> default_offscreen_surface);
  GpuChannelManager(const GpuChannelManager&) = delete;
  GpuChannelManager& operator=(const GpuChannelManager&) = delete;
  ~GpuChannelManager();

  // The limits of the channels established after this.
  void set_channel_limits(const ChannelLimits& limits) { channel_limits_ = limits; }

  // A new channel for `client_id`. A channel the client had is removed
  // first, as RemoveChannel does (its command buffers go, the delegate
  // hears DidDestroyChannel, its token finds nothing). Null for a negative
  // client id or a token already in use.
  GpuChannel* EstablishChannel(const base::UnguessableToken& channel_token,
                               int32_t client_id,
                               uint64_t client_tracing_id,
                               bool is_gpu_host);
  GpuChannel* LookupChannel(int32_t client_id) const;
  // The client's end of a channel's pipe closed: the channel is removed
  // (later, on this thread) if it is still there.
  void OnChannelPipeClosed(const base::UnguessableToken& channel_token);
  GpuChannel* FindChannelByToken(const base::UnguessableToken& channel_token) const;
  // Destroys the channel, then tells the delegate DidDestroyChannel; an
  // unknown id does nothing.
  void RemoveChannel(int32_t client_id);
  void DestroyAllChannels();
  size_t channel_count() const { return channels_.size(); }

  void SetChannelClientPid(int32_t client_id, base::ProcessId pid);
  void SetChannelDiskCacheHandle(int32_t client_id, const GpuDiskCacheHandle& handle);
  void OnDiskCacheHandleDestoyed(const GpuDiskCacheHandle& handle);
  // Keeps a shader blob the browser loaded from a GL shader disk cache in
  // the shader cache, for the client the handle names; other handles, and
  // blobs larger than the cache, are refused.
  void PopulateCache(const GpuDiskCacheHandle& handle,
                     const std::string& key,
                     const std::string& data);
  // The 2D library's shader cache; the blobs stored in it for a client go
  // to the browser (StoreBlobToDisk) under the client's GL shader handle.
  raster::ZkxShaderCache* shader_cache() { return &shader_cache_; }
  void DestroyGpuMemoryBuffer(gfx::GpuMemoryBufferId id, int client_id, const SyncToken& sync_token);

  // Loses the shared context and tells every channel; nothing while the
  // delegate is exiting.
  void LoseAllContexts();
  void OnApplicationBackgrounded();
  void OnBackgroundCleanup();
  bool application_backgrounded() const { return application_backgrounded_; }
  void HandleMemoryPressure(base::MemoryPressureListener::MemoryPressureLevel level);

  // The main thread's shared context, made on first use (and again after a
  // loss); null, with `result` set, when no GL context can be made.
  scoped_refptr<SharedContextState> GetSharedContextState(ContextResult* result);

  // Memory statistics.
  void GetVideoMemoryUsageStats(VideoMemoryUsageStats* stats) const;
  void StartPeakMemoryMonitor(uint32_t sequence_num);
  std::map<GpuPeakMemoryAllocationSource, uint64_t> GetPeakMemoryUsage(uint32_t sequence_num,
                                                                       uint64_t* out_peak_memory);
  // Counts a change of GPU memory of any thread's tracker; thread-safe.
  base::RepeatingCallback<
      void(CommandBufferId, uint64_t, uint64_t, GpuPeakMemoryAllocationSource)>
  GetOnMemoryAllocatedChangeCallback();

  const GpuPreferences& gpu_preferences() const { return gpu_preferences_; }
  const GpuDriverBugWorkarounds& gpu_driver_bug_workarounds() const { return workarounds_; }
  const GpuFeatureInfo& gpu_feature_info() const { return gpu_feature_info_; }
  gl::GLSurface* default_offscreen_surface() const { return default_offscreen_surface_.get(); }
  GpuChannelManagerDelegate* delegate() const { return delegate_; }
  GpuWatchdogThread* watchdog() const { return watchdog_; }
  Scheduler* scheduler() const { return scheduler_; }
  SyncPointManager* sync_point_manager() const { return sync_point_manager_; }
  SharedImageManager* shared_image_manager() const { return shared_image_manager_; }
  const scoped_refptr<base::SingleThreadTaskRunner>& task_runner() const { return task_runner_; }
  const scoped_refptr<base::SingleThreadTaskRunner>& io_task_runner() const {
    return io_task_runner_;
  }
  // Called on the manager's thread when one of its shared contexts is lost.
  void OnContextLost(bool synthetic_loss, error::ContextLostReason reason);
  // For shared contexts of any thread: posts OnContextLost to this thread.
  base::OnceCallback<void(bool, error::ContextLostReason)> GetContextLostCallback();

 private:
  class PeakMemoryMonitor;

  const GpuPreferences gpu_preferences_;
  const GpuDriverBugWorkarounds workarounds_;
  const GpuFeatureInfo gpu_feature_info_;
  GpuChannelManagerDelegate* const delegate_;
  GpuWatchdogThread* const watchdog_;
  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  const scoped_refptr<base::SingleThreadTaskRunner> io_task_runner_;
  Scheduler* const scheduler_;
  SyncPointManager* const sync_point_manager_;
  SharedImageManager* const shared_image_manager_;
  GpuMemoryBufferFactory* const gpu_memory_buffer_factory_;
  const scoped_refptr<gl::GLSurface> default_offscreen_surface_;

  ChannelLimits channel_limits_;
  std::map<int32_t, std::unique_ptr<GpuChannel>> channels_;
  std::map<base::UnguessableToken, int32_t> client_by_token_;
  // Runs on any thread that stored a blob; the browser hears of it on this
  // one.
  void StoreShader(int32_t client_id, const std::string& key, const std::string& shader);
  raster::ZkxShaderCache shader_cache_{
      kShaderCacheBytes,
      base::BindRepeating(&GpuChannelManager::StoreShader, base::Unretained(this))};
  bool application_backgrounded_ = false;
  scoped_refptr<SharedContextState> shared_context_state_;
  const scoped_refptr<PeakMemoryMonitor> peak_memory_monitor_;
  base::WeakPtrFactory<GpuChannelManager> weak_factory_{this};
};

}  // namespace gpu

#endif  // GPU_IPC_SERVICE_GPU_CHANNEL_MANAGER_H_
