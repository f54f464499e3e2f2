#include "gpu/ipc/service/gpu_channel_manager.h"

#include <atomic>
#include <vector>

#include "base/test/simple_test_tick_clock.h"
#include "base/test/task_environment.h"
#include "gpu/ipc/service/command_buffer_stub.h"
#include "gpu/ipc/service/gpu_info_collector.h"
#include "gpu/ipc/service/gpu_watchdog_thread.h"
#include "gpu/scheduler.h"
#include "gpu/shared_image_manager.h"
#include "gpu/sync_point_manager.h"
#include <gtest/gtest.h>

namespace gpu {
namespace {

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
  std::vector<int> destroyed;
};

class GpuChannelManagerTest : public testing::Test {
 protected:
  std::unique_ptr<GpuChannelManager> MakeManager(GpuFeatureInfo feature_info = {}) {
    return std::make_unique<GpuChannelManager>(
        GpuPreferences(), &delegate_, nullptr, env_.GetMainThreadTaskRunner(),
        env_.GetMainThreadTaskRunner(), &scheduler_, &sync_points_, &shared_images_, nullptr,
        feature_info, nullptr);
  }

  base::test::TaskEnvironment env_;
  RecordingDelegate delegate_;
  SyncPointManager sync_points_;
  Scheduler scheduler_{&sync_points_};
  SharedImageManager shared_images_;
};

TEST_F(GpuChannelManagerTest, ChannelsAreKeyedByClientAndToken) {
  auto manager = MakeManager();
  const auto first_token = base::UnguessableToken::Create();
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
  stub->AddDestructionObserver(&observer);
  const auto second_token = base::UnguessableToken::Create();
  GpuChannel* second = manager->EstablishChannel(second_token, 7, 71, true);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(observer.told, 1);
  EXPECT_EQ(delegate_.destroyed, std::vector<int>{7});
  EXPECT_EQ(manager->FindChannelByToken(first_token), nullptr);
  EXPECT_EQ(manager->FindChannelByToken(second_token), second);
  EXPECT_EQ(manager->LookupChannel(7), second);
  EXPECT_EQ(manager->channel_count(), 1u);

  manager->RemoveChannel(9);
  manager->RemoveChannel(7);
  EXPECT_EQ(delegate_.destroyed, (std::vector<int>{7, 7}));
  EXPECT_EQ(manager->FindChannelByToken(second_token), nullptr);

  manager->EstablishChannel(base::UnguessableToken::Create(), 1, 0, false);
  manager->DestroyAllChannels();
  EXPECT_EQ(manager->channel_count(), 0u);
  EXPECT_EQ(delegate_.all_destroyed, 1);
}

TEST_F(GpuChannelManagerTest, SharedContextIsRealGLAndIsRemadeAfterLoss) {
  GpuFeatureInfo feature_info;
  feature_info.enabled_gpu_driver_bug_workarounds = {EXIT_ON_CONTEXT_LOST};
  auto manager = MakeManager(feature_info);
  ContextResult result;
  scoped_refptr<SharedContextState> state = manager->GetSharedContextState(&result);
  ASSERT_EQ(result, ContextResult::kSuccess);
  ASSERT_TRUE(state);
  ASSERT_TRUE(state->context());
  EXPECT_EQ(manager->GetSharedContextState(&result), state);
  EXPECT_EQ(delegate_.contexts_created, 1);

  GPUInfo info;
  ASSERT_TRUE(state->MakeCurrent());
  ASSERT_TRUE(CollectGraphicsInfoGL(&info, state->display()));
  EXPECT_FALSE(info.gl_vendor.empty());
  EXPECT_FALSE(info.gl_renderer.empty());
  EXPECT_NE(info.gl_version.find("OpenGL ES"), std::string::npos) << info.gl_version;
  EXPECT_EQ(info.gl_renderer, state->context()->GetGLRenderer());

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
  EXPECT_TRUE(again->context_lost());
  EXPECT_EQ(delegate_.exits, 1);
  EXPECT_EQ(delegate_.lose_all_contexts, 1);
}

TEST_F(GpuChannelManagerTest, PeakMemoryPerMonitorSequence) {
  auto manager = MakeManager();
  auto changed = manager->GetOnMemoryAllocatedChangeCallback();
  changed.Run(CommandBufferId(), 0, 100, GpuPeakMemoryAllocationSource::KELVAR);
  manager->StartPeakMemoryMonitor(1);
  changed.Run(CommandBufferId(), 0, 50, GpuPeakMemoryAllocationSource::SHARED_CONTEXT_STATE);
  changed.Run(CommandBufferId(), 100, 10, GpuPeakMemoryAllocationSource::KELVAR);
  uint64_t peak = 0;
  auto by_source = manager->GetPeakMemoryUsage(1, &peak);
  EXPECT_EQ(peak, 150u);
  EXPECT_EQ(by_source[GpuPeakMemoryAllocationSource::KELVAR], 100u);
  EXPECT_EQ(by_source[GpuPeakMemoryAllocationSource::SHARED_CONTEXT_STATE], 50u);
  // A sequence is answered once; an unknown one is empty.
  EXPECT_TRUE(manager->GetPeakMemoryUsage(1, &peak).empty());
  EXPECT_EQ(peak, 0u);
}

TEST(GpuWatchdogThreadTest, FiresOnlyWhenArmedForegroundedAndStalled) {
  base::SimpleTestTickClock clock;
  std::atomic<int> fired{0};
  auto watchdog = GpuWatchdogThread::Create(
      /*start_backgrounded=*/false, "GpuWatchdog", &clock, base::Seconds(10),
      base::BindRepeating([](std::atomic<int>* fired) { ++*fired; }, &fired));
  ASSERT_TRUE(watchdog);
  EXPECT_EQ(watchdog->thread_name(), "GpuWatchdog");
  clock.Advance(base::Seconds(30));
  EXPECT_FALSE(watchdog->CheckNow()) << "not armed before init completes";

  watchdog->OnInitComplete();
  clock.Advance(base::Seconds(9));
  EXPECT_FALSE(watchdog->CheckNow());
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
  EXPECT_FALSE(watchdog->CheckNow()) << "background time is not a hang";

  watchdog->OnGpuProcessTearDown();
  clock.Advance(base::Seconds(60));
  EXPECT_FALSE(watchdog->CheckNow());
  EXPECT_EQ(fired.load(), 1);
}

}  // namespace
}  // namespace gpu
