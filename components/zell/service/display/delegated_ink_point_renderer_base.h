#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_DELEGATED_INK_POINT_RENDERER_BASE_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_DELEGATED_INK_POINT_RENDERER_BASE_H_

#include <stdint.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "components/zell/service/display/delegated_ink_trail_data.h"
#include "components/zell/service/service_export.h"
#include "gfx/delegated_ink_metadata.h"
#include "gfx/delegated_ink_point.h"
#include "gfx/geometry/rect.h"
#include "ui/gfx/wirram/delegated_ink.wirram.h"
#include "wirra/public/cpp/bindings/pending_receiver.h"
#include "wirra/public/cpp/bindings/receiver.h"

namespace zell {

// Receives the ink points a client streams ahead of its own drawing, keeps
// them per pointer id and finds the ones newer than the frame's metadata.
class ZELL_SERVICE_EXPORT DelegatedInkPointRendererBase
    : public gfx::wirram::DelegatedInkPointRenderer {
 public:
  // At most this many pointers have trails; a point of a new pointer beyond
  // it replaces the trail whose newest point is oldest (never the drawn one).
  static constexpr size_t kMaximumDelegatedInkTrails = 16;

  DelegatedInkPointRendererBase();
  ~DelegatedInkPointRendererBase() override;

  DelegatedInkPointRendererBase(const DelegatedInkPointRendererBase&) = delete;
  DelegatedInkPointRendererBase& operator=(const DelegatedInkPointRendererBase&) = delete;

  // Binds `pending_receiver`, first dropping any bound pipe, the metadata
  // and all trails.
  void InitMessagePipeline(
      wirra::PendingReceiver<gfx::wirram::DelegatedInkPointRenderer> pending_receiver);

  // gfx::wirram::DelegatedInkPointRenderer:
  void StoreDelegatedInkPoint(const gfx::DelegatedInkPoint& point) override;
  void ResetPrediction() override;

  virtual void SetDelegatedInkMetadata(std::unique_ptr<gfx::DelegatedInkMetadata> metadata);
  virtual void FinalizePathForDraw() = 0;
  virtual gfx::Rect GetDamageRect() = 0;
  virtual int GetPathPointCountForTest() const = 0;

  const gfx::DelegatedInkMetadata* metadata_for_test() const { return metadata_.get(); }
  std::optional<int32_t> pointer_id_for_test() const { return pointer_id_; }
  const std::unordered_map<int32_t, DelegatedInkTrailData>& trails_for_test() const {
    return trails_;
  }
  DelegatedInkTrailData* trail_for_test(int32_t pointer_id);
  bool is_bound_for_test() const { return receiver_.is_bound(); }

 protected:
  std::vector<gfx::DelegatedInkPoint> FilterPoints();
  void PredictPoints(std::vector<gfx::DelegatedInkPoint>* ink_points_to_draw);

  std::unique_ptr<gfx::DelegatedInkMetadata> metadata_;

 private:
  // Makes room for one more trail when the map is full.
  void EvictTrail();

  std::optional<int32_t> pointer_id_;
  std::unordered_map<int32_t, DelegatedInkTrailData> trails_;
  wirra::Receiver<gfx::wirram::DelegatedInkPointRenderer> receiver_{this};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_DELEGATED_INK_POINT_RENDERER_BASE_H_
