#include "gpu/gl/win/native_window_system_win.h"

#include <dwmapi.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>

#include "base/logging.h"

namespace gl {

namespace {

// The module this code is in: a class registered for it is found by the
// windows made with it.
HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

// A window class of this module; 0 (logged) when it cannot be registered.
ATOM RegisterWindowClass(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = procedure;
  wc.hInstance = ThisModule();
  wc.lpszClassName = name;
  const ATOM atom = RegisterClassExW(&wc);
  if (!atom) {
    const DWORD error = GetLastError();
    LOG(ERROR) << "Window class not registered: " << error;
  }
  return atom;
}

ATOM NativeWindowClass() {
  static const ATOM window_class = RegisterWindowClass(L"GLNativeWindow", DefWindowProcW);
  return window_class;
}

// The thread that owns the child windows. Only a window's own thread may
// destroy it, and a thread that reads no messages never sees a request to:
// this one reads its messages for as long as the process lives, so a child
// window ends at once whichever thread ends it. Its control window takes
// the requests, sent (and so waited for) from the other threads.
class WindowThread {
 public:
  // Started on first use, never stopped; null when it could not start.
  static WindowThread* Get() {
    static WindowThread* const thread = Start();
    started_.store(thread, std::memory_order_release);
    return thread;
  }
  // Null until Get started it.
  static WindowThread* IfStarted() { return started_.load(std::memory_order_acquire); }

  DWORD id() const { return id_; }
  HWND CreateWindowOnThread(DWORD ex_style, DWORD style, const RECT& place, HWND parent) {
    CreateRequest request{ex_style, style, place, parent};
    return reinterpret_cast<HWND>(
        SendMessageW(control_, kCreateMessage, 0, reinterpret_cast<LPARAM>(&request)));
  }
  void DestroyWindowOnThread(HWND window) {
    SendMessageW(control_, kDestroyMessage, reinterpret_cast<WPARAM>(window), 0);
  }

 private:
  static constexpr UINT kCreateMessage = WM_APP + 1;
  static constexpr UINT kDestroyMessage = WM_APP + 2;
  struct CreateRequest {
    DWORD ex_style;
    DWORD style;
    RECT place;
    HWND parent;
  };

  static WindowThread* Start() {
    const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!ready)
      return nullptr;
    auto* thread = new WindowThread();
    std::thread([thread, ready] { thread->Run(ready); }).detach();
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
    // A thread without its control window has ended; the object is kept,
    // as a started thread's is.
    return thread->control_ ? thread : nullptr;
  }

  void Run(HANDLE ready) {
    id_ = GetCurrentThreadId();
    control_ = CreateControlWindow();
    if (!control_)
      LOG(ERROR) << "No window thread: " << GetLastError();
    const bool running = control_ != nullptr;
    SetEvent(ready);
    if (!running)
      return;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  static HWND CreateControlWindow() {
    static const ATOM control_class = RegisterWindowClass(L"GLNativeWindowThread", ControlProc);
    if (!control_class)
      return nullptr;
    return CreateWindowExW(0, MAKEINTATOM(control_class), L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                           nullptr, ThisModule(), nullptr);
  }

  static LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case kCreateMessage: {
        const auto* request = reinterpret_cast<const CreateRequest*>(lparam);
        return reinterpret_cast<LRESULT>(CreateNativeWindow(request->ex_style, request->style,
                                                            request->place, request->parent));
      }
      case kDestroyMessage:
        ::DestroyWindow(reinterpret_cast<HWND>(wparam));
        return 0;
      default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
  }

  static inline std::atomic<WindowThread*> started_{nullptr};
  DWORD id_ = 0;
  HWND control_ = nullptr;
};

using CompositionTimingFunction = HRESULT(WINAPI*)(HWND, DWM_TIMING_INFO*);

// Looked up once: the compositor's library is loaded only by the processes
// that ask it, and a system without it still answers from the mode.
CompositionTimingFunction GetCompositionTimingFunction() {
  static const CompositionTimingFunction function = []() -> CompositionTimingFunction {
    HMODULE dwm = LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!dwm)
      return nullptr;
    return reinterpret_cast<CompositionTimingFunction>(
        reinterpret_cast<void*>(GetProcAddress(dwm, "DwmGetCompositionTimingInfo")));
  }();
  return function;
}

std::optional<CompositorVBlank> QueryCompositorVBlank() {
  const CompositionTimingFunction get_timing = GetCompositionTimingFunction();
  if (!get_timing)
    return std::nullopt;
  DWM_TIMING_INFO info = {};
  info.cbSize = sizeof(info);
  // The timing is the whole desktop's: a window is refused.
  if (FAILED(get_timing(nullptr, &info)) || info.qpcVBlank == 0 ||
      info.rateRefresh.uiDenominator == 0 || info.rateRefresh.uiNumerator == 0) {
    return std::nullopt;
  }
  return CompositorVBlank{
      base::TimeTicks::FromQPCValue(static_cast<int64_t>(info.qpcVBlank)),
      static_cast<double>(info.rateRefresh.uiNumerator) / info.rateRefresh.uiDenominator};
}

}  // namespace

NativeWindowSystemWin::NativeWindowSystemWin() = default;
NativeWindowSystemWin::~NativeWindowSystemWin() = default;

gpu::SurfaceHandle NativeWindowSystemWin::CreateChildWindow(gpu::SurfaceHandle parent) {
  const HWND parent_window = ToHwnd(parent);
  RECT client = {};
  if (!IsWindow(parent_window) || !GetClientRect(parent_window, &client))
    return gpu::kNullSurfaceHandle;
  // Disabled: the parent keeps the input. Made on the window thread, or
  // here when there is none.
  const DWORD ex_style = WS_EX_NOPARENTNOTIFY;
  const DWORD style = WS_CHILDWINDOW | WS_DISABLED | WS_VISIBLE;
  WindowThread* const window_thread = WindowThread::Get();
  const HWND child =
      window_thread ? window_thread->CreateWindowOnThread(ex_style, style, client, parent_window)
                    : CreateNativeWindow(ex_style, style, client, parent_window);
  if (!child) {
    LOG(ERROR) << "No child window in " << parent;
    return gpu::kNullSurfaceHandle;
  }
  return ToSurfaceHandle(child);
}

void NativeWindowSystemWin::DestroyWindow(gpu::SurfaceHandle window) {
  const HWND hwnd = ToHwnd(window);
  DWORD process = 0;
  const DWORD thread = IsWindow(hwnd) ? GetWindowThreadProcessId(hwnd, &process) : 0;
  if (!thread || process != GetCurrentProcessId())
    return;
  // Only the window's own thread may destroy it: the window thread at once,
  // any other thread of the process (a window this system did not make) on
  // WM_CLOSE, which its default window procedure takes when it reads it.
  WindowThread* const window_thread = WindowThread::IfStarted();
  if (thread == GetCurrentThreadId())
    ::DestroyWindow(hwnd);
  else if (window_thread && thread == window_thread->id())
    window_thread->DestroyWindowOnThread(hwnd);
  else
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

bool NativeWindowSystemWin::GetVSyncParameters(gpu::SurfaceHandle window,
                                               base::TimeTicks* timebase,
                                               base::TimeDelta* interval) {
  const HWND hwnd = ToHwnd(window);
  if (!IsWindow(hwnd))
    return false;
  const HMONITOR monitor = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
  MONITORINFOEXW monitor_info = {};
  monitor_info.cbSize = sizeof(monitor_info);
  if (!monitor || !GetMonitorInfoW(monitor, &monitor_info))
    return false;
  DEVMODEW mode = {};
  mode.dmSize = sizeof(mode);
  if (!EnumDisplaySettingsW(monitor_info.szDevice, ENUM_CURRENT_SETTINGS, &mode))
    return false;
  return VSyncOfDisplayMode(mode.dmDisplayFrequency, QueryCompositorVBlank(), timebase, interval);
}

NativeWindowSystem* GetDefaultNativeWindowSystem() {
  static NativeWindowSystemWin* const system = new NativeWindowSystemWin();
  return system;
}

HWND CreateNativeWindow(DWORD ex_style, DWORD style, const RECT& place, HWND parent) {
  const ATOM window_class = NativeWindowClass();
  if (!window_class)
    return nullptr;
  return CreateWindowExW(ex_style, MAKEINTATOM(window_class), L"", style, place.left, place.top,
                         place.right - place.left, place.bottom - place.top, parent, nullptr,
                         ThisModule(), nullptr);
}

bool VSyncOfDisplayMode(uint32_t refresh_hz,
                        const std::optional<CompositorVBlank>& compositor,
                        base::TimeTicks* timebase,
                        base::TimeDelta* interval) {
  if (refresh_hz <= 1)
    return false;
  *interval = base::Seconds(1) / refresh_hz;
  const bool compositor_in_step =
      compositor && std::fabs(compositor->refresh_hz - static_cast<double>(refresh_hz)) < 1.0;
  *timebase = compositor_in_step ? compositor->time : base::TimeTicks();
  return true;
}

}  // namespace gl
