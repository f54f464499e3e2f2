/*
 * Connects a client's decoder interface, bound on the IO thread, to a platform accelerator driven
 * on the main thread. Requests arrive at IoReceiver, hop to the main thread and reach the
 * accelerator; its notifications return through CallClient to the client remote on the IO thread.
 * Flush and reset replies wait in queues until the accelerator reports completion. Teardown
 * crosses both threads: OnWillDestroyStub drops the stub and the accelerator, the IO side closes
 * its endpoints, and a last main-thread task deletes the decoder.
 */
#include "media/gpu/ipc/service/gpu_video_decode_accelerator.h"

#include <set>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread_restrictions.h"
#include "gpu/ipc/service/gpu_channel_manager.h"
#include "media/base/video_codecs.h"
#include "wirra/public/cpp/bindings/associated_receiver.h"
#include "wirra/public/cpp/bindings/associated_remote.h"

namespace media {

namespace {
// Standard OpenGL enum values. The two targets decide in AssignPictureBuffers whether a client
// texture is redefined or has to match already.
constexpr uint32_t kGlRgba = 0x1908;
constexpr uint32_t kTextureExternalOes = 0x8D65;
constexpr uint32_t kTextureRectangleArb = 0x84F5;

// Null when the stub or its channel is gone; Initialize then falls back to default preferences and
// workarounds.
const gpu::GpuChannelManager* ManagerOf(gpu::CommandBufferStub* stub) {
  return stub && stub->channel() ? stub->channel()->gpu_channel_manager() : nullptr;
}
}  // namespace

// The IO-thread side: the decoder interface's receiver and the client
// remote. Every call hops to the main thread; the decoder pointer is
// cleared (IO thread) before the decoder is deleted (main thread).
class GpuVideoDecodeAccelerator::IoReceiver
    : public wirram::GpuAcceleratedVideoDecoder,
      public base::RefCountedThreadSafe<IoReceiver> {
 public:
  // `decoder` is not owned until shutdown: RequestShutdown takes the pointer and posts the
  // deletion.
  IoReceiver(GpuVideoDecodeAccelerator* decoder,
             scoped_refptr<base::SingleThreadTaskRunner> main_task_runner)
      : decoder_(decoder), main_task_runner_(std::move(main_task_runner)) {}

  void Bind(wirra::PendingAssociatedReceiver<wirram::GpuAcceleratedVideoDecoder> receiver,
            wirra::PendingAssociatedRemote<wirram::GpuAcceleratedVideoDecoderClient> client,
            base::WaitableEvent* bound) {
    client_ = std::make_unique<wirra::AssociatedRemote<wirram::GpuAcceleratedVideoDecoderClient>>(
        std::move(client));
    receiver_ = std::make_unique<wirra::AssociatedReceiver<wirram::GpuAcceleratedVideoDecoder>>(
        this, std::move(receiver));
    receiver_->set_disconnect_handler(
        base::BindOnce(&IoReceiver::OnDisconnect, base::Unretained(this)));
    // Must stay last: the event lives on the stack of Initialize, which may return as soon as it
    // is signalled.
    bound->Signal();
  }

  // Runs on the IO thread. A call that was queued before shutdown but arrives after it finds
  // client_ empty and is dropped.
  void CallClient(ClientCall call) {
    if (client_ && client_->is_bound())
      std::move(call).Run(client_->get());
  }

  // Posts `task` for the decoder to the main thread unless shut down.
  template <typename Method, typename... Args>
  void Post(Method method, Args&&... args) {
    if (!decoder_)
      return;
    // The unretained pointer stays valid because the deletion is itself a task on this runner,
    // posted from the IO thread after decoder_ is cleared. A Decode posted just before shutdown
    // therefore still runs on a live object.
    main_task_runner_->PostTask(FROM_HERE, base::BindOnce(method, base::Unretained(decoder_),
                                                          std::forward<Args>(args)...));
  }

  // wirram::GpuAcceleratedVideoDecoder:
  void Decode(BitstreamBuffer buffer) override {
    Post(&GpuVideoDecodeAccelerator::Decode, std::move(buffer));
  }
  void AssignPictureBuffers(std::vector<wirram::PictureBufferAssignmentPtr> list) override {
    Post(&GpuVideoDecodeAccelerator::AssignPictureBuffers, std::move(list));
  }
  void ReusePictureBuffer(int32_t id) override {
    Post(&GpuVideoDecodeAccelerator::ReusePictureBuffer, id);
  }
  void Flush(FlushCallback callback) override {
    Post(&GpuVideoDecodeAccelerator::OnFlush, OnIo(std::move(callback)));
  }
  void Reset(ResetCallback callback) override {
    Post(&GpuVideoDecodeAccelerator::OnReset, OnIo(std::move(callback)));
  }
  void SetOverlayInfo(const OverlayInfo& info) override {
    Post(&GpuVideoDecodeAccelerator::SetOverlayInfo, info);
  }

  // A client that hangs up is handled like a lost stub: this hops to the main thread, which asks
  // for RequestShutdown back on the IO thread, which posts the deletion to the main thread. The
  // argument is ignored there.
  void OnDisconnect() { Post(&GpuVideoDecodeAccelerator::OnWillDestroyStub, false); }

  void RequestShutdown() {
    // Closing the endpoints first stops further requests and client calls. Both a disconnect and
    // the stub's destruction can lead here; the second time decoder_ is already null, so the
    // decoder is deleted once.
    receiver_.reset();
    client_.reset();
    if (!decoder_)
      return;
    GpuVideoDecodeAccelerator* decoder = std::exchange(decoder_, nullptr);
    // After every task posted for the decoder before.
    main_task_runner_->PostTask(FROM_HERE, base::BindOnce(
                                               [](GpuVideoDecodeAccelerator* d) { delete d; },
                                               base::Unretained(decoder)));
  }

 private:
  friend class base::RefCountedThreadSafe<IoReceiver>;
  ~IoReceiver() override = default;

  // A reply that runs on this thread whichever thread runs it.
  base::OnceClosure OnIo(base::OnceClosure reply) {
    // Has to be called on the IO thread, since the current runner is captured here, not when the
    // reply runs. The main thread can then run the result directly and the real reply still
    // executes on IO.
    return base::BindOnce(
        [](scoped_refptr<base::SingleThreadTaskRunner> io, base::OnceClosure reply) {
          io->PostTask(FROM_HERE, std::move(reply));
        },
        base::SingleThreadTaskRunner::GetCurrentDefault(), std::move(reply));
  }

  GpuVideoDecodeAccelerator* decoder_;
  const scoped_refptr<base::SingleThreadTaskRunner> main_task_runner_;
  std::unique_ptr<wirra::AssociatedReceiver<wirram::GpuAcceleratedVideoDecoder>> receiver_;
  std::unique_ptr<wirra::AssociatedRemote<wirram::GpuAcceleratedVideoDecoderClient>> client_;
};

GpuVideoDecodeAccelerator::GpuVideoDecodeAccelerator(
    gpu::CommandBufferStub* stub,
    scoped_refptr<base::SingleThreadTaskRunner> io_task_runner,
    PlatformDecodeAccelerators accelerators,
    DecoderHook decoder_hook)
    : accelerators_(std::move(accelerators)),
      stub_(stub),
      main_task_runner_(base::SingleThreadTaskRunner::GetCurrentDefault()),
      io_task_runner_(std::move(io_task_runner)),
      decoder_hook_(std::move(decoder_hook)) {
  // The accelerator's GL callbacks hold the stub weakly: after the stub is gone, making the
  // context current reports false and the texture store is null.
  base::WeakPtr<gpu::CommandBufferStub> weak_stub = stub->AsWeakPtr();
  gl_client_.make_context_current = base::BindRepeating(
      [](base::WeakPtr<gpu::CommandBufferStub> s) { return !!s; }, weak_stub);
  gl_client_.get_context_group = base::BindRepeating(
      [](base::WeakPtr<gpu::CommandBufferStub> s) -> gpu::TextureStore* {
        return s ? s->texture_store() : nullptr;
      },
      weak_stub);
  stub_->AddDestructionObserver(this);
}

GpuVideoDecodeAccelerator::~GpuVideoDecodeAccelerator() {
  // Reached after OnWillDestroyStub or from DestroyUninitialized; both have removed the stub
  // observer by then, so that isn't repeated here.
  uncleared_textures_.clear();
  // The replies belong to the IO thread: they are dropped there, unrun.
  auto drop_on_io = [this](base::OnceClosure reply) {
    io_task_runner_->PostTask(FROM_HERE, base::BindOnce([](base::OnceClosure) {}, std::move(reply)));
  };
  for (PendingReset& reset : pending_resets_) {
    drop_on_io(std::move(reset.done));
    for (base::OnceClosure& flush : reset.aborted_flushes)
      drop_on_io(std::move(flush));
  }
  for (base::OnceClosure& reply : pending_flushes_)
    drop_on_io(std::move(reply));
  accelerator_.reset();
}

// static
VideoDecodeAccelerator::Capabilities GpuVideoDecodeAccelerator::GetCapabilities(
    const PlatformDecodeAccelerators& accelerators,
    const gpu::GpuPreferences& preferences,
    const gpu::GpuDriverBugWorkarounds& workarounds) {
  if (!accelerators.get_capabilities)
    return VideoDecodeAccelerator::Capabilities();
  return accelerators.get_capabilities.Run(preferences, workarounds);
}

bool GpuVideoDecodeAccelerator::Initialize(
    const VideoDecodeAccelerator::Config& config,
    wirra::PendingAssociatedReceiver<wirram::GpuAcceleratedVideoDecoder> receiver,
    wirra::PendingAssociatedRemote<wirram::GpuAcceleratedVideoDecoderClient> client) {
  // Each decoder holds an accelerator of its own: a channel has a limit.
  if (gpu::GpuChannel* channel = stub_->channel()) {
    // Taken before the factory and the accelerator exist, so a refused decoder costs neither. A
    // stub without a channel has no budget to ask.
    ticket_ = channel->budget()->TryTake(gpu::ChannelBudget::Item::kDecoder);
    if (!ticket_) {
      LOG(ERROR) << "Decoder refused: the channel of client " << channel->client_id()
                 << " holds its limit of " << channel->budget()->limits().decoders
                 << " decoders";
      return false;
    }
  }
  std::unique_ptr<PlatformDecodeAcceleratorFactory> factory;
  if (accelerators_.create_factory)
    factory = accelerators_.create_factory.Run(gl_client_);
  if (!factory) {
    LOG(ERROR) << "Failed creating the VDA factory";
    return false;
  }
  // Only the mode in which the accelerator asks for picture buffers through ProvidePictureBuffers
  // is served.
  if (config.output_mode != VideoDecodeAccelerator::OutputMode::kAllocate)
    return false;
  const gpu::GpuChannelManager* manager = ManagerOf(stub_);
  accelerator_ = factory->CreateVDA(
      this, config, manager ? manager->gpu_driver_bug_workarounds() : gpu::GpuDriverBugWorkarounds(),
      manager ? manager->gpu_preferences() : gpu::GpuPreferences(), nullptr);
  if (!accelerator_) {
    LOG(ERROR) << "HW video decode not available for profile " << GetProfileName(config.profile);
    return false;
  }
  // Decoding is never offered on the IO thread: every decode reaches the
  // accelerator on this thread, so none can race its destruction.
  receiver_ = base::MakeRefCounted<IoReceiver>(this, stub_->task_runner());
  base::WaitableEvent bound;
  if (!io_task_runner_->PostTask(FROM_HERE, base::BindOnce(&IoReceiver::Bind, receiver_,
                                                           std::move(receiver), std::move(client),
                                                           base::Unretained(&bound)))) {
    // DestroyUninitialized requires receiver_ to be null, so it is cleared when the bind task
    // can't be posted.
    receiver_.reset();
    return false;
  }
  [[maybe_unused]] base::ScopedAllowBaseSyncPrimitives allow_wait;
  // Blocks until both endpoints are bound on the IO thread, which also keeps `bound` alive for as
  // long as Bind uses it. The scoped object above permits this wait where blocking is otherwise
  // disallowed.
  bound.Wait();
  return true;
}

void GpuVideoDecodeAccelerator::DestroyUninitialized() {
  // Deleting directly is only possible while no IO-side object holds this pointer; with a
  // receiver, a task already posted for the decoder would run on freed memory.
  CHECK(!receiver_);
  if (stub_)
    stub_->RemoveDestructionObserver(this);
  delete this;
}

// May be called after teardown has begun: the task holds a reference to the receiver, which
// discards the call once its remote is closed.
void GpuVideoDecodeAccelerator::CallClient(ClientCall call) {
  if (!receiver_)
    return;
  io_task_runner_->PostTask(FROM_HERE, base::BindOnce(&IoReceiver::CallClient, receiver_,
                                                      std::move(call)));
}

void GpuVideoDecodeAccelerator::Decode(BitstreamBuffer buffer) {
  if (!accelerator_)
    return;
  // A zero-length packet carries no memory; the accelerator ends it.
  scoped_refptr<DecoderBuffer> data = buffer.size() == 0
                                          ? base::MakeRefCounted<DecoderBuffer>(0)
                                          : buffer.ToDecoderBuffer(0, buffer.size());
  // A non-empty buffer whose memory can't be turned into a DecoderBuffer is reported to the client
  // and never reaches the accelerator.
  if (!data) {
    NotifyError(VideoDecodeAccelerator::INVALID_ARGUMENT);
    return;
  }
  data->set_timestamp(buffer.presentation_timestamp());
  accelerator_->Decode(std::move(data), buffer.id());
}

void GpuVideoDecodeAccelerator::AssignPictureBuffers(
    std::vector<wirram::PictureBufferAssignmentPtr> assignments) {
  // The first loop only validates and fills local containers, so a bad assignment anywhere in the
  // list leaves the textures and uncleared_textures_ untouched. The second changes the textures,
  // and the accelerator sees the buffers last.
  if (!accelerator_ || !stub_)
    return;
  gpu::TextureStore* textures = stub_->texture_store();
  const bool redefined =
      texture_target_ == kTextureExternalOes || texture_target_ == kTextureRectangleArb;
  // What the accelerator writes: samples of its surface format's size.
  const uint32_t surface_format = accelerator_->GetSurfaceInternalFormat();
  // A result of 0 refuses every texture that isn't redefined, because its texel size can't be
  // matched.
  const int texel_bytes = gpu::TextureStore::BytesPerTexel(surface_format);
  std::vector<PictureBuffer> buffers;
  std::map<int32_t, std::vector<uint32_t>> kept;
  // A texture in two buffers, or in two planes of one, would be decoded
  // into while the client holds a picture in it.
  std::set<uint32_t> taken;
  for (const auto& a : assignments) {
    if (a->buffer_id < 0 || a->texture_ids.size() != textures_per_buffer_) {
      NotifyError(VideoDecodeAccelerator::INVALID_ARGUMENT);
      return;
    }
    std::vector<uint32_t> service_ids;
    for (uint32_t client_id : a->texture_ids) {
      const uint32_t service_id = stub_->GetServiceTextureId(client_id);
      std::optional<gpu::TextureStore::Texture> texture =
          service_id && textures ? textures->Get(service_id) : std::nullopt;
      // The check uses service ids, so two client ids that name one texture also collide: if
      // buffers 1 and 2 both resolve to service id 7, the second insert fails and the call is
      // refused. An unknown client id or a missing texture store leaves `texture` empty and is
      // refused here too.
      if (!texture || texture->target != texture_target_ || !taken.insert(service_id).second) {
        NotifyError(VideoDecodeAccelerator::INVALID_ARGUMENT);
        return;
      }
      // Level 0 of a texture that is not redefined below keeps its size
      // and the size of its texels: both must be what the accelerator
      // writes into it.
      if (!redefined &&
          (texture->size != texture_dimensions_ || !texel_bytes ||
           gpu::TextureStore::BytesPerTexel(texture->internal_format) != texel_bytes)) {
        NotifyError(VideoDecodeAccelerator::INVALID_ARGUMENT);
        return;
      }
      service_ids.push_back(service_id);
    }
    kept[a->buffer_id] = service_ids;
    buffers.emplace_back(a->buffer_id, texture_dimensions_, std::vector<gfx::Size>(),
                         a->texture_ids, service_ids, texture_target_, pixel_format_);
  }
  // Every assignment passed: only now is anything redefined, and recorded
  // once every redefinition fitted the channel's budget.
  for (const auto& [id, service_ids] : kept) {
    for (uint32_t service_id : service_ids) {
      // Stays true when nothing needs redefining. External and rectangle textures become RGBA at
      // the current dimensions; others take the accelerator's surface format, unless that is RGBA
      // already, in which case the texture is left as the client defined it.
      bool ok = true;
      if (redefined)
        ok = textures->SetLevel(service_id, kGlRgba, texture_dimensions_);
      else if (surface_format != kGlRgba)
        ok = textures->SetLevel(service_id, surface_format, texture_dimensions_);
      if (!ok) {
        LOG(ERROR) << "Picture buffer textures of " << texture_dimensions_.ToString()
                   << " refused: past the channel's limit";
        NotifyError(VideoDecodeAccelerator::PLATFORM_FAILURE);
        return;
      }
    }
  }
  for (const auto& [id, service_ids] : kept)
    uncleared_textures_[id] = service_ids;
  // Comes after the textures are recorded, so that a picture reported from inside this call
  // already finds its entry in uncleared_textures_.
  accelerator_->AssignPictureBuffers(buffers);
}

void GpuVideoDecodeAccelerator::ReusePictureBuffer(int32_t id) {
  if (accelerator_)
    accelerator_->ReusePictureBuffer(id);
}

void GpuVideoDecodeAccelerator::OnFlush(base::OnceClosure done) {
  // Queued before Flush so that a completion reported from within that call finds its reply.
  // Without an accelerator the reply stays queued until the destructor drops it.
  pending_flushes_.push_back(std::move(done));
  if (accelerator_)
    accelerator_->Flush();
}

void GpuVideoDecodeAccelerator::OnReset(base::OnceClosure done) {
  // A reset ends the flushes asked before it: they are answered with it.
  PendingReset reset;
  reset.done = std::move(done);
  // With flushes A and B pending, both move into this reset and pending_flushes_ starts empty, so
  // a flush asked after the reset is queued apart from them.
  reset.aborted_flushes = std::move(pending_flushes_);
  pending_flushes_.clear();
  pending_resets_.push_back(std::move(reset));
  if (accelerator_)
    accelerator_->Reset();
}

void GpuVideoDecodeAccelerator::SetOverlayInfo(const OverlayInfo& info) {
  if (accelerator_)
    accelerator_->SetOverlayInfo(info);
}

void GpuVideoDecodeAccelerator::NotifyInitializationStatus(const DecoderStatus& status) {
  // Only success or failure crosses to the client; the details of the status stay here.
  const bool ok = status.is_ok();
  CallClient(base::BindOnce(
      [](bool ok, wirram::GpuAcceleratedVideoDecoderClient* c) { c->NotifyInitializationDone(ok); },
      ok));
}

void GpuVideoDecodeAccelerator::ProvidePictureBuffers(uint32_t count,
                                                      VideoPixelFormat format,
                                                      uint32_t textures_per_buffer,
                                                      const gfx::Size& dimensions,
                                                      uint32_t texture_target) {
  // The area is computed in 64 bits because a product such as 65536 by 32768 no longer fits an
  // int32. Refused dimensions return before the members below change, so the previous layout stays
  // in force.
  if (dimensions.width() > kMaxDimension || dimensions.height() > kMaxDimension ||
      static_cast<int64_t>(dimensions.width()) * dimensions.height() > kMaxArea) {
    NotifyError(VideoDecodeAccelerator::PLATFORM_FAILURE);
    return;
  }
  // These values are what AssignPictureBuffers later checks the client's textures against, so they
  // are stored before the client is told to allocate.
  texture_dimensions_ = dimensions;
  textures_per_buffer_ = textures_per_buffer;
  texture_target_ = texture_target;
  pixel_format_ = format;
  CallClient(base::BindOnce(
      [](uint32_t count, VideoPixelFormat format, uint32_t per, gfx::Size size, uint32_t target,
         wirram::GpuAcceleratedVideoDecoderClient* c) {
        c->ProvidePictureBuffers(count, format, per, size, target);
      },
      count, format, textures_per_buffer, dimensions, texture_target));
}

void GpuVideoDecodeAccelerator::DismissPictureBuffer(int32_t id) {
  CallClient(base::BindOnce(
      [](int32_t id, wirram::GpuAcceleratedVideoDecoderClient* c) { c->DismissPictureBuffer(id); },
      id));
  // The entry is already gone if the buffer has shown a picture; erasing is then a no-op.
  uncleared_textures_.erase(id);
}

void GpuVideoDecodeAccelerator::PictureReady(const Picture& picture) {
  // The map and the texture store are touched only on the main thread; a picture reported from
  // another thread is just forwarded.
  if (main_task_runner_->BelongsToCurrentThread()) {
    auto it = uncleared_textures_.find(picture.picture_buffer_id());
    if (it != uncleared_textures_.end()) {
      if (gpu::TextureStore* textures = stub_ ? stub_->texture_store() : nullptr) {
        for (uint32_t service_id : it->second)
          textures->SetCleared(service_id, true);
      }
      // Textures are marked cleared at the first picture in their buffer, before the client hears
      // of it. With the entry removed, later pictures in the same buffer skip this work.
      uncleared_textures_.erase(it);
    }
  }
  auto wire = wirram::Picture::New(picture.picture_buffer_id(), picture.bitstream_buffer_id(),
                                   picture.visible_rect(), picture.color_space(),
                                   picture.allow_overlay(), picture.read_lock_fences_enabled(),
                                   picture.size_changed(), picture.texture_owner(),
                                   picture.wants_promotion_hint());
  CallClient(base::BindOnce(
      [](wirram::PicturePtr p, wirram::GpuAcceleratedVideoDecoderClient* c) {
        c->PictureReady(std::move(p));
      },
      std::move(wire)));
}

void GpuVideoDecodeAccelerator::NotifyEndOfBitstreamBuffer(int32_t id) {
  CallClient(base::BindOnce(
      [](int32_t id, wirram::GpuAcceleratedVideoDecoderClient* c) {
        c->NotifyEndOfBitstreamBuffer(id);
      },
      id));
}

void GpuVideoDecodeAccelerator::NotifyFlushDone() {
  // Completions answer flushes oldest first. A flush that a reset has taken over is no longer
  // queued, so a late completion with an empty queue is ignored.
  if (pending_flushes_.empty())
    return;
  base::OnceClosure done = std::move(pending_flushes_.front());
  pending_flushes_.pop_front();
  std::move(done).Run();
}

void GpuVideoDecodeAccelerator::NotifyResetDone() {
  if (pending_resets_.empty())
    return;
  PendingReset reset = std::move(pending_resets_.front());
  pending_resets_.pop_front();
  // Each reply posts itself to the IO thread, so running the aborted flushes first makes the
  // client see them answered before the reset: flush A, flush B, reset gives replies in that
  // order.
  for (base::OnceClosure& flush : reset.aborted_flushes)
    std::move(flush).Run();
  std::move(reset.done).Run();
}

void GpuVideoDecodeAccelerator::NotifyError(VideoDecodeAccelerator::Error error) {
  // Only informs the client: the decoder and its accelerator stay in place until a disconnect or
  // the stub's destruction.
  CallClient(base::BindOnce(
      [](int32_t e, wirram::GpuAcceleratedVideoDecoderClient* c) { c->NotifyError(e); },
      static_cast<int32_t>(error)));
}

void GpuVideoDecodeAccelerator::OnWillDestroyStub(bool) {
  if (stub_) {
    stub_->RemoveDestructionObserver(this);
    stub_ = nullptr;
  }
  if (receiver_)
    io_task_runner_->PostTask(FROM_HERE, base::BindOnce(&IoReceiver::RequestShutdown, receiver_));
  // The accelerator goes at once, while this object lives on until the IO thread has let go of it.
  // Requests already posted in between find accelerator_ null and do not reach it.
  accelerator_.reset();
}

}  // namespace media
