/*
 * Throttles dump requests per call site and passes those accepted to an installed report function.
 * The times, count and last location share one mutex; the function pointer is a separate atomic,
 * so it can be read after the lock is released.
 */
#include "base/debug/dump_without_crashing.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace base::debug {
namespace {

using LocationKey = std::tuple<std::string, int, std::string>;

struct DumpState {
  std::mutex lock;
  std::map<LocationKey, TimeTicks> last_dump;
  size_t count = 0;
  Location last_location;
};

DumpState& GetState() {
  // Never destroyed, so dumps still work while static objects are being torn down.
  static DumpState* state = new DumpState;
  return *state;
}

std::atomic<void (*)()> g_dump_function{nullptr};

}  // namespace

bool DumpWithoutCrashing(const Location& location, TimeDelta time_between_dumps) {
  const TimeTicks now = TimeTicks::Now();
  // A std::string cannot be built from a null pointer, so missing names become empty ones.
  LocationKey key(location.file_name() ? location.file_name() : "", location.line_number(),
                  location.function_name() ? location.function_name() : "");
  DumpState& state = GetState();
  {
    std::lock_guard<std::mutex> guard(state.lock);
    auto it = state.last_dump.find(key);
    // The comparison is strict: with a 300 s interval, a request after 299 s is refused and one
    // after exactly 300 s is taken.
    if (it != state.last_dump.end() && now - it->second < time_between_dumps)
      return false;
    state.last_dump[key] = now;
    ++state.count;
    state.last_location = location;
  }
  // Outside the lock: the report writer may itself log or dump.
  if (void (*function)() = g_dump_function.load())
    function();
  return true;
}

void SetDumpWithoutCrashingFunction(void (*function)()) {
  g_dump_function = function;
}

size_t GetDumpWithoutCrashingCountForTesting() {
  DumpState& state = GetState();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.count;
}

Location GetLastDumpWithoutCrashingLocationForTesting() {
  DumpState& state = GetState();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.last_location;
}

// The installed report function stays in place; only the throttling records are reset.
void ClearMapsForTesting() {
  DumpState& state = GetState();
  std::lock_guard<std::mutex> guard(state.lock);
  state.last_dump.clear();
  state.count = 0;
  state.last_location = Location();
}

}  // namespace base::debug
