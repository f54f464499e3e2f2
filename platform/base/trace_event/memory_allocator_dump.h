#ifndef BASE_TRACE_EVENT_MEMORY_ALLOCATOR_DUMP_H_
#define BASE_TRACE_EVENT_MEMORY_ALLOCATOR_DUMP_H_

#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/base_export.h"
#include "base/trace_event/memory_dump_request_args.h"

namespace base::trace_event {

// The global id of an allocator dump, derived from a name or given.
class BASE_EXPORT MemoryAllocatorDumpGuid {
 public:
  MemoryAllocatorDumpGuid() = default;
  explicit MemoryAllocatorDumpGuid(uint64_t guid) : guid_(guid) {}
  // The first 8 bytes of the MD5 digest of `guid_string`.
  explicit MemoryAllocatorDumpGuid(std::string_view guid_string);

  uint64_t ToUint64() const { return guid_; }
  std::string ToString() const;
  bool empty() const { return guid_ == 0; }

  friend bool operator==(const MemoryAllocatorDumpGuid&, const MemoryAllocatorDumpGuid&) = default;
  friend auto operator<=>(const MemoryAllocatorDumpGuid&, const MemoryAllocatorDumpGuid&) = default;

 private:
  uint64_t guid_ = 0;
};

// The memory of one allocator (or one of its parts): named scalar and text
// entries.
class BASE_EXPORT MemoryAllocatorDump {
 public:
  static constexpr char kNameSize[] = "size";
  static constexpr char kNameObjectCount[] = "object_count";
  static constexpr char kTypeScalar[] = "scalar";
  static constexpr char kTypeString[] = "string";
  static constexpr char kUnitsBytes[] = "bytes";
  static constexpr char kUnitsObjects[] = "objects";

  struct Entry {
    enum EntryType { kUint64, kString };
    std::string name;
    std::string units;
    EntryType entry_type = kUint64;
    uint64_t value_uint64 = 0;
    std::string value_string;

    friend bool operator==(const Entry&, const Entry&) = default;
  };

  MemoryAllocatorDump(std::string_view absolute_name,
                      MemoryDumpLevelOfDetail level_of_detail,
                      const MemoryAllocatorDumpGuid& guid);
  MemoryAllocatorDump(const MemoryAllocatorDump&) = delete;
  MemoryAllocatorDump& operator=(const MemoryAllocatorDump&) = delete;
  ~MemoryAllocatorDump();

  void AddScalar(std::string_view name, std::string_view units, uint64_t value);
  void AddString(std::string_view name, std::string_view units, std::string_view value);

  const std::string& absolute_name() const { return absolute_name_; }
  const MemoryAllocatorDumpGuid& guid() const { return guid_; }
  MemoryDumpLevelOfDetail level_of_detail() const { return level_of_detail_; }
  const std::vector<Entry>& entries() const { return entries_; }
  // The value of the scalar entry `name`, 0 when absent.
  uint64_t GetScalar(std::string_view name) const;
  // The "size" entry, 0 when absent.
  uint64_t GetSizeInternal() const { return GetScalar(kNameSize); }

 private:
  const std::string absolute_name_;
  const MemoryDumpLevelOfDetail level_of_detail_;
  const MemoryAllocatorDumpGuid guid_;
  std::vector<Entry> entries_;
};

}  // namespace base::trace_event

#endif  // BASE_TRACE_EVENT_MEMORY_ALLOCATOR_DUMP_H_
