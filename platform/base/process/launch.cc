/*
 * Defines the copying, assignment and destruction of LaunchOptions out of line, all defaulted.
 */
#include "base/process/launch.h"

namespace base {

LaunchOptions::LaunchOptions() = default;
LaunchOptions::LaunchOptions(const LaunchOptions&) = default;
LaunchOptions& LaunchOptions::operator=(const LaunchOptions&) = default;
LaunchOptions::~LaunchOptions() = default;

}  // namespace base
