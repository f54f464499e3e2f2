#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_DAMAGE_TRACKER_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_DAMAGE_TRACKER_H_

#include <vector>

#include "base/containers/flat_map.h"
#include "base/containers/flat_set.h"
#include "base/observer_list.h"
#include "components/zell/service/service_export.h"
#include "components/zell/service/surfaces/surface_observer.h"
#include "zell_common/frame_sinks/begin_frame_args.h"
#include "zell_common/surfaces/surface_id.h"

namespace zell {

class SurfaceAggregator;
class SurfaceManager;

// Turns the surface manager's events into the display's damage notices:
// the display was damaged, the root frame went missing or came back, and
// the set of surfaces still expected for the current begin frame changed.
// Keeps, per surface, the begin frame damage is expected for and the
// surface's last acknowledgement, and the surfaces to acknowledge after the
// next draw. Display compositor thread only.
class ZELL_SERVICE_EXPORT DisplayDamageTracker : public SurfaceObserver {
 public:
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void OnDisplayDamaged(SurfaceId surface_id) = 0;
    virtual void OnRootFrameMissing(bool missing) = 0;
    virtual void OnPendingSurfacesChanged() = 0;
  };

  // Either may be null in tests: without a surface manager nothing is
  // observed, without an aggregator only the root surface damages the
  // display.
  DisplayDamageTracker(SurfaceManager* surface_manager, SurfaceAggregator* aggregator);
  DisplayDamageTracker(const DisplayDamageTracker&) = delete;
  DisplayDamageTracker& operator=(const DisplayDamageTracker&) = delete;
  ~DisplayDamageTracker() override;

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  void SetNewRootSurface(const SurfaceId& root_surface_id);
  void SetRootSurfaceDamaged();
  void DisplayResized();
  bool IsRootSurfaceValid() const;
  bool HasPendingSurfaces(const BeginFrameArgs& args);
  // Acknowledges the frames of the surfaces damaged since the last draw and
  // of the surfaces the last aggregation drew.
  void RunDrawCallbacks();

  bool root_frame_missing() const { return root_frame_missing_; }
  bool expecting_root_damage_for_resize() const { return expecting_resize_damage_; }
  void reset_expecting_root_damage_for_resize() { expecting_resize_damage_ = false; }
  const SurfaceId& root_surface_id() const { return root_surface_id_; }
  const base::flat_set<SurfaceId>& surfaces_to_ack_on_next_draw_for_testing() const {
    return surfaces_to_ack_on_next_draw_;
  }

  // SurfaceObserver:
  void OnSurfaceMarkedForDestruction(const SurfaceId& surface_id) override;
  void OnSurfaceDestroyed(const SurfaceId& surface_id) override;
  bool OnSurfaceDamaged(const SurfaceId& surface_id, const BeginFrameAck& ack) override;
  void OnSurfaceDamageExpected(const SurfaceId& surface_id, const BeginFrameArgs& args) override;

 protected:
  struct SurfaceBeginFrameState {
    BeginFrameArgs expected_args;
    BeginFrameAck last_ack;
  };

  // The surface exists, has an active frame and that frame's acknowledgement
  // was not sent yet.
  virtual bool SurfaceHasUnackedFrame(const SurfaceId& surface_id) const;
  virtual void UpdateRootFrameMissing();
  void SetRootFrameMissing(bool missing);

  SurfaceManager* const surface_manager_;

 private:
  void ProcessSurfaceDamage(const SurfaceId& surface_id,
                            const BeginFrameAck& ack,
                            bool display_damaged);
  void NotifyDisplayDamaged(const SurfaceId& surface_id);
  void NotifyRootFrameMissing(bool missing);
  void NotifyPendingSurfacesChanged();

  base::ObserverList<Observer> observers_;
  SurfaceAggregator* const aggregator_;
  bool root_frame_missing_ = true;
  bool expecting_resize_damage_ = false;
  base::flat_map<SurfaceId, SurfaceBeginFrameState> surface_states_;
  // Each damaged surface once, however many frames it got since the last
  // draw (a hidden display does not draw); a destroyed surface leaves, its
  // frames were acknowledged as it went.
  base::flat_set<SurfaceId> surfaces_to_ack_on_next_draw_;
  SurfaceId root_surface_id_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_DISPLAY_DAMAGE_TRACKER_H_
