/*
 * Keeps the GPU process's client channels, the command buffers within them and one shared GL
 * context state. EstablishChannel makes a channel and files it under its client id and token; Init
 * then binds a pipe reader that turns the client's messages into command buffers. A closed pipe
 * comes back as a posted removal that finds the channel by token. The shared context is made on
 * request and made again after a loss. Memory peaks live in a separate locked object that
 * callbacks can keep alive after the manager.
 */
#include "gpu/ipc/service/gpu_channel_manager.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/memory/ptr_util.h"
#include "base/task/bind_post_task.h"
#include "gpu/egl/gl_init.h"
#include "gpu/gpu_memory_buffer_factory.h"
#include "gpu/ipc/service/command_buffer_stub.h"
#include "gpu/ipc/service/gpu_watchdog_thread.h"

namespace gpu {

// Reads the client's end of the channel's pipe on the manager's thread.
class GpuChannel::PipeReader : public wirram::GpuChannel {
 public:
  PipeReader(gpu::GpuChannel* channel, wirra::ScopedMessagePipeHandle handle)
      : channel_(channel) {
    receiver_.Bind(wirra::PendingReceiver<wirram::GpuChannel>(std::move(handle)),
                   channel->gpu_channel_manager()->task_runner());
    // The manager owns the channel and the channel owns this reader, so the manager outlives the
    // reader. The token is bound, not the client id, because a client that connects again reuses
    // its id.
    receiver_.set_disconnect_handler(base::BindOnce(
        &GpuChannelManager::OnChannelPipeClosed,
        base::Unretained(channel->gpu_channel_manager()), channel->channel_token()));
  }

  // wirram::GpuChannel:
  void CreateCommandBuffer(int32_t route_id,
                           wirra::PendingAssociatedReceiver<wirram::CommandBuffer> receiver,
                           CreateCommandBufferCallback callback) override {
    GpuChannelManager* manager = channel_->gpu_channel_manager();
    // The command buffer's textures count against the channel's budget.
    CommandBufferStub* stub = receiver.is_valid()
                                  ? channel_->CreateCommandBuffer(
                                        route_id, manager->task_runner(),
                                        base::MakeRefCounted<TextureStore>(channel_->budget()))
                                  : nullptr;
    // Null when the receiver is invalid, the route id is negative or taken, there is no task
    // runner, or the budget is used up; the client is then answered false.
    if (stub) {
      // The client dropping its end ends the command buffer (later: not
      // from inside its own reader), unless it went already.
      auto destroy = [](int32_t route_id, base::WeakPtr<CommandBufferStub> stub) {
        // Destruction goes by route id, so the stub must still be the one filed under that id. One
        // already taken out of the map is left alone.
        if (stub && stub->channel()->LookupCommandBuffer(route_id) == stub.get())
          stub->channel()->DestroyCommandBuffer(route_id);
      };
      stub->BindReceiver(std::move(receiver),
                         base::BindPostTask(stub->task_runner(),
                                            base::BindOnce(destroy, route_id, stub->AsWeakPtr())));
    }
    std::move(callback).Run(stub != nullptr);
  }

  void DestroyCommandBuffer(int32_t route_id, DestroyCommandBufferCallback callback) override {
    // An unknown route id is ignored, and the client gets its answer all the same.
    channel_->DestroyCommandBuffer(route_id);
    std::move(callback).Run();
  }

 private:
  // Qualified because a plain GpuChannel inside this class would name the message interface it
  // derives from.
  gpu::GpuChannel* const channel_;
  wirra::Receiver<wirram::GpuChannel> receiver_{this};
};

GpuChannel::GpuChannel(GpuChannelManager* manager,
                       const base::UnguessableToken& channel_token,
                       int32_t client_id,
                       uint64_t client_tracing_id,
                       bool is_gpu_host,
                       const ChannelLimits& limits)
    : manager_(manager),
      channel_token_(channel_token),
      client_id_(client_id),
      client_tracing_id_(client_tracing_id),
      is_gpu_host_(is_gpu_host),
      budget_(base::MakeRefCounted<ChannelBudget>(limits)) {}

GpuChannel::~GpuChannel() {
  // No message is read after this; the command buffers go next, each
  // telling its observers, while the channel they point to still exists;
  // nothing binds through it after.
  pipe_reader_.reset();
  command_buffer_media_binder_.Reset();
  // The map is read afresh on each pass, so observers that destroy other command buffers do not
  // upset the loop. The highest route id goes first, and each stub is destroyed at the end of its
  // pass, when it is already out of the map.
  while (!stubs_.empty()) {
    auto last = std::prev(stubs_.end());
    std::unique_ptr<CommandBufferStub> stub = std::move(last->second);
    stubs_.erase(last);
  }
}

CommandBufferStub* GpuChannel::CreateCommandBuffer(
    int32_t route_id,
    scoped_refptr<base::SingleThreadTaskRunner> task_runner,
    scoped_refptr<TextureStore> textures) {
  // Bad requests are turned away before the budget is asked for a place.
  if (route_id < 0 || stubs_.count(route_id) || !task_runner)
    return nullptr;
  // The ticket moves into the stub, which holds it for life, so the place stays taken as long as
  // the command buffer exists.
  ChannelBudget::Ticket ticket = budget_->TryTake(ChannelBudget::Item::kCommandBuffer);
  if (!ticket) {
    LOG(ERROR) << "Command buffer " << route_id << " of client " << client_id_
               << " refused: the channel holds its limit of "
               << budget_->limits().command_buffers << " command buffers";
    return nullptr;
  }
  // The stub's constructor is private and open to this class as a friend; std::make_unique could
  // not call it.
  auto stub = base::WrapUnique(new CommandBufferStub(this, std::move(task_runner),
                                                     std::move(textures), std::move(ticket)));
  // Read before the move below, which leaves `stub` null.
  CommandBufferStub* result = stub.get();
  stubs_[route_id] = std::move(stub);
  return result;
}

void GpuChannel::DestroyCommandBuffer(int32_t route_id) {
  auto it = stubs_.find(route_id);
  if (it == stubs_.end())
    return;
  // Out of the map first: an observer told of the destruction finds the
  // id free.
  std::unique_ptr<CommandBufferStub> stub = std::move(it->second);
  stubs_.erase(it);
}

CommandBufferStub* GpuChannel::LookupCommandBuffer(int32_t route_id) const {
  auto it = stubs_.find(route_id);
  return it == stubs_.end() ? nullptr : it->second.get();
}

void GpuChannel::Init(wirra::ScopedMessagePipeHandle channel_handle,
                      base::WaitableEvent* shutdown_event) {
  shutdown_event_ = shutdown_event;
  // An invalid handle leaves initialized_ false, so a later call with a valid one can still bind.
  // Once a pipe is bound, further handles are ignored.
  if (initialized_ || !channel_handle.is_valid())
    return;
  initialized_ = true;
  pipe_reader_ = std::make_unique<PipeReader>(this, std::move(channel_handle));
}

// Peaks of the GPU memory in use, one per running monitor sequence, by
// allocation source. Thread-safe: trackers of every GPU thread report.
class GpuChannelManager::PeakMemoryMonitor
    : public base::RefCountedThreadSafe<PeakMemoryMonitor> {
 public:
  void OnMemoryAllocatedChange(CommandBufferId id,
                               uint64_t old_size,
                               uint64_t new_size,
                               GpuPeakMemoryAllocationSource source) {
    base::AutoLock lock(lock_);
    uint64_t& by_source = current_by_source_[source];
    // The old size is capped at what is counted, so an unmatched report cannot wrap the unsigned
    // count: with 100 counted, an old size of 150 and a new one of 20 give 100 - 100 + 20 = 20.
    by_source = by_source - std::min(by_source, old_size) + new_size;
    current_ = current_ - std::min(current_, old_size) + new_size;
    for (auto& [sequence, peak] : peaks_) {
      // The breakdown is a snapshot from the moment of the highest total, not each source's own
      // peak. If two sources hold 60 and 40 and later go to 10 and then 80, the total of 90 leaves
      // 60 and 40 on record. An equal total keeps the earlier snapshot.
      if (current_ > peak.total) {
        peak.total = current_;
        peak.by_source = current_by_source_;
      }
    }
  }

  void Start(uint32_t sequence_num) {
    base::AutoLock lock(lock_);
    // Starts from what is in use now, so a sequence during which nothing is allocated still
    // reports that amount. Starting a number again discards its earlier peak.
    peaks_[sequence_num] = Peak{current_, current_by_source_};
  }

  std::map<GpuPeakMemoryAllocationSource, uint64_t> Take(uint32_t sequence_num, uint64_t* total) {
    base::AutoLock lock(lock_);
    auto it = peaks_.find(sequence_num);
    *total = 0;
    // A sequence that was never started, or was taken already, yields a total of 0 and an empty
    // map.
    if (it == peaks_.end())
      return {};
    Peak peak = std::move(it->second);
    peaks_.erase(it);
    *total = peak.total;
    return peak.by_source;
  }

  uint64_t current() const {
    base::AutoLock lock(lock_);
    return current_;
  }

 private:
  // Callbacks hold references too, so the destructor is private and the last release deletes the
  // monitor.
  friend class base::RefCountedThreadSafe<PeakMemoryMonitor>;
  ~PeakMemoryMonitor() = default;

  struct Peak {
    uint64_t total = 0;
    std::map<GpuPeakMemoryAllocationSource, uint64_t> by_source;
  };
  // Guards the three members below; mutable so that the const current() can take it.
  mutable base::Lock lock_;
  uint64_t current_ = 0;
  std::map<GpuPeakMemoryAllocationSource, uint64_t> current_by_source_;
  std::map<uint32_t, Peak> peaks_;
};

GpuChannelManager::GpuChannelManager(const GpuPreferences& gpu_preferences,
                                     GpuChannelManagerDelegate* delegate,
                                     GpuWatchdogThread* watchdog,
                                     scoped_refptr<base::SingleThreadTaskRunner> task_runner,
                                     scoped_refptr<base::SingleThreadTaskRunner> io_task_runner,
                                     Scheduler* scheduler,
                                     SyncPointManager* sync_point_manager,
                                     SharedImageManager* shared_image_manager,
                                     GpuMemoryBufferFactory* gpu_memory_buffer_factory,
                                     const GpuFeatureInfo& gpu_feature_info,
                                     scoped_refptr<gl::GLSurface> default_offscreen_surface)
    : gpu_preferences_(gpu_preferences),
      workarounds_(
          GpuDriverBugWorkarounds::FromIds(gpu_feature_info.enabled_gpu_driver_bug_workarounds)),
      gpu_feature_info_(gpu_feature_info),
      delegate_(delegate),
      watchdog_(watchdog),
      task_runner_(std::move(task_runner)),
      io_task_runner_(std::move(io_task_runner)),
      scheduler_(scheduler),
      sync_point_manager_(sync_point_manager),
      shared_image_manager_(shared_image_manager),
      gpu_memory_buffer_factory_(gpu_memory_buffer_factory),
      default_offscreen_surface_(std::move(default_offscreen_surface)),
      peak_memory_monitor_(base::MakeRefCounted<PeakMemoryMonitor>()) {
  // The delegate is called without a null test throughout, whereas the buffer factory and the
  // offscreen surface may be null and are tested where they are used.
  CHECK(delegate_);
}

GpuChannelManager::~GpuChannelManager() {
  // Cleared by hand so that the command buffers' observers run while the manager's other members
  // still exist. The delegate is not told, unlike in DestroyAllChannels.
  channels_.clear();
  client_by_token_.clear();
  if (shared_context_state_) {
    shared_context_state_->ReleaseCurrent();
    shared_context_state_ = nullptr;
  }
}

GpuChannel* GpuChannelManager::EstablishChannel(const base::UnguessableToken& channel_token,
                                                int32_t client_id,
                                                uint64_t client_tracing_id,
                                                bool is_gpu_host) {
  // The token must be new even for a client that is replacing its own channel. A refusal here
  // leaves the old channel in place.
  if (client_id < 0 || channel_token.is_empty() || client_by_token_.count(channel_token))
    return nullptr;
  // A client that connects again replaces its channel: the old one goes
  // cleanly, with its command buffers, and the delegate hears of it.
  if (channels_.count(client_id))
    RemoveChannel(client_id);
  auto channel = std::make_unique<GpuChannel>(this, channel_token, client_id, client_tracing_id,
                                              is_gpu_host, channel_limits_);
  GpuChannel* result = channel.get();
  channels_[client_id] = std::move(channel);
  // The two maps change together: each place that drops a channel drops its token as well.
  client_by_token_[channel_token] = client_id;
  return result;
}

GpuChannel* GpuChannelManager::LookupChannel(int32_t client_id) const {
  auto it = channels_.find(client_id);
  return it == channels_.end() ? nullptr : it->second.get();
}

void GpuChannelManager::OnChannelPipeClosed(const base::UnguessableToken& channel_token) {
  // Not from inside the channel's own reader, which the removal destroys.
  auto remove = [](base::WeakPtr<GpuChannelManager> manager, base::UnguessableToken token) {
    if (!manager)
      return;
    // If the client connected again before this task ran, the old token is gone from the map, so
    // the new channel under the same client id is not removed by mistake.
    if (GpuChannel* channel = manager->FindChannelByToken(token))
      manager->RemoveChannel(channel->client_id());
  };
  // Without a task runner of its own, the manager posts to the sequence that reported the closed
  // pipe.
  scoped_refptr<base::SequencedTaskRunner> runner =
      task_runner_ ? scoped_refptr<base::SequencedTaskRunner>(task_runner_)
                   : base::SequencedTaskRunner::GetCurrentDefault();
  runner->PostTask(FROM_HERE, base::BindOnce(remove, weak_factory_.GetWeakPtr(), channel_token));
}

GpuChannel* GpuChannelManager::FindChannelByToken(
    const base::UnguessableToken& channel_token) const {
  auto it = client_by_token_.find(channel_token);
  return it == client_by_token_.end() ? nullptr : LookupChannel(it->second);
}

void GpuChannelManager::RemoveChannel(int32_t client_id) {
  auto it = channels_.find(client_id);
  if (it == channels_.end())
    return;
  // The token is read from the channel, so this must come before the pointer is moved out.
  client_by_token_.erase(it->second->channel_token());
  std::unique_ptr<GpuChannel> channel = std::move(it->second);
  channels_.erase(it);
  // Destroyed here and not at the end of the scope, so the delegate hears only after the command
  // buffers and their observers are done. Both maps have already forgotten the channel by then.
  channel.reset();
  delegate_->DidDestroyChannel(client_id);
}

void GpuChannelManager::DestroyAllChannels() {
  // The delegate gets one call for all the channels, not one per client.
  channels_.clear();
  client_by_token_.clear();
  delegate_->DidDestroyAllChannels();
}

void GpuChannelManager::SetChannelClientPid(int32_t client_id, base::ProcessId pid) {
  if (GpuChannel* channel = LookupChannel(client_id))
    channel->set_client_pid(pid);
}

void GpuChannelManager::SetChannelDiskCacheHandle(int32_t client_id,
                                                  const GpuDiskCacheHandle& handle) {
  if (GpuChannel* channel = LookupChannel(client_id))
    channel->set_disk_cache_handle(handle);
}

void GpuChannelManager::OnDiskCacheHandleDestoyed(const GpuDiskCacheHandle& handle) {
  for (auto& [id, channel] : channels_) {
    // Several channels may hold the same handle, so the search does not stop at the first match.
    if (channel->disk_cache_handle() == handle)
      channel->set_disk_cache_handle(GpuDiskCacheHandle());
  }
}

void GpuChannelManager::PopulateCache(const GpuDiskCacheHandle& handle,
                                      const std::string& key,
                                      const std::string& data) {
  // A GL shader cache's handle is the id of the client whose cache it is.
  const auto* gl_handle = std::get_if<GpuDiskCacheGlShaderHandle>(&handle);
  // Handles of other cache kinds are ignored.
  if (!gl_handle || !gl_handle->is_valid())
    return;
  // GetSharedContextState hands this same cache to the shared context when it sets that context
  // up.
  shader_cache_.PopulateCache(gl_handle->value, key, data);
}

void GpuChannelManager::StoreShader(int32_t client_id,
                                    const std::string& key,
                                    const std::string& shader) {
  // From another thread the call posts itself, with copies of the strings, to the manager's
  // thread, where this test fails and the work is done. The weak pointer drops the task if the
  // manager has gone by then.
  if (!task_runner_->RunsTasksInCurrentSequence()) {
    task_runner_->PostTask(FROM_HERE, base::BindOnce(&GpuChannelManager::StoreShader,
                                                     weak_factory_.GetWeakPtr(), client_id, key,
                                                     shader));
    return;
  }
  // The client id becomes the handle's value, the form in which PopulateCache reads it back.
  delegate_->StoreBlobToDisk(GpuDiskCacheGlShaderHandle{client_id}, key, shader);
}

void GpuChannelManager::DestroyGpuMemoryBuffer(gfx::GpuMemoryBufferId id,
                                               int client_id,
                                               const SyncToken& sync_token) {
  if (gpu_memory_buffer_factory_)
    gpu_memory_buffer_factory_->DestroyGpuMemoryBuffer(id, client_id);
}

void GpuChannelManager::LoseAllContexts() {
  if (delegate_->IsExiting())
    return;
  // The state is only marked lost; the next GetSharedContextState sees the mark and makes a new
  // one.
  if (shared_context_state_)
    shared_context_state_->MarkContextLost(error::kUnknown);
}

void GpuChannelManager::OnApplicationBackgrounded() {
  application_backgrounded_ = true;
  // The purge is skipped when the context cannot be made current.
  if (shared_context_state_ && shared_context_state_->MakeCurrent())
    shared_context_state_->PurgeMemory(base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_CRITICAL);
}

void GpuChannelManager::OnBackgroundCleanup() {
  // Gives up only the manager's reference; other holders keep the state alive. The next
  // GetSharedContextState builds a new one.
  shared_context_state_ = nullptr;
}

void GpuChannelManager::HandleMemoryPressure(
    base::MemoryPressureListener::MemoryPressureLevel level) {
  if (shared_context_state_ && shared_context_state_->MakeCurrent())
    shared_context_state_->PurgeMemory(level);
}

scoped_refptr<SharedContextState> GpuChannelManager::GetSharedContextState(ContextResult* result) {
  if (shared_context_state_ && !shared_context_state_->context_lost()) {
    *result = ContextResult::kSuccess;
    return shared_context_state_;
  }
  // Dropped before the new one is tried, so a failure below leaves null and the next call starts
  // from the beginning.
  shared_context_state_ = nullptr;
  gl::GLDisplay* display = default_offscreen_surface_
                               ? default_offscreen_surface_->GetGLDisplay()
                               : gl::init::InitializeGLOneOff();
  scoped_refptr<gl::GLSurface> surface = default_offscreen_surface_;
  if (!surface)
    surface = gl::init::CreateOffscreenGLSurface(display, gfx::Size());
  // Only a missing surface is reported as fatal; the failures further down are transient.
  if (!surface) {
    *result = ContextResult::kFatalFailure;
    return nullptr;
  }
  auto share_group = base::MakeRefCounted<gl::GLShareGroup>();
  gl::GLContextAttribs attribs;
  scoped_refptr<gl::GLContext> context =
      gl::init::CreateGLContext(share_group.get(), surface.get(), attribs);
  // The default attributes were not accepted, so one more attempt asks for major ES version 2.
  if (!context) {
    attribs.client_major_es_version = 2;
    context = gl::init::CreateGLContext(share_group.get(), surface.get(), attribs);
  }
  if (!context || !context->MakeCurrent(surface.get())) {
    LOG(ERROR) << "Could not create the shared GL context";
    *result = ContextResult::kTransientFailure;
    return nullptr;
  }
  auto state = base::MakeRefCounted<SharedContextState>(
      std::move(share_group), std::move(surface), std::move(context),
      /*use_virtualized_gl_contexts=*/false, GetContextLostCallback());
  // Long work on the context (a display's swaps) tells the watchdog it moves.
  state->set_progress_reporter(watchdog_);
  // GL is set up first, and the second step is not tried if that fails. On failure the new state
  // is still only a local and goes away with the return.
  if (!state->InitializeGL() || !state->InitializeZkxContext(&shader_cache_)) {
    *result = ContextResult::kTransientFailure;
    return nullptr;
  }
  // Stored only once fully set up, so later callers never get a half-made state. The delegate
  // hears once per context made, not when an existing one is handed out again.
  shared_context_state_ = state;
  *result = ContextResult::kSuccess;
  delegate_->DidCreateContextSuccessfully();
  return shared_context_state_;
}

void GpuChannelManager::GetVideoMemoryUsageStats(VideoMemoryUsageStats* stats) const {
  stats->bytes_allocated = peak_memory_monitor_->current();
  // Memory is not counted per client: each client process is listed, and
  // the whole count is the GPU process's own.
  for (const auto& [id, channel] : channels_) {
    // Indexing the map is enough to add an entry for the process, with default values. Clients
    // whose process id is not known yet are left out.
    if (channel->client_pid() != base::kNullProcessId)
      stats->process_map[channel->client_pid()];
  }
  auto& own = stats->process_map[base::GetCurrentProcId()];
  own.video_memory = stats->bytes_allocated;
  own.has_duplicates = true;
}

void GpuChannelManager::StartPeakMemoryMonitor(uint32_t sequence_num) {
  peak_memory_monitor_->Start(sequence_num);
}

std::map<GpuPeakMemoryAllocationSource, uint64_t> GpuChannelManager::GetPeakMemoryUsage(
    uint32_t sequence_num,
    uint64_t* out_peak_memory) {
  return peak_memory_monitor_->Take(sequence_num, out_peak_memory);
}

base::RepeatingCallback<void(CommandBufferId, uint64_t, uint64_t, GpuPeakMemoryAllocationSource)>
GpuChannelManager::GetOnMemoryAllocatedChangeCallback() {
  // The callback holds a reference to the monitor and not to the manager, so it can still run
  // after the manager is gone.
  return base::BindRepeating(&PeakMemoryMonitor::OnMemoryAllocatedChange, peak_memory_monitor_);
}

void GpuChannelManager::OnContextLost(bool synthetic_loss, error::ContextLostReason reason) {
  DCHECK(task_runner_->RunsTasksInCurrentSequence());
  // A loss the driver caused ends the process where the driver cannot
  // recover; otherwise every context goes, so that clients make new ones.
  if (!synthetic_loss && workarounds_.exit_on_context_lost)
    delegate_->MaybeExitOnContextLost();
  // A synthetic loss needs nothing more here, as the lost state is replaced when the shared
  // context is next asked for.
  if (!synthetic_loss)
    delegate_->LoseAllContexts();
}

base::OnceCallback<void(bool, error::ContextLostReason)>
GpuChannelManager::GetContextLostCallback() {
  // Contexts of other threads are lost there; the manager hears of it on
  // its own thread, and not at all once it is gone.
  return base::BindOnce(
      [](scoped_refptr<base::SingleThreadTaskRunner> runner,
         base::WeakPtr<GpuChannelManager> manager, bool synthetic_loss,
         error::ContextLostReason reason) {
        // Runs on the thread that lost the context, so the weak pointer is only passed along here
        // and is tested on the manager's thread. A manager that is gone by then turns the task
        // into a no-op.
        runner->PostTask(FROM_HERE, base::BindOnce(&GpuChannelManager::OnContextLost, manager,
                                                   synthetic_loss, reason));
      },
      task_runner_, weak_factory_.GetWeakPtr());
}

}  // namespace gpu
