#include "gpu/gl/win/native_window_system_win.h"

#include <dwmapi.h>

#include <cmath>
#include <cstdint>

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

ATOM NativeWindowClass() {
  static const ATOM window_class = [] {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = ThisModule();
    wc.lpszClassName = L"GLNativeWindow";
    const ATOM atom = RegisterClassExW(&wc);
    if (!atom)
      LOG(ERROR) << "Window class not registered: " << GetLastError();
    return atom;
  }();
  return window_class;
}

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
  // Disabled: the parent keeps the input.
  const HWND child =
      CreateNativeWindow(WS_EX_NOPARENTNOTIFY, WS_CHILDWINDOW | WS_DISABLED | WS_VISIBLE, client,
                         parent_window);
  if (!child) {
    LOG(ERROR) << "No child window in " << parent << ": " << GetLastError();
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
  // Only the window's own thread may destroy it; on WM_CLOSE the default
  // window procedure does.
  if (thread == GetCurrentThreadId())
    ::DestroyWindow(hwnd);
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
