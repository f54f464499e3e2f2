/*
 * Checks the overlay hint service on its process-wide instance: delivery on change, setup by the
 * GPU service, and observer changes racing with delivery. The fixture resets that instance after
 * each test, so every test starts without a task runner or observers. Delivery is asynchronous, so
 * the tests pump or flush the service's sequence before they look at results.
 */
#include "components/zell/service/gl/overlay_state_service.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "components/zell/service/display/test/fake_dc_layer_platform.h"
#include "components/zell/service/gl/gpu_service_impl.h"

namespace zell {
namespace {

// Appends without a lock, so a test reads it only once the delivering sequence has run dry.
class HintLog : public OverlayStateService::PromotionHintObserver {
 public:
  void OnPromotionHint(bool promoted) override { hints.push_back(promoted); }
  std::vector<bool> hints;
};

class OverlayStateServiceTest : public testing::Test {
 protected:
  // The body runs before the members are destroyed, so the service lets go of the environment's
  // task runner while the environment still exists.
  ~OverlayStateServiceTest() override { service_->ResetForTesting(); }

  base::test::TaskEnvironment env_;
  OverlayStateService* const service_ = OverlayStateService::GetInstance();
};

TEST_F(OverlayStateServiceTest, HintsReachTheObserverOfTheirMailboxOnChange) {
  const gpu::Mailbox mailbox = gpu::Mailbox::GenerateForSharedImage();
  HintLog first, second;
  // Before the service is set up hints go nowhere.
  service_->SetPromotionHint(mailbox, true);
  EXPECT_FALSE(service_->IsInitialized());
  service_->Initialize(env_.GetMainThreadTaskRunner());
  service_->AddObserver(mailbox, &first);
  // Would deliver the early hint if it had been queued rather than dropped.
  env_.RunUntilIdle();
  EXPECT_TRUE(first.hints.empty());
  // Tests for an empty optional, that is, no hint yet, not for a hint of false.
  EXPECT_FALSE(service_->GetPromotionHint(mailbox));

  // Hints from another thread arrive on the service's sequence.
  base::Thread display("Display");
  ASSERT_TRUE(display.Start());
  for (bool promoted : {true, true, false, false, true}) {
    display.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](const gpu::Mailbox& mailbox, bool promoted) {
                         OverlayStateService::GetInstance()->SetPromotionHint(mailbox, promoted);
                       },
                       mailbox, promoted));
  }
  // Stop runs the tasks already posted and joins the thread, so all five hints are now queued on
  // the main thread, which has not run them yet.
  display.Stop();
  EXPECT_TRUE(first.hints.empty());
  env_.RunUntilIdle();
  // Five hints, three changes: the second true and the second false repeat the recorded state and
  // are swallowed.
  EXPECT_EQ((std::vector<bool>{true, false, true}), first.hints);
  EXPECT_EQ(true, service_->GetPromotionHint(mailbox));

  // A second observer replaces the first; the first can no longer remove it.
  service_->AddObserver(mailbox, &second);
  service_->RemoveObserver(mailbox, &first);
  // The replacement began with an empty state, so this false reaches it as its first hint.
  service_->SetPromotionHint(mailbox, false);
  env_.RunUntilIdle();
  EXPECT_EQ(3u, first.hints.size());
  EXPECT_EQ(std::vector<bool>{false}, second.hints);
  service_->RemoveObserver(mailbox, &second);
  service_->SetPromotionHint(mailbox, true);
  env_.RunUntilIdle();
  EXPECT_EQ(1u, second.hints.size());
  EXPECT_FALSE(service_->GetPromotionHint(mailbox));
}

TEST_F(OverlayStateServiceTest, TheGpuServiceSetsItUpForClearMediaPlayback) {
  FakeDCLayerPlatform platform;
  // The unsupported case must come first: once initialized, the service stays so until it is
  // reset, and the fixture does that only after the loop.
  for (bool supported : {false, true}) {
    platform.mf_clear_playback = supported;
    GpuServiceImpl gpu_service(gpu::GPUInfo(), nullptr, env_.GetMainThreadTaskRunner(),
                               gpu::GpuFeatureInfo(), gpu::GpuPreferences(), std::nullopt,
                               std::nullopt, gfx::GpuExtraInfo(), GpuServiceImpl::ExitCallback());
    EXPECT_EQ(supported, service_->IsInitialized());
  }
}

// Observers come and go on one thread while the hints are delivered on the
// service's own: the map is shared, and guarded.
TEST_F(OverlayStateServiceTest, ObserversMayChangeWhileHintsAreDelivered) {
  base::Thread hints_thread("hints");
  ASSERT_TRUE(hints_thread.Start());
  service_->Initialize(hints_thread.task_runner());
  HintLog log;
  const gpu::Mailbox mailbox = gpu::Mailbox::GenerateForSharedImage();
  // Two iterations in three leave the observer in place, so the next AddObserver replaces a live
  // entry; the others remove it while its hint may still be queued.
  for (int i = 0; i < 200; ++i) {
    service_->AddObserver(mailbox, &log);
    service_->SetPromotionHint(mailbox, i % 2 == 0);
    service_->SetPromotionHint(gpu::Mailbox::GenerateForSharedImage(), true);
    if (i % 3 == 0)
      service_->RemoveObserver(mailbox, &log);
  }
  // The last pass, i = 199, does not remove the observer, as 199 % 3 is 1.
  service_->RemoveObserver(mailbox, &log);
  // Waits for queued hints, so none can still be calling the log when it goes out of scope.
  hints_thread.FlushForTesting();
  EXPECT_EQ(service_->GetPromotionHint(mailbox), std::nullopt);
  service_->ResetForTesting();
  hints_thread.Stop();
}

}  // namespace
}  // namespace zell
