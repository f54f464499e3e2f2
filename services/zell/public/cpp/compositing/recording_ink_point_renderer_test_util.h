#ifndef SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_RECORDING_INK_POINT_RENDERER_TEST_UTIL_H_
#define SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_RECORDING_INK_POINT_RENDERER_TEST_UTIL_H_

#include <vector>

#include "gfx/delegated_ink_point.h"
#include "ui/gfx/wirram/delegated_ink.wirram.h"

namespace zell {

// The receiving side of an ink point pipe, for tests: records what arrives.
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

#endif  // SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_RECORDING_INK_POINT_RENDERER_TEST_UTIL_H_
