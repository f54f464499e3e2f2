#ifndef BASE_TRACE_EVENT_MEMORY_DUMP_REQUEST_ARGS_H_
#define BASE_TRACE_EVENT_MEMORY_DUMP_REQUEST_ARGS_H_

#include <stdint.h>

namespace base::trace_event {

enum class MemoryDumpLevelOfDetail : uint32_t {
  kBackground,
  kLight,
  kDetailed,
};

// What a dump provider is asked for.
struct MemoryDumpArgs {
  MemoryDumpLevelOfDetail level_of_detail = MemoryDumpLevelOfDetail::kDetailed;
  uint64_t dump_guid = 0;
};

}  // namespace base::trace_event

#endif  // BASE_TRACE_EVENT_MEMORY_DUMP_REQUEST_ARGS_H_
