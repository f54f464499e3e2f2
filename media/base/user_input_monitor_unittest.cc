#include "media/base/user_input_monitor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "base/test/task_environment.h"
#include "media/base/user_input_monitor_raw_input.h"

namespace media {
namespace {

// Scripted raw input: records registrations and serves key records that
// the test queues under handles.
class FakeRawInput : public RawInputApi {
 public:
  struct State {
    bool window = false;
    bool fail_window = false;
    bool fail_register = false;
    int registrations = 0;
    int removals = 0;
    MessageHandler handler;
    std::map<intptr_t, std::vector<uint8_t>> inputs;
  };
  explicit FakeRawInput(State* state) : s_(state) {}

  bool CreateMessageWindow(MessageHandler handler) override {
    if (s_->fail_window)
      return false;
    s_->window = true;
    s_->handler = std::move(handler);
    return true;
  }
  void DestroyMessageWindow() override {
    s_->window = false;
    s_->handler.Reset();
  }
  bool RegisterKeyboardInput(uint32_t flags, bool target_window) override {
    if (flags == kRidevRemove) {
      EXPECT_FALSE(target_window);
      ++s_->removals;
      return true;
    }
    EXPECT_EQ(flags, kRidevInputSink);
    EXPECT_TRUE(target_window);
    if (s_->fail_register)
      return false;
    ++s_->registrations;
    return true;
  }
  uint32_t GetRawInputData(intptr_t raw_input, void* data, uint32_t* size) override {
    auto it = s_->inputs.find(raw_input);
    if (it == s_->inputs.end())
      return kGetRawInputDataFailed;
    if (!data) {
      *size = static_cast<uint32_t>(it->second.size());
      return 0;
    }
    std::memcpy(data, it->second.data(), it->second.size());
    return *size;
  }
  intptr_t DefRawInputProc(const void*) override { return 7; }
  uint32_t GetLastError() override { return 5; }

 private:
  State* s_;
};

std::vector<uint8_t> KeyRecord(uint16_t vkey, bool release, uint64_t device = 0x1234,
                               uint32_t type = 1, size_t size = 40) {
  std::vector<uint8_t> r(size);
  auto put = [&](size_t at, const void* v, size_t n) {
    if (at + n <= r.size())
      std::memcpy(r.data() + at, v, n);
  };
  const uint16_t flags = release ? 1 : 0;
  put(0, &type, 4);
  put(8, &device, 8);
  put(26, &flags, 2);
  put(30, &vkey, 2);
  return r;
}

class UserInputMonitorTest : public testing::Test {
 protected:
  UserInputMonitorTest()
      : monitor_(std::make_unique<UserInputMonitorWin>(env_.GetMainThreadTaskRunner(),
                                                       std::make_unique<FakeRawInput>(&raw_))) {}
  ~UserInputMonitorTest() override {
    // The core is deleted on the UI thread; let that run before the fake's
    // state goes.
    monitor_.reset();
    env_.RunUntilIdle();
  }

  // Delivers a WM_INPUT for `record`; returns the window's answer.
  intptr_t Press(std::vector<uint8_t> record) {
    const intptr_t handle = next_handle_++;
    raw_.inputs[handle] = std::move(record);
    intptr_t result = -1;
    EXPECT_TRUE(raw_.handler.Run(RawInputApi::kWmInput, 0, handle, &result));
    return result;
  }
  void Type(uint16_t vkey) {
    Press(KeyRecord(vkey, false));
    Press(KeyRecord(vkey, true));
  }

  base::test::SingleThreadTaskEnvironment env_;
  FakeRawInput::State raw_;
  std::unique_ptr<UserInputMonitorWin> monitor_;
  intptr_t next_handle_ = 1;
};

TEST_F(UserInputMonitorTest, MonitoringIsReferenceCounted) {
  monitor_->EnableKeyPressMonitoring();
  monitor_->EnableKeyPressMonitoring();
  env_.RunUntilIdle();
  EXPECT_EQ(raw_.registrations, 1);
  monitor_->DisableKeyPressMonitoring();
  env_.RunUntilIdle();
  EXPECT_TRUE(raw_.window);
  monitor_->DisableKeyPressMonitoring();
  env_.RunUntilIdle();
  EXPECT_FALSE(raw_.window);
  EXPECT_EQ(raw_.removals, 1);
}

TEST_F(UserInputMonitorTest, CountTravelsThroughAReadOnlyRegion) {
  base::ReadOnlySharedMemoryRegion region = monitor_->EnableKeyPressMonitoringWithMapping();
  env_.RunUntilIdle();
  ASSERT_TRUE(region.IsValid());
  EXPECT_EQ(region.GetSize(), 4u);
  base::ReadOnlySharedMemoryMapping reader = region.Map();
  EXPECT_EQ(ReadKeyPressMonitorCount(reader), 0u);

  Type(0x41);
  Type(0x42);
  // Held down: auto-repeat counts once.
  Press(KeyRecord(0x43, false));
  Press(KeyRecord(0x43, false));
  EXPECT_EQ(Press(KeyRecord(0x43, true)), 7);  // answered by the default handling
  EXPECT_EQ(ReadKeyPressMonitorCount(reader), 3u);
  EXPECT_EQ(monitor_->GetKeyPressCount(), 3u);

  // Not counted: no device, not keyboard input, a record too short for its
  // keyboard part, and reads that fail.
  Press(KeyRecord(0x44, false, /*device=*/0));
  Press(KeyRecord(0x45, false, 0x1234, /*type=*/0));
  Press(KeyRecord(0x46, false, 0x1234, 1, /*size=*/28));
  intptr_t result = -1;
  EXPECT_TRUE(raw_.handler.Run(RawInputApi::kWmInput, 0, /*unknown handle*/ 999, &result));
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(raw_.handler.Run(0x100, 0, 0, &result));  // other messages: default handling
  EXPECT_EQ(ReadKeyPressMonitorCount(reader), 3u);

  // A second enabler shares the same region; the read-only region cannot be
  // mapped writable by anyone.
  base::ReadOnlySharedMemoryRegion second = monitor_->EnableKeyPressMonitoringWithMapping();
  EXPECT_EQ(second.GetGUID(), region.GetGUID());
  EXPECT_EQ(ReadKeyPressMonitorCount(second.Map()), 3u);
}

TEST_F(UserInputMonitorTest, RegionIsInvalidWhenTheFirstEnablerDidNotAskForIt) {
  monitor_->EnableKeyPressMonitoring();
  EXPECT_FALSE(monitor_->EnableKeyPressMonitoringWithMapping().IsValid());
  EXPECT_EQ(ReadKeyPressMonitorCount(base::ReadOnlySharedMemoryMapping()), 0u);
  WriteKeyPressMonitorCount(base::WritableSharedMemoryMapping(), 5);  // does nothing
}

TEST_F(UserInputMonitorTest, WindowAndRegistrationFailuresLeaveItIdleAndRetry) {
  raw_.fail_window = true;
  monitor_->EnableKeyPressMonitoring();
  env_.RunUntilIdle();
  EXPECT_FALSE(raw_.window);
  monitor_->DisableKeyPressMonitoring();
  raw_.fail_window = false;
  raw_.fail_register = true;
  monitor_->EnableKeyPressMonitoring();
  env_.RunUntilIdle();
  EXPECT_FALSE(raw_.window);  // destroyed again after the failed registration
  monitor_->DisableKeyPressMonitoring();
  raw_.fail_register = false;
  monitor_->EnableKeyPressMonitoring();
  env_.RunUntilIdle();
  EXPECT_TRUE(raw_.window);
}

TEST_F(UserInputMonitorTest, KeyboardHookPausesAndAPendingStartResumes) {
  ui::KeyboardHookMonitor* hooks = ui::KeyboardHookMonitor::GetInstance();
  monitor_->EnableKeyPressMonitoring();
  env_.RunUntilIdle();
  hooks->NotifyHookRegistered();
  EXPECT_FALSE(raw_.window);
  hooks->NotifyHookUnregistered();
  EXPECT_FALSE(raw_.window);  // no start was asked while the hook was active

  hooks->NotifyHookRegistered();
  monitor_->DisableKeyPressMonitoring();
  monitor_->EnableKeyPressMonitoring();
  env_.RunUntilIdle();
  EXPECT_FALSE(raw_.window);
  hooks->NotifyHookUnregistered();
  EXPECT_TRUE(raw_.window);

  // A stop in between cancels the pending start.
  hooks->NotifyHookRegistered();
  monitor_->DisableKeyPressMonitoring();
  monitor_->EnableKeyPressMonitoring();
  monitor_->DisableKeyPressMonitoring();
  env_.RunUntilIdle();
  hooks->NotifyHookUnregistered();
  EXPECT_FALSE(raw_.window);
}

// Region creation that fails for the first enabler: monitoring starts all
// the same, and a later enabler asking for the region gets one.
class FailingRegionMonitor : public UserInputMonitorBase {
 public:
  int starts = 0;
  int starts_with_mapping = 0;
  uint32_t GetKeyPressCount() const override { return 0; }

 private:
  void StartKeyboardMonitoring(base::WritableSharedMemoryMapping) override {
    ++starts_with_mapping;
  }
  void StartKeyboardMonitoring() override { ++starts; }
  void StopKeyboardMonitoring() override {}
  base::MappedReadOnlyRegion CreateKeyPressCountRegion() override {
    if (fail_next_region_) {
      fail_next_region_ = false;
      return {};
    }
    return UserInputMonitorBase::CreateKeyPressCountRegion();
  }
  bool fail_next_region_ = true;
};

TEST(UserInputMonitorBaseTest, FailedRegionForTheFirstEnablerStillStartsMonitoring) {
  FailingRegionMonitor monitor;
  EXPECT_FALSE(monitor.EnableKeyPressMonitoringWithMapping().IsValid());
  EXPECT_EQ(monitor.starts, 1);
  base::ReadOnlySharedMemoryRegion later = monitor.EnableKeyPressMonitoringWithMapping();
  EXPECT_TRUE(later.IsValid());
  EXPECT_EQ(monitor.starts_with_mapping, 1);
  EXPECT_EQ(monitor.starts, 1);
  monitor.DisableKeyPressMonitoring();
  monitor.DisableKeyPressMonitoring();
  EXPECT_DEATH(monitor.DisableKeyPressMonitoring(), "more disables than enables");
}

}  // namespace
}  // namespace media
