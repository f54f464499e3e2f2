/*
 * Runs a real GpuServiceImpl on a GPU main thread and an IO thread while the test's own thread
 * plays the browser at the other end of both pipes. A typical test calls CreateService, then
 * InitializeService, sends messages through service_remote_, and checks replies, the events
 * recorded by host_, or state read on the main thread with RunOnMain. A message lands on the IO
 * thread and may go on to the main thread, so tests put FlushForTesting, then RunOnMain, between
 * sending and checking. The last test needs no service: it captures the messages a host would
 * write and saves them as seed inputs for the fuzzer.
 */
#include "components/zell/service/gl/gpu_service_impl.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/logging.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/simple_test_tick_clock.h"
#include "base/test/task_environment.h"
#include "base/test/trace_recorder.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread.h"
#include "base/trace_event/trace_event.h"
#include "components/zell/service/gl/compositor_gpu_thread.h"
#include "components/zell/service/gl/test/fake_gpu_platform_queries.h"
#include "components/zell/service/gl/test/recording_gpu_host.h"
#include "gpu/egl/gl_init.h"
#include "gpu/gl/gpu_switching_manager.h"
#include "gpu/gpu_features.h"
#include "gpu/ipc/service/command_buffer_stub.h"
#include "gpu/ipc/service/gpu_info_collector.h"
#include "gpu/ipc/service/gpu_watchdog_thread.h"
#include "gpu/zkx_shader_cache.h"
#include "gpu/texture_store.h"
#include "media/gpu/ipc/service/media_gpu_channel_manager.h"
#include "media/gpu/test/encoded_frames.h"
#include "media/gpu/wirram/video_encode_accelerator.wirram.h"
#include "platform/gpu/ipc/common/gpu_channel.wirram.h"
#include "media/wirra/wirram/gpu_accelerated_video_decoder.wirram.h"
#include "wirra/public/cpp/bindings/associated_receiver.h"
#include "wirra/public/cpp/bindings/associated_remote.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/message_fuzzing.h"

namespace zell {
namespace {

// Tests start their own log lines with this marker, and the host records them without it: a line
// logged as the marker plus " one" is expected back as the event "Log one".
constexpr auto& kLogMarker = RecordingGpuHost::kLogMarker;

// The GPU process's host code: a GPU main thread and an IO thread, the
// browser on the test's thread at the other end of real pipes.
class GpuServiceImplTest : public testing::Test {
 protected:
  // The thread ids are read once both threads run, since tests compare them with the ids that
  // callbacks note while they run. A thread that fails to start ends SetUp with a fatal failure,
  // and the test body is then skipped.
  void SetUp() override {
    ASSERT_TRUE(main_thread_.Start());
    ASSERT_TRUE(io_thread_.Start());
    main_id_ = main_thread_.GetThreadId();
    io_id_ = io_thread_.GetThreadId();
  }

  // The service has to go first, while the main thread still takes tasks: DestroyService posts
  // there and waits, so with that thread stopped it would wait for a task that cannot run.
  void TearDown() override {
    DestroyService();
    main_thread_.Stop();
    io_thread_.Stop();
    // The log handler belongs to the whole process. A test that installs it and then stops early,
    // before a service takes it over and goes, would otherwise leave it for the next test.
    logging::SetLogMessageHandler(nullptr);
  }

  // Blocks the calling thread until the task has returned, as the signal is chained behind it;
  // that is why tasks may hold raw pointers to the caller's locals. Calling it on the main thread
  // would deadlock. With an empty task it is a fence: what was queued on the main thread earlier
  // has run when it returns. The test's thread dispatches no replies or host calls while it waits
  // here.
  void RunOnMain(base::OnceClosure task) {
    base::WaitableEvent done;
    main_thread_.task_runner()->PostTask(
        FROM_HERE,
        std::move(task).Then(base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&done))));
    done.Wait();
  }

  // What the host collects before the service exists: the GL strings of
  // a context on the process's display.
  static gpu::GPUInfo CollectGpuInfo() {
    gpu::GPUInfo info;
    gl::GLDisplay* display = gl::init::InitializeGLOneOff();
    scoped_refptr<gl::GLSurface> surface = gl::init::CreateOffscreenGLSurface(display, {});
    scoped_refptr<gl::GLContext> context =
        gl::init::CreateGLContext(nullptr, surface.get(), gl::GLContextAttribs());
    // When no context can be made or made current, the information is returned without its GL
    // strings, and tests that look at the renderer then fail. The context is released again so
    // that it is not left current on the main thread when the service makes its own.
    if (context && context->MakeCurrent(surface.get())) {
      gpu::CollectGraphicsInfoGL(&info, display);
      context->ReleaseCurrent(surface.get());
    }
    return info;
  }

  // Constructs the service on the main thread, where it must also be destroyed. It has no host and
  // serves no pipe until InitializeService, which lets tests act on it in between. GPU information
  // is collected afresh for each service, and the watchdog, if given, passes into its ownership.
  void CreateService(gpu::GpuFeatureInfo feature_info = {},
                     gpu::GpuPreferences preferences = {},
                     std::unique_ptr<gpu::GpuWatchdogThread> watchdog = nullptr,
                     bool in_process_gpu = false) {
    RunOnMain(base::BindOnce(
        [](GpuServiceImplTest* test, gpu::GpuFeatureInfo feature_info,
           gpu::GpuPreferences preferences, std::unique_ptr<gpu::GpuWatchdogThread> watchdog,
           bool in_process_gpu) {
          gpu::GPUInfo gpu_info = CollectGpuInfo();
          gpu_info.in_process_gpu = in_process_gpu;
          test->service_ = std::make_unique<GpuServiceImpl>(
              std::move(gpu_info), std::move(watchdog), test->io_thread_.task_runner(), feature_info,
              preferences, std::nullopt, std::nullopt, gfx::GpuExtraInfo(),
              base::BindOnce(
                  [](std::atomic<int>* exits, std::atomic<int>* code, ExitCode exit_code) {
                    // Atomics, because the exit callback writes them from the service's side while
                    // the test's thread reads them. Counting the exits, rather than setting a
                    // flag, lets a test expect exactly one.
                    ++*exits;
                    *code = static_cast<int>(exit_code);
                  },
                  &test->exits_, &test->exit_code_));
        },
        this, feature_info, preferences, std::move(watchdog), in_process_gpu));
  }

  // Both pipes are made on the test's thread, which keeps host_receiver_ and service_remote_, and
  // only the far ends move to the main thread. Messages can be sent as soon as this returns; they
  // wait in the pipe until the IO thread has bound the receiver. Both members must be unbound on
  // entry, so a test that makes a second service resets them first.
  void InitializeService() {
    wirra::PendingRemote<wirram::GpuHost> host = host_receiver_.BindNewPipeAndPassRemote();
    wirra::PendingReceiver<wirram::GpuService> receiver =
        service_remote_.BindNewPipeAndPassReceiver();
    RunOnMain(base::BindOnce(
        [](GpuServiceImpl* service, wirra::PendingRemote<wirram::GpuHost> host,
           wirra::PendingReceiver<wirram::GpuService> receiver) {
          // The host is connected before the service is bound, so no message can meet a service
          // without its managers. The null surface makes the shared context surfaceless, and the
          // pointers left at their null defaults make the service create its own sync point
          // manager, shared image manager, scheduler and shutdown event.
          service->InitializeWithHost(std::move(host), nullptr);
          service->Bind(std::move(receiver));
        },
        service_.get(), std::move(host), std::move(receiver)));
  }

  // Ownership moves into the task's parameter, so the destructor runs on the main thread and has
  // finished when RunOnMain returns. The move leaves service_ null, which makes a second call,
  // such as TearDown's after a test's own, do nothing.
  void DestroyService() {
    if (service_)
      RunOnMain(base::BindOnce([](std::unique_ptr<GpuServiceImpl>) {}, std::move(service_)));
  }

  // Asks for a channel and runs the host's thread until the reply; false
  // when the pipe closed instead. (The asynchronous form: a synchronous
  // call would also wait on the sync handles other tests left on this
  // thread.)
  bool EstablishChannel(int32_t client_id,
                        wirra::ScopedMessagePipeHandle* handle,
                        gpu::GPUInfo* info) {
    bool replied = false;
    base::RunLoop loop;
    // A receiver that closes drops the reply callback unrun, and without this handler the loop
    // would then wait forever. In that case the function returns false and leaves handle and info
    // as they were. Each call replaces the handler of the one before.
    service_remote_.set_disconnect_handler(loop.QuitClosure());
    service_remote_->EstablishGpuChannel(
        client_id, 0, false,
        base::BindOnce(
            [](bool* replied, wirra::ScopedMessagePipeHandle* handle, gpu::GPUInfo* info,
               base::OnceClosure quit, wirra::ScopedMessagePipeHandle channel,
               const gpu::GPUInfo& gpu_info, const gpu::GpuFeatureInfo&) {
              *replied = true;
              *handle = std::move(channel);
              *info = gpu_info;
              std::move(quit).Run();
            },
            &replied, handle, info, loop.QuitClosure()));
    loop.Run();
    return replied;
  }

  // The thread the next call of the returned callback runs on.
  base::RepeatingClosure NoteThread(std::atomic<base::PlatformThreadId>* thread) {
    // The note is a plain overwrite, so after several calls the last thread stands. Starting the
    // atomic at kInvalidThreadId tells a closure that was not called from one that was. The atomic
    // must live as long as the closure can still be run.
    return base::BindRepeating(
        [](std::atomic<base::PlatformThreadId>* thread) {
          *thread = base::PlatformThread::CurrentId();
        },
        thread);
  }

  // Declared first, so it exists before the pipes and run loops that need a task runner on the
  // test's thread, and is destroyed after them.
  base::test::TaskEnvironment env_;
  base::Thread main_thread_{"GpuMain"};
  base::Thread io_thread_{"GpuIO"};
  base::PlatformThreadId main_id_ = base::kInvalidThreadId;
  base::PlatformThreadId io_id_ = base::kInvalidThreadId;
  // The tests do not pass this fake to the service, yet what they set in it is what the service
  // reports. It is declared before service_, so it also outlives the service if the members' own
  // destruction has to end it.
  FakeGpuPlatformQueries queries_;
  RecordingGpuHost host_;
  // Holds a pointer to host_, so it is declared after it and destroyed before it.
  wirra::Receiver<wirram::GpuHost> host_receiver_{&host_};
  wirra::Remote<wirram::GpuService> service_remote_;
  std::unique_ptr<GpuServiceImpl> service_;
  std::atomic<int> exits_{0};
  std::atomic<int> exit_code_{0};
};

TEST_F(GpuServiceImplTest, HostHearsInitializationFirstThenTheQueuedLogsInOrder) {
  // The handler goes in before the first two lines are logged, so they queue while no service
  // exists. The third is logged after initialisation and must still come behind them.
  GpuServiceImpl::InstallPreInitializeLogHandler();
  LOG(WARNING) << kLogMarker << " one";
  LOG(WARNING) << kLogMarker << " two";
  CreateService();
  InitializeService();
  LOG(WARNING) << kLogMarker << " three";
  // WaitForEvents takes the total number of events so far, not the number of new ones: four here
  // is DidInitialize and three logs, and five further down adds the one update.
  host_.WaitForEvents(4);
  EXPECT_EQ(host_.events,
            (std::vector<std::string>{"DidInitialize", "Log one", "Log two", "Log three"}));

  // The GPU information is the real driver's.
  const gpu::GPUInfo& info = host_.initialized_info;
  EXPECT_FALSE(info.gl_vendor.empty());
  EXPECT_FALSE(info.gl_renderer.empty());
  EXPECT_NE(info.gl_version.find("OpenGL ES"), std::string::npos) << info.gl_version;
  EXPECT_NE(info.gl_extensions.find("GL_"), std::string::npos);

  // Re-collected from the channel manager's own context.
  RunOnMain(base::BindOnce(&GpuServiceImpl::UpdateGPUInfoGL, base::Unretained(service_.get())));
  host_.WaitForEvents(5);
  EXPECT_EQ(host_.updated_info.gl_renderer, info.gl_renderer);

  // Once the service is gone nothing is forwarded or queued for it.
  DestroyService();
  // The service's end must take the log handler out too, because it would otherwise go on handling
  // lines for a service and host pipe that are gone. The line logged next then goes through
  // ordinary logging.
  EXPECT_EQ(logging::GetLogMessageHandler(), nullptr);
  LOG(WARNING) << kLogMarker << " four";
}

// Start-up is traced in "latency" from the host's start time to the
// update, on the main thread; nothing is traced when the category is off.
TEST_F(GpuServiceImplTest, InitializationIsTracedFromTheStartTime) {
  // The service is left without a host here: UpdateGPUInfo is run directly, and the test looks at
  // the trace alone.
  CreateService();
  // A start 250 ms in the past gives the span a known lower bound. The end event is stamped when
  // the update runs, which is at or after now, so end minus start is at least 250 ms however fast
  // the update is.
  const base::TimeTicks start = base::TimeTicks::Now() - base::Milliseconds(250);
  for (const char* filter : {"latency", "-latency"}) {
    SCOPED_TRACE(filter);
    base::test::TraceRecorder recorder(filter);
    RunOnMain(base::BindOnce(
        [](GpuServiceImpl* service, base::TimeTicks start) {
          service->set_start_time(start);
          service->UpdateGPUInfo();
        },
        service_.get(), start));
    const auto events = recorder.GetEventsByName("GpuInitialization");
    // The second filter excludes the category, so the same call must leave no event at all.
    if (std::string_view(filter) != "latency") {
      EXPECT_TRUE(events.empty());
      continue;
    }
    // One begin and one end event, paired by their shared id. The begin event must carry the start
    // time handed in, not the moment at which it was written to the trace.
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(TRACE_EVENT_PHASE_NESTABLE_ASYNC_BEGIN, events[0].phase);
    EXPECT_EQ(TRACE_EVENT_PHASE_NESTABLE_ASYNC_END, events[1].phase);
    EXPECT_EQ(start, events[0].timestamp);
    EXPECT_GE(events[1].timestamp - events[0].timestamp, base::Milliseconds(250));
    EXPECT_EQ(events[0].id, events[1].id);
    EXPECT_EQ(main_id_, events[0].thread_id);
  }
}

TEST_F(GpuServiceImplTest, PendingLogsAreBoundedAndTheDropsAreReported) {
  GpuServiceImpl::InstallPreInitializeLogHandler();
  for (size_t i = 0; i < GpuServiceImpl::kMaxPendingLogMessages + 5; ++i)
    LOG(INFO) << kLogMarker << " " << i;
  CreateService();
  InitializeService();
  // The one added is DidInitialize, which takes index 0. That puts the first surviving log line at
  // index 1.
  host_.WaitForEvents(1 + GpuServiceImpl::kMaxPendingLogMessages);
  ASSERT_EQ(host_.events.size(), 1 + GpuServiceImpl::kMaxPendingLogMessages);
  // The oldest went; the rest arrive in order.
  EXPECT_EQ(host_.events[1], "Log 5");
  EXPECT_EQ(host_.events.back(),
            "Log " + std::to_string(GpuServiceImpl::kMaxPendingLogMessages + 4));
}

TEST_F(GpuServiceImplTest, EveryMethodWorksOnItsThread) {
  CreateService();
  InitializeService();
  std::atomic<base::PlatformThreadId> visibility_thread{base::kInvalidThreadId};
  std::atomic<base::PlatformThreadId> wake_up_thread{base::kInvalidThreadId};
  std::vector<bool> visibility;
  // The callbacks are installed on the main thread and the call waits for that, so they are in
  // place before the first message is sent. They point at locals of this test, so no message that
  // runs them may be sent after the body ends.
  RunOnMain(base::BindOnce(
      [](GpuServiceImpl* service, std::atomic<base::PlatformThreadId>* thread,
         std::vector<bool>* visibility, base::RepeatingClosure wake_up) {
        service->SetVisibilityChangedCallback(base::BindRepeating(
            [](std::atomic<base::PlatformThreadId>* thread, std::vector<bool>* visibility,
               bool visible) {
              *thread = base::PlatformThread::CurrentId();
              visibility->push_back(visible);
            },
            thread, visibility));
        service->SetWakeUpGpuClosure(std::move(wake_up));
      },
      service_.get(), &visibility_thread, &visibility, NoteThread(&wake_up_thread)));

  // The order of these messages matters. Both visibility steps are queued on the main thread ahead
  // of the two queries below, so once the queries are answered the plain visibility vector is
  // complete and can be read here without a lock.
  service_remote_->WakeUpGpu();
  service_remote_->OnBackgrounded();
  service_remote_->OnForegrounded();
  queries_.pellis_info = {"adapter"};
  std::vector<std::string> pellis;
  bool dxgi_answered = false;
  base::RunLoop replies;
  // Both replies run on the test's thread, so a plain counter is enough: it goes from 2 to 1 to 0,
  // and the second reply ends the loop whichever of the two comes first.
  int pending_replies = 2;
  base::RepeatingClosure quit = base::BindRepeating(
      [](int* pending, base::RepeatingClosure quit) {
        if (--*pending == 0)
          quit.Run();
      },
      &pending_replies, replies.QuitClosure());
  service_remote_->GetPellisInfo(base::BindOnce(
      [](std::vector<std::string>* out, base::RepeatingClosure quit,
         const std::vector<std::string>& info) {
        *out = info;
        quit.Run();
      },
      &pellis, quit));
  // The flag becomes true only if a reply arrives and its info is null, which is the case here
  // because the test sets no DXGI information in the fake.
  service_remote_->RequestDXGIInfo(base::BindOnce(
      [](bool* answered, base::RepeatingClosure quit, gfx::wirram::DXGIInfoPtr info) {
        *answered = !info;
        quit.Run();
      },
      &dxgi_answered, quit));
  replies.Run();

  // Every message arrives on the IO thread: the wake-up closure runs there;
  // the visibility steps and the queries run on the main thread.
  EXPECT_EQ(wake_up_thread.load(), io_id_);
  EXPECT_EQ(visibility_thread.load(), main_id_);
  EXPECT_EQ(visibility, (std::vector<bool>{false, true}));
  EXPECT_EQ(queries_.pellis_thread.load(), main_id_);
  EXPECT_EQ(queries_.dxgi_thread.load(), main_id_);
  EXPECT_EQ(pellis, std::vector<std::string>{"adapter"});
  EXPECT_TRUE(dxgi_answered);

  // Memory pressure is told to the process's listeners from the IO thread.
  std::atomic<base::PlatformThreadId> pressure_thread{base::kInvalidThreadId};
  // The second callback is the synchronous one, run on the thread that reports the pressure. The
  // first would be posted to the listener's own thread and could not show where the report came
  // from, so it does nothing.
  base::MemoryPressureListener listener(
      FROM_HERE, base::DoNothing(),
      base::BindRepeating(
          [](std::atomic<base::PlatformThreadId>* thread,
             base::MemoryPressureListener::MemoryPressureLevel) {
            *thread = base::PlatformThread::CurrentId();
          },
          &pressure_thread));
  service_remote_->OnMemoryPressure(base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_MODERATE);
  // OnMemoryPressure has no reply to wait for. The flush returns once the IO thread has handled
  // the messages sent before it, and the synchronous listener has run by then.
  service_remote_.FlushForTesting();
  EXPECT_EQ(pressure_thread.load(), io_id_);

  // Replies of main-thread work come back through the IO thread.
  base::RunLoop stats_loop;
  // The number 3 ties this start to the GetPeakMemoryUsage call below, which asks for the peak of
  // the same sequence. The start is sent first and so reaches the main thread first.
  service_remote_->StartPeakMemoryMonitor(3);
  service_remote_->GetVideoMemoryUsageStats(base::BindOnce(
      [](base::OnceClosure quit, const gpu::VideoMemoryUsageStats& stats) {
        EXPECT_FALSE(stats.process_map.empty());
        std::move(quit).Run();
      },
      stats_loop.QuitClosure()));
  stats_loop.Run();
  base::RunLoop peak_loop;
  service_remote_->GetPeakMemoryUsage(
      3, base::BindOnce(
             [](base::OnceClosure quit, uint64_t peak,
                const base::flat_map<gpu::GpuPeakMemoryAllocationSource, uint64_t>&) {
               std::move(quit).Run();
             },
             peak_loop.QuitClosure()));
  peak_loop.Run();
}

// GPU switches and display changes reach the process's switching manager on
// the main thread, except in a GPU inside the host's process; a switch
// re-reports the GL information either way.
// Buffers are made on the IO thread and destroyed through the main
// thread's channel manager: an id is taken until its destruction has gone
// there, and then free again; an unknown one is not destroyed.
TEST_F(GpuServiceImplTest, GpuMemoryBuffersAreFreedThroughTheMainThread) {
  CreateService();
  InitializeService();
  // Returns whether a buffer was made: a refused request is still answered, but with a null handle
  // or one without a platform handle.
  auto create = [&](int32_t id, int32_t client_id) {
    base::RunLoop loop;
    bool made = false;
    service_remote_->CreateGpuMemoryBuffer(
        gfx::wirram::GpuMemoryBufferId::New(id), gfx::Size(16, 8), gfx::BufferFormat::RGBA_8888,
        gfx::BufferUsage::GPU_READ, client_id, gpu::kNullSurfaceHandle,
        base::BindOnce(
            [](bool* made, base::OnceClosure quit, gfx::wirram::GpuMemoryBufferHandlePtr handle) {
              *made = handle && handle->platform_handle;
              std::move(quit).Run();
            },
            &made, loop.QuitClosure()));
    loop.Run();
    return made;
  };
  auto destroy = [&](int32_t id, int32_t client_id) {
    service_remote_->DestroyGpuMemoryBuffer(gfx::wirram::GpuMemoryBufferId::New(id), client_id,
                                            gpu::SyncToken());
    // A main-thread reply after it: the destruction has run.
    base::RunLoop loop;
    service_remote_->GetVideoMemoryUsageStats(
        base::BindOnce([](base::OnceClosure quit,
                          const gpu::VideoMemoryUsageStats&) { std::move(quit).Run(); },
                       loop.QuitClosure()));
    loop.Run();
  };
  // A buffer is known by its id together with its client. Id 1 is taken for client 1, so the
  // second try fails, while client 2 may use the same id. Client 3 has no such buffer, so its
  // destroy call frees nothing and client 1's id stays taken. After client 1's own destroy call
  // the id can be used again, and client 2's buffer has been there throughout.
  EXPECT_TRUE(create(1, 1));
  EXPECT_FALSE(create(1, 1));
  EXPECT_TRUE(create(1, 2));
  destroy(1, 3);
  EXPECT_FALSE(create(1, 1));
  destroy(1, 1);
  EXPECT_TRUE(create(1, 1));
  EXPECT_FALSE(create(1, 2));
}

TEST_F(GpuServiceImplTest, SwitchesAndDisplayChangesAreToldOnTheMainThread) {
  class Observer : public ui::GpuSwitchingObserver {
   public:
    void OnGpuSwitched(gl::GpuPreference active) override {
      Add("switched " + std::to_string(static_cast<int>(active)));
    }
    void OnDisplayAdded() override { Add("added"); }
    void OnDisplayRemoved() override { Add("removed"); }
    void OnDisplayMetricsChanged() override { Add("metrics"); }
    // Each event is stored with the thread it ran on, at the same index. The vectors need no lock:
    // the switching manager calls on the main thread, and the test reads them after it has removed
    // the observer there.
    void Add(std::string event) {
      events.push_back(std::move(event));
      threads.push_back(base::PlatformThread::CurrentId());
    }
    std::vector<std::string> events;
    std::vector<base::PlatformThreadId> threads;
  };
  // Each round makes and destroys a whole service, first as a GPU process of its own and then
  // inside the host's process, against the same recording host.
  for (const bool in_process : {false, true}) {
    SCOPED_TRACE(in_process);
    host_.events.clear();
    CreateService({}, {}, nullptr, in_process);
    InitializeService();
    Observer observer;
    RunOnMain(base::BindOnce(&ui::GpuSwitchingManager::AddObserver,
                             base::Unretained(ui::GpuSwitchingManager::GetInstance()), &observer));
    // Waits for DidInitialize and then clears it away, so that the comparison below sees just what
    // the four messages caused.
    host_.WaitForEvents(1);
    host_.events.clear();
    service_remote_->DisplayAdded();
    service_remote_->GpuSwitched(gl::GpuPreference::kHighPerformance);
    service_remote_->DisplayMetricsChanged();
    service_remote_->DisplayRemoved();
    // The flush makes sure the IO thread has taken all four messages and queued their main-thread
    // work. Removing the observer is then queued behind that work, so when RunOnMain returns the
    // observer has heard all it will hear and may go out of scope.
    service_remote_.FlushForTesting();
    host_.WaitForEvents(1);
    RunOnMain(base::BindOnce(&ui::GpuSwitchingManager::RemoveObserver,
                             base::Unretained(ui::GpuSwitchingManager::GetInstance()), &observer));
    // Four messages, one report: the switch makes the service send its GL information again, while
    // the three display changes send the host nothing.
    EXPECT_EQ(host_.events, std::vector<std::string>{"DidUpdateGPUInfo"});
    if (in_process) {
      EXPECT_TRUE(observer.events.empty());
    } else {
      EXPECT_EQ(observer.events,
                (std::vector<std::string>{"added", "switched 3", "metrics", "removed"}));
      EXPECT_EQ(observer.threads, std::vector<base::PlatformThreadId>(4, main_id_));
    }
    // The pipe ends are reset as well as the service, because InitializeService binds new pipes to
    // the same two members in the next round.
    DestroyService();
    service_remote_.reset();
    host_receiver_.reset();
  }
}

TEST_F(GpuServiceImplTest, ChannelsAreEstablishedOnTheMainThreadAndClosed) {
  CreateService();
  InitializeService();
  // A negative client id is answered on the IO thread even while the main
  // thread is busy.
  base::WaitableEvent release_main;
  main_thread_.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&base::WaitableEvent::Wait, base::Unretained(&release_main)));
  wirra::ScopedMessagePipeHandle handle;
  gpu::GPUInfo info;
  // The main thread is stuck until the signal below, which comes after this call. If the refusal
  // needed the main thread, the reply could not arrive and this would hang instead of failing.
  ASSERT_TRUE(EstablishChannel(-1, &handle, &info));
  // A refused client still gets a reply, with an invalid pipe handle and empty GPU information.
  // That differs from a closed receiver, for which EstablishChannel returns false.
  EXPECT_FALSE(handle.is_valid());
  EXPECT_TRUE(info.gl_renderer.empty());
  release_main.Signal();

  ASSERT_TRUE(EstablishChannel(5, &handle, &info));
  EXPECT_TRUE(handle.is_valid());
  EXPECT_FALSE(info.gl_renderer.empty());
  size_t channels = 0;
  RunOnMain(base::BindOnce(
      [](GpuServiceImpl* service, size_t* count) {
        *count = service->gpu_channel_manager()->channel_count();
      },
      service_.get(), &channels));
  EXPECT_EQ(channels, 1u);

  // The client connects again: the host hears that its old channel went.
  ASSERT_TRUE(EstablishChannel(5, &handle, &info));
  EXPECT_TRUE(handle.is_valid());
  // The events are DidInitialize and then the end of client 5's first channel. The new channel has
  // the same client id, so the host hears of the replacement only through this report.
  host_.WaitForEvents(2);
  EXPECT_EQ(host_.events.back(), "DidDestroyChannel 5");

  service_remote_->CloseChannel(5);
  // Client 6 has no channel, so closing it reports nothing. The total stays at three:
  // DidInitialize and two ends of a channel for client 5.
  service_remote_->CloseChannel(6);
  host_.WaitForEvents(3);
  EXPECT_EQ(host_.events.back(), "DidDestroyChannel 5");
  EXPECT_EQ(host_.events.size(), 3u);
}

// An established channel has its media channel, whose binder serves the
// accelerated decoder provider on the channel's command buffers, which the
// client makes over the channel's pipe; it goes with its channel, closed
// one by one, all at once, or by its client.
TEST_F(GpuServiceImplTest, MediaChannelsFollowTheGpuChannels) {
  namespace mw = media::wirram;
  CreateService();
  InitializeService();
  wirra::ScopedMessagePipeHandle handle, other_handle, third_handle;
  gpu::GPUInfo info;
  ASSERT_TRUE(EstablishChannel(5, &handle, &info));
  ASSERT_TRUE(EstablishChannel(6, &other_handle, &info));
  ASSERT_TRUE(EstablishChannel(7, &third_handle, &info));

  // A command buffer of client 5's channel, made by message on its pipe.
  wirra::Remote<gpu::wirram::GpuChannel> channel(
      wirra::PendingRemote<gpu::wirram::GpuChannel>(std::move(handle), 0));
  wirra::AssociatedRemote<gpu::wirram::CommandBuffer> command_buffer;
  {
    base::RunLoop loop;
    // The first argument, 1, is the route under which the channel then finds this command buffer;
    // LookupCommandBuffer(1) below checks it. The interface is associated, so its messages stay in
    // order with those of the channel's own pipe.
    channel->CreateCommandBuffer(1, command_buffer.BindNewEndpointAndPassReceiver(),
                                 base::BindOnce(
                                     [](base::OnceClosure quit, bool created) {
                                       EXPECT_TRUE(created);
                                       std::move(quit).Run();
                                     },
                                     loop.QuitClosure()));
    loop.Run();
  }
  // The token is copied out while the channel lives, because it is looked up again after the
  // channel has gone and must then find nothing.
  base::UnguessableToken token;
  RunOnMain(base::BindOnce(
      [](GpuServiceImpl* service, base::UnguessableToken* token) {
        gpu::GpuChannel* channel = service->gpu_channel_manager()->LookupChannel(5);
        ASSERT_TRUE(channel);
        EXPECT_NE(channel->LookupCommandBuffer(1), nullptr);
        *token = channel->channel_token();
        EXPECT_EQ(service->media_gpu_channel_manager()->FindGpuChannelByToken(*token), channel);
      },
      service_.get(), &token));

  // The client binds the provider through the command buffer and gets a
  // decoder.
  wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoderProvider> provider;
  command_buffer->BindMediaReceiver(provider.BindNewEndpointAndPassReceiver());
  wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder> decoder;
  wirra::PendingAssociatedRemote<mw::GpuAcceleratedVideoDecoderClient> client;
  // Held unbound to the end of the test. Dropping it would close the client's endpoint, and the
  // decoder would see its client leave.
  wirra::PendingAssociatedReceiver<mw::GpuAcceleratedVideoDecoderClient> client_receiver =
      client.InitWithNewEndpointAndPassReceiver();
  media::VideoDecodeAccelerator::Config config;
  config.profile = media::VP9PROFILE_PROFILE0;
  config.initial_expected_coded_size = gfx::Size(160, 120);
  // Empty until the reply comes, so that no answer, a refusal and a success can be told apart.
  std::optional<bool> created;
  {
    base::RunLoop loop;
    provider->CreateAcceleratedVideoDecoder(
        config, decoder.BindNewEndpointAndPassReceiver(), std::move(client),
        base::BindOnce(
            [](std::optional<bool>* created, base::OnceClosure quit, bool ok) {
              *created = ok;
              std::move(quit).Run();
            },
            &created, loop.QuitClosure()));
    loop.Run();
  }
  EXPECT_EQ(created, true);
  size_t providers = 0;
  RunOnMain(base::BindOnce(
      [](GpuServiceImpl* service, size_t* providers) {
        media::MediaGpuChannel* channel = service->media_gpu_channel_manager()->GetMediaChannel(5);
        ASSERT_TRUE(channel);
        *providers = channel->provider_count();
      },
      service_.get(), &providers));
  EXPECT_EQ(providers, 1u);

  // The channel goes: its media channel, token and provider go with it.
  {
    base::RunLoop loop;
    // The provider's disconnection is the sign awaited here: it shows that closing client 5's
    // channel also ended what was bound through its command buffer. The handler is set before
    // CloseChannel is sent so that the loop has its way out in place.
    provider.set_disconnect_handler(loop.QuitClosure());
    service_remote_->CloseChannel(5);
    loop.Run();
  }
  host_.WaitForEvents(2);
  EXPECT_EQ(host_.events.back(), "DidDestroyChannel 5");
  EXPECT_FALSE(channel.is_connected());
  RunOnMain(base::BindOnce(
      [](GpuServiceImpl* service, const base::UnguessableToken* token) {
        media::MediaGpuChannelManager* media = service->media_gpu_channel_manager();
        EXPECT_EQ(media->GetMediaChannel(5), nullptr);
        EXPECT_EQ(media->FindGpuChannelByToken(*token), nullptr);
        // Client 6's media channel must survive, which shows that closing one client's channel
        // leaves the others alone.
        EXPECT_NE(media->GetMediaChannel(6), nullptr);
      },
      service_.get(), &token));

  // Client 7 goes: its end of the pipe closes, and its channel goes.
  third_handle.reset();
  host_.WaitForEvents(3);
  EXPECT_EQ(host_.events.back(), "DidDestroyChannel 7");

  service_remote_->DestroyAllChannels();
  // Four events in all: DidInitialize, the ends of channels 5 and 7, and a single
  // DidDestroyAllChannels. Client 6, still connected until now, gets no report of its own.
  host_.WaitForEvents(4);
  EXPECT_EQ(host_.events.back(), "DidDestroyAllChannels");
  RunOnMain(base::BindOnce(
      [](GpuServiceImpl* service) {
        EXPECT_EQ(service->media_gpu_channel_manager()->GetMediaChannel(6), nullptr);
      },
      service_.get()));
}

// A client gets an encoder provider through the service and encodes over
// real pipes: the buffers it gets back decode with libvpx to pictures close
// to the frames it sent, with their key frames and time stamps; a
// configuration no encoder takes is refused with an error, not a crash.
TEST_F(GpuServiceImplTest, VideoEncodersEncodeOverPipesThroughTheProvider) {
  namespace mw = media::wirram;
  CreateService();
  InitializeService();
  wirra::Remote<mw::VideoEncodeAcceleratorProvider> provider;
  service_remote_->CreateVideoEncodeAcceleratorProvider(provider.BindNewPipeAndPassReceiver());
  mw::VideoEncodeAcceleratorProviderAsyncWaiter provider_waiter(provider.get());
  const std::vector<media::VideoEncodeAccelerator::SupportedProfile> profiles =
      provider_waiter.GetVideoEncodeAcceleratorSupportedProfiles();
  // The order is checked as well as the content, VP8 before VP9. The size is asserted first
  // because the lines below index into the list.
  ASSERT_EQ(profiles.size(), 2u);
  EXPECT_EQ(profiles[0].profile, media::VP8PROFILE_ANY);
  EXPECT_EQ(profiles[1].profile, media::VP9PROFILE_PROFILE0);
  EXPECT_EQ(profiles[1].rate_control_modes,
            media::VideoEncodeAccelerator::kConstantMode |
                media::VideoEncodeAccelerator::kVariableMode);

  class NullLog : public mw::MediaLog {
    void AddLogRecord(std::unique_ptr<media::MediaLogRecord>) override {}
  } log;
  // Initialize takes a log pipe, so each encoder gets one whose receiver is kept here to the end
  // of the test. The receivers point at the log object declared above them and are therefore
  // destroyed before it.
  std::vector<std::unique_ptr<wirra::Receiver<mw::MediaLog>>> logs;
  auto initialize = [&](wirra::Remote<mw::VideoEncodeAccelerator>& encoder,
                        wirra::AssociatedReceiver<mw::VideoEncodeAcceleratorClient>& client,
                        const media::VideoEncodeAccelerator::Config& config) {
    provider->CreateVideoEncodeAccelerator(encoder.BindNewPipeAndPassReceiver());
    wirra::PendingRemote<mw::MediaLog> pending_log;
    logs.push_back(std::make_unique<wirra::Receiver<mw::MediaLog>>(
        &log, pending_log.InitWithNewPipeAndPassReceiver()));
    std::optional<bool> result;
    base::RunLoop loop;
    // The client endpoint is associated with the encoder's pipe, so what the encoder tells its
    // client before it answers is also handled before the answer. This is why the client's
    // recorded events can be checked as soon as this helper returns, both after a success and
    // after a refusal.
    encoder->Initialize(config, client.BindNewEndpointAndPassRemote(), std::move(pending_log),
                        base::BindOnce(
                            [](std::optional<bool>* result, base::OnceClosure quit, bool ok) {
                              *result = ok;
                              std::move(quit).Run();
                            },
                            &result, loop.QuitClosure()));
    loop.Run();
    return result;
  };

  const gfx::Size size(320, 180);
  media::test::RecordingEncoderClient client;
  wirra::AssociatedReceiver<mw::VideoEncodeAcceleratorClient> client_receiver(&client);
  wirra::Remote<mw::VideoEncodeAccelerator> encoder;
  EXPECT_EQ(initialize(encoder, client_receiver,
                       {media::PIXEL_FORMAT_I420, size, media::VP9PROFILE_PROFILE0,
                        media::Bitrate::ConstantBitrate(1500000), 30u}),
            true);
  EXPECT_EQ(client.events, (std::vector<std::string>{"requirements 1 320x180",
                                                     "info VpxVideoEncodeAccelerator VP9"}));

  constexpr int kFrames = 10;
  std::vector<media::test::DecodedPlanes> inputs;
  // One output buffer is given before the first frame and one more after each, with ids 0 to 10
  // for ten frames. There is thus a buffer waiting for every frame, and the output of frame i is
  // expected in buffer i.
  client.ProvideBuffer(encoder, 0);
  for (int i = 0; i < kFrames; ++i) {
    scoped_refptr<media::VideoFrame> frame =
        media::test::MovingPatternFrame(size, i, base::Milliseconds(40 * i));
    // The input planes are kept for the comparison at the end, once the encoded pictures have been
    // decoded.
    inputs.push_back(media::test::FramePlanes(*frame));
    encoder->Encode(frame, /*force_keyframe=*/i == 4, base::DoNothing());
    client.ProvideBuffer(encoder, i + 1);
  }
  mw::VideoEncodeAcceleratorAsyncWaiter encoder_waiter(encoder.get());
  // When the flush is answered, the outputs of the frames sent before it have reached the client,
  // so they can be counted without a further wait.
  EXPECT_TRUE(encoder_waiter.Flush());
  ASSERT_EQ(client.outputs.size(), static_cast<size_t>(kFrames));
  for (int i = 0; i < kFrames; ++i) {
    EXPECT_EQ(client.outputs[i].id, i);
    // The first frame has to be a key frame, since nothing precedes it to predict from, and frame
    // 4 is forced to be one. No other may be. The time stamps come back as sent, 120 ms for frame
    // 3 for example.
    EXPECT_EQ(client.outputs[i].metadata.key_frame, i == 0 || i == 4) << i;
    EXPECT_EQ(client.outputs[i].metadata.timestamp, base::Milliseconds(40 * i));
  }
  const std::vector<media::test::DecodedPlanes> decoded =
      media::test::DecodeWithLibvpx(media::test::Payloads(client.outputs), /*vp9=*/true);
  // Asserted, not just expected, because the loop indexes the decoded pictures by frame. The
  // coding is lossy, so each picture is compared by its signal-to-noise ratio, which must exceed
  // 32 dB, and not byte for byte.
  ASSERT_EQ(decoded.size(), static_cast<size_t>(kFrames));
  for (int i = 0; i < kFrames; ++i)
    EXPECT_GT(media::test::PlanesPsnr(inputs[i], decoded[i]), 32.0) << "frame " << i;

  // A second encoder of the same provider, asked for a size no encoder
  // takes.
  media::test::RecordingEncoderClient refused;
  wirra::AssociatedReceiver<mw::VideoEncodeAcceleratorClient> refused_receiver(&refused);
  wirra::Remote<mw::VideoEncodeAccelerator> refused_encoder;
  EXPECT_EQ(initialize(refused_encoder, refused_receiver,
                       {media::PIXEL_FORMAT_I420, gfx::Size(8192, 16), media::VP8PROFILE_ANY,
                        media::Bitrate::ConstantBitrate(500000)}),
            false);
  // The refusal shows up twice: Initialize answers false, and the client has been told of an
  // error. No requirements or encoder information were sent to it.
  EXPECT_EQ(refused.events, std::vector<std::string>{"error 1"});

  // The provider and its encoders go when their pipes close.
  encoder.reset();
  refused_encoder.reset();
  provider.reset();
  // The providers run on the thread pool, so closing the pipes merely starts their end. Running
  // until idle lets that work finish before the fixture is taken down.
  env_.RunUntilIdle();
}

// The GPU information the host receives lists the decode accelerator's
// profiles once the service has updated it.
TEST_F(GpuServiceImplTest, HostsGpuInfoListsTheDecodeProfiles) {
  CreateService();
  // The update has to come before initialisation, because the test reads the information sent with
  // DidInitialize and not that of a later report.
  RunOnMain(base::BindOnce(&GpuServiceImpl::UpdateGPUInfo, base::Unretained(service_.get())));
  InitializeService();
  host_.WaitForEvents(1);
  const auto& profiles = host_.initialized_info.video_decode_accelerator_supported_profiles;
  ASSERT_EQ(profiles.size(), 2u);
  EXPECT_EQ(profiles[0].profile, gpu::VideoCodecProfile::VP8PROFILE_ANY);
  EXPECT_EQ(profiles[1].profile, gpu::VideoCodecProfile::VP9PROFILE_PROFILE0);
  for (const auto& profile : profiles) {
    EXPECT_EQ(profile.min_resolution, gfx::Size(2, 2));
    EXPECT_EQ(profile.max_resolution, gfx::Size(4096, 4096));
    EXPECT_FALSE(profile.encrypted_only);
  }
}

TEST_F(GpuServiceImplTest, MessagesBeforeInitializationAreAnsweredEmpty) {
  CreateService();
  wirra::PendingReceiver<wirram::GpuService> receiver =
      service_remote_.BindNewPipeAndPassReceiver();
  // The service is bound but not initialised, so a message can arrive while its channel manager
  // and host are still missing.
  RunOnMain(base::BindOnce(&GpuServiceImpl::Bind, base::Unretained(service_.get()),
                           std::move(receiver)));
  wirra::ScopedMessagePipeHandle handle;
  gpu::GPUInfo info;
  ASSERT_TRUE(EstablishChannel(5, &handle, &info));
  // Client id 5 would be accepted later; for now the request is answered with an invalid handle,
  // so that the caller is not left waiting.
  EXPECT_FALSE(handle.is_valid());
  service_remote_->CloseChannel(5);
  service_remote_->DestroyAllChannels();
  service_remote_->GpuSwitched(gl::GpuPreference::kDefault);
  // The three messages above have no replies. The flush gets them through the IO thread, and the
  // empty main-thread task lets whatever they queued there run. A connection still open after that
  // shows that none of them closed the receiver.
  service_remote_.FlushForTesting();
  RunOnMain(base::DoNothing());
  EXPECT_TRUE(service_remote_.is_connected());
}

TEST_F(GpuServiceImplTest, MainThreadWorkQueuedWhenTheServiceGoesIsDropped) {
  CreateService();
  InitializeService();
  // This ensures that the IO thread has bound the receiver before the service is given up. A bind
  // task still queued when the service goes does nothing, and the requests below would then not
  // arrive at all.
  service_remote_.FlushForTesting();
  // The main thread is busy; its next task destroys the service, and the
  // requests' continuations queue behind it.
  base::WaitableEvent release_main;
  main_thread_.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&base::WaitableEvent::Wait, base::Unretained(&release_main)));
  // The service moves into the queued task and service_ becomes null, so TearDown has nothing left
  // to destroy. Until the main thread is released the service still exists, and the IO thread can
  // still take requests for it.
  main_thread_.task_runner()->PostTask(
      FROM_HERE, base::BindOnce([](std::unique_ptr<GpuServiceImpl>) {}, std::move(service_)));
  bool answered = false;
  service_remote_->GetPellisInfo(base::BindOnce(
      [](bool* answered, const std::vector<std::string>&) { *answered = true; }, &answered));
  service_remote_->RequestDXGIInfo(base::BindOnce(
      [](bool* answered, gfx::wirram::DXGIInfoPtr) { *answered = true; }, &answered));
  service_remote_->GetPeakMemoryUsage(
      1, base::BindOnce(
             [](bool* answered, uint64_t,
                const base::flat_map<gpu::GpuPeakMemoryAllocationSource, uint64_t>&) {
               *answered = true;
             },
             &answered));
  // Guarantees the order being tested: after the flush, the IO thread has queued the continuations
  // of all three requests behind the task that destroys the service. Releasing the main thread
  // earlier could let the service go before the requests were taken.
  service_remote_.FlushForTesting();
  release_main.Signal();
  // The empty task runs after the destruction and the continuations, and the run loop then
  // delivers any reply that did come back. Only after both does an unset flag mean that nothing
  // was answered.
  RunOnMain(base::DoNothing());
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(answered);
  // The query itself must not have been made: the weak pointer stops the continuation before its
  // first step, which is more than losing the reply.
  EXPECT_EQ(queries_.pellis_thread.load(), base::kInvalidThreadId);
}

TEST_F(GpuServiceImplTest, ContextLossExitsOnceAndThenTheReceiverCloses) {
  gpu::GpuFeatureInfo feature_info;
  // This workaround is what turns a lost context into a request to exit.
  feature_info.enabled_gpu_driver_bug_workarounds = {gpu::EXIT_ON_CONTEXT_LOST};
  CreateService(feature_info);
  InitializeService();
  // The driver loses the main thread's context, twice.
  for (int i = 0; i < 2; ++i) {
    RunOnMain(base::BindOnce(
        [](GpuServiceImpl* service) {
          scoped_refptr<gpu::SharedContextState> state = service->GetContextState();
          ASSERT_TRUE(state);
          // A failing MakeCurrent is how the loss appears to the service. The state is fetched
          // again in each round, so the second loss goes through the service's current state and
          // not through one kept from the first.
          state->set_make_current_fails_for_testing(true);
          EXPECT_FALSE(state->MakeCurrent());
        },
        service_.get()));
    RunOnMain(base::DoNothing());
  }
  // Two losses, one exit: the exit callback is a once callback, used up by its first run. The 34
  // is ExitCode::RESULT_CODE_GPU_EXIT_ON_CONTEXT_LOST.
  EXPECT_EQ(exits_.load(), 1);
  EXPECT_EQ(exit_code_.load(), 34);

  // Once exiting, a channel request closes the receiver unanswered.
  wirra::ScopedMessagePipeHandle handle;
  gpu::GPUInfo info;
  // False means that the disconnect handler ended the loop and not a reply, unlike the refusals of
  // other tests, which are answered with an invalid handle.
  EXPECT_FALSE(EstablishChannel(5, &handle, &info));
  EXPECT_FALSE(service_remote_.is_connected());
}

TEST_F(GpuServiceImplTest, OverlayAndDXGIChangesAreReportedOnlyWhenTheyChange) {
  CreateService();
  InitializeService();
  auto notify = [&] {
    RunOnMain(base::BindOnce(&FakeGpuPlatformQueries::NotifyOverlayCapsChanged,
                             base::Unretained(&queries_)));
  };
  // Makes a new object on each call, so the step that sets the same DXGI information again passes
  // only if the service compares contents and not pointers.
  auto hdr_monitor = [] {
    auto info = gfx::wirram::DXGIInfo::New();
    info->output_descs.push_back(gfx::wirram::DXGIOutputDesc::New());
    info->output_descs.back()->max_luminance = 600;
    return info;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> reports;
  };
  // The steps build on each other, as the fake keeps what earlier ones set. The overlay step still
  // has the monitor of the steps before it and so reports the overlay alone, and the last step
  // takes that monitor away.
  const Step steps[] = {
      {"nothing changed", [] {}, {}},
      {"DXGI only", [&] { queries_.dxgi_info = hdr_monitor(); }, {"DidUpdateDXGIInfo"}},
      {"same DXGI again", [&] { queries_.dxgi_info = hdr_monitor(); }, {}},
      {"overlay only",
       [&] { queries_.overlay_info.supports_overlays = true; },
       {"DidUpdateOverlayInfo"}},
      {"DXGI gone", [&] { queries_.dxgi_info = nullptr; }, {"DidUpdateDXGIInfo null"}},
  };
  host_.WaitForEvents(1);
  size_t seen = host_.events.size();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    notify();
    // A marker call that always reports closes each step.
    RunOnMain(base::BindOnce(&GpuServiceImpl::DisableGpuCompositing,
                             base::Unretained(service_.get())));
    // The events of a step are its reports and then the marker. After DidInitialize seen is 1; the
    // first step adds just the marker and makes it 2; the second waits for 2 + 1 + 1 = 4 events,
    // and its report is the one between the old end and the marker.
    host_.WaitForEvents(seen + step.reports.size() + 1);
    std::vector<std::string> reports(host_.events.begin() + seen, host_.events.end() - 1);
    EXPECT_EQ(reports, step.reports);
    seen = host_.events.size();
  }
}

// A blob the browser loads from a client's shader disk cache is served to
// that client's use of the shader cache only; one stored for a client goes
// back to the browser under that client's handle.
TEST_F(GpuServiceImplTest, ShaderBlobsAreServedToTheirClientAndStoredThroughTheHost) {
  CreateService();
  InitializeService();
  service_remote_->LoadedBlob(gpu::GpuDiskCacheGlShaderHandle{5}, "k", "blob-of-5");
  // Not a GL shader cache: nothing is kept.
  service_remote_->LoadedBlob(gpu::GpuDiskCachePellisHandle{6}, "k", "webgpu");
  // The key alone is kShaderCacheBytes long, before the value's three bytes are counted.
  service_remote_->LoadedBlob(gpu::GpuDiskCacheGlShaderHandle{7},
                              std::string(gpu::GpuChannelManager::kShaderCacheBytes, 'k'), "big");
  service_remote_.FlushForTesting();
  const size_t events = host_.events.size();
  RunOnMain(base::BindOnce(
      [](GpuServiceImpl* service) {
        gpu::raster::ZkxShaderCache* cache = service->gpu_channel_manager()->shader_cache();
        {
          // The scope sets the client for whom the cache is used. Inside it client 5 finds its
          // loaded blob, and what is stored here goes to the host under client 5's handle.
          gpu::raster::ZkxShaderCache::ScopedCacheUse use(cache, 5);
          EXPECT_EQ(cache->Load("k"), "blob-of-5");
          EXPECT_TRUE(cache->Store("s", "compiled"));
        }
        // None of these may see client 5's blob under the same key: -1, 6, whose own blob came
        // with a handle of another kind, and 7, whose blob has a different key.
        for (int32_t other : {-1, 6, 7}) {
          gpu::raster::ZkxShaderCache::ScopedCacheUse use(cache, other);
          EXPECT_FALSE(cache->Load("k")) << other;
        }
      },
      service_.get()));
  host_.WaitForEvents(events + 1);
  // Searched for among the events added since the count was taken, and not expected at a fixed
  // place, as other reports may stand beside it.
  EXPECT_NE(std::find(host_.events.begin() + events, host_.events.end(),
                      "StoreBlobToDisk 5 s compiled"),
            host_.events.end());
}

TEST_F(GpuServiceImplTest, CompositorGpuThreadHasItsOwnContextRemadeAfterLoss) {
  base::test::ScopedFeatureList features;
  // The feature is switched on before the service is made and stays on for the whole test, since
  // the scoped list undoes it when it goes.
  features.InitAndEnableFeature(features::kEnableDrDc);
  CreateService();
  InitializeService();
  CompositorGpuThread* thread = nullptr;
  RunOnMain(base::BindOnce([](GpuServiceImpl* service,
                              CompositorGpuThread** thread) { *thread = service->compositor_gpu_thread(); },
                           service_.get(), &thread));
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(thread->thread_name(), "CompositorGpuThread");

  // Asks on the compositor thread itself and waits, so it also acts as a fence for work queued
  // there earlier. The context must be current on that thread when the state is handed out. The
  // caller gets a reference of its own to the state.
  auto get_state = [&] {
    scoped_refptr<gpu::SharedContextState> state;
    base::WaitableEvent done;
    thread->task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](CompositorGpuThread* thread, scoped_refptr<gpu::SharedContextState>* out,
                          base::WaitableEvent* done) {
                         *out = thread->GetSharedContextState();
                         EXPECT_TRUE(*out && (*out)->context() &&
                                     (*out)->context()->IsCurrent((*out)->surface()));
                         done->Signal();
                       },
                       thread, &state, &done));
    done.Wait();
    return state;
  };
  scoped_refptr<gpu::SharedContextState> first = get_state();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->created_on_compositor_gpu_thread());
  // While the context is healthy, asking again gives the same state and not a new one.
  EXPECT_EQ(get_state(), first);

  // Losing every context reaches the compositor thread's too.
  RunOnMain(base::BindOnce(&GpuServiceImpl::LoseAllContexts, base::Unretained(service_.get())));
  scoped_refptr<gpu::SharedContextState> second = get_state();
  EXPECT_TRUE(first->context_lost());
  ASSERT_TRUE(second);
  // The comparison of addresses can be relied on because first still holds a reference: the old
  // state is alive, so the new one cannot have been put in the same place.
  EXPECT_NE(second, first);
  EXPECT_FALSE(second->context_lost());

  // Backgrounding purges the thread's context on that thread.
  service_remote_->OnBackgrounded();
  service_remote_.FlushForTesting();
  // Here the call serves as a fence and its result is not needed. The flush has let the IO thread
  // take the message, and this passes through the compositor thread before the purge count is
  // read.
  get_state();
  EXPECT_EQ(second->purge_count(), 1);
}

TEST_F(GpuServiceImplTest, NoCompositorGpuThreadWhenAWorkaroundForbidsIt) {
  base::test::ScopedFeatureList features;
  features.InitAndEnableFeature(features::kEnableDrDc);
  gpu::GpuFeatureInfo feature_info;
  feature_info.enabled_gpu_driver_bug_workarounds = {gpu::DISABLE_DRDC};
  CreateService(feature_info);
  InitializeService();
  // Starts as a non-null value that is not dereferenced, so the null found below must have come
  // from the service and cannot be a leftover initial value.
  CompositorGpuThread* thread = reinterpret_cast<CompositorGpuThread*>(1);
  RunOnMain(base::BindOnce([](GpuServiceImpl* service,
                              CompositorGpuThread** thread) { *thread = service->compositor_gpu_thread(); },
                           service_.get(), &thread));
  EXPECT_EQ(thread, nullptr);
}

// The watchdogs of the main thread (watching the main and IO threads) and
// of the compositor GPU thread let an idle process live however long it
// waits, and find any of the three threads stuck in a task.
TEST_F(GpuServiceImplTest, WatchdogsLetIdleThreadsLiveAndFindHungOnes) {
  base::test::ScopedFeatureList features;
  features.InitAndEnableFeature(features::kEnableDrDc);
  base::SimpleTestTickClock clock;
  std::atomic<int> fired{0};
  // The timeout is one hour on a clock the test moves by hand, so no real time passes. With the
  // callback given, a hang is counted instead of ending the process, and the test can go on to the
  // next thread.
  auto owned = gpu::GpuWatchdogThread::Create(
      false, "GpuWatchdog", &clock, base::Hours(1),
      base::BindRepeating([](std::atomic<int>* fired) { ++*fired; }, &fired));
  // Taken before ownership passes to the service. The pointer stays valid as long as the service
  // does, which here is until TearDown.
  gpu::GpuWatchdogThread* main_watchdog = owned.get();
  main_watchdog->OnInitComplete();
  CreateService({}, {}, std::move(owned));
  InitializeService();
  CompositorGpuThread* compositor = nullptr;
  RunOnMain(base::BindOnce([](GpuServiceImpl* service,
                              CompositorGpuThread** thread) { *thread = service->compositor_gpu_thread(); },
                           service_.get(), &compositor));
  ASSERT_TRUE(compositor);
  gpu::GpuWatchdogThread* compositor_watchdog = compositor->watchdog();
  ASSERT_TRUE(compositor_watchdog);
  EXPECT_TRUE(compositor_watchdog->armed());

  // Passes once through each of the three watched threads, so heartbeats that a check has queued
  // on them get to run.
  auto settle = [&] {
    RunOnMain(base::DoNothing());
    io_thread_.FlushForTesting();
    compositor->FlushForTesting();
  };
  // Each round sends heartbeats, lets them run, and then jumps two hours, twice the timeout. The
  // next check must still find nothing, because an answered heartbeat leaves nothing to time out.
  // Without the settling in between, the jump would make idle threads look hung.
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(main_watchdog->CheckNow());
    EXPECT_FALSE(compositor_watchdog->CheckNow());
    settle();
    clock.Advance(base::Hours(2));
  }
  EXPECT_EQ(fired.load(), 0);

  // The main and IO threads share one watchdog and the compositor thread has its own, so each
  // entry names the watchdog that has to notice that thread.
  const struct {
    const char* name;
    scoped_refptr<base::SingleThreadTaskRunner> runner;
    gpu::GpuWatchdogThread* watchdog;
  } threads[] = {
      {"main", main_thread_.task_runner(), main_watchdog},
      {"io", io_thread_.task_runner(), main_watchdog},
      {"compositor", compositor->task_runner(), compositor_watchdog},
  };
  int hangs = 0;
  for (const auto& t : threads) {
    SCOPED_TRACE(t.name);
    base::WaitableEvent release;
    // Blocks the thread inside a task, so the heartbeat sent by the first check below queues
    // behind it and cannot run.
    t.runner->PostTask(FROM_HERE, base::BindOnce(&base::WaitableEvent::Wait,
                                                 base::Unretained(&release)));
    EXPECT_FALSE(t.watchdog->CheckNow());
    clock.Advance(base::Minutes(59));
    EXPECT_FALSE(t.watchdog->CheckNow());
    // Fifty-nine minutes are still within the hour, and two more make 61, which is past it. The
    // two checks around this step pin the limit from both sides.
    clock.Advance(base::Minutes(2));
    EXPECT_TRUE(t.watchdog->CheckNow());
    // The count runs on over the three threads, 1, 2 and 3, so each hang must be reported exactly
    // once.
    EXPECT_EQ(fired.load(), ++hangs);
    release.Signal();
    // Lets the blocked task return and the late heartbeat run. It also keeps release alive until
    // the task waiting on it has finished.
    settle();
    // Going on, it is healthy again.
    EXPECT_FALSE(t.watchdog->CheckNow());
    settle();
    clock.Advance(base::Hours(2));
    EXPECT_FALSE(t.watchdog->CheckNow());
    settle();
  }
}

using GpuServiceImplDeathTest = GpuServiceImplTest;

TEST_F(GpuServiceImplDeathTest, CrashAndHangEndTheProcess) {
  // In this style the child process starts the test program anew and runs this test from its
  // beginning. A plain fork would copy just the calling thread, and the main and IO threads on
  // which the fixture depends would be missing in the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement runs in the child, so the service is made and lost there while the parent's
  // service_ stays null. The flush keeps the child waiting until the IO thread has taken the
  // message; without it the statement could end before the crash. The text is matched against what
  // the child writes to its error output.
  EXPECT_DEATH(
      {
        CreateService();
        InitializeService();
        service_remote_->Crash();
        service_remote_.FlushForTesting();
      },
      "crash requested");
  // A hang of the main thread is found by its watchdog: the heartbeat sent
  // after the hang waits an hour of the mock clock, and the next periodic
  // check (every half timeout) ends the process. A main thread that is not
  // hung runs the heartbeat, and the task after it, at once.
  EXPECT_DEATH(
      {
        base::SimpleTestTickClock clock;
        auto owned = gpu::GpuWatchdogThread::Create(false, "GpuWatchdog", &clock,
                                                    base::Milliseconds(200));
        gpu::GpuWatchdogThread* watchdog = owned.get();
        watchdog->OnInitComplete();
        CreateService({}, {}, std::move(owned));
        InitializeService();
        service_remote_->Hang();
        service_remote_.FlushForTesting();
        watchdog->CheckNow();
        clock.Advance(base::Hours(1));
        RunOnMain(base::DoNothing());
      },
      "not responding");
}


// Writes the seed corpus of gpu_service_impl_fuzzer (what a host writes on
// the service's pipe): run service_core_unittests with
// GPU_SERVICE_SEED_DIR=<dir>, --gtest_also_run_disabled_tests and
// --gtest_filter='*WriteServiceFuzzSeeds'.
TEST(GpuServiceImplFuzzSeeds, DISABLED_WriteServiceFuzzSeeds) {
  const char* dir = std::getenv("GPU_SERVICE_SEED_DIR");
  ASSERT_TRUE(dir);
  wirra::test::MessageCapture capture;
  // The proxy writes into the capture instead of a pipe, so no service runs: each call below only
  // adds the message a host would send.
  wirram::GpuService::Proxy_ service(&capture);
  // The first byte chooses the process (see the fuzzer).
  auto write = [&](const char* name, uint8_t options) {
    const std::vector<uint8_t> out = wirra::test::WriteFuzzInput(options, capture.messages);
    std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Emptied after each file, so that every seed holds just the calls made since the write before
    // it.
    capture.messages.clear();
    capture.responders.clear();
  };
  auto establish = [&](int32_t client_id) {
    service.EstablishGpuChannel(client_id, 7, false, base::DoNothing());
  };
  auto buffer_id = [](int32_t id) { return gfx::wirram::GpuMemoryBufferId::New(id); };

  establish(1);
  service.SetChannelClientPid(1, base::ProcessId(4242));
  service.SetChannelDiskCacheHandle(1, gpu::GpuDiskCacheGlShaderHandle{5});
  service.LoadedBlob(gpu::GpuDiskCacheGlShaderHandle{5}, "key", "blob");
  service.LoadedBlob(gpu::GpuDiskCachePellisHandle{6}, "key", "webgpu");
  service.OnDiskCacheHandleDestoyed(gpu::GpuDiskCacheGlShaderHandle{5});
  // The same client again: the first channel goes.
  establish(1);
  establish(-1);
  establish(2);
  service.CloseChannel(1);
  // Client 9 was never established, so this seed also covers closing a channel that does not
  // exist.
  service.CloseChannel(9);
  service.DestroyAllChannels();
  establish(3);
  write("channels_established_replaced_and_closed", 0);

  establish(1);
  service.GetVideoMemoryUsageStats(base::DoNothing());
  service.StartPeakMemoryMonitor(3);
  service.GetPeakMemoryUsage(3, base::DoNothing());
  // Sequence 8 was never started, in contrast to 3 just above.
  service.GetPeakMemoryUsage(8, base::DoNothing());
  service.OnMemoryPressure(base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_CRITICAL);
  service.OnBackgroundCleanup();
  write("memory_statistics_and_pressure", 0);

  service.CreateGpuMemoryBuffer(buffer_id(1), gfx::Size(64, 32), gfx::BufferFormat::RGBA_8888,
                                gfx::BufferUsage::GPU_READ, 1, gpu::kNullSurfaceHandle,
                                base::DoNothing());
  // Taken, empty and too large.
  service.CreateGpuMemoryBuffer(buffer_id(1), gfx::Size(8, 8), gfx::BufferFormat::RGBA_8888,
                                gfx::BufferUsage::GPU_READ, 1, gpu::kNullSurfaceHandle,
                                base::DoNothing());
  service.CreateGpuMemoryBuffer(buffer_id(2), gfx::Size(0, 8), gfx::BufferFormat::BGRA_8888,
                                gfx::BufferUsage::SCANOUT, 1, gpu::kNullSurfaceHandle,
                                base::DoNothing());
  // Both sides are the largest 32-bit signed value. At four bytes a pixel a single row takes
  // 8589934588 bytes, which already does not fit in 32 bits.
  service.CreateGpuMemoryBuffer(buffer_id(3), gfx::Size(0x7fffffff, 0x7fffffff),
                                gfx::BufferFormat::RGBA_8888, gfx::BufferUsage::GPU_READ, 1,
                                gpu::kNullSurfaceHandle, base::DoNothing());
  service.DestroyGpuMemoryBuffer(buffer_id(1), 1, gpu::SyncToken());
  // Nothing was made under id 4 or for client 2, so this asks for an unknown buffer to be
  // destroyed.
  service.DestroyGpuMemoryBuffer(buffer_id(4), 2, gpu::SyncToken());
  {
    // The fuzz input gives every handle as a message pipe: the region
    // arrives as something else.
    base::UnsafeSharedMemoryRegion source = base::UnsafeSharedMemoryRegion::Create(64);
    service.CopyGpuMemoryBuffer(
        gfx::wirram::GpuMemoryBufferHandle::New(
            buffer_id(5), 0u, 16u,
            gfx::wirram::GpuMemoryBufferPlatformHandle::NewSharedMemoryHandle(std::move(source))),
        base::UnsafeSharedMemoryRegion::Create(32), base::DoNothing());
    // The second copy has no platform handle at all, with zero offset and stride.
    service.CopyGpuMemoryBuffer(
        gfx::wirram::GpuMemoryBufferHandle::New(buffer_id(6), 0u, 0u, nullptr),
        base::UnsafeSharedMemoryRegion::Create(32), base::DoNothing());
  }
  write("gpu_memory_buffers", 0);

  service.WakeUpGpu();
  service.GpuSwitched(gl::GpuPreference::kHighPerformance);
  service.DisplayAdded();
  service.DisplayMetricsChanged();
  service.DisplayRemoved();
  service.OnBackgrounded();
  service.OnForegrounded();
  service.RequestDXGIInfo(base::DoNothing());
  service.GetPellisInfo(base::DoNothing());
  service.ThrowJavaException();
  write("visibility_displays_and_queries", 0);
  // The same in a GPU inside the host's process, with the compositor GPU
  // thread.
  service.GpuSwitched(gl::GpuPreference::kLowPower);
  service.OnBackgrounded();
  service.OnForegrounded();
  service.DisplayAdded();
  write("in_process_with_compositor_thread", /*in-process GPU | compositor GPU thread=*/3);

  {
    wirra::MessagePipe provider;
    service.CreateVideoEncodeAcceleratorProvider(
        wirra::PendingReceiver<media::wirram::VideoEncodeAcceleratorProvider>(
            std::move(provider.handle0)));
    // The handle of a small shared memory region is passed as the surface handle, which is enough
    // to build the message.
    base::UnsafeSharedMemoryRegion surface = base::UnsafeSharedMemoryRegion::Create(16);
    service.RegisterDCOMPSurfaceHandle(
        wirra::PlatformHandle(base::UnsafeSharedMemoryRegion::TakeHandleForSerialization(
                                  std::move(surface))
                                  .PassPlatformHandle()),
        base::DoNothing());
    // A newly created token, so it matches no surface registered before.
    service.UnregisterDCOMPSurfaceHandle(base::UnguessableToken::Create());
  }
  write("encoder_provider_and_surfaces", 0);

  // Crash and Hang are never delivered; what follows them is.
  service.Crash();
  service.Hang();
  establish(4);
  service.CloseChannel(4);
  write("crash_and_hang_are_not_delivered", 0);

  // Damaged: each valid message above, cut short, with a made-up name, with
  // the reply flag turned the other way, and with every payload word after
  // the record header out of range.
  establish(1);
  service.OnMemoryPressure(base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_MODERATE);
  service.GpuSwitched(gl::GpuPreference::kLowPower);
  service.GetPeakMemoryUsage(1, base::DoNothing());
  service.LoadedBlob(gpu::GpuDiskCacheGlShaderHandle{5}, "key", "blob");
  service.CreateGpuMemoryBuffer(buffer_id(1), gfx::Size(4, 4), gfx::BufferFormat::RGBA_8888,
                                gfx::BufferUsage::GPU_READ, 1, gpu::kNullSurfaceHandle,
                                base::DoNothing());
  service.CloseChannel(1);
  // The valid messages are taken out and the capture is emptied, because write saves whatever the
  // capture holds: from here on it collects the damaged copies, and the valid ones are not written
  // to this file.
  std::vector<wirra::Message> valid = std::move(capture.messages);
  capture.messages.clear();
  capture.responders.clear();
  constexpr size_t kHeader = sizeof(wirra::internal::MessageHeaderV1);
  for (const wirra::Message& message : valid) {
    const std::vector<uint8_t> bytes(message.data(), message.data() + message.data_num_bytes());
    // Builds the message from raw bytes, with no handles and no associated endpoints, so the
    // damaged content is kept just as it is given.
    auto add = [&](std::vector<uint8_t> damaged) {
      capture.messages.push_back(wirra::Message::CreateFromReceivedData(damaged, {}, {}));
    };
    // The cut falls halfway through the payload and leaves the header whole: with a payload of 40
    // bytes the header and 20 bytes remain. The header can thus still be read, while the payload
    // is too short.
    add(std::vector<uint8_t>(bytes.begin(), bytes.begin() + (kHeader + bytes.size()) / 2));
    std::vector<uint8_t> renamed = bytes;
    // Exclusive-or with a value other than zero changes the byte whatever it held, so the name
    // differs from the valid one in every copy.
    renamed[offsetof(wirra::internal::MessageHeaderV1, name)] ^= 0x5a;
    add(renamed);
    std::vector<uint8_t> flipped = bytes;
    // Flips the bit both ways: a message without a reply now asks for one, and one that expects a
    // reply no longer does.
    flipped[offsetof(wirra::internal::MessageHeaderV1, flags)] ^= wirra::kMessageExpectsResponse;
    add(flipped);
    std::vector<uint8_t> out_of_range = bytes;
    // Skips the eight bytes of the record header and then overwrites four bytes at a time. The
    // condition stops before a write could run past the end: with a payload of 20 bytes the words
    // at 8, 12 and 16 are replaced. The copy by memcpy avoids any demand on the alignment of the
    // byte buffer.
    for (size_t at = kHeader + 8; at + 4 <= out_of_range.size(); at += 4) {
      const uint32_t word = 0x7fffffff;
      std::memcpy(out_of_range.data() + at, &word, 4);
    }
    add(out_of_range);
  }
  // The seven valid calls give four damaged copies each, 28 messages in one seed.
  write("damaged_messages", 0);
}

}  // namespace
}  // namespace zell
