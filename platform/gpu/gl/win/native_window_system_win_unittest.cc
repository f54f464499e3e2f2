#include "gpu/gl/win/native_window_system_win.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "gpu/gl/win/native_window.h"

// The window tests make real windows: under wine they need an X display,
// which scripts/wine-x-run.sh gives them, in a virtual desktop whose mode
// has a refresh rate.
namespace gl {
namespace {

// A visible top-level window, destroyed with this object unless it is
// destroyed first.
class TopLevelWindow {
 public:
  explicit TopLevelWindow(const RECT& place)
      : hwnd_(CreateNativeWindow(0, WS_POPUP | WS_VISIBLE, place, nullptr)) {}
  TopLevelWindow(const TopLevelWindow&) = delete;
  TopLevelWindow& operator=(const TopLevelWindow&) = delete;
  ~TopLevelWindow() { Destroy(); }

  void Destroy() {
    if (hwnd_)
      ::DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }
  HWND hwnd() const { return hwnd_; }
  gpu::SurfaceHandle handle() const { return ToSurfaceHandle(hwnd_); }

 private:
  HWND hwnd_;
};

// The refresh rate of the display's current mode, as the system reports it.
uint32_t DisplayRefreshHz() {
  DEVMODEW mode = {};
  mode.dmSize = sizeof(mode);
  return EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) ? mode.dmDisplayFrequency : 0;
}

TEST(VSyncOfDisplayModeTest, RateAndPhaseOfAMode) {
  const base::TimeTicks vblank = base::TimeTicks() + base::Microseconds(123456789);
  const base::TimeTicks origin;
  struct Case {
    const char* name;
    uint32_t refresh_hz;
    std::optional<CompositorVBlank> compositor;
    bool known;
    base::TimeDelta interval;
    base::TimeTicks timebase;
  } cases[] = {
      {"hardware default (0)", 0, CompositorVBlank{vblank, 60}, false, {}, {}},
      {"hardware default (1)", 1, CompositorVBlank{vblank, 60}, false, {}, {}},
      {"60 Hz, compositor in step", 60, CompositorVBlank{vblank, 60}, true,
       base::Microseconds(16666), vblank},
      {"59 Hz mode, compositor at 59.94", 59, CompositorVBlank{vblank, 59.94}, true,
       base::Microseconds(16949), vblank},
      {"144 Hz, no compositor", 144, std::nullopt, true, base::Microseconds(6944), origin},
      {"75 Hz monitor, compositor at 60 (another monitor)", 75, CompositorVBlank{vblank, 60},
       true, base::Microseconds(13333), origin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::TimeTicks timebase = base::TimeTicks() + base::Seconds(7);
    base::TimeDelta interval = base::Seconds(7);
    ASSERT_EQ(c.known, VSyncOfDisplayMode(c.refresh_hz, c.compositor, &timebase, &interval));
    if (c.known) {
      EXPECT_EQ(c.interval, interval);
      EXPECT_EQ(c.timebase, timebase);
    }
  }
}

TEST(NativeWindowSystemWinTest, IsTheProcessDefaultAndGivesWayToAnInstalledOne) {
  NativeWindowSystem* const real = GetNativeWindowSystem();
  ASSERT_TRUE(real);
  EXPECT_EQ(GetDefaultNativeWindowSystem(), real);
  EXPECT_EQ(real, SetNativeWindowSystem(nullptr));
  // With none installed, nothing is made and nothing is known.
  ChildWindowWin child(ToSurfaceHandle(GetDesktopWindow()));
  EXPECT_FALSE(child.Initialize());
  base::TimeTicks timebase;
  base::TimeDelta interval;
  EXPECT_FALSE(
      VSyncProviderWin(ToSurfaceHandle(GetDesktopWindow())).GetVSyncParametersIfAvailable(&timebase,
                                                                                    &interval));
  EXPECT_EQ(nullptr, SetNativeWindowSystem(real));
  EXPECT_EQ(real, GetNativeWindowSystem());
}

class NativeWindowSystemWinWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // Without a display wine makes no windows; the tests cannot run.
    TopLevelWindow probe({0, 0, 8, 8});
    ASSERT_TRUE(probe.hwnd()) << "no window could be made (no display?)";
  }
};

TEST_F(NativeWindowSystemWinWindowTest, VSyncOfARealWindowIsItsDisplaysRate) {
  const uint32_t refresh_hz = DisplayRefreshHz();
  ASSERT_GT(refresh_hz, 1u) << "the display reports no refresh rate (scripts/wine-x-run.sh "
                               "gives the suite a virtual desktop that does)";
  TopLevelWindow window({10, 10, 110, 70});
  ASSERT_TRUE(window.hwnd());
  VSyncProviderWin provider(window.handle());
  EXPECT_TRUE(provider.SupportGetVSyncParametersIfAvailable());

  const base::TimeTicks before = base::TimeTicks::Now();
  base::TimeTicks timebase;
  base::TimeDelta interval;
  ASSERT_TRUE(provider.GetVSyncParametersIfAvailable(&timebase, &interval));
  const base::TimeTicks after = base::TimeTicks::Now();
  EXPECT_EQ(base::Seconds(1) / refresh_hz, interval);
  // The compositor's last v-blank, a recent instant of the process's clock
  // (within a refresh and the compositor's rounding of it).
  EXPECT_LE(timebase, after);
  EXPECT_GT(timebase, before - interval - base::Microseconds(2));

  // The callback form answers at once, with the same rate.
  std::vector<base::TimeDelta> answers;
  provider.GetVSyncParameters(base::BindOnce(
      [](std::vector<base::TimeDelta>* out, base::TimeTicks, base::TimeDelta interval) {
        out->push_back(interval);
      },
      &answers));
  ASSERT_EQ(1u, answers.size());
  EXPECT_EQ(interval, answers[0]);
}

TEST_F(NativeWindowSystemWinWindowTest, WindowThatIsNotThereHasNoVSync) {
  TopLevelWindow window({0, 0, 40, 30});
  ASSERT_TRUE(window.hwnd());
  const gpu::SurfaceHandle gone = window.handle();
  window.Destroy();
  for (gpu::SurfaceHandle handle : {gone, gpu::kNullSurfaceHandle}) {
    SCOPED_TRACE(handle);
    VSyncProviderWin provider(handle);
    base::TimeTicks timebase;
    base::TimeDelta interval;
    EXPECT_FALSE(provider.GetVSyncParametersIfAvailable(&timebase, &interval));
    bool answered = false;
    provider.GetVSyncParameters(base::BindOnce(
        [](bool* answered, base::TimeTicks, base::TimeDelta) { *answered = true; }, &answered));
    EXPECT_FALSE(answered);
    // Nor is a child window made in it.
    ChildWindowWin child(handle);
    EXPECT_FALSE(child.Initialize());
    EXPECT_EQ(gpu::kNullSurfaceHandle, child.window());
  }
}

TEST_F(NativeWindowSystemWinWindowTest, ChildWindowFillsItsParentUntilItEnds) {
  TopLevelWindow parent({20, 30, 180, 150});
  ASSERT_TRUE(parent.hwnd());
  RECT parent_client = {};
  ASSERT_TRUE(GetClientRect(parent.hwnd(), &parent_client));
  HWND child_hwnd = nullptr;
  {
    ChildWindowWin child(parent.handle());
    ASSERT_TRUE(child.Initialize());
    child_hwnd = ToHwnd(child.window());
    ASSERT_TRUE(IsWindow(child_hwnd));
    EXPECT_EQ(parent.handle(), child.parent_window());
    EXPECT_EQ(parent.hwnd(), GetParent(child_hwnd));
    EXPECT_TRUE(IsChild(parent.hwnd(), child_hwnd));
    EXPECT_TRUE(IsWindowVisible(child_hwnd));
    // The parent keeps the input.
    EXPECT_FALSE(IsWindowEnabled(child_hwnd));
    RECT child_client = {};
    ASSERT_TRUE(GetClientRect(child_hwnd, &child_client));
    EXPECT_EQ(parent_client.right - parent_client.left, child_client.right - child_client.left);
    EXPECT_EQ(parent_client.bottom - parent_client.top, child_client.bottom - child_client.top);
    // At the parent's client origin.
    POINT origin = {0, 0};
    POINT parent_origin = {0, 0};
    ClientToScreen(child_hwnd, &origin);
    ClientToScreen(parent.hwnd(), &parent_origin);
    EXPECT_EQ(parent_origin.x, origin.x);
    EXPECT_EQ(parent_origin.y, origin.y);
    // Asked again, it keeps its window.
    EXPECT_TRUE(child.Initialize());
    EXPECT_EQ(child_hwnd, ToHwnd(child.window()));
  }
  EXPECT_FALSE(IsWindow(child_hwnd));
  EXPECT_TRUE(IsWindow(parent.hwnd()));
}

// Runs `task` on a thread of its own. Meanwhile this thread, which holds
// the parent windows, answers the messages sent to it (as a window's thread
// must while other threads change its children) but reads none of its
// queue.
void RunOnOtherThread(std::function<void()> task) {
  struct Task {
    static DWORD WINAPI Run(void* task) {
      (*static_cast<std::function<void()>*>(task))();
      return 0;
    }
  };
  const HANDLE thread = CreateThread(nullptr, 0, &Task::Run, &task, 0, nullptr);
  ASSERT_TRUE(thread);
  while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE) ==
         WAIT_OBJECT_0 + 1) {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  CloseHandle(thread);
}

// No thread here reads its queue: a child window still ends when it is
// ended, on whichever thread, and stands until then, also past the thread
// that made it.
TEST_F(NativeWindowSystemWinWindowTest, ChildWindowEndsWhenEndedOnAnyThread) {
  const struct {
    const char* name;
    bool made_elsewhere;
    bool ended_elsewhere;
  } cases[] = {{"made and ended here", false, false},
               {"ended on another thread", false, true},
               {"made on a thread that has ended", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TopLevelWindow parent({0, 0, 64, 48});
    ASSERT_TRUE(parent.hwnd());
    auto child = std::make_unique<ChildWindowWin>(parent.handle());
    bool made = false;
    if (c.made_elsewhere)
      RunOnOtherThread([&] { made = child->Initialize(); });
    else
      made = child->Initialize();
    ASSERT_TRUE(made);
    const HWND child_hwnd = ToHwnd(child->window());
    EXPECT_TRUE(IsWindow(child_hwnd));
    if (c.ended_elsewhere)
      RunOnOtherThread([&child] { child.reset(); });
    else
      child.reset();
    EXPECT_FALSE(IsWindow(child_hwnd));
    EXPECT_TRUE(IsWindow(parent.hwnd()));
  }
}

TEST_F(NativeWindowSystemWinWindowTest, DestroyLeavesWhatIsNotAWindowOfThisProcessAlone) {
  NativeWindowSystem* const system = GetNativeWindowSystem();
  ASSERT_TRUE(system);
  TopLevelWindow window({0, 0, 40, 30});
  ASSERT_TRUE(window.hwnd());
  const gpu::SurfaceHandle gone = window.handle();
  window.Destroy();
  system->DestroyWindow(gone);
  system->DestroyWindow(gpu::kNullSurfaceHandle);
  // The desktop window belongs to another process.
  system->DestroyWindow(ToSurfaceHandle(GetDesktopWindow()));
  EXPECT_TRUE(IsWindow(GetDesktopWindow()));
}

}  // namespace
}  // namespace gl
