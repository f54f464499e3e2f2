#include "base/files/memory_mapped_file.h"

#include <utility>

#include "base/check.h"

namespace base {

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
  if (!MapFileRegionToMemory(region, access)) {
    CloseHandles();
    return false;
  }
  valid_ = true;
  return true;
}

}  // namespace base
