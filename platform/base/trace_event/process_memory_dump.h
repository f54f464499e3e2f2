#ifndef BASE_TRACE_EVENT_PROCESS_MEMORY_DUMP_H_
#define BASE_TRACE_EVENT_PROCESS_MEMORY_DUMP_H_

#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/base_export.h"
#include "base/trace_event/memory_allocator_dump.h"
#include "base/trace_event/memory_dump_request_args.h"
#include "base/unguessable_token.h"

namespace base::trace_event {

// The allocator dumps of one process and the edges between them.
class BASE_EXPORT ProcessMemoryDump {
 public:
  struct MemoryAllocatorDumpEdge {
    MemoryAllocatorDumpGuid source;
    MemoryAllocatorDumpGuid target;
    int importance = 0;
    friend bool operator==(const MemoryAllocatorDumpEdge&, const MemoryAllocatorDumpEdge&) = default;
  };
  using AllocatorDumpsMap = std::map<std::string, std::unique_ptr<MemoryAllocatorDump>, std::less<>>;

  explicit ProcessMemoryDump(const MemoryDumpArgs& dump_args);
  ProcessMemoryDump(const ProcessMemoryDump&) = delete;
  ProcessMemoryDump& operator=(const ProcessMemoryDump&) = delete;
  ~ProcessMemoryDump();

  // A new dump `absolute_name` (guid from the name unless given). Null when
  // the name is empty or already taken.
  MemoryAllocatorDump* CreateAllocatorDump(std::string_view absolute_name);
  MemoryAllocatorDump* CreateAllocatorDump(std::string_view absolute_name,
                                           const MemoryAllocatorDumpGuid& guid);
  MemoryAllocatorDump* GetAllocatorDump(std::string_view absolute_name) const;
  MemoryAllocatorDump* GetOrCreateAllocatorDump(std::string_view absolute_name);

  // A dump shared by several processes, named "global/<guid>"; created once.
  MemoryAllocatorDump* CreateSharedGlobalAllocatorDump(const MemoryAllocatorDumpGuid& guid);
  MemoryAllocatorDump* GetSharedGlobalAllocatorDump(const MemoryAllocatorDumpGuid& guid) const;

  // `source` owns (part of) `target`; the higher importance wins when
  // several dumps own the same target. A second edge from one source
  // replaces the first.
  void AddOwnershipEdge(const MemoryAllocatorDumpGuid& source,
                        const MemoryAllocatorDumpGuid& target,
                        int importance);
  void AddOwnershipEdge(const MemoryAllocatorDumpGuid& source,
                        const MemoryAllocatorDumpGuid& target) {
    AddOwnershipEdge(source, target, 0);
  }
  // An edge from `source` to the global dump of the shared memory region
  // `shared_memory_guid`, which is created when missing.
  void CreateSharedMemoryOwnershipEdge(const MemoryAllocatorDumpGuid& source,
                                       const UnguessableToken& shared_memory_guid,
                                       int importance);
  // Creates "<target_node_name>/__<source guid>" and an edge from `source`
  // to it: `source` is a sub-allocation of the target.
  void AddSuballocation(const MemoryAllocatorDumpGuid& source, std::string_view target_node_name);

  static MemoryAllocatorDumpGuid GetDumpGuidForSharedMemory(const UnguessableToken& token);

  const AllocatorDumpsMap& allocator_dumps() const { return allocator_dumps_; }
  const std::vector<MemoryAllocatorDumpEdge>& allocator_dumps_edges() const { return edges_; }
  // The edge whose source is `source`, or null.
  const MemoryAllocatorDumpEdge* FindEdge(const MemoryAllocatorDumpGuid& source) const;
  const MemoryDumpArgs& dump_args() const { return dump_args_; }

 private:
  MemoryAllocatorDump* AddDump(std::string_view name, const MemoryAllocatorDumpGuid& guid);

  const MemoryDumpArgs dump_args_;
  AllocatorDumpsMap allocator_dumps_;
  std::vector<MemoryAllocatorDumpEdge> edges_;
};

}  // namespace base::trace_event

#endif  // BASE_TRACE_EVENT_PROCESS_MEMORY_DUMP_H_
