/*
 * Declares a client that answers surface callbacks by counting or recording them, plus a delegate
 * with empty answers for building a surface manager. Frames go out through the submit methods, and
 * the manager's surfaces call back through the weak pointer given to them on creation. Callbacks
 * that tests do not inspect have empty bodies.
 */
#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_FAKE_SURFACE_CLIENT_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_FAKE_SURFACE_CLIENT_H_

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "base/memory/weak_ptr.h"
#include "components/zell/service/surfaces/surface_client.h"
#include "gfx/geometry/rect.h"
#include "gfx/presentation_feedback.h"
#include "zell_common_frame/compositor_frame.h"
#include "components/zell/service/surfaces/surface_manager.h"
#include "components/zell/service/surfaces/surface_manager_delegate.h"

namespace zell {

// A surface client for display and aggregation tests that need real
// surfaces without frame sink support: counts acknowledgements, resource
// references and returns, and records presentations and aggregated damage.
class FakeSurfaceClient : public SurfaceClient {
 public:
  FakeSurfaceClient();
  ~FakeSurfaceClient() override;

  // Creates the surface when needed and queues a default frame (active at
  // once); returns the surface.
  Surface* SubmitDefaultFrame(SurfaceManager* manager, const SurfaceId& surface_id);
  // The returned surface is not owned by the caller: it comes from the manager, which also decides
  // how long it lives.
  Surface* SubmitFrame(SurfaceManager* manager, const SurfaceId& surface_id, CompositorFrame frame);

  int acks() const { return acks_; }
  // Counts calls to RefResources(), not resources: one call with three resources adds 1.
  size_t ref_count() const { return ref_count_; }
  // Counts single resources: one UnrefResources() call with three of them adds 3, and an empty
  // list adds nothing.
  size_t returned_count() const { return returned_count_; }
  const std::vector<gfx::Rect>& damage_reports() const { return damage_reports_; }
  const std::vector<gfx::PresentationFeedback>& presented() const { return presented_; }
  // Turns null once the client is destroyed, so surfaces that outlive it do not hold a dangling
  // pointer.
  base::WeakPtr<SurfaceClient> GetWeakPtr() { return weak_ptr_factory_.GetWeakPtr(); }

  // SurfaceClient:
  void OnSurfaceCommitted(Surface*) override {}
  void OnSurfaceActivated(Surface*) override {}
  void OnSurfaceDestroyed(Surface*) override {}
  void OnSurfaceWillDraw(Surface*) override {}
  void RefResources(const std::vector<TransferableResource>&) override { ++ref_count_; }
  void UnrefResources(std::vector<ReturnedResource> resources) override {
    returned_count_ += resources.size();
  }
  // Not added to returned_count(), which follows UnrefResources() alone.
  void ReturnResources(std::vector<ReturnedResource>) override {}
  void ReceiveFromChild(const std::vector<TransferableResource>&) override {}
  std::vector<PendingCopyOutputRequest> TakeCopyOutputRequests(const LocalSurfaceId&) override;
  void OnFrameTokenChanged(uint32_t) override {}
  void SendCompositorFrameAck() override { ++acks_; }
  void OnSurfacePresented(uint32_t frame_token,
                          base::TimeTicks,
                          const gfx::SwapTimings&,
                          const gfx::PresentationFeedback& feedback) override {
    // Only the feedback is kept, in order of arrival; a test cannot tell from it which frame token
    // it belonged to.
    presented_.push_back(feedback);
  }
  void OnSurfaceAggregatedDamage(Surface*,
                                 const LocalSurfaceId&,
                                 const CompositorFrame&,
                                 const gfx::Rect& damage_rect,
                                 base::TimeTicks) override {
    // Empty rects are recorded too, so the length of the list is the number of calls.
    damage_reports_.push_back(damage_rect);
  }
  bool IsVideoCaptureStarted() override { return false; }
  base::flat_set<base::PlatformThreadId> GetThreadIds() override { return {}; }

 private:
  int acks_ = 0;
  size_t ref_count_ = 0;
  size_t returned_count_ = 0;
  std::vector<gfx::Rect> damage_reports_;
  std::vector<gfx::PresentationFeedback> presented_;
  // Advanced by each SubmitFrame() and never reset, so indexes keep rising.
  uint64_t next_frame_index_ = 1;
  // Kept as the last member so that it is destroyed first and weak pointers are invalid before the
  // other members go.
  base::WeakPtrFactory<FakeSurfaceClient> weak_ptr_factory_{this};
};

// Holds no state: each frame sink gets an empty label, and changes to the aggregated sinks are
// ignored.
class FakeSurfaceManagerDelegate : public SurfaceManagerDelegate {
 public:
  std::string_view GetFrameSinkDebugLabel(const FrameSinkId&) const override { return {}; }
  void AggregatedFrameSinksChanged() override {}
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_FAKE_SURFACE_CLIENT_H_
