/*
 * Collects one process's allocator dumps, keyed by name, and a list of ownership edges that link
 * dumps by guid. New dumps all go through AddDump, which refuses empty or taken names. Edges are
 * kept apart from the map, and adding one does not check that either guid has a dump, so the
 * shared memory and suballocation helpers create the target dump first and add the edge
 * afterwards.
 */
#include "base/trace_event/process_memory_dump.h"

#include <utility>

namespace base::trace_event {

ProcessMemoryDump::ProcessMemoryDump(const MemoryDumpArgs& dump_args) : dump_args_(dump_args) {}

ProcessMemoryDump::~ProcessMemoryDump() = default;

MemoryAllocatorDump* ProcessMemoryDump::AddDump(std::string_view name,
                                                const MemoryAllocatorDumpGuid& guid) {
  if (name.empty() || allocator_dumps_.count(name))
    return nullptr;
  auto dump = std::make_unique<MemoryAllocatorDump>(name, dump_args_.level_of_detail, guid);
  // Taken before the move, which leaves `dump` null. The map owns the object, so callers must not
  // delete the pointer; it stays valid as later dumps are added.
  MemoryAllocatorDump* raw = dump.get();
  allocator_dumps_.emplace(std::string(name), std::move(dump));
  return raw;
}

MemoryAllocatorDump* ProcessMemoryDump::CreateAllocatorDump(std::string_view absolute_name) {
  return AddDump(absolute_name, MemoryAllocatorDumpGuid(absolute_name));
}

MemoryAllocatorDump* ProcessMemoryDump::CreateAllocatorDump(std::string_view absolute_name,
                                                            const MemoryAllocatorDumpGuid& guid) {
  return AddDump(absolute_name, guid);
}

MemoryAllocatorDump* ProcessMemoryDump::GetAllocatorDump(std::string_view absolute_name) const {
  auto it = allocator_dumps_.find(absolute_name);
  return it == allocator_dumps_.end() ? nullptr : it->second.get();
}

MemoryAllocatorDump* ProcessMemoryDump::GetOrCreateAllocatorDump(std::string_view absolute_name) {
  MemoryAllocatorDump* dump = GetAllocatorDump(absolute_name);
  // An empty name still gives null here, because the lookup finds nothing and AddDump refuses it.
  return dump ? dump : CreateAllocatorDump(absolute_name);
}

MemoryAllocatorDump* ProcessMemoryDump::CreateSharedGlobalAllocatorDump(
    const MemoryAllocatorDumpGuid& guid) {
  MemoryAllocatorDump* existing = GetSharedGlobalAllocatorDump(guid);
  return existing ? existing : AddDump("global/" + guid.ToString(), guid);
}

MemoryAllocatorDump* ProcessMemoryDump::GetSharedGlobalAllocatorDump(
    const MemoryAllocatorDumpGuid& guid) const {
  return GetAllocatorDump("global/" + guid.ToString());
}

void ProcessMemoryDump::AddOwnershipEdge(const MemoryAllocatorDumpGuid& source,
                                         const MemoryAllocatorDumpGuid& target,
                                         int importance) {
  // Keeps at most one edge per source by overwriting in place, even with a lower importance: A to
  // B at 2 followed by A to C at 0 leaves only A to C at 0.
  for (MemoryAllocatorDumpEdge& edge : edges_) {
    if (edge.source == source) {
      edge.target = target;
      edge.importance = importance;
      return;
    }
  }
  edges_.push_back({source, target, importance});
}

// static
MemoryAllocatorDumpGuid ProcessMemoryDump::GetDumpGuidForSharedMemory(
    const UnguessableToken& token) {
  return MemoryAllocatorDumpGuid("shared_memory/" + token.ToString());
}

void ProcessMemoryDump::CreateSharedMemoryOwnershipEdge(const MemoryAllocatorDumpGuid& source,
                                                        const UnguessableToken& shared_memory_guid,
                                                        int importance) {
  MemoryAllocatorDumpGuid global = GetDumpGuidForSharedMemory(shared_memory_guid);
  CreateSharedGlobalAllocatorDump(global);
  AddOwnershipEdge(source, global, importance);
}

void ProcessMemoryDump::AddSuballocation(const MemoryAllocatorDumpGuid& source,
                                         std::string_view target_node_name) {
  // The source guid in the name gives each source its own child under the target, and a repeated
  // call finds that child again.
  std::string child_name = std::string(target_node_name) + "/__" + source.ToString();
  MemoryAllocatorDump* target = GetOrCreateAllocatorDump(child_name);
  if (target)
    AddOwnershipEdge(source, target->guid());
}

// The result points into `edges_`, so a later AddOwnershipEdge that appends may leave it dangling.
const ProcessMemoryDump::MemoryAllocatorDumpEdge* ProcessMemoryDump::FindEdge(
    const MemoryAllocatorDumpGuid& source) const {
  for (const MemoryAllocatorDumpEdge& edge : edges_) {
    if (edge.source == source)
      return &edge;
  }
  return nullptr;
}

}  // namespace base::trace_event
