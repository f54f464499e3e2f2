/*
 * Supplies the base of Kelvar output surfaces, which answers the AsKelvarOutputSurface downcast
 * with itself.
 */
#include "components/zell/service/display/kelvar_output_surface.h"

namespace zell {

KelvarOutputSurface::KelvarOutputSurface(OutputSurface::Type type) : OutputSurface(type) {}

KelvarOutputSurface::~KelvarOutputSurface() = default;

KelvarOutputSurface* KelvarOutputSurface::AsKelvarOutputSurface() {
  return this;
}

}  // namespace zell
