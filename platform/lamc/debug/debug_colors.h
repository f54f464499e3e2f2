#ifndef LAMC_DEBUG_DEBUG_COLORS_H_
#define LAMC_DEBUG_DEBUG_COLORS_H_

#include <array>

namespace lamc {

// Colours and colour transforms of the compositor's debug visualisations.
class DebugColors {
 public:
  DebugColors() = delete;

  // The colour transform that tints composited content when the matching
  // debug setting is on: a 4x4 matrix acting on (r, g, b, a), column-major,
  // without translation. It keeps red and alpha and damps green to 0.9 and
  // blue to 0.7, a warm yellow cast.
  static std::array<float, 16> TintCompositedContentColorTransformMatrix();
};

}  // namespace lamc

#endif  // LAMC_DEBUG_DEBUG_COLORS_H_
