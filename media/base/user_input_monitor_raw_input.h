#ifndef MEDIA_BASE_USER_INPUT_MONITOR_RAW_INPUT_H_
#define MEDIA_BASE_USER_INPUT_MONITOR_RAW_INPUT_H_

#include <cstdint>
#include <memory>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "media/base/media_export.h"
#include "media/base/user_input_monitor.h"
#include "ui_events/keyboard_event_counter.h"
#include "ui_events/keyboard_hook_monitor.h"

namespace media {

// The Windows calls of the key-press monitor: a hidden message-only window
// and raw keyboard input. Windows' own implementation is
// CreateForPlatform's; tests script a fake.
class MEDIA_EXPORT RawInputApi {
 public:
  static constexpr uint32_t kWmInput = 0xFF;
  static constexpr uint32_t kRidevInputSink = 0x100;
  static constexpr uint32_t kRidevRemove = 0x1;
  static constexpr uint32_t kHeaderSize = 24;  // the raw-input header
  static constexpr uint32_t kGetRawInputDataFailed = 0xFFFFFFFFu;

  // Handles one window message; false leaves it to the default handling.
  using MessageHandler =
      base::RepeatingCallback<bool(uint32_t message, uintptr_t wparam, intptr_t lparam,
                                   intptr_t* result)>;

  virtual ~RawInputApi() = default;

  // Null off Windows.
  static std::unique_ptr<RawInputApi> CreateForPlatform();

  virtual bool CreateMessageWindow(MessageHandler handler) = 0;
  virtual void DestroyMessageWindow() = 0;
  // Usage page 1, usage 6 (keyboard), with `flags`; to the message window
  // when `target_window`.
  virtual bool RegisterKeyboardInput(uint32_t flags, bool target_window) = 0;
  // As GetRawInputData(RID_INPUT): with null `data` stores the size needed
  // in `size`; returns kGetRawInputDataFailed on failure.
  virtual uint32_t GetRawInputData(intptr_t raw_input, void* data, uint32_t* size) = 0;
  virtual intptr_t DefRawInputProc(const void* raw_input) = 0;
  virtual uint32_t GetLastError() = 0;
};

// The UI-thread half: raw keyboard input into a key-press counter, paused
// while a keyboard hook is registered.
class MEDIA_EXPORT UserInputMonitorWinCore : public ui::KeyboardHookObserver {
 public:
  UserInputMonitorWinCore(scoped_refptr<base::SingleThreadTaskRunner> ui_task_runner,
                          std::unique_ptr<RawInputApi> api);
  ~UserInputMonitorWinCore() override;

  void StartMonitor();
  void StartMonitorWithMapping(base::WritableSharedMemoryMapping mapping);
  void StopMonitor();
  uint32_t GetKeyPressCount() const { return counter_.GetKeyPressCount(); }
  base::WeakPtr<UserInputMonitorWinCore> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // ui::KeyboardHookObserver:
  void OnHookRegistered() override;
  void OnHookUnregistered() override;

 private:
  bool HandleMessage(uint32_t message, uintptr_t wparam, intptr_t lparam, intptr_t* result);
  intptr_t OnInput(intptr_t raw_input);
  void StopRawInput();

  scoped_refptr<base::SingleThreadTaskRunner> ui_task_runner_;
  std::unique_ptr<RawInputApi> api_;
  base::WritableSharedMemoryMapping key_press_count_mapping_;
  bool window_ = false;
  ui::KeyboardEventCounter counter_;
  bool pause_monitoring_ = false;
  bool start_monitoring_after_hook_removed_ = false;
  base::WeakPtrFactory<UserInputMonitorWinCore> weak_factory_{this};
};

// The monitor on Windows: reference counting on its owner's sequence, the
// core on the UI thread.
class MEDIA_EXPORT UserInputMonitorWin : public UserInputMonitorBase {
 public:
  UserInputMonitorWin(scoped_refptr<base::SingleThreadTaskRunner> ui_task_runner,
                      std::unique_ptr<RawInputApi> api);
  ~UserInputMonitorWin() override;

  uint32_t GetKeyPressCount() const override;

 private:
  void StartKeyboardMonitoring(base::WritableSharedMemoryMapping mapping) override;
  void StartKeyboardMonitoring() override;
  void StopKeyboardMonitoring() override;

  scoped_refptr<base::SingleThreadTaskRunner> ui_task_runner_;
  std::unique_ptr<UserInputMonitorWinCore> core_;
  base::WeakPtr<UserInputMonitorWinCore> core_weak_;
};

}  // namespace media

#endif  // MEDIA_BASE_USER_INPUT_MONITOR_RAW_INPUT_H_
