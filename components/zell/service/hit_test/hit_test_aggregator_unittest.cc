// Hit-test list validation and storage, and the aggregated array: pre-order
// with child counts, inactive children, cycles, transforms and the cap.

#include "components/zell/service/hit_test/hit_test_aggregator.h"

#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"
#include "components/zell/service/frame_sinks/compositor_frame_sink_support.h"
#include "components/zell/service/frame_sinks/frame_sink_manager_impl.h"
#include "components/zell/service/frame_sinks/test/frame_sink_test_helpers.h"
#include "components/zell/service/hit_test/hit_test_aggregator_delegate.h"
#include "components/zell/service/hit_test/hit_test_manager.h"

namespace zell {
namespace {

// Answers surface lookups from a plain map. An id the test never filled in gives a default
// LocalSurfaceId, which HitTestManager treats as having no surface, so the region that names it
// comes out as not active.
class LookupDelegate : public LatestLocalSurfaceIdLookupDelegate {
 public:
  LocalSurfaceId GetSurfaceAtAggregation(const FrameSinkId& frame_sink_id) const override {
    auto it = ids.find(frame_sink_id);
    return it == ids.end() ? LocalSurfaceId() : it->second;
  }
  std::map<FrameSinkId, LocalSurfaceId> ids;
};

// Keeps the latest array and the number of sends, so a test can tell an unchanged array from one
// that was never sent again.
class RecordingDelegate : public HitTestAggregatorDelegate {
 public:
  void OnAggregatedHitTestRegionListUpdated(
      const FrameSinkId& frame_sink_id,
      const std::vector<AggregatedHitTestRegion>& hit_test_data) override {
    ++sends;
    regions = hit_test_data;
  }
  int sends = 0;
  std::vector<AggregatedHitTestRegion> regions;
};

// Builds a 10x10 region with no transform of its own. Flags and reasons are taken as given, even
// when they contradict each other, because the validation test needs regions the manager refuses.
HitTestRegion Region(const FrameSinkId& id, uint32_t flags, uint32_t reasons = 0) {
  HitTestRegion region;
  region.frame_sink_id = id;
  region.flags = flags;
  region.async_hit_test_reasons = reasons;
  region.rect = gfx::Rect(0, 0, 10, 10);
  return region;
}

// Runs the aggregator against a real frame sink manager. Submit stores a list and then a frame
// under the same index, and the tests aggregate from the root once all surfaces are in place.
class HitTestAggregatorTest : public testing::Test {
 protected:
  HitTestAggregatorTest() : manager_(FrameSinkManagerImpl::InitParams()) {}

  // Gives `id` an active surface whose list is `list`.
  void Submit(const FrameSinkId& id, HitTestRegionList list) {
    // The support is made on the first submission for an id and reused afterwards, so a sink can
    // submit more than once.
    auto& support = supports_[id];
    if (!support)
      support = std::make_unique<CompositorFrameSinkSupport>(&client_, &manager_, id, false);
    TestLocalIds& ids = ids_[id];
    lookup_.ids[id] = ids.Get(1);
    // All sinks draw from one counter: in the golden test root, a and b are stored under 1, 2 and
    // 3. The manager finds a list by the active frame's index, so the list and the frame below
    // must use the same number.
    manager_.SubmitHitTestRegionList(SurfaceId(id, ids.Get(1)), next_index_, std::move(list));
    // The surface's active frame index must match.
    support->SubmitCompositorFrame(ids.Get(1), MakeTestFrame(next_index_));
    ++next_index_;
  }
  uint64_t ActiveIndex(const FrameSinkId& id) {
    return manager_.surface_manager()->GetSurfaceForId(SurfaceId(id, ids_[id].Get(1)))
        ->GetActiveFrameIndex();
  }

  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Declared before supports_, which hold pointers to the manager and the client. Members are
  // destroyed in reverse order, so the supports go first.
  FrameSinkManagerImpl manager_;
  RecordingCompositorFrameSinkClient client_;
  std::map<FrameSinkId, std::unique_ptr<CompositorFrameSinkSupport>> supports_;
  std::map<FrameSinkId, TestLocalIds> ids_;
  LookupDelegate lookup_;
  RecordingDelegate delegate_;
  uint64_t next_index_ = 1;
};

TEST(HitTestManagerTest, ValidationAndStorage) {
  base::test::TaskEnvironment env;
  SurfaceManager surfaces(nullptr, std::nullopt, 0);
  HitTestManager manager(&surfaces);
  const SurfaceId id(FrameSinkId(7, 1), TestLocalIds().Get(1));
  // One submission each. Both limits are tried from either side: 1024 regions against 1025, and
  // the ask flag with and without reasons.
  struct Case {
    const char* name;
    size_t regions;
    uint32_t flags, reasons;
    bool accepted;
  } cases[] = {
      {"1024 regions", 1024, 0, 0, true},
      {"1025 regions", 1025, 0, 0, false},
      {"ask without reasons", 1, kHitTestAsk, 0, false},
      {"reasons without ask", 1, 0, kRegionNotActive, false},
      {"ask with reasons", 1, kHitTestAsk, kRegionNotActive, true},
  };
  // Rises for refused lists too, so the two accepted cases are stored under 1 and 5.
  uint64_t index = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HitTestRegionList list;
    for (size_t i = 0; i < c.regions; ++i)
      list.regions.push_back(Region(FrameSinkId(0, 3), c.flags, c.reasons));
    // SubmitHitTestRegionList returns nothing, so the counter, which moves by one for an accepted
    // list and not for a refused one, shows the outcome.
    uint64_t before = manager.submit_hit_test_region_list_index();
    manager.SubmitHitTestRegionList(id, index, std::move(list));
    EXPECT_EQ(manager.submit_hit_test_region_list_index() - before, c.accepted ? 1u : 0u);
    if (c.accepted) {
      // Client id 0 is the submitter's.
      EXPECT_EQ(manager.GetListForTesting(id, index)->regions[0].frame_sink_id, FrameSinkId(7, 3));
    }
    ++index;
  }
  // A frame without a list re-keys the newest list.
  manager.SubmitHitTestRegionList(id, 100, std::nullopt);
  // The list stored under 5 was the newest and now sits under 100; the one under 1 stays where it
  // was.
  EXPECT_TRUE(manager.GetListForTesting(id, 100));
  EXPECT_FALSE(manager.GetListForTesting(id, 5));
  // Lists of a surface that never activates are bounded.
  for (uint64_t i = 200; i < 300; ++i)
    manager.SubmitHitTestRegionList(id, i, HitTestRegionList());
  // No surface exists here, so no activation prunes the lists. After the 100 submissions the
  // lowest indices have been dropped and 284 to 299 remain.
  EXPECT_EQ(manager.stored_list_count_for_testing(id), HitTestManager::kMaxListsPerSurface);
}

// Root embeds a and missing, a embeds b, and b names a again. The inner a gets no row, which ends
// the cycle, while missing, which never submitted anything, keeps a row with the ask and
// not-active flags.
TEST_F(HitTestAggregatorTest, GoldenArrayWithInactiveChildAndCycle) {
  const FrameSinkId root(1, 1), a(2, 1), b(3, 1), missing(4, 1);
  HitTestRegionList root_list;
  root_list.bounds = gfx::Rect(0, 0, 100, 100);
  root_list.regions = {Region(a, kHitTestChildSurface), Region(missing, kHitTestChildSurface)};
  HitTestRegionList a_list;
  a_list.transform.Translate(5, 0);
  a_list.regions = {Region(b, kHitTestChildSurface)};
  HitTestRegionList b_list;
  b_list.regions = {Region(a, kHitTestChildSurface), Region(b, 0)};  // A again: a cycle.
  Submit(root, std::move(root_list));
  Submit(a, std::move(a_list));
  Submit(b, std::move(b_list));
  HitTestAggregator aggregator(manager_.hit_test_manager(), &delegate_, &lookup_, root);
  aggregator.Aggregate(SurfaceId(root, ids_[root].Get(1)));
  ASSERT_EQ(delegate_.sends, 1);
  // child_count covers the whole subtree and not just direct children: root has two regions but
  // counts 4, and a counts 2, for b and the plain region inside b.
  struct Row {
    FrameSinkId id;
    uint32_t flags, reasons;
    int32_t child_count;
  } golden[] = {
      {root, 0, 0, 4},
      {a, kHitTestChildSurface, 0, 2},
      {b, kHitTestChildSurface, 0, 1},
      {b, 0, 0, 0},
      {missing, kHitTestChildSurface | kHitTestAsk | kHitTestNotActive, kRegionNotActive, 0},
  };
  ASSERT_EQ(delegate_.regions.size(), std::size(golden));
  for (size_t i = 0; i < std::size(golden); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(delegate_.regions[i].frame_sink_id, golden[i].id);
    EXPECT_EQ(delegate_.regions[i].flags, golden[i].flags);
    EXPECT_EQ(delegate_.regions[i].async_hit_test_reasons, golden[i].reasons);
    EXPECT_EQ(delegate_.regions[i].child_count, golden[i].child_count);
  }
  // Row 1 is a's. Its region sets no transform, so the shift by 5 must come from the transform of
  // a's own list.
  gfx::Transform expected;
  expected.Translate(5, 0);
  EXPECT_EQ(delegate_.regions[1].transform, expected);
  // Nothing new: nothing sent.
  aggregator.Aggregate(SurfaceId(root, ids_[root].Get(1)));
  EXPECT_EQ(delegate_.sends, 1);
}

// Without a cap the array would hold 1 root, 11 children and 11 * 1024 regions, 11276 entries in
// all.
TEST_F(HitTestAggregatorTest, ArrayAtTheCapKeepsChildCountsInside) {
  const FrameSinkId root(1, 1);
  const FrameSinkId children[] = {FrameSinkId(2, 1), FrameSinkId(3, 1), FrameSinkId(4, 1),
                                  FrameSinkId(5, 1), FrameSinkId(6, 1), FrameSinkId(7, 1),
                                  FrameSinkId(8, 1), FrameSinkId(9, 1), FrameSinkId(10, 1),
                                  FrameSinkId(11, 1), FrameSinkId(12, 1)};
  HitTestRegionList root_list;
  for (const FrameSinkId& child : children)
    root_list.regions.push_back(Region(child, kHitTestChildSurface));
  Submit(root, std::move(root_list));
  for (const FrameSinkId& child : children) {
    HitTestRegionList list;
    // 1024 is the largest list the manager accepts; one more region and the child would have no
    // list at all.
    for (int i = 0; i < 1024; ++i)
      list.regions.push_back(Region(child, 0));
    Submit(child, std::move(list));
  }
  HitTestAggregator aggregator(manager_.hit_test_manager(), &delegate_, &lookup_, root, 100,
                               10000);
  aggregator.Aggregate(SurfaceId(root, ids_[root].Get(1)));
  const auto& regions = delegate_.regions;
  ASSERT_LE(regions.size(), 10100u);
  // Nine children fill 1 + 9 * 1025 = 9226 entries and ten would need 10251, so a pre-order array
  // that ends in this range stops among the tenth child's regions, where counts are easiest to get
  // wrong.
  ASSERT_GT(regions.size(), 10000u);
  for (size_t i = 0; i < regions.size(); ++i) {
    ASSERT_GE(regions[i].child_count, 0);
    // Entry i's subtree occupies the child_count entries after it. A reader that skips a subtree
    // by that count must land inside the array or exactly at its end.
    ASSERT_LE(i + 1 + static_cast<size_t>(regions[i].child_count), regions.size()) << i;
    ASSERT_TRUE(regions[i].frame_sink_id.is_valid()) << i;
  }
  // Everything after the first entry belongs to the root, so its count must match what was kept
  // and not what the lists asked for.
  EXPECT_EQ(static_cast<size_t>(regions[0].child_count), regions.size() - 1);
}

}  // namespace
}  // namespace zell
