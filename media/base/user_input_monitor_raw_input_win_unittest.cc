// The key-press monitor on the real Windows calls.

#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "base/memory/platform_shared_memory_region.h"
#include "base/test/task_environment.h"
#include "media/base/user_input_monitor.h"
#include "media/base/user_input_monitor_raw_input.h"
#include "ui_events/keyboard_hook_monitor.h"

namespace media {
namespace {

constexpr wchar_t kWindowClass[] = L"NvUserInputMonitorWindow";

HWND FindMonitorWindow() {
  return ::FindWindowExW(HWND_MESSAGE, nullptr, kWindowClass, nullptr);
}

// The keyboard registration of this process, if any.
bool FindKeyboardRegistration(RAWINPUTDEVICE* found) {
  UINT count = 0;
  if (::GetRegisteredRawInputDevices(nullptr, &count, sizeof(RAWINPUTDEVICE)) != 0 || count == 0)
    return false;
  std::vector<RAWINPUTDEVICE> devices(count);
  if (::GetRegisteredRawInputDevices(devices.data(), &count, sizeof(RAWINPUTDEVICE)) ==
      static_cast<UINT>(-1))
    return false;
  for (const RAWINPUTDEVICE& device : devices) {
    if (device.usUsagePage == 1 && device.usUsage == 6) {
      *found = device;
      return true;
    }
  }
  return false;
}

// Handles the window's messages until its queue is empty.
void PumpMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

struct Key {
  WORD vkey;
  bool up;
};

// Injects `keys` as keyboard input; returns how many were taken.
UINT SendKeys(std::initializer_list<Key> keys) {
  std::vector<INPUT> inputs;
  for (const Key& key : keys) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key.vkey;
    input.ki.dwFlags = key.up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  }
  return ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

TEST(RawInputApiWinTest, WindowRoutesMessagesAndRegistersTheKeyboard) {
  std::unique_ptr<RawInputApi> api = RawInputApi::CreateForPlatform();
  ASSERT_TRUE(api);
  std::vector<uint32_t> seen;
  ASSERT_TRUE(api->CreateMessageWindow(base::BindRepeating(
      [](std::vector<uint32_t>* seen, uint32_t message, uintptr_t, intptr_t lparam,
         intptr_t* result) {
        if (message != WM_APP)
          return false;
        seen->push_back(static_cast<uint32_t>(lparam));
        *result = 42;
        return true;
      },
      &seen)));
  const HWND window = FindMonitorWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(::SendMessageW(window, WM_APP, 0, 9), 42);
  EXPECT_EQ(seen, std::vector<uint32_t>{9});

  ASSERT_TRUE(api->RegisterKeyboardInput(RawInputApi::kRidevInputSink, true));
  RAWINPUTDEVICE device = {};
  ASSERT_TRUE(FindKeyboardRegistration(&device));
  EXPECT_EQ(device.hwndTarget, window);
  EXPECT_EQ(device.dwFlags & RIDEV_INPUTSINK, static_cast<DWORD>(RIDEV_INPUTSINK));

  EXPECT_TRUE(api->RegisterKeyboardInput(RawInputApi::kRidevRemove, false));
  EXPECT_FALSE(FindKeyboardRegistration(&device));

  // A handle that names no input is a failed read.
  uint32_t size = 0;
  EXPECT_EQ(api->GetRawInputData(0x1234, nullptr, &size), RawInputApi::kGetRawInputDataFailed);

  api->DestroyMessageWindow();
  EXPECT_EQ(FindMonitorWindow(), nullptr);
  // A second window registers the class again without harm.
  ASSERT_TRUE(api->CreateMessageWindow(base::BindRepeating(
      [](uint32_t, uintptr_t, intptr_t, intptr_t*) { return false; })));
  EXPECT_NE(FindMonitorWindow(), nullptr);
}

class UserInputMonitorWinTest : public testing::Test {
 protected:
  ~UserInputMonitorWinTest() override {
    monitor_.reset();
    env_.RunUntilIdle();
  }

  base::test::SingleThreadTaskEnvironment env_;
  std::unique_ptr<UserInputMonitor> monitor_ =
      UserInputMonitor::Create(env_.GetMainThreadTaskRunner(), env_.GetMainThreadTaskRunner());
};

TEST_F(UserInputMonitorWinTest, MonitorRegistersAndPublishesAReadOnlyCount) {
  ASSERT_TRUE(monitor_);
  auto* base_monitor = static_cast<UserInputMonitorBase*>(monitor_.get());
  base::ReadOnlySharedMemoryRegion region = base_monitor->EnableKeyPressMonitoringWithMapping();
  env_.RunUntilIdle();
  ASSERT_TRUE(region.IsValid());
  const HWND window = FindMonitorWindow();
  ASSERT_NE(window, nullptr);
  RAWINPUTDEVICE device = {};
  ASSERT_TRUE(FindKeyboardRegistration(&device));
  EXPECT_EQ(device.hwndTarget, window);

  base::ReadOnlySharedMemoryMapping reader = region.Map();
  ASSERT_TRUE(reader.IsValid());
  EXPECT_EQ(ReadKeyPressMonitorCount(reader), 0u);

  // The section behind the region refuses a writable view.
  base::subtle::PlatformSharedMemoryRegion platform =
      base::ReadOnlySharedMemoryRegion::TakeHandleForSerialization(region.Duplicate());
  ASSERT_TRUE(platform.IsValid());
  void* writable = ::MapViewOfFile(platform.GetPlatformHandle(), FILE_MAP_WRITE, 0, 0, 4);
  EXPECT_EQ(writable, nullptr);
  if (writable)
    ::UnmapViewOfFile(writable);

  // WM_INPUT whose handle names no input is answered 0 and counts nothing.
  EXPECT_EQ(::SendMessageW(window, WM_INPUT, RIM_INPUT, 0x1234), 0);

  // Keys injected as hardware input arrive as WM_INPUT records that the
  // monitor reads in full: A held down (auto-repeat counts once), A again
  // and B; a release read as a press would make it 2.
  EXPECT_EQ(SendKeys({{'A', false}, {'A', false}, {'A', true}, {'A', false}, {'A', true},
                      {'B', false}, {'B', true}}),
            7u);
  PumpMessages();
  EXPECT_EQ(ReadKeyPressMonitorCount(reader), 3u);
  EXPECT_EQ(monitor_->GetKeyPressCount(), 3u);

  // While a keyboard hook is registered nothing is counted.
  ui::KeyboardHookMonitor::GetInstance()->NotifyHookRegistered();
  EXPECT_EQ(FindMonitorWindow(), nullptr);
  SendKeys({{'C', false}, {'C', true}});
  PumpMessages();
  ui::KeyboardHookMonitor::GetInstance()->NotifyHookUnregistered();
  EXPECT_EQ(ReadKeyPressMonitorCount(reader), 3u);

  base_monitor->DisableKeyPressMonitoring();
  env_.RunUntilIdle();
  EXPECT_EQ(FindMonitorWindow(), nullptr);
  EXPECT_FALSE(FindKeyboardRegistration(&device));
}

}  // namespace
}  // namespace media
