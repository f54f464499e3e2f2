// Resource reference counts and the begin-frame tracker.

#include "components/zell/service/frame_sinks/surface_resource_holder.h"

#include <vector>

#include <gtest/gtest.h>

#include "components/zell/service/frame_sinks/begin_frame_tracker.h"

namespace zell {
namespace {

// Counts the calls apart from the resources, so that a call with an empty batch can be told from
// no call at all.
class Client : public SurfaceResourceHolderClient {
 public:
  void ReturnResources(std::vector<ReturnedResource> resources) override {
    ++calls;
    for (auto& r : resources)
      returned.push_back(std::move(r));
  }
  int calls = 0;
  std::vector<ReturnedResource> returned;
};

TransferableResource Resource(uint32_t id) {
  TransferableResource resource;
  resource.id = ResourceId::FromUnsafeValue(id);
  return resource;
}

// A `release` of 0 leaves the sync token at its default, which stands for an unref that carries no
// token.
ReturnedResource Unref(uint32_t id, int count, uint64_t release = 0) {
  ReturnedResource returned;
  returned.id = ResourceId::FromUnsafeValue(id);
  returned.count = count;
  if (release) {
    returned.sync_token = gpu::SyncToken(gpu::CommandBufferNamespace::kGpuIo,
                                         gpu::CommandBufferId::FromUnsafeValue(1), release);
  }
  return returned;
}

TEST(SurfaceResourceHolderTest, ReturnsOnceWithTheCountAndTheNewestSyncToken) {
  Client client;
  SurfaceResourceHolder holder(&client);
  holder.ReceiveFromChild({Resource(1), Resource(1)});
  // Two receipts and this ref make three uses, while the received count stays at 2. The first
  // unref below leaves two uses, the second takes both off.
  holder.RefResources({Resource(1)});
  std::vector<ReturnedResource> unrefs;
  unrefs.push_back(Unref(1, 1, 5));
  unrefs.push_back(Unref(9, 1));  // Never received: ignored.
  holder.UnrefResources(std::move(unrefs));
  EXPECT_TRUE(client.returned.empty());
  EXPECT_EQ(client.calls, 1);  // Called even with nothing to return.
  std::vector<ReturnedResource> last;
  last.push_back(Unref(1, 2));  // No token: the earlier one stays.
  holder.UnrefResources(std::move(last));
  ASSERT_EQ(client.returned.size(), 1u);
  // The 2 here is the number of receipts; the unref count of the last batch merely happens to
  // equal it.
  EXPECT_EQ(client.returned[0].count, 2);
  EXPECT_EQ(client.returned[0].sync_token.release_count(), 5u);
  EXPECT_EQ(holder.record_count_for_testing(), 0u);
}

TEST(SurfaceResourceHolderTest, ReservedIdsAreNotCounted) {
  Client client;
  SurfaceResourceHolder holder(&client);
  // ReceiveFromChild does not look at the range, so this does create a record with one use.
  holder.ReceiveFromChild({Resource(4294964295u)});
  holder.RefResources({Resource(4294964295u)});
  std::vector<ReturnedResource> unrefs;
  // The ref above was skipped, so one use is left. Were this unref not skipped as well, it would
  // bring the count to 0 and return the resource.
  unrefs.push_back(Unref(4294964295u, 1));
  holder.UnrefResources(std::move(unrefs));
  EXPECT_TRUE(client.returned.empty());
}

TEST(BeginFrameTrackerTest, CountsUnacknowledgedBeginFrames) {
  BeginFrameTracker tracker;
  BeginFrameArgs args[3];
  for (uint64_t i = 0; i < 3; ++i) {
    args[i] = BeginFrameArgs::Create(1, i + 1, base::TimeTicks(), base::TimeTicks(),
                                     base::Milliseconds(16), BeginFrameArgs::NORMAL);
    tracker.SentBeginFrame(args[i]);
  }
  // Acknowledging the middle one of three frames takes off just that one, 3 to 2.
  tracker.ReceivedAck(BeginFrameAck(args[1], false));
  EXPECT_EQ(tracker.outstanding_begin_frames(), 2);
  // Acknowledging the newest frame clears the whole count, including the first frame, which was
  // never acknowledged.
  tracker.ReceivedAck(BeginFrameAck(args[2], false));
  EXPECT_EQ(tracker.outstanding_begin_frames(), 0);
  // A late ack for an older frame must not push the count below zero.
  tracker.ReceivedAck(BeginFrameAck(args[0], false));
  EXPECT_EQ(tracker.outstanding_begin_frames(), 0);
  struct {
    int sent;
    bool throttle, stop;
  } cases[] = {{9, false, false}, {10, true, false}, {99, true, false}, {100, false, true}};
  for (const auto& c : cases) {
    BeginFrameTracker t;
    for (int i = 0; i < c.sent; ++i)
      t.SentBeginFrame(args[0]);
    EXPECT_EQ(t.ShouldThrottleBeginFrame(), c.throttle) << c.sent;
    EXPECT_EQ(t.ShouldStopBeginFrame(), c.stop) << c.sent;
  }
}

}  // namespace
}  // namespace zell
