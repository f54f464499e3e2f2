#ifndef BASE_TRACE_EVENT_MEMORY_DUMP_PROVIDER_H_
#define BASE_TRACE_EVENT_MEMORY_DUMP_PROVIDER_H_

#include "base/base_export.h"
#include "base/trace_event/memory_dump_request_args.h"

namespace base::trace_event {

class ProcessMemoryDump;

// Reports the memory of a component into a process memory dump.
class BASE_EXPORT MemoryDumpProvider {
 public:
  struct Options {
    Options() = default;
    bool dumps_on_single_thread_task_runner = false;
  };

  MemoryDumpProvider(const MemoryDumpProvider&) = delete;
  MemoryDumpProvider& operator=(const MemoryDumpProvider&) = delete;
  virtual ~MemoryDumpProvider() = default;

  // Adds allocator dumps to `pmd`; false when the dump failed.
  virtual bool OnMemoryDump(const MemoryDumpArgs& args, ProcessMemoryDump* pmd) = 0;

 protected:
  MemoryDumpProvider() = default;
};

}  // namespace base::trace_event

#endif  // BASE_TRACE_EVENT_MEMORY_DUMP_PROVIDER_H_
