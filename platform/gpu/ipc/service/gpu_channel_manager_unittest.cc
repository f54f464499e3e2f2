/*
 * Drives a real channel manager, with its scheduler, sync point manager and shared image manager,
 * on a single test thread, and checks what it hands back and what it tells a counting delegate.
 * One group of tests calls the manager directly. Another plays the client: it sends messages down
 * a channel's pipe and pumps the thread, because replies, closed endpoints and channel removal
 * arrive as later tasks. The last test leaves the manager out and steps a watchdog through a
 * hand-moved clock. Counters carry on through a test, so a later check includes the earlier
 * events.
 */
#include "gpu/ipc/service/gpu_channel_manager.h"

#include <atomic>
#include <vector>

#include "base/run_loop.h"
#include "base/test/simple_test_tick_clock.h"
#include "base/test/task_environment.h"
#include "wirra/public/cpp/bindings/associated_remote.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "gpu/ipc/service/command_buffer_stub.h"
#include "gpu/ipc/service/gpu_info_collector.h"
#include "gpu/ipc/service/gpu_watchdog_thread.h"
#include "gpu/scheduler.h"
#include "gpu/shared_image_manager.h"
#include "gpu/sync_point_manager.h"
#include <gtest/gtest.h>

namespace gpu {
namespace {

// Notifications that no test checks are dropped, and the reply given to GetIsolationKey is
// destroyed without being run, so nothing may wait for it. The scheduler can be null here because
// MakeManager passes the manager one directly.
class RecordingDelegate : public GpuChannelManagerDelegate {
 public:
  void LoseAllContexts() override { ++lose_all_contexts; }
  void DidCreateContextSuccessfully() override { ++contexts_created; }
  void DidCreateOffscreenContext(const std::string& url) override {}
  void DidDestroyChannel(int client_id) override { destroyed.push_back(client_id); }
  void DidDestroyAllChannels() override { ++all_destroyed; }
  void DidDestroyOffscreenContext(const std::string& url) override {}
  void DidLoseContext(bool offscreen,
                      error::ContextLostReason reason,
                      const std::string& active_url) override {}
  void StoreBlobToDisk(const GpuDiskCacheHandle& handle,
                       const std::string& key,
                       const std::string& shader) override {}
  void GetIsolationKey(int client_id,
                       const ExecutionContextToken& token,
                       base::OnceCallback<void(const std::string&)> reply) override {}
  void MaybeExitOnContextLost() override { ++exits; }
  bool IsExiting() const override { return exiting; }
  Scheduler* GetGpuScheduler() override { return nullptr; }

  int lose_all_contexts = 0;
  int contexts_created = 0;
  int all_destroyed = 0;
  int exits = 0;
  bool exiting = false;
  // Keeps order and repeats, so that a client removed twice shows as {7, 7}.
  std::vector<int> destroyed;
};

// The manager holds raw pointers to the members here and must go first. It does, as a local of a
// test body or as a member of the derived fixture, since both are destroyed before these base
// members.
class GpuChannelManagerTest : public testing::Test {
 protected:
  // The main and IO runners are the same, so pumping `env_` runs the tasks posted to either. The
  // nulls are the watchdog, the buffer factory and the offscreen surface, which the constructor
  // allows to be missing.
  std::unique_ptr<GpuChannelManager> MakeManager(GpuFeatureInfo feature_info = {}) {
    return std::make_unique<GpuChannelManager>(
        GpuPreferences(), &delegate_, nullptr, env_.GetMainThreadTaskRunner(),
        env_.GetMainThreadTaskRunner(), &scheduler_, &sync_points_, &shared_images_, nullptr,
        feature_info, nullptr);
  }

  base::test::TaskEnvironment env_;
  RecordingDelegate delegate_;
  SyncPointManager sync_points_;
  // Takes the address of `sync_points_`, so it has to stay declared after it.
  Scheduler scheduler_{&sync_points_};
  SharedImageManager shared_images_;
};

TEST_F(GpuChannelManagerTest, ChannelsAreKeyedByClientAndToken) {
  auto manager = MakeManager();
  const auto first_token = base::UnguessableToken::Create();
  // The refusal must not use up the token: the next call establishes client 7 with the same one.
  EXPECT_EQ(manager->EstablishChannel(first_token, -1, 0, false), nullptr);
  GpuChannel* first = manager->EstablishChannel(first_token, 7, 70, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(manager->FindChannelByToken(first_token), first);
  // A token in use is refused, even for another client.
  EXPECT_EQ(manager->EstablishChannel(first_token, 8, 0, false), nullptr);

  // The client connects again: the old channel goes with its command
  // buffers (their observers told), the delegate hears of it, and its old
  // token finds nothing.
  struct Observer : CommandBufferStub::DestructionObserver {
    void OnWillDestroyStub(bool have_context) override { ++told; }
    int told = 0;
  } observer;
  CommandBufferStub* stub = first->CreateCommandBuffer(3, env_.GetMainThreadTaskRunner(), nullptr);
  ASSERT_NE(stub, nullptr);
  EXPECT_EQ(stub->channel(), first);
  EXPECT_EQ(first->CreateCommandBuffer(3, env_.GetMainThreadTaskRunner(), nullptr), nullptr);
  EXPECT_EQ(first->CreateCommandBuffer(-1, env_.GetMainThreadTaskRunner(), nullptr), nullptr);
  // The observer is a local and is held by pointer, so the command buffer has to go before the
  // test body ends; replacing the channel below sees to that.
  stub->AddDestructionObserver(&observer);
  const auto second_token = base::UnguessableToken::Create();
  // From here `first` and `stub` point to destroyed objects, so the checks below go through the
  // tokens, the client id and the observer instead.
  GpuChannel* second = manager->EstablishChannel(second_token, 7, 71, true);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(observer.told, 1);
  EXPECT_EQ(delegate_.destroyed, std::vector<int>{7});
  EXPECT_EQ(manager->FindChannelByToken(first_token), nullptr);
  EXPECT_EQ(manager->FindChannelByToken(second_token), second);
  EXPECT_EQ(manager->LookupChannel(7), second);
  EXPECT_EQ(manager->channel_count(), 1u);

  // No channel has id 9, so the delegate must hear nothing of it: the list below is {7, 7}, one
  // entry for the replaced channel and one for the removed one.
  manager->RemoveChannel(9);
  manager->RemoveChannel(7);
  EXPECT_EQ(delegate_.destroyed, (std::vector<int>{7, 7}));
  EXPECT_EQ(manager->FindChannelByToken(second_token), nullptr);

  manager->EstablishChannel(base::UnguessableToken::Create(), 1, 0, false);
  manager->DestroyAllChannels();
  EXPECT_EQ(manager->channel_count(), 0u);
  EXPECT_EQ(delegate_.all_destroyed, 1);
}

// A client on the channel's pipe: its command buffers, their textures and
// their media requests, as the GPU process's channel reads them.
class GpuChannelPipeTest : public GpuChannelManagerTest {
 protected:
  // The error handler is process-wide and writes through a raw pointer to `bad_messages_`. The
  // destructor puts the previous handler back while that vector still exists; without this, a bad
  // message in a later test would write to freed memory.
  GpuChannelPipeTest() {
    manager_ = MakeManager();
    channel_ = Connect(token_, kClient);
    previous_handler_ = wirra::SetDefaultProcessErrorHandler(base::BindRepeating(
        [](std::vector<std::string>* out, const std::string& error) { out->push_back(error); },
        &bad_messages_));
  }
  ~GpuChannelPipeTest() override { wirra::SetDefaultProcessErrorHandler(previous_handler_); }

  // A channel of |client| under |token|, which |remote_| is then bound to.
  GpuChannel* Connect(const base::UnguessableToken& token, int32_t client) {
    GpuChannel* channel = manager_->EstablishChannel(token, client, 0, false);
    wirra::MessagePipe pipe;
    channel->Init(std::move(pipe.handle0), nullptr);
    // Dropping the old remote closes the previous client's end, so that client's channel is
    // removed once the thread is pumped. A test that connects again therefore loses the fixture's
    // first channel, and `channel_` with it.
    remote_.reset();
    remote_.Bind(wirra::PendingRemote<wirram::GpuChannel>(std::move(pipe.handle1), 0));
    return channel;
  }

  // Turns the asynchronous request into a plain call. Only the reply quits the loop, which is also
  // why pointers to locals can be bound: they stay alive until it has run. Call it while the pipe
  // is open.
  bool Create(int32_t route, wirra::AssociatedRemote<wirram::CommandBuffer>* command_buffer) {
    bool created = false;
    base::RunLoop loop;
    remote_->CreateCommandBuffer(route, command_buffer->BindNewEndpointAndPassReceiver(),
                                 base::BindOnce(
                                     [](bool* out, base::OnceClosure quit, bool ok) {
                                       *out = ok;
                                       std::move(quit).Run();
                                     },
                                     &created, loop.QuitClosure()));
    loop.Run();
    return created;
  }

  // CreateTexture is sent without a reply, so a read on the same command buffer also serves to
  // wait until earlier requests have been handled. An empty result means that the service refused
  // the read.
  std::optional<std::vector<uint8_t>> Read(wirra::AssociatedRemote<wirram::CommandBuffer>& cb,
                                           uint32_t id,
                                           int32_t width,
                                           int32_t height) {
    std::optional<std::vector<uint8_t>> texels;
    base::RunLoop loop;
    cb->ReadTexture(id, width, height,
                    base::BindOnce(
                        [](std::optional<std::vector<uint8_t>>* out, base::OnceClosure quit,
                           const std::optional<std::vector<uint8_t>>& read) {
                          *out = read;
                          std::move(quit).Run();
                        },
                        &texels, loop.QuitClosure()));
    loop.Run();
    return texels;
  }

  static constexpr int32_t kClient = 4;
  const base::UnguessableToken token_ = base::UnguessableToken::Create();
  std::unique_ptr<GpuChannelManager> manager_;
  GpuChannel* channel_ = nullptr;
  wirra::Remote<wirram::GpuChannel> remote_;
  std::vector<std::string> bad_messages_;
  wirra::ProcessErrorCallback previous_handler_;
};

TEST_F(GpuChannelPipeTest, ClientMakesCommandBuffersAndTheirMediaRequestsOverThePipe) {
  std::vector<std::string> bound;
  channel_->set_command_buffer_media_binder(base::BindRepeating(
      [](std::vector<std::string>* bound, GpuChannel* channel, CommandBufferStub* stub,
         wirra::GenericPendingAssociatedReceiver receiver) {
        // A name is recorded only if the request came with the command buffer at route 2 and a
        // usable receiver, so the later check of `bound` covers all three.
        if (stub == channel->LookupCommandBuffer(2) && receiver.is_valid())
          bound->push_back(*receiver.interface_name());
      },
      &bound, channel_));

  wirra::AssociatedRemote<wirram::CommandBuffer> cb;
  ASSERT_TRUE(Create(2, &cb));
  CommandBufferStub* stub = channel_->LookupCommandBuffer(2);
  ASSERT_NE(stub, nullptr);
  // A command buffer made without a texture store has no context group, so this shows that the
  // pipe's path supplies one.
  EXPECT_TRUE(stub->has_context_group());
  // A taken or negative id is refused, and its endpoint closed.
  wirra::AssociatedRemote<wirram::CommandBuffer> taken, negative;
  EXPECT_FALSE(Create(2, &taken));
  EXPECT_FALSE(Create(-1, &negative));
  // The false reply and the closing of the endpoint are separate events; the second is seen only
  // after pumping.
  env_.RunUntilIdle();
  EXPECT_FALSE(taken.is_connected());
  EXPECT_EQ(channel_->command_buffer_count(), 1u);

  // Textures of the command buffer's context, under the client's ids.
  cb->CreateTexture(5, 0x0DE1, 0x1909, 3, 2);
  // A new texture reads as zeros: 3 x 2 texels of one byte each make 6.
  EXPECT_EQ(Read(cb, 5, 3, 2), std::vector<uint8_t>(6, 0));
  // The store is keyed by service ids, not by the client's 5, so a direct write needs the
  // translated id.
  const uint32_t service_id = stub->GetServiceTextureId(5);
  ASSERT_NE(service_id, 0u);
  const uint8_t row[3] = {1, 2, 3};
  stub->texture_store()->Write(service_id, row, 3, 3, 1);
  // Reading 2 x 1 from a row holding 1, 2, 3 gives its first two texels, so a read may be smaller
  // than the texture.
  EXPECT_EQ(Read(cb, 5, 2, 1), (std::vector<uint8_t>{1, 2}));
  // An unknown id and a negative width get an empty answer but leave the pipe open, unlike a bad
  // CreateTexture; `bad_messages_` is still empty further down.
  EXPECT_EQ(Read(cb, 6, 1, 1), std::nullopt);
  EXPECT_EQ(Read(cb, 5, -1, 1), std::nullopt);

  wirra::AssociatedRemote<wirra_base::wirram::NamedAssociatedInterface> named;
  cb->BindMediaReceiver(wirra::GenericPendingAssociatedReceiver(
      "media.Something", named.BindNewEndpointAndPassReceiver().PassHandle()));
  env_.RunUntilIdle();
  EXPECT_EQ(bound, std::vector<std::string>{"media.Something"});

  // Destroyed by message (observers told), and by dropping its remote.
  struct Observer : CommandBufferStub::DestructionObserver {
    void OnWillDestroyStub(bool) override { ++told; }
    int told = 0;
  } observer;
  stub->AddDestructionObserver(&observer);
  base::RunLoop destroyed;
  // The reply is the quit closure itself, so when the loop ends the command buffer is gone and its
  // observer has been told.
  remote_->DestroyCommandBuffer(2, destroyed.QuitClosure());
  destroyed.Run();
  EXPECT_EQ(observer.told, 1);
  EXPECT_EQ(channel_->LookupCommandBuffer(2), nullptr);
  wirra::AssociatedRemote<wirram::CommandBuffer> again;
  // Route 2 can be used again once its command buffer is destroyed. Dropping `again` then closes
  // the endpoint, which destroys the new one without any message.
  ASSERT_TRUE(Create(2, &again));
  again.reset();
  env_.RunUntilIdle();
  EXPECT_EQ(channel_->command_buffer_count(), 0u);
  EXPECT_TRUE(bad_messages_.empty());

  // The client's end going removes the channel, and the delegate hears it.
  remote_.reset();
  env_.RunUntilIdle();
  // `channel_` is dangling by now, so the removal is checked through the manager.
  EXPECT_EQ(manager_->LookupChannel(kClient), nullptr);
  EXPECT_EQ(delegate_.destroyed, std::vector<int>{kClient});
}

TEST_F(GpuChannelPipeTest, BadTextureRequestsCloseTheClientsPipe) {
  struct Case {
    uint32_t id;
    int32_t width, height;
    // The default is a format the store accepts, so the first six cases fail for their id or size
    // alone; the last three keep a valid id and size and vary only this.
    uint32_t format = 0x1909;
  };
  // Id 3 is taken; the largest texture is 8192 wide and high; texels are
  // one byte (not the four of RGBA8 or BGRA8), of a format the store holds.
  const Case cases[] = {{0, 2, 2},         {3, 2, 2},         {4, 0, 2},
                        {4, 2, -1},        {4, 8193, 1},      {4, 1, 8193},
                        {4, 2, 2, 0x8058}, {4, 2, 2, 0x93A1}, {4, 2, 2, 0x1234}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " " << c.width << "x" << c.height << " "
                                    << std::hex << c.format);
    // A bad request closes the whole pipe, so each case needs its own connection. The fresh token
    // makes the last lookup speak of this round's channel and not of an earlier one.
    const auto token = base::UnguessableToken::Create();
    Connect(token, 9);
    wirra::AssociatedRemote<wirram::CommandBuffer> cb;
    ASSERT_TRUE(Create(1, &cb));
    // Takes id 3 with a valid texture, which is what makes the {3, 2, 2} case a duplicate.
    cb->CreateTexture(3, 0x0DE1, 0x1909, 1, 1);
    bad_messages_.clear();
    cb->CreateTexture(c.id, 0x0DE1, c.format, c.width, c.height);
    env_.RunUntilIdle();
    EXPECT_EQ(bad_messages_.size(), 1u);
    EXPECT_FALSE(remote_.is_connected());
    EXPECT_EQ(manager_->FindChannelByToken(token), nullptr);
  }
}

// A client holds no more than its channel's limits: a command buffer past
// them is refused (false, its endpoint closed), a texture past them closes
// the client's pipe; and what the channel held goes back as it goes.
TEST_F(GpuChannelPipeTest, RequestsPastTheChannelsLimitsAreRefused) {
  ChannelLimits limits;
  limits.command_buffers = 2;
  limits.texture_bytes = 1000;
  // Limits reach only channels established afterwards, so this comes before Connect; the fixture's
  // own channel keeps the defaults.
  manager_->set_channel_limits(limits);
  const auto token = base::UnguessableToken::Create();
  GpuChannel* channel = Connect(token, 9);
  // Holding a reference keeps the budget readable after the channel is destroyed, which the last
  // two checks rely on.
  const scoped_refptr<ChannelBudget> budget = channel->budget();
  EXPECT_EQ(budget->limits().command_buffers, 2u);

  wirra::AssociatedRemote<wirram::CommandBuffer> first, second, third;
  ASSERT_TRUE(Create(1, &first));
  ASSERT_TRUE(Create(2, &second));
  EXPECT_FALSE(Create(3, &third));
  env_.RunUntilIdle();
  EXPECT_FALSE(third.is_connected());
  EXPECT_EQ(channel->command_buffer_count(), 2u);
  // A place given back is taken again.
  base::RunLoop destroyed;
  remote_->DestroyCommandBuffer(2, destroyed.QuitClosure());
  destroyed.Run();
  wirra::AssociatedRemote<wirram::CommandBuffer> again;
  // Id 3 was refused above for lack of room; that it works now shows that the refusal did not
  // leave the id taken.
  EXPECT_TRUE(Create(3, &again));

  // Textures of both command buffers count: 600 + 400 bytes fit, one more
  // does not.
  first->CreateTexture(1, 0x0DE1, 0x1909, 30, 20);
  // Both textures use id 1, since ids belong to a command buffer, while their bytes add up in the
  // one channel budget: 30 x 20 = 600 and 20 x 20 = 400.
  again->CreateTexture(1, 0x0DE1, 0x1909, 20, 20);
  EXPECT_EQ(Read(first, 1, 1, 1), std::vector<uint8_t>(1, 0));
  EXPECT_EQ(Read(again, 1, 1, 1), std::vector<uint8_t>(1, 0));
  // Exactly 1000 of 1000 is accepted, so the limit is inclusive; the single texel requested next
  // would make 1001.
  EXPECT_EQ(budget->bytes(), 1000u);
  EXPECT_TRUE(bad_messages_.empty());
  first->CreateTexture(2, 0x0DE1, 0x1909, 1, 1);
  env_.RunUntilIdle();
  ASSERT_EQ(bad_messages_.size(), 1u);
  // Other bad requests close the pipe too, so the text is checked to be sure that the limit was
  // the cause.
  EXPECT_NE(bad_messages_[0].find("past the channel's limit of 1000 bytes"), std::string::npos)
      << bad_messages_[0];
  EXPECT_FALSE(remote_.is_connected());
  EXPECT_EQ(manager_->FindChannelByToken(token), nullptr);
  EXPECT_EQ(budget->bytes(), 0u);
  EXPECT_EQ(budget->held(ChannelBudget::Item::kCommandBuffer), 0u);
}

TEST_F(GpuChannelManagerTest, SharedContextIsRealGLAndIsRemadeAfterLoss) {
  GpuFeatureInfo feature_info;
  // With this workaround on, a context loss found by the driver makes the manager ask the delegate
  // to exit, which `exits` counts.
  feature_info.enabled_gpu_driver_bug_workarounds = {EXIT_ON_CONTEXT_LOST};
  auto manager = MakeManager(feature_info);
  ContextResult result;
  // The test keeps its own reference past the loss, so the later comparison with `again` is
  // between two live objects and cannot be fooled by a reused address.
  scoped_refptr<SharedContextState> state = manager->GetSharedContextState(&result);
  ASSERT_EQ(result, ContextResult::kSuccess);
  ASSERT_TRUE(state);
  ASSERT_TRUE(state->context());
  EXPECT_EQ(manager->GetSharedContextState(&result), state);
  EXPECT_EQ(delegate_.contexts_created, 1);

  GPUInfo info;
  // GL queries answer for the current context, so this has to come before the information is
  // collected.
  ASSERT_TRUE(state->MakeCurrent());
  ASSERT_TRUE(CollectGraphicsInfoGL(&info, state->display()));
  EXPECT_FALSE(info.gl_vendor.empty());
  EXPECT_FALSE(info.gl_renderer.empty());
  EXPECT_NE(info.gl_version.find("OpenGL ES"), std::string::npos) << info.gl_version;
  EXPECT_EQ(info.gl_renderer, state->context()->GetGLRenderer());
  // The window system's extensions: EGL's, or WGL's on Windows.
#if defined(_WIN32)
  const char* const window_system_extension = "WGL_ARB_pbuffer";
#else
  const char* const window_system_extension = "EGL_KHR_";
#endif
  EXPECT_NE(info.gl_ws_extensions.find(window_system_extension), std::string::npos)
      << info.gl_ws_extensions;

  // A loss the context itself found (make-current failed) exits where the
  // driver cannot recover, and loses every context.
  state->set_make_current_fails_for_testing(true);
  EXPECT_FALSE(state->MakeCurrent());
  env_.RunUntilIdle();
  EXPECT_EQ(delegate_.exits, 1);
  EXPECT_EQ(delegate_.lose_all_contexts, 1);

  scoped_refptr<SharedContextState> again = manager->GetSharedContextState(&result);
  ASSERT_TRUE(again);
  EXPECT_NE(again, state);
  EXPECT_FALSE(again->context_lost());

  // A loss asked for by the service is not the driver's.
  manager->LoseAllContexts();
  env_.RunUntilIdle();
  // The delegate is not exiting, so the request goes ahead and the context is lost, yet both
  // delegate counters stay at the 1 left by the earlier loss.
  EXPECT_TRUE(again->context_lost());
  EXPECT_EQ(delegate_.exits, 1);
  EXPECT_EQ(delegate_.lose_all_contexts, 1);
}

TEST_F(GpuChannelManagerTest, PeakMemoryPerMonitorSequence) {
  auto manager = MakeManager();
  auto changed = manager->GetOnMemoryAllocatedChangeCallback();
  // The two numbers are the old and the new size. These 100 bytes are allocated before the
  // sequence starts and must still count towards its peak.
  changed.Run(CommandBufferId(), 0, 100, GpuPeakMemoryAllocationSource::KELVAR);
  manager->StartPeakMemoryMonitor(1);
  changed.Run(CommandBufferId(), 0, 50, GpuPeakMemoryAllocationSource::SHARED_CONTEXT_STATE);
  changed.Run(CommandBufferId(), 100, 10, GpuPeakMemoryAllocationSource::KELVAR);
  uint64_t peak = 0;
  auto by_source = manager->GetPeakMemoryUsage(1, &peak);
  // The total goes 100, then 150, then 60 as the first source shrinks from 100 to 10. The peak
  // stays at 150, and the sources are reported as they stood at that moment, 100 and 50.
  EXPECT_EQ(peak, 150u);
  EXPECT_EQ(by_source[GpuPeakMemoryAllocationSource::KELVAR], 100u);
  EXPECT_EQ(by_source[GpuPeakMemoryAllocationSource::SHARED_CONTEXT_STATE], 50u);
  // A sequence is answered once; an unknown one is empty.
  EXPECT_TRUE(manager->GetPeakMemoryUsage(1, &peak).empty());
  // The output is reset to 0 instead of keeping the 150 of the earlier answer.
  EXPECT_EQ(peak, 0u);
}

TEST(GpuWatchdogThreadTest, FiresOnlyWhenArmedForegroundedAndStalled) {
  base::SimpleTestTickClock clock;
  // The callback holds a raw pointer to this, so it is declared before the watchdog and outlives
  // it.
  std::atomic<int> fired{0};
  auto watchdog = GpuWatchdogThread::Create(
      /*start_backgrounded=*/false, "GpuWatchdog", &clock, base::Seconds(10),
      base::BindRepeating([](std::atomic<int>* fired) { ++*fired; }, &fired));
  ASSERT_TRUE(watchdog);
  EXPECT_EQ(watchdog->thread_name(), "GpuWatchdog");
  clock.Advance(base::Seconds(30));
  // 30 seconds is well past the 10 second timeout, so only the missing OnInitComplete holds it
  // back.
  EXPECT_FALSE(watchdog->CheckNow()) << "not armed before init completes";

  watchdog->OnInitComplete();
  clock.Advance(base::Seconds(9));
  EXPECT_FALSE(watchdog->CheckNow());
  // Restarts the count: the next check comes 18 seconds after init but 9 after this report, so it
  // stays quiet. Two more seconds make 11, past the timeout, and it fires.
  watchdog->ReportProgress();
  clock.Advance(base::Seconds(9));
  EXPECT_FALSE(watchdog->CheckNow());
  clock.Advance(base::Seconds(2));
  EXPECT_TRUE(watchdog->CheckNow());
  EXPECT_FALSE(watchdog->CheckNow()) << "one hang fires once";

  watchdog->OnBackgrounded();
  clock.Advance(base::Seconds(60));
  EXPECT_FALSE(watchdog->CheckNow());
  watchdog->OnForegrounded();
  // The 60 seconds spent in the background would be past the timeout if returning to the
  // foreground did not start the count afresh.
  EXPECT_FALSE(watchdog->CheckNow()) << "background time is not a hang";

  watchdog->OnGpuProcessTearDown();
  clock.Advance(base::Seconds(60));
  EXPECT_FALSE(watchdog->CheckNow());
  // Matches the one CheckNow that returned true, so the callback did not run for any of the
  // others.
  EXPECT_EQ(fired.load(), 1);
}

}  // namespace
}  // namespace gpu
