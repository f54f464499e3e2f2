#ifndef BASE_DEBUG_DUMP_WITHOUT_CRASHING_H_
#define BASE_DEBUG_DUMP_WITHOUT_CRASHING_H_

#include <cstddef>

#include "base/base_export.h"
#include "base/location.h"
#include "base/time/time.h"

namespace base::debug {

// Asks for a crash report of the running process, which goes on. A dump is
// taken (counted, and handed to the function set below when there is one)
// unless the same location took one less than |time_between_dumps| ago, by
// TimeTicks::Now (so mock time applies). Returns whether it was taken.
// Locations are told apart by file, line and function name. Thread-safe.
BASE_EXPORT bool DumpWithoutCrashing(const Location& location = Location::Current(),
                                     TimeDelta time_between_dumps = Days(1));

// The function that writes a report; null to take none (dumps are still
// counted and throttled).
BASE_EXPORT void SetDumpWithoutCrashingFunction(void (*function)());

// Test hooks.
BASE_EXPORT size_t GetDumpWithoutCrashingCountForTesting();
// The location of the last dump taken, or a default Location.
BASE_EXPORT Location GetLastDumpWithoutCrashingLocationForTesting();
// Forgets every location's last dump and resets the count.
BASE_EXPORT void ClearMapsForTesting();

}  // namespace base::debug

#endif  // BASE_DEBUG_DUMP_WITHOUT_CRASHING_H_
