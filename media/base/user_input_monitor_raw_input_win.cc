// The Windows calls behind RawInputApi: a message-only window and raw
// keyboard input registered for it.

#include <windows.h>

#include <cstddef>
#include <memory>
#include <utility>

#include "media/base/user_input_monitor_raw_input.h"

namespace media {

namespace {

constexpr wchar_t kWindowClass[] = L"NvUserInputMonitorWindow";

class Win32RawInput : public RawInputApi {
 public:
  ~Win32RawInput() override { DestroyMessageWindow(); }

  bool CreateMessageWindow(MessageHandler handler) override {
    handler_ = std::move(handler);
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = &Win32RawInput::WindowProc;
    window_class.hInstance = instance;
    window_class.lpszClassName = kWindowClass;
    // Registering twice fails with ERROR_CLASS_ALREADY_EXISTS, which is fine.
    if (!::RegisterClassExW(&window_class) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
      return false;
    window_ = ::CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                instance, this);
    return window_ != nullptr;
  }

  void DestroyMessageWindow() override {
    if (window_) {
      ::DestroyWindow(window_);
      window_ = nullptr;
    }
    handler_.Reset();
  }

  bool RegisterKeyboardInput(uint32_t flags, bool target_window) override {
    RAWINPUTDEVICE device = {};
    device.usUsagePage = 1;  // generic desktop
    device.usUsage = 6;      // keyboard
    device.dwFlags = flags;
    device.hwndTarget = target_window ? window_ : nullptr;
    return ::RegisterRawInputDevices(&device, 1, sizeof(device)) != FALSE;
  }

  uint32_t GetRawInputData(intptr_t raw_input, void* data, uint32_t* size) override {
    UINT result = ::GetRawInputData(reinterpret_cast<HRAWINPUT>(raw_input), RID_INPUT, data,
                                    reinterpret_cast<UINT*>(size), sizeof(RAWINPUTHEADER));
    return result == static_cast<UINT>(-1) ? kGetRawInputDataFailed : result;
  }

  intptr_t DefRawInputProc(const void* raw_input) override {
    RAWINPUT* input = const_cast<RAWINPUT*>(static_cast<const RAWINPUT*>(raw_input));
    return ::DefRawInputProc(&input, 1, sizeof(RAWINPUTHEADER));
  }

  uint32_t GetLastError() override { return ::GetLastError(); }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
      ::SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32RawInput*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    intptr_t result = 0;
    if (self && self->handler_ && self->handler_.Run(message, wparam, lparam, &result))
      return result;
    return ::DefWindowProcW(window, message, wparam, lparam);
  }

  // The record layout that UserInputMonitorWinCore reads.
  static_assert(sizeof(RAWINPUTHEADER) == RawInputApi::kHeaderSize);
  static_assert(offsetof(RAWINPUT, header.hDevice) == 8);
  static_assert(offsetof(RAWINPUT, data.keyboard.Flags) == 26);
  static_assert(offsetof(RAWINPUT, data.keyboard.VKey) == 30);

  HWND window_ = nullptr;
  MessageHandler handler_;
};

}  // namespace

// static
std::unique_ptr<RawInputApi> RawInputApi::CreateForPlatform() {
  return std::make_unique<Win32RawInput>();
}

}  // namespace media
