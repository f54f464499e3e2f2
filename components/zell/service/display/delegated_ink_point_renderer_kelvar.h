#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_DELEGATED_INK_POINT_RENDERER_KELVAR_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_DELEGATED_INK_POINT_RENDERER_KELVAR_H_

#include <vector>

#include "components/zell/service/display/delegated_ink_point_renderer_base.h"
#include "components/zell/service/service_export.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/rect_f.h"
#include "kelvar/core/kv_path.h"
#include "kelvar/core/kv_point.h"

class KvCanvas;

namespace zell {

// Strokes the ink points newer than the frame's metadata (and predicted
// ones) with the 2D graphics library and reports the damage they cause.
class ZELL_SERVICE_EXPORT DelegatedInkPointRendererKelvar : public DelegatedInkPointRendererBase {
 public:
  DelegatedInkPointRendererKelvar();
  ~DelegatedInkPointRendererKelvar() override;

  void FinalizePathForDraw() override;
  gfx::Rect GetDamageRect() override;
  int GetPathPointCountForTest() const override;
  // Strokes the finalized path onto `canvas` and drops the metadata.
  void DrawDelegatedInkTrail(KvCanvas* canvas);

  const KvPath& path_for_test() const { return path_; }

 private:
  std::vector<KvPoint> GetPointsToDraw();

  KvPath path_;
  gfx::RectF previous_trail_bounds_;
  gfx::RectF current_trail_bounds_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_DELEGATED_INK_POINT_RENDERER_KELVAR_H_
