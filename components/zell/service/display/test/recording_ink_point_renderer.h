#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_RECORDING_INK_POINT_RENDERER_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_RECORDING_INK_POINT_RENDERER_H_

#include <vector>

#include "gfx/delegated_ink_point.h"
#include "ui/gfx/wirram/delegated_ink.wirram.h"

namespace zell {

// The platform's side of an ink point pipe: records what arrives.
class RecordingInkPointRenderer : public gfx::wirram::DelegatedInkPointRenderer {
 public:
  void StoreDelegatedInkPoint(const gfx::DelegatedInkPoint& point) override {
    points.push_back(point);
  }
  void ResetPrediction() override { ++resets; }

  std::vector<gfx::DelegatedInkPoint> points;
  int resets = 0;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_RECORDING_INK_POINT_RENDERER_H_
