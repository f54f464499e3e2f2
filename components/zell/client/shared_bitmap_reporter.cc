/*
 * Gives the bitmap reporting interface its protected destructor out of line.
 */
#include "components/zell/client/shared_bitmap_reporter.h"

namespace zell {

SharedBitmapReporter::~SharedBitmapReporter() = default;

}  // namespace zell
