// The frame sink hierarchy with its begin-frame sources, throttling, frame
// counting and the view-transition cache.

#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "components/zell/service/frame_sinks/compositor_frame_sink_support.h"
#include "components/zell/service/frame_sinks/test/frame_sink_test_helpers.h"

namespace zell {
namespace {

// Exercises one frame sink manager directly, without pipes, through a fixture that gives it four
// supports. Each test changes the manager's state and then reads the effect back from the
// supports, mostly as a short string with one entry per sink in the order A, B, C, D. State builds
// up within a test, so a later expectation depends on the calls before it. The last test adds a
// capturer built by a factory and follows it from an unresolved target to its removal.
const FrameSinkId kA(1, 1), kB(1, 2), kC(1, 3), kD(1, 4);

class FrameSinkManagerImplTest : public testing::Test {
 protected:
  FrameSinkManagerImplTest() : manager_(FrameSinkManagerImpl::InitParams()) {
    for (const FrameSinkId& id : {kA, kB, kC, kD}) {
      supports_[id] = std::make_unique<CompositorFrameSinkSupport>(&client_, &manager_, id, false);
    }
  }
  CompositorFrameSinkSupport* support(const FrameSinkId& id) { return supports_[id].get(); }
  // "ABCD" as the source each sink has: 1, 2 or '-'.
  std::string Sources() {
    // Sources are compared by address. After source1_ is registered on A and source2_ on B, with
    // no hierarchy yet, the result is "12--".
    std::string out;
    for (const FrameSinkId& id : {kA, kB, kC, kD}) {
      BeginFrameSource* s = support(id)->begin_frame_source();
      out += s == &source1_ ? '1' : s == &source2_ ? '2' : '-';
    }
    return out;
  }
  // Whole milliseconds per sink, separated by spaces; 0 means the sink is not throttled.
  std::string Intervals() {
    std::string out;
    for (const FrameSinkId& id : {kA, kB, kC, kD}) {
      if (!out.empty())
        out += ' ';
      out += std::to_string(support(id)->begin_frame_interval().InMilliseconds());
    }
    return out;
  }

  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  FrameSinkManagerImpl manager_;
  RecordingCompositorFrameSinkClient client_;
  ManualBeginFrameSource source1_;
  ManualBeginFrameSource source2_;
  // Declared last so that the supports are destroyed first, while the client and the manager they
  // were given pointers to still exist. The two sources also go before the manager, so a test that
  // registers one unregisters it before it ends.
  base::flat_map<FrameSinkId, std::unique_ptr<CompositorFrameSinkSupport>> supports_;
};

TEST_F(FrameSinkManagerImplTest, SourcesFollowTheHierarchy) {
  manager_.RegisterBeginFrameSource(&source1_, kA);
  manager_.RegisterBeginFrameSource(&source2_, kB);
  struct Step {
    const char* what;
    // A member pointer lets one table mix registering and unregistering, since both take the
    // parent first and then the child.
    void (FrameSinkManagerImpl::*op)(FrameSinkId, FrameSinkId);
    FrameSinkId parent, child;
    const char* sources;
  };
  // The rows build on each other. D first gets source 1 through C, and a second parent does not
  // change that. Once C -> D is dropped, only B is left above D, so D moves to source 2. Dropping
  // A -> C then leaves C with no parent and no source.
  const Step steps[] = {
      {"A -> C", &FrameSinkManagerImpl::RegisterFrameSinkHierarchy, kA, kC, "12 1-"},
      {"C -> D", &FrameSinkManagerImpl::RegisterFrameSinkHierarchy, kC, kD, "12 11"},
      {"B -> D (second parent)", &FrameSinkManagerImpl::RegisterFrameSinkHierarchy, kB, kD,
       "12 11"},
      {"drop C -> D", &FrameSinkManagerImpl::UnregisterFrameSinkHierarchy, kC, kD, "12 12"},
      {"drop A -> C", &FrameSinkManagerImpl::UnregisterFrameSinkHierarchy, kA, kC, "12 -2"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    (manager_.*step.op)(step.parent, step.child);
    std::string expected = step.sources;
    // The space only splits the table's strings into pairs for reading: "12 1-" becomes "121-",
    // the form Sources() returns.
    expected.erase(std::remove(expected.begin(), expected.end(), ' '), expected.end());
    EXPECT_EQ(Sources(), expected);
  }
  manager_.UnregisterBeginFrameSource(&source2_);
  // Source 2 served both B and D, so removing it clears both. C had already lost its source.
  EXPECT_EQ(Sources(), "1---");
  manager_.UnregisterBeginFrameSource(&source1_);
  EXPECT_EQ(Sources(), "----");
}

TEST_F(FrameSinkManagerImplTest, CyclesAreRefused) {
  manager_.RegisterFrameSinkHierarchy(kA, kB);
  manager_.RegisterFrameSinkHierarchy(kB, kC);
  manager_.RegisterFrameSinkHierarchy(kC, kA);
  manager_.RegisterFrameSinkHierarchy(kD, kD);
  // The edge C -> A would have closed the loop A -> B -> C -> A, and D -> D is a loop by itself.
  // Neither was recorded, so both parents have no children.
  EXPECT_TRUE(manager_.GetChildrenByParent(kC).empty());
  EXPECT_TRUE(manager_.GetChildrenByParent(kD).empty());
  // Attaching a source terminates and reaches the acyclic hierarchy.
  manager_.RegisterBeginFrameSource(&source1_, kA);
  EXPECT_EQ(Sources(), "111-");
  manager_.UnregisterBeginFrameSource(&source1_);
}

TEST_F(FrameSinkManagerImplTest, ThrottlingCombinations) {
  manager_.RegisterFrameSinkHierarchy(kA, kB);
  manager_.RegisterFrameSinkHierarchy(kA, kC);
  manager_.RegisterFrameSinkHierarchy(kB, kD);
  manager_.RegisterFrameSinkHierarchy(kC, kD);  // A diamond.
  // Only A is named, yet its whole subtree gets the interval.
  manager_.Throttle({kA}, base::Milliseconds(33));
  EXPECT_EQ(Intervals(), "33 33 33 33");
  // Capturing B exempts B and what lies below it. D becomes 0 although it is also a child of C,
  // which stays at 33.
  manager_.OnCaptureStarted(kB);
  EXPECT_EQ(Intervals(), "33 0 33 0");
  manager_.OnCaptureStopped(kB);
  EXPECT_EQ(Intervals(), "33 33 33 33");
  // The new list replaces the earlier one: A and B drop out of it, and C brings D along.
  manager_.Throttle({kC}, base::Milliseconds(33));
  manager_.StartThrottlingAllFrameSinks(base::Milliseconds(16));
  // The longer of the global and the named interval wins: max(16, 33) is 33 for C and D, while A
  // and B have only the global 16. With 50 below, the global value wins everywhere.
  EXPECT_EQ(Intervals(), "16 16 33 33");
  manager_.StartThrottlingAllFrameSinks(base::Milliseconds(50));
  EXPECT_EQ(Intervals(), "50 50 50 50");
  manager_.StopThrottlingAllFrameSinks();
  // An empty list ends the named throttling, which is kept apart from the global one stopped
  // above.
  manager_.Throttle({}, base::TimeDelta());
  EXPECT_EQ(Intervals(), "0 0 0 0");
}

TEST_F(FrameSinkManagerImplTest, FrameCountingRefusesSmallBucketsAndCountsPerSecond) {
  manager_.StartFrameCountingForTest(base::Milliseconds(500));
  EXPECT_EQ(manager_.frame_counter(), nullptr);
  manager_.StartFrameCountingForTest(base::Seconds(1));
  ASSERT_TRUE(manager_.frame_counter());
  // The mock clock has not moved since counting started, so this equals the counter's start time.
  const base::TimeTicks start = base::TimeTicks::Now();
  // With buckets of one second, 500 ms falls in bucket 0 and 2200 ms in bucket 2, which gives B
  // {1} and A {0, 0, 1}. The frame three seconds before the start is not counted.
  manager_.frame_counter()->AddPresentedFrame(kB, start + base::Milliseconds(500));
  manager_.frame_counter()->AddPresentedFrame(kA, start + base::Milliseconds(2200));
  manager_.frame_counter()->AddPresentedFrame(kA, start - base::Seconds(3));
  manager_.frame_counter()->AddPresentedFrame(FrameSinkId(9, 9), start);
  wirra::StructPtr<wirram::FrameCountingData> data;
  // The reply is written through a pointer to a local and read right afterwards without running
  // tasks, so the callback has to run inside the call.
  manager_.StopFrameCountingForTest(base::BindOnce(
      [](wirra::StructPtr<wirram::FrameCountingData>* out,
         wirra::StructPtr<wirram::FrameCountingData> data) { *out = std::move(data); },
      &data));
  ASSERT_TRUE(data);
  // One record for each of the fixture's sinks, including C and D, which presented nothing; the
  // unknown id 9:9 adds none.
  ASSERT_EQ(data->per_sink_data.size(), 4u);
  EXPECT_EQ(data->per_sink_data[0]->presented_frames, (std::vector<uint16_t>{0, 0, 1}));
  EXPECT_EQ(data->per_sink_data[1]->presented_frames, (std::vector<uint16_t>{1}));
  // Stopping again, with no counter, replies with no sinks.
  manager_.StopFrameCountingForTest(base::BindOnce(
      [](wirra::StructPtr<wirram::FrameCountingData>* out,
         wirra::StructPtr<wirram::FrameCountingData> data) { *out = std::move(data); },
      &data));
  EXPECT_TRUE(data->per_sink_data.empty());
}

TEST_F(FrameSinkManagerImplTest, UntrustedThreadIdsAreNeverStored) {
  // With true as the first argument the ids are dropped, so the set stays empty; with false the
  // single id is kept.
  support(kA)->SetThreadIds(true, {1, 2});
  EXPECT_TRUE(support(kA)->GetThreadIds().empty());
  support(kA)->SetThreadIds(false, {3});
  EXPECT_EQ(support(kA)->GetThreadIds().size(), 1u);
  EXPECT_FALSE(manager_.VerifySandboxedThreadIds({}));
}

}  // namespace
}  // namespace zell

namespace zell {
namespace {

// A capturer that records how its target resolves.
class FakeCapturer : public VideoCapturer, public CapturableFrameSink::Client {
 public:
  explicit FakeCapturer(const FrameSinkId& target) : target_(VideoCaptureTarget(target)) {}
  const std::optional<VideoCaptureTarget>& target() const override { return target_; }
  void SetResolvedTarget(CapturableFrameSink* target) override {
    // Resolving to the same sink again must not detach and attach a second time.
    if (resolved_ == target)
      return;
    if (resolved_)
      resolved_->DetachCaptureClient(this);
    resolved_ = target;
    if (resolved_)
      resolved_->AttachCaptureClient(this);
  }
  // Only forgets the pointer. Keeping it would make a later SetResolvedTarget() call into a
  // destroyed sink.
  void OnTargetWillGoAway() override { resolved_ = nullptr; }
  void OnFrameDamaged(const gfx::Size&, const gfx::Rect&, base::TimeTicks,
                      const CompositorFrameMetadata&) override {}
  bool IsVideoCaptureStarted() override { return true; }
  CapturableFrameSink* resolved_ = nullptr;

 private:
  std::optional<VideoCaptureTarget> target_;
};

TEST_F(FrameSinkManagerImplTest, CapturersResolveTheirTargetAndExemptItFromThrottling) {
  // Borrowed: the factory hands ownership to the manager and leaves a copy of the pointer here.
  FakeCapturer* capturer = nullptr;
  manager_.SetVideoCapturerFactory(base::BindRepeating(
      [](FakeCapturer** out, FrameSinkVideoCapturerManager*, GmbVideoFramePoolContextProvider*,
         wirra::PendingReceiver<wirram::FrameSinkVideoCapturer>,
         bool) -> std::unique_ptr<VideoCapturer> {
        // No support exists for 1:9 yet, so the capturer starts without a resolved target.
        auto capturer = std::make_unique<FakeCapturer>(FrameSinkId(1, 9));
        *out = capturer.get();
        return capturer;
      },
      &capturer));
  manager_.CreateVideoCapturer({});
  ASSERT_TRUE(capturer);
  // The target's support registers: the capturer attaches and capture
  // starts, so the sink is not throttled with the others.
  auto target = std::make_unique<CompositorFrameSinkSupport>(&client_, &manager_,
                                                             FrameSinkId(1, 9), false);
  EXPECT_EQ(capturer->resolved_, target.get());
  EXPECT_TRUE(target->IsVideoCaptureStarted());
  manager_.Throttle({FrameSinkId(1, 9), kA}, base::Milliseconds(33));
  EXPECT_TRUE(target->begin_frame_interval().is_zero());
  EXPECT_EQ(support(kA)->begin_frame_interval(), base::Milliseconds(33));
  target.reset();
  EXPECT_EQ(capturer->resolved_, nullptr);
  // The manager drops the capturer here, so the pointer must not be used after this call.
  manager_.OnCapturerConnectionLost(capturer);
  EXPECT_EQ(manager_.video_capturer_count_for_testing(), 0u);
}

}  // namespace
}  // namespace zell
