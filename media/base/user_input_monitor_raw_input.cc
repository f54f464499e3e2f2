#include "media/base/user_input_monitor_raw_input.h"

#include <cstring>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "ui_events/keyboard_codes.h"

namespace media {

namespace {

constexpr uint32_t kRimTypeKeyboard = 1;
constexpr uint16_t kRiKeyBreak = 1;
// Offsets in a 64-bit raw-input record: the header (type, size, device,
// wparam) and then the keyboard part (make code, flags, reserved, virtual
// key, message, extra information).
constexpr size_t kTypeOffset = 0;
constexpr size_t kDeviceOffset = 8;
constexpr size_t kFlagsOffset = RawInputApi::kHeaderSize + 2;
constexpr size_t kVKeyOffset = RawInputApi::kHeaderSize + 6;
constexpr size_t kKeyboardRecordSize = RawInputApi::kHeaderSize + 16;

template <typename T>
T ReadAt(const std::vector<uint8_t>& bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

}  // namespace

#if !defined(_WIN32)
// static
std::unique_ptr<RawInputApi> RawInputApi::CreateForPlatform() {
  return nullptr;
}
#endif

UserInputMonitorWinCore::UserInputMonitorWinCore(
    scoped_refptr<base::SingleThreadTaskRunner> ui_task_runner,
    std::unique_ptr<RawInputApi> api)
    : ui_task_runner_(std::move(ui_task_runner)), api_(std::move(api)) {
  ui::KeyboardHookMonitor* hooks = ui::KeyboardHookMonitor::GetInstance();
  hooks->AddObserver(this);
  pause_monitoring_ = hooks->IsActive();
}

UserInputMonitorWinCore::~UserInputMonitorWinCore() {
  ui::KeyboardHookMonitor::GetInstance()->RemoveObserver(this);
  StopRawInput();
}

void UserInputMonitorWinCore::StartMonitor() {
  if (pause_monitoring_) {
    start_monitoring_after_hook_removed_ = true;
    return;
  }
  if (window_)
    return;
  if (!api_->CreateMessageWindow(base::BindRepeating(&UserInputMonitorWinCore::HandleMessage,
                                                     base::Unretained(this)))) {
    LOG(ERROR) << "Failed to create the raw input window: " << api_->GetLastError();
    return;
  }
  if (!api_->RegisterKeyboardInput(RawInputApi::kRidevInputSink, true)) {
    LOG(ERROR) << "RegisterRawInputDevices() failed for RIDEV_INPUTSINK: "
               << api_->GetLastError();
    api_->DestroyMessageWindow();
    return;
  }
  window_ = true;
}

void UserInputMonitorWinCore::StartMonitorWithMapping(base::WritableSharedMemoryMapping mapping) {
  StartMonitor();
  key_press_count_mapping_ = std::move(mapping);
}

void UserInputMonitorWinCore::StopMonitor() {
  StopRawInput();
  start_monitoring_after_hook_removed_ = false;
  key_press_count_mapping_ = base::WritableSharedMemoryMapping();
}

void UserInputMonitorWinCore::StopRawInput() {
  if (!window_)
    return;
  if (!api_->RegisterKeyboardInput(RawInputApi::kRidevRemove, false))
    LOG(INFO) << "RegisterRawInputDevices() failed for RIDEV_REMOVE: " << api_->GetLastError();
  api_->DestroyMessageWindow();
  window_ = false;
}

void UserInputMonitorWinCore::OnHookRegistered() {
  pause_monitoring_ = true;
  StopRawInput();
}

void UserInputMonitorWinCore::OnHookUnregistered() {
  pause_monitoring_ = false;
  if (start_monitoring_after_hook_removed_) {
    start_monitoring_after_hook_removed_ = false;
    StartMonitor();
  }
}

bool UserInputMonitorWinCore::HandleMessage(uint32_t message,
                                            uintptr_t,
                                            intptr_t lparam,
                                            intptr_t* result) {
  if (message != RawInputApi::kWmInput)
    return false;
  *result = OnInput(lparam);
  return true;
}

intptr_t UserInputMonitorWinCore::OnInput(intptr_t raw_input) {
  uint32_t size = 0;
  if (api_->GetRawInputData(raw_input, nullptr, &size) == RawInputApi::kGetRawInputDataFailed) {
    LOG(ERROR) << "GetRawInputData() failed: " << api_->GetLastError();
    return 0;
  }
  std::vector<uint8_t> bytes(size);
  if (api_->GetRawInputData(raw_input, bytes.data(), &size) ==
      RawInputApi::kGetRawInputDataFailed) {
    LOG(ERROR) << "GetRawInputData() failed: " << api_->GetLastError();
    return 0;
  }
  // A record too short for its keyboard part is not read past its end.
  bytes.resize(std::min<size_t>(size, bytes.size()));
  if (bytes.size() >= kKeyboardRecordSize &&
      ReadAt<uint32_t>(bytes, kTypeOffset) == kRimTypeKeyboard &&
      ReadAt<uint64_t>(bytes, kDeviceOffset) != 0) {
    const uint16_t flags = ReadAt<uint16_t>(bytes, kFlagsOffset);
    const ui::EventType event =
        (flags & kRiKeyBreak) ? ui::EventType::kKeyReleased : ui::EventType::kKeyPressed;
    counter_.OnKeyboardEvent(event,
                             ui::KeyboardCodeForWindowsKeyCode(ReadAt<uint16_t>(bytes, kVKeyOffset)));
    WriteKeyPressMonitorCount(key_press_count_mapping_, counter_.GetKeyPressCount());
  }
  return api_->DefRawInputProc(bytes.data());
}

UserInputMonitorWin::UserInputMonitorWin(scoped_refptr<base::SingleThreadTaskRunner> ui_task_runner,
                                         std::unique_ptr<RawInputApi> api)
    : ui_task_runner_(std::move(ui_task_runner)),
      core_(std::make_unique<UserInputMonitorWinCore>(ui_task_runner_, std::move(api))),
      core_weak_(core_->GetWeakPtr()) {}

UserInputMonitorWin::~UserInputMonitorWin() {
  UserInputMonitorWinCore* core = core_.release();
  if (!ui_task_runner_->DeleteSoon(base::Location::Current("~UserInputMonitorWin"), core))
    delete core;
}

uint32_t UserInputMonitorWin::GetKeyPressCount() const {
  return core_->GetKeyPressCount();
}

void UserInputMonitorWin::StartKeyboardMonitoring(base::WritableSharedMemoryMapping mapping) {
  ui_task_runner_->PostTask(FROM_HERE,
                            base::BindOnce(&UserInputMonitorWinCore::StartMonitorWithMapping,
                                           core_weak_, std::move(mapping)));
}

void UserInputMonitorWin::StartKeyboardMonitoring() {
  ui_task_runner_->PostTask(FROM_HERE,
                            base::BindOnce(&UserInputMonitorWinCore::StartMonitor, core_weak_));
}

void UserInputMonitorWin::StopKeyboardMonitoring() {
  ui_task_runner_->PostTask(FROM_HERE,
                            base::BindOnce(&UserInputMonitorWinCore::StopMonitor, core_weak_));
}

}  // namespace media
