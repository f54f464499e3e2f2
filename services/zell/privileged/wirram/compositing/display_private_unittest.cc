// The display modules over real pipes: the display's private control
// channel with its synchronous call, the display client, the begin-frame
// observer and external controller, the layered window updater and the
// v-sync observer; the settings records' bits; what the readers refuse.

#include <stdint.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "base/time/time.h"
#include "gfx/display_color_spaces.h"
#include "gtest/gtest.h"
#include "services/zell/privileged/wirram/compositing/display_private.wirram.h"
#include "services/zell/privileged/wirram/compositing/external_begin_frame_controller.wirram.h"
#include "services/zell/privileged/wirram/compositing/renderer_settings.wirram.h"
#include "services/zell/privileged/wirram/compositing/renderer_settings_wirram_traits.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/base/wirram_test_util.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/validation_report_capture.h"
#include "zell_common/display/renderer_settings.h"

namespace zell::wirram {
namespace {

using ::zell::BeginFrameAck;
using ::zell::BeginFrameArgs;
using wirra::test::CaptureMessage;
using wirra::test::Dispatch;
using wirra::internal::VALIDATION_ERROR_DESERIALIZATION_FAILED;
using wirra::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER;
using wirra::test::ScopedValidationReportCapture;

// Exercises the display interfaces in two ways. Over a pipe, a Remote queues calls that a Receiver
// delivers to a recording fake once the task environment runs or a blocking call waits. Without a
// pipe, CaptureMessage turns one call into a message, which may be damaged by NegativeWidth or
// BadType, and Dispatch hands it straight to the fake. The fakes keep what reached them, so a test
// can tell a delivered call from a refused one. The settings test uses neither route and looks at
// the bytes of written records.
BeginFrameArgs Args(uint64_t sequence_number) {
  // The times fit together: 5 ms plus the 16 ms interval gives the 21 ms passed as the second
  // time.
  return BeginFrameArgs::Create(1, sequence_number,
                                base::TimeTicks() + base::Milliseconds(5),
                                base::TimeTicks() + base::Milliseconds(21),
                                base::Milliseconds(16), BeginFrameArgs::NORMAL);
}

// Records calls from the display control channel. Every method appends one entry to the log, so
// the log shows both which calls arrived and in what order, while the other members hold only the
// latest arguments. Booleans are folded into the entry text, and pipe endpoints are logged under
// the method name only if they are valid.
class Display : public DisplayPrivate {
 public:
  void SetDisplayVisible(bool v) override { log.push_back(v ? "visible" : "hidden"); }
  // Replies before returning, so an asynchronous caller gets its callback and a synchronous caller
  // is released without any further step by the test.
  void DisableSwapUntilResize(DisableSwapUntilResizeCallback callback) override {
    log.push_back("DisableSwapUntilResize");
    std::move(callback).Run();
  }
  void Resize(gfx::Size s) override {
    log.push_back("Resize");
    size = s;
  }
  void SetDisplayColorMatrix(const gfx::Transform& m) override {
    log.push_back("SetDisplayColorMatrix");
    matrix = m;
  }
  void SetDisplayColorSpaces(const gfx::DisplayColorSpaces& spaces) override {
    log.push_back("SetDisplayColorSpaces");
    color_spaces = spaces;
  }
  void SetOutputIsSecure(bool s) override { log.push_back(s ? "secure" : "insecure"); }
  void SetDisplayVSyncParameters(base::TimeTicks t, base::TimeDelta i) override {
    log.push_back("SetDisplayVSyncParameters");
    timebase = t;
    interval = i;
  }
  void ForceImmediateDrawAndSwapIfPossible() override { log.push_back("Force"); }
  // The endpoint is owned by the parameter and goes away when the method returns, so only its
  // validity is recorded. The next two methods treat theirs the same way.
  void AddVSyncParameterObserver(wirra::PendingRemote<VSyncParameterObserver> o) override {
    log.push_back(o.is_valid() ? "AddVSyncParameterObserver" : "invalid");
  }
  void SetDelegatedInkPointRenderer(
      wirra::PendingReceiver<gfx::wirram::DelegatedInkPointRenderer> r) override {
    log.push_back(r.is_valid() ? "SetDelegatedInkPointRenderer" : "invalid");
  }
  void SetStandaloneBeginFrameObserver(wirra::PendingRemote<BeginFrameObserver> o) override {
    log.push_back(o.is_valid() ? "SetStandaloneBeginFrameObserver" : "invalid");
  }
  std::vector<std::string> log;
  gfx::Size size;
  gfx::Transform matrix;
  gfx::DisplayColorSpaces color_spaces;
  base::TimeTicks timebase;
  base::TimeDelta interval;
};

class Client : public DisplayClient {
 public:
  // Keeping the endpoint, unbound, leaves this end of the pipe open after the call, so the test
  // can look at it later.
  void CreateLayeredWindowUpdater(wirra::PendingReceiver<LayeredWindowUpdater> r) override {
    updater = std::move(r);
  }
  void AddChildWindowToBrowser(gpu::SurfaceHandle window) override { child = window; }
  wirra::PendingReceiver<LayeredWindowUpdater> updater;
  gpu::SurfaceHandle child = 0;
};

// One object serves two interfaces, each through its own receiver. Begin frames are appended so
// that their number can be checked, while v-sync parameters overwrite the previous ones.
class Observer : public BeginFrameObserver, public VSyncParameterObserver {
 public:
  void OnStandaloneBeginFrame(const BeginFrameArgs& a) override { args.push_back(a); }
  void OnVSyncParametersUpdated(base::TimeTicks t, base::TimeDelta i) override {
    timebase = t;
    interval = i;
  }
  std::vector<BeginFrameArgs> args;
  base::TimeTicks timebase;
  base::TimeDelta interval;
};

class Controller : public ExternalBeginFrameController {
 public:
  void IssueExternalBeginFrame(const BeginFrameArgs& args,
                               bool f,
                               IssueExternalBeginFrameCallback callback) override {
    force = f;
    // The acknowledgement repeats the source of the request but takes its sequence number from the
    // member, not from the request. A test can therefore tell a reply from an echo, and can force
    // a bad reply by setting the member to 0.
    std::move(callback).Run(BeginFrameAck(args.frame_id.source_id, ack_sequence_number, true));
  }
  bool force = false;
  uint64_t ack_sequence_number = 9;
};

// Counts allocations and draws so that a test can show a call arrived, or did not, even when the
// stored values look the same.
class Updater : public LayeredWindowUpdater {
 public:
  // Only the validity of the region is kept; the region itself is released on return. A call that
  // brings no memory still counts as an allocation.
  void OnAllocatedSharedMemory(gfx::Size size, base::UnsafeSharedMemoryRegion r) override {
    pixel_size = size;
    region_valid = r.IsValid();
    ++allocations;
  }
  void Draw(DrawCallback callback) override {
    ++draws;
    std::move(callback).Run();
  }
  gfx::Size pixel_size;
  bool region_valid = false;
  int allocations = 0;
  int draws = 0;
};

// The message with the width of the size that |field| points to set to -1;
// the size writers never produce a negative extent.
template <typename Params, typename Field>
wirra::Message NegativeWidth(wirra::Message message, Field Params::*field) {
  // The payload is treated as the parameter struct named by the caller, with no check, so Params
  // must belong to the method that was captured. The chosen field must also point to a size,
  // because it is dereferenced.
  auto* params = reinterpret_cast<Params*>(message.mutable_payload());
  (params->*field).Get()->width = -1;
  // The edit was made in the message's own buffer, so the message handed back is the damaged one.
  return message;
}

// The message with its begin-frame args' type set to 3, past the last.
template <typename Params>
wirra::Message BadType(wirra::Message message) {
  // As in NegativeWidth, Params has to match the captured method. It must also have a non-null
  // args pointer, since the type is written through it.
  auto* params = reinterpret_cast<Params*>(message.mutable_payload());
  auto* args = params->args.Get();
  // Casting to the field's own type keeps the assignment valid whatever integer or enumeration
  // type the wire struct uses.
  args->type = static_cast<decltype(args->type)>(3);
  return message;
}

// Pipes deliver through tasks, so each test needs a task environment. As a fixture member it
// outlives the remotes and receivers that the test bodies declare.
class DisplayModulesTest : public testing::Test {
 protected:
  base::test::TaskEnvironment task_environment_;
};

TEST_F(DisplayModulesTest, DisplayPrivateMethodsReachTheImplementation) {
  Display display;
  wirra::Remote<DisplayPrivate> remote;
  // The receiver holds a plain pointer to the fake and is declared after it, so it is destroyed
  // first and cannot dispatch to a dead object.
  wirra::Receiver<DisplayPrivate> receiver(&display, remote.BindNewPipeAndPassReceiver());
  remote->SetDisplayVisible(true);
  bool swapped = false;
  // The callback writes through a raw pointer to a local, so the reply has to run while this test
  // is still in scope; RunUntilIdle below sees to that.
  remote->DisableSwapUntilResize(base::BindOnce([](bool* b) { *b = true; }, &swapped));
  // A zero extent is accepted, unlike the negative one tested further down. The fake's size starts
  // out equal to this one, so it is the log entry that proves arrival.
  remote->Resize(gfx::Size(0, 0));
  gfx::Transform scale;
  // Different factors for the two axes make the matrix differ from the identity and would reveal
  // swapped axes.
  scale.Scale(2, 3);
  remote->SetDisplayColorMatrix(scale);
  const gfx::DisplayColorSpaces spaces(gfx::ColorSpace::CreateSRGB(),
                                       gfx::BufferFormat::RGBA_8888);
  remote->SetDisplayColorSpaces(spaces);
  remote->SetOutputIsSecure(false);
  remote->SetDisplayVSyncParameters(base::TimeTicks() + base::Seconds(1), base::Milliseconds(8));
  remote->ForceImmediateDrawAndSwapIfPossible();
  // Creating the pipe makes this endpoint valid. Its other end is discarded at once, which does
  // not matter because the fake only asks whether the endpoint is valid.
  wirra::PendingRemote<VSyncParameterObserver> vsync;
  (void)vsync.InitWithNewPipeAndPassReceiver();
  remote->AddVSyncParameterObserver(std::move(vsync));
  wirra::PendingRemote<gfx::wirram::DelegatedInkPointRenderer> ink;
  remote->SetDelegatedInkPointRenderer(ink.InitWithNewPipeAndPassReceiver());
  wirra::PendingRemote<BeginFrameObserver> observer;
  (void)observer.InitWithNewPipeAndPassReceiver();
  remote->SetStandaloneBeginFrameObserver(std::move(observer));
  // The calls above are only queued; they are delivered here, and the reply to
  // DisableSwapUntilResize comes back in the same run.
  task_environment_.RunUntilIdle();
  // The extra parentheses keep the commas of the braced list from being taken as macro argument
  // separators.
  EXPECT_EQ(display.log,
            (std::vector<std::string>{"visible", "DisableSwapUntilResize", "Resize",
                                      "SetDisplayColorMatrix", "SetDisplayColorSpaces",
                                      "insecure", "SetDisplayVSyncParameters", "Force",
                                      "AddVSyncParameterObserver",
                                      "SetDelegatedInkPointRenderer",
                                      "SetStandaloneBeginFrameObserver"}));
  EXPECT_TRUE(swapped);
  EXPECT_EQ(display.size, gfx::Size(0, 0));
  EXPECT_EQ(display.matrix, scale);
  EXPECT_EQ(display.color_spaces, spaces);
  EXPECT_EQ(display.timebase, base::TimeTicks() + base::Seconds(1));
  EXPECT_EQ(display.interval, base::Milliseconds(8));
}

// The writer leaves the matrix pointer null for an identity transform, and the reader must turn
// that null back into an identity instead of refusing it.
TEST_F(DisplayModulesTest, TheIdentityMatrixTravelsWithoutItsFloats) {
  wirra::Message message = CaptureMessage<DisplayPrivate>(
      [](DisplayPrivate& p) { p.SetDisplayColorMatrix(gfx::Transform()); });
  const auto* params = reinterpret_cast<const internal::DisplayPrivate_SetDisplayColorMatrix_Params_Data*>(
      message.payload());
  EXPECT_TRUE(params->color_matrix.Get()->matrix.is_null());
  Display display;
  ASSERT_TRUE(Dispatch<DisplayPrivate>(&display, message));
  EXPECT_TRUE(display.matrix.IsIdentity());
}

// The receiver lives on a second thread because the calling thread is blocked during a synchronous
// call and could not answer itself. The steps are ordered: bind there, call twice, destroy the
// receiver there, stop the thread, then call once more on the dead pipe.
TEST_F(DisplayModulesTest, SynchronousDisableSwapUntilResize) {
  Display display;
  wirra::Remote<DisplayPrivate> remote;
  base::Thread thread("display");
  ASSERT_TRUE(thread.Start());
  // The pointer sits on the test's stack, but the object is created and destroyed by tasks on the
  // display thread, the sequence it is bound to.
  std::unique_ptr<wirra::Receiver<DisplayPrivate>> receiver;
  base::WaitableEvent bound;
  thread.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](Display* d, std::unique_ptr<wirra::Receiver<DisplayPrivate>>* r,
             wirra::PendingReceiver<DisplayPrivate> p, base::WaitableEvent* e) {
            *r = std::make_unique<wirra::Receiver<DisplayPrivate>>(d, std::move(p));
            e->Signal();
          },
          &display, &receiver, remote.BindNewPipeAndPassReceiver(), &bound));
  // Holds the test back until the other thread has stored the bound receiver, so the blocking
  // calls start with someone there to answer.
  bound.Wait();
  // The form without a callback blocks and returns whether a reply came. The waiter on the next
  // line reaches the same method by the other route, which accounts for the two log entries
  // checked below.
  EXPECT_TRUE(remote->DisableSwapUntilResize());
  DisplayPrivateAsyncWaiter(remote.get()).DisableSwapUntilResize();
  thread.task_runner()->PostTask(
      FROM_HERE, base::BindOnce([](std::unique_ptr<wirra::Receiver<DisplayPrivate>>* r) {
                   r->reset();
                 },
                                &receiver));
  // Stop runs the reset posted just before and joins the thread, so the log can then be read here
  // without a lock.
  thread.Stop();
  EXPECT_EQ(display.log.size(), 2u);
  // The pipe closed before a reply: false.
  EXPECT_FALSE(remote->DisableSwapUntilResize());
  // A captured call has nobody to answer it, so the synchronous form returns false inside the
  // lambda. The message is kept so that its flags can be checked.
  wirra::Message sync = CaptureMessage<DisplayPrivate>(
      [](DisplayPrivate& p) { EXPECT_FALSE(p.DisableSwapUntilResize()); });
  EXPECT_EQ(sync.flags(), 5u);
}

TEST_F(DisplayModulesTest, ClientObserversAndController) {
  Client client;
  wirra::Remote<DisplayClient> client_remote;
  wirra::Receiver<DisplayClient> client_receiver(&client, client_remote.BindNewPipeAndPassReceiver());
  Observer observer;
  wirra::Remote<BeginFrameObserver> observer_remote;
  wirra::Receiver<BeginFrameObserver> observer_receiver(
      &observer, observer_remote.BindNewPipeAndPassReceiver());
  wirra::Remote<VSyncParameterObserver> vsync_remote;
  wirra::Receiver<VSyncParameterObserver> vsync_receiver(&observer,
                                                        vsync_remote.BindNewPipeAndPassReceiver());
  Controller controller;
  wirra::Remote<ExternalBeginFrameController> controller_remote;
  wirra::Receiver<ExternalBeginFrameController> controller_receiver(
      &controller, controller_remote.BindNewPipeAndPassReceiver());

  wirra::PendingRemote<LayeredWindowUpdater> updater;
  client_remote->CreateLayeredWindowUpdater(updater.InitWithNewPipeAndPassReceiver());
  // The value needs all 64 bits and its two halves differ, so a handle cut to 32 bits or with
  // swapped halves would not compare equal.
  client_remote->AddChildWindowToBrowser(0xFEDCBA9876543210ull);
  observer_remote->OnStandaloneBeginFrame(Args(3));
  vsync_remote->OnVSyncParametersUpdated(base::TimeTicks() + base::Seconds(2),
                                         base::Microseconds(16667));
  std::optional<BeginFrameAck> ack;
  // The request carries sequence number 4 while the fake answers with 9, so finding 9 below proves
  // the acknowledgement came from the implementation.
  controller_remote->IssueExternalBeginFrame(
      Args(4), true,
      base::BindOnce([](std::optional<BeginFrameAck>* out, const BeginFrameAck& a) { *out = a; },
                     &ack));
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(client.updater.is_valid());
  EXPECT_EQ(client.child, 0xFEDCBA9876543210ull);
  ASSERT_EQ(observer.args.size(), 1u);
  EXPECT_EQ(observer.args[0].frame_id.sequence_number, 3u);
  EXPECT_EQ(observer.interval, base::Microseconds(16667));
  EXPECT_TRUE(controller.force);
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->frame_id.sequence_number, 9u);
  // The receiver is on this same thread, so the waiter has to let messages be dispatched while it
  // waits for the reply.
  EXPECT_EQ(ExternalBeginFrameControllerAsyncWaiter(controller_remote.get())
                .IssueExternalBeginFrame(Args(5), false)
                .frame_id.sequence_number,
            9u);

  // An acknowledgement with sequence number 0 is refused as a reply.
  controller.ack_sequence_number = 0;
  // Capturing begins only after the good exchanges, so the first report is the one for the refused
  // reply.
  ScopedValidationReportCapture capture;
  bool ran = false;
  controller_remote->IssueExternalBeginFrame(
      Args(6), false, base::BindOnce([](bool* r, const BeginFrameAck&) { *r = true; }, &ran));
  task_environment_.RunUntilIdle();
  // A refused reply never reaches the caller's callback. The failure shows up only in the report,
  // which is marked as a response.
  EXPECT_FALSE(ran);
  ASSERT_FALSE(capture.reports().empty());
  EXPECT_EQ(capture.reports()[0].code, VALIDATION_ERROR_DESERIALIZATION_FAILED);
  EXPECT_EQ(capture.reports()[0].interface_name, "zell.wirram.ExternalBeginFrameController");
  EXPECT_EQ(capture.reports()[0].method_ordinal, 0u);
  EXPECT_TRUE(capture.reports()[0].is_response);
}

TEST_F(DisplayModulesTest, RefusedValuesAreNotDispatched) {
  // A begin-frame type past the last is refused by the wire validator of
  // the closed enumeration already.
  struct Case {
    const char* name;
    wirra::Message message;
    const char* interface_name;
    // Failures found while reading are the default. The two begin-frame rows override it because
    // the validator stops them earlier.
    wirra::internal::ValidationError code = VALIDATION_ERROR_DESERIALIZATION_FAILED;
  };
  // Each row starts from a properly written message and breaks one value, so the refusal has a
  // single possible cause.
  Case cases[] = {
      {"Resize", NegativeWidth<internal::DisplayPrivate_Resize_Params_Data>(
                     CaptureMessage<DisplayPrivate>([](auto& p) { p.Resize(gfx::Size(1, 4)); }),
                     &internal::DisplayPrivate_Resize_Params_Data::size),
       "zell.wirram.DisplayPrivate"},
      {"OnStandaloneBeginFrame",
       BadType<internal::BeginFrameObserver_OnStandaloneBeginFrame_Params_Data>(
           CaptureMessage<BeginFrameObserver>([&](auto& p) { p.OnStandaloneBeginFrame(Args(1)); })),
       "zell.wirram.BeginFrameObserver", wirra::internal::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"IssueExternalBeginFrame",
       BadType<internal::ExternalBeginFrameController_IssueExternalBeginFrame_Params_Data>(
           CaptureMessage<ExternalBeginFrameController>(
               [&](auto& p) { p.IssueExternalBeginFrame(Args(1), false, base::DoNothing()); })),
       "zell.wirram.ExternalBeginFrameController", wirra::internal::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"OnAllocatedSharedMemory",
       NegativeWidth<internal::LayeredWindowUpdater_OnAllocatedSharedMemory_Params_Data>(
           CaptureMessage<LayeredWindowUpdater>([](auto& p) {
             // A real region is attached, so the negative width is the only thing wrong with this
             // message.
             p.OnAllocatedSharedMemory(gfx::Size(1, 1), base::UnsafeSharedMemoryRegion::Create(64));
           }),
           &internal::LayeredWindowUpdater_OnAllocatedSharedMemory_Params_Data::pixel_size),
       "zell.wirram.LayeredWindowUpdater"},
  };
  Display display;
  Observer observer;
  Controller controller;
  Updater updater;
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A capture for each row lets the test demand exactly one report per refused message.
    ScopedValidationReportCapture capture;
    const std::string name = c.interface_name;
    // The interface name selects both the message type and the fake. The last branch takes
    // whatever is left, so a row for a further interface needs its own branch here.
    bool dispatched = name == "zell.wirram.DisplayPrivate"
                          ? Dispatch<DisplayPrivate>(&display, c.message)
                      : name == "zell.wirram.BeginFrameObserver"
                          ? Dispatch<BeginFrameObserver>(&observer, c.message)
                      : name == "zell.wirram.LayeredWindowUpdater"
                          ? Dispatch<LayeredWindowUpdater>(&updater, c.message)
                          : Dispatch<ExternalBeginFrameController>(&controller, c.message);
    EXPECT_FALSE(dispatched);
    ASSERT_EQ(capture.reports().size(), 1u);
    EXPECT_EQ(capture.reports()[0].code, c.code);
    EXPECT_EQ(capture.reports()[0].interface_name, name);
    EXPECT_FALSE(capture.reports()[0].is_response);
  }
  // Refusal has to happen before the call is made: nothing logged, the size still at its default
  // and no allocation counted.
  EXPECT_TRUE(display.log.empty());
  EXPECT_EQ(display.size, gfx::Size());
  EXPECT_EQ(updater.allocations, 0);
  // The Resize ordinal is 2.
  ScopedValidationReportCapture capture;
  // The table does not check method ordinals, so one more damaged Resize is dispatched to see
  // which ordinal is reported.
  wirra::Message resize = NegativeWidth<internal::DisplayPrivate_Resize_Params_Data>(
      CaptureMessage<DisplayPrivate>([](auto& p) { p.Resize(gfx::Size(3, 1)); }),
      &internal::DisplayPrivate_Resize_Params_Data::size);
  EXPECT_FALSE(Dispatch<DisplayPrivate>(&display, resize));
  EXPECT_EQ(capture.reports()[0].method_ordinal, 2u);
}

// A region that could not be made travels as no region: the host learns
// of the new size and that no memory came with it, where the message was
// refused before.
TEST_F(DisplayModulesTest, LayeredWindowUpdaterWithAndWithoutARegion) {
  Updater updater;
  wirra::Remote<LayeredWindowUpdater> remote;
  wirra::Receiver<LayeredWindowUpdater> receiver(&updater, remote.BindNewPipeAndPassReceiver());
  // The region holds 800 bytes, which is 10 times 20 at four bytes each.
  remote->OnAllocatedSharedMemory(gfx::Size(10, 20), base::UnsafeSharedMemoryRegion::Create(800));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(updater.pixel_size, gfx::Size(10, 20));
  EXPECT_TRUE(updater.region_valid);
  // Covers only the call without a region, which must produce no report at all.
  ScopedValidationReportCapture capture;
  remote->OnAllocatedSharedMemory(gfx::Size(30, 40), base::UnsafeSharedMemoryRegion());
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(capture.reports().empty());
  // The second call did arrive: the count rises from 1 to 2 and the size changes, while
  // region_valid falls back to false.
  EXPECT_EQ(updater.allocations, 2);
  EXPECT_EQ(updater.pixel_size, gfx::Size(30, 40));
  EXPECT_FALSE(updater.region_valid);
  LayeredWindowUpdaterAsyncWaiter(remote.get()).Draw();
  EXPECT_EQ(updater.draws, 1);
  // The pipe is still open after the call without a region, and the Draw reply above has already
  // come back over it.
  EXPECT_TRUE(remote.is_connected());
}

TEST_F(DisplayModulesTest, SettingsBitsAndTexts) {
  ::zell::RendererSettings all;
  // Nine flags are set, one more than a byte holds. Eight fill byte 8, giving 0xFF, and the ninth
  // is the lowest bit of byte 9, giving 1.
  all.apply_simple_frame_rate_throttling = all.allow_antialiasing = all.force_antialiasing =
      all.force_blending_with_shaders = all.partial_swap_enabled =
          all.release_overlay_resources_after_gpu_query = all.should_clear_root_render_pass =
              all.auto_resize_output_surface = all.requires_alpha_channel = true;
  // A negative factor checks that the sign survives the round trip.
  all.slow_down_compositing_scale_factor = -5;
  ::zell::RendererSettings alpha_only;
  // These four are switched off explicitly, because byte 8 is expected to be 0. With only
  // requires_alpha_channel left on, the case shows that this flag is the one stored in byte 9.
  alpha_only.apply_simple_frame_rate_throttling = alpha_only.allow_antialiasing =
      alpha_only.should_clear_root_render_pass = alpha_only.auto_resize_output_surface = false;
  alpha_only.requires_alpha_channel = true;
  const struct {
    ::zell::RendererSettings settings;
    uint8_t byte8;
    uint8_t byte9;
  } kCases[] = {{all, 0xFF, 1}, {alpha_only, 0, 1}};
  for (const auto& c : kCases) {
    wirra::Message message = wirra_base::test::WriteRecord<RendererSettingsDataView>(c.settings);
    EXPECT_EQ(message.payload()[8], c.byte8);
    EXPECT_EQ(message.payload()[9], c.byte9);
    EXPECT_EQ(wirra_base::test::RoundTrip<RendererSettingsDataView>(c.settings), c.settings);
  }
  ::zell::DebugRendererSettings damage;
  damage.show_aggregated_damage = true;
  // One flag alone shows its position: show_aggregated_damage is bit 4 of byte 8, and 1 shifted
  // left by 4 is 0x10.
  EXPECT_EQ(wirra_base::test::WriteRecord<DebugRendererSettingsDataView>(damage).payload()[8],
            0x10);
  EXPECT_EQ(wirra_base::test::RoundTrip<DebugRendererSettingsDataView>(damage), damage);

  EXPECT_EQ(ToString(OverlayStrategy::kUnderlay), "kUnderlay");
  // A number with no enumerator still gives readable text that includes the number itself.
  EXPECT_EQ(ToString(static_cast<OverlayStrategy>(3)), "Unknown OverlayStrategy value: 3");
}

}  // namespace
}  // namespace zell::wirram
