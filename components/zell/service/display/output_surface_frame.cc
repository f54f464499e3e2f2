/*
 * Defaulted here, out of line; a move empties the source's vectors and its ink metadata, but
 * leaves its sequence number.
 */
#include "components/zell/service/display/output_surface_frame.h"

namespace zell {

OutputSurfaceFrame::OutputSurfaceFrame() = default;
OutputSurfaceFrame::OutputSurfaceFrame(OutputSurfaceFrame&& other) = default;
OutputSurfaceFrame& OutputSurfaceFrame::operator=(OutputSurfaceFrame&& other) = default;
OutputSurfaceFrame::~OutputSurfaceFrame() = default;

}  // namespace zell
