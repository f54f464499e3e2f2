/*
 * Holds the platform-independent half of file mapping: checking the arguments, taking over the
 * file and working out which bytes to map. The Initialize overloads lead to the one with a region,
 * which calls the platform's MapFileRegionToMemory; that calls back into ResolveRegion for the
 * offset and size.
 */
#include "base/files/memory_mapped_file.h"

#include <limits>
#include <utility>

#include "base/check.h"

namespace base {

// A size of 0 marks the whole file, so {0, 0} is never an empty region, while {5, 0} is refused.
const MemoryMappedFile::Region MemoryMappedFile::Region::kWholeFile = {0, 0};

MemoryMappedFile::MemoryMappedFile() = default;

MemoryMappedFile::~MemoryMappedFile() {
  CloseHandles();
}

bool MemoryMappedFile::Initialize(const FilePath& file_name, Access access) {
  if (IsValid())
    return false;
  uint32_t flags = File::FLAG_OPEN | File::FLAG_READ;
  if (access == READ_WRITE || access == READ_WRITE_EXTEND)
    flags |= File::FLAG_WRITE;
  if (access == READ_WRITE_EXTEND)
    return false;  // Needs a region.
  return Initialize(File(file_name, flags), Region::kWholeFile, access);
}

bool MemoryMappedFile::Initialize(File file, Access access) {
  if (access == READ_WRITE_EXTEND)
    return false;  // Needs a region.
  return Initialize(std::move(file), Region::kWholeFile, access);
}

bool MemoryMappedFile::Initialize(File file, const Region& region, Access access) {
  DCHECK(!IsValid()) << "already initialized";
  if (IsValid() || !file.IsValid())
    return false;
  if (region != Region::kWholeFile && (region.offset < 0 || region.size == 0))
    return false;
  if (access == READ_WRITE_EXTEND && region == Region::kWholeFile)
    return false;
  file_ = std::move(file);
  // On failure the file is closed as well, which leaves the object as new and ready for another
  // try.
  if (!MapFileRegionToMemory(region, access)) {
    CloseHandles();
    return false;
  }
  valid_ = true;
  return true;
}

bool MemoryMappedFile::ResolveRegion(const Region& region,
                                     Access access,
                                     uint64_t* offset,
                                     uint64_t* size) {
  const int64_t file_length = file_.GetLength();
  if (file_length < 0)
    return false;
  if (region == Region::kWholeFile) {
    *offset = 0;
    *size = static_cast<uint64_t>(file_length);
  } else {
    *offset = static_cast<uint64_t>(region.offset);
    *size = region.size;
    // Compared by subtraction, since the sum itself could wrap round: offset 1 with size 2^64 - 1
    // would seem to end at 0.
    if (*size > std::numeric_limits<uint64_t>::max() - *offset)
      return false;
    const uint64_t end = *offset + *size;
    if (end > static_cast<uint64_t>(file_length)) {
      if (access != READ_WRITE_EXTEND ||
          end > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ||
          !file_.SetLength(static_cast<int64_t>(end)))
        return false;
    }
  }
  // Half the address range leaves room for the alignment bytes that the platform code adds to the
  // size.
  return *size <= std::numeric_limits<size_t>::max() / 2;
}

}  // namespace base
