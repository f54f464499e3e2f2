#ifndef MEDIA_BASE_BITSTREAM_BUFFER_H_
#define MEDIA_BASE_BITSTREAM_BUFFER_H_

#include <cstddef>
#include <cstdint>

#include "base/memory/scoped_refptr.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/time/time.h"
#include "media/base/media_export.h"

namespace media {

class DecoderBuffer;

// An encoded buffer inside a shared-memory region, for hardware codecs.
class MEDIA_EXPORT BitstreamBuffer {
 public:
  BitstreamBuffer();
  BitstreamBuffer(int32_t id,
                  base::UnsafeSharedMemoryRegion region,
                  size_t size,
                  uint64_t offset = 0,
                  base::TimeDelta presentation_timestamp = base::TimeDelta::Min());
  BitstreamBuffer(BitstreamBuffer&&);
  BitstreamBuffer& operator=(BitstreamBuffer&&);
  ~BitstreamBuffer();

  // A decoder buffer over [offset + extra offset, + size) of the region,
  // which moves into it; null (keeping the region) when the range does not
  // fit the region or 31 bits.
  scoped_refptr<DecoderBuffer> ToDecoderBuffer();
  scoped_refptr<DecoderBuffer> ToDecoderBuffer(int64_t offset, size_t size);

  int32_t id() const { return id_; }
  const base::UnsafeSharedMemoryRegion& region() const { return region_; }
  size_t size() const { return size_; }
  uint64_t offset() const { return offset_; }
  base::TimeDelta presentation_timestamp() const { return presentation_timestamp_; }

 private:
  int32_t id_ = -1;
  base::UnsafeSharedMemoryRegion region_;
  size_t size_ = 0;
  uint64_t offset_ = 0;
  base::TimeDelta presentation_timestamp_ = base::TimeDelta::Min();
};

}  // namespace media

#endif  // MEDIA_BASE_BITSTREAM_BUFFER_H_
