#include "lamc/debug/debug_colors.h"

namespace lamc {

std::array<float, 16> DebugColors::TintCompositedContentColorTransformMatrix() {
  // clang-format off
  return {1.0f, 0.0f, 0.0f, 0.0f,
          0.0f, 0.9f, 0.0f, 0.0f,
          0.0f, 0.0f, 0.7f, 0.0f,
          0.0f, 0.0f, 0.0f, 1.0f};
  // clang-format on
}

}  // namespace lamc
