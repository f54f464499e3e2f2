/*
 * Keeps the process-wide replacement for the disk-space claim; null, the initial value, means that
 * none is set.
 */
#include "ostrel/installer/util/mapped_output.h"

namespace installer {
namespace internal {
namespace {
ReserveSpaceFunction g_reserve_space = nullptr;
}  // namespace

void SetReserveSpaceForTesting(ReserveSpaceFunction function) {
  g_reserve_space = function;
}

ReserveSpaceFunction GetReserveSpaceForTesting() {
  return g_reserve_space;
}

}  // namespace internal
}  // namespace installer
