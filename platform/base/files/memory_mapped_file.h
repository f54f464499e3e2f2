#ifndef BASE_FILES_MEMORY_MAPPED_FILE_H_
#define BASE_FILES_MEMORY_MAPPED_FILE_H_

#include <stddef.h>
#include <stdint.h>

#include "base/base_export.h"
#include "base/containers/span.h"
#include "base/files/file.h"
#include "base/files/file_path.h"

namespace base {

// A file (or a byte range of it) mapped into memory; unmapped and closed on
// destruction. An empty file maps as valid with length 0 and no data.
class BASE_EXPORT MemoryMappedFile {
 public:
  enum Access {
    READ_ONLY,
    // Writes reach the file.
    READ_WRITE,
    // Writes stay private to this mapping (copy on write).
    READ_WRITE_COPY,
    // As READ_WRITE; the file grows to cover the region first. Needs an
    // explicit region.
    READ_WRITE_EXTEND,
  };

  struct BASE_EXPORT Region {
    static const Region kWholeFile;
    bool operator==(const Region& other) const = default;
    int64_t offset;  // Any alignment.
    size_t size;
  };

  MemoryMappedFile();
  MemoryMappedFile(const MemoryMappedFile&) = delete;
  MemoryMappedFile& operator=(const MemoryMappedFile&) = delete;
  ~MemoryMappedFile();

  // Each Initialize may succeed once per object; false when the file cannot
  // be opened, a region has a negative offset, reaches past the end of the
  // file (except with READ_WRITE_EXTEND), or the mapping fails.
  [[nodiscard]] bool Initialize(const FilePath& file_name, Access access);
  [[nodiscard]] bool Initialize(const FilePath& file_name) {
    return Initialize(file_name, READ_ONLY);
  }
  // Takes |file| over; it must have been opened with matching access.
  [[nodiscard]] bool Initialize(File file, Access access);
  [[nodiscard]] bool Initialize(File file) { return Initialize(std::move(file), READ_ONLY); }
  [[nodiscard]] bool Initialize(File file, const Region& region, Access access);
  [[nodiscard]] bool Initialize(File file, const Region& region) {
    return Initialize(std::move(file), region, READ_ONLY);
  }

  const uint8_t* data() const { return data_; }
  uint8_t* data() { return data_; }
  size_t length() const { return length_; }
  span<const uint8_t> bytes() const { return span<const uint8_t>(data_, length_); }
  // Only for writable access.
  span<uint8_t> mutable_bytes() const { return span<uint8_t>(data_, length_); }

  bool IsValid() const { return valid_; }

 private:
  bool MapFileRegionToMemory(const Region& region, Access access);
  // The offset and size that `region` covers in the file, which grows first
  // for READ_WRITE_EXTEND; false when the region cannot be mapped.
  bool ResolveRegion(const Region& region, Access access, uint64_t* offset, uint64_t* size);
  void CloseHandles();

  File file_;
  uint8_t* data_ = nullptr;
  size_t length_ = 0;
  void* map_base_ = nullptr;
  size_t map_length_ = 0;
  bool valid_ = false;
};

}  // namespace base

#endif  // BASE_FILES_MEMORY_MAPPED_FILE_H_
