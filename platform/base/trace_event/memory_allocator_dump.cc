/*
 * Collects the named entries of one allocator and forms the ids by which dumps are known. Entries
 * are appended in call order, and a lookup scans them from the front. An id made from a name is a
 * hash, so equal names give equal ids.
 */
#include "base/trace_event/memory_allocator_dump.h"

#include <stdio.h>

#include "base/metrics/metrics_hashes.h"

namespace base::trace_event {

MemoryAllocatorDumpGuid::MemoryAllocatorDumpGuid(std::string_view guid_string)
    : guid_(HashMetricName(guid_string)) {}

std::string MemoryAllocatorDumpGuid::ToString() const {
  // A 64-bit value needs at most 16 hex digits plus the terminator. Leading zeros are not written:
  // 255 gives "ff".
  char buffer[24];
  snprintf(buffer, sizeof(buffer), "%llx", static_cast<unsigned long long>(guid_));
  return buffer;
}

MemoryAllocatorDump::MemoryAllocatorDump(std::string_view absolute_name,
                                         MemoryDumpLevelOfDetail level_of_detail,
                                         const MemoryAllocatorDumpGuid& guid)
    : absolute_name_(absolute_name), level_of_detail_(level_of_detail), guid_(guid) {}

MemoryAllocatorDump::~MemoryAllocatorDump() = default;

// Appends without looking for an earlier entry of the same name; GetScalar then returns the first
// one added.
void MemoryAllocatorDump::AddScalar(std::string_view name, std::string_view units, uint64_t value) {
  Entry& entry = entries_.emplace_back();
  entry.name = std::string(name);
  entry.units = std::string(units);
  entry.entry_type = Entry::kUint64;
  entry.value_uint64 = value;
}

void MemoryAllocatorDump::AddString(std::string_view name,
                                    std::string_view units,
                                    std::string_view value) {
  Entry& entry = entries_.emplace_back();
  entry.name = std::string(name);
  entry.units = std::string(units);
  entry.entry_type = Entry::kString;
  entry.value_string = std::string(value);
}

uint64_t MemoryAllocatorDump::GetScalar(std::string_view name) const {
  for (const Entry& entry : entries_) {
    // A text entry of the same name is passed over. A result of 0 may mean a stored zero as well
    // as no match.
    if (entry.entry_type == Entry::kUint64 && entry.name == name)
      return entry.value_uint64;
  }
  return 0;
}

}  // namespace base::trace_event
