#ifndef MEDIA_BASE_DECODER_BUFFER_H_
#define MEDIA_BASE_DECODER_BUFFER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "base/containers/span.h"
#include "base/memory/read_only_shared_memory_region.h"
#include "base/memory/ref_counted.h"
#include "base/memory/shared_memory_mapping.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/time/time.h"
#include "media/base/media_export.h"

namespace media {

// One encoded frame or packet with its timing, key-frame flag and side
// data, shared by reference count. A buffer with no storage at all is the
// end-of-stream marker. Written only while one owner holds it.
class MEDIA_EXPORT DecoderBuffer : public base::RefCountedThreadSafe<DecoderBuffer> {
 public:
  using DiscardPadding = std::pair<base::TimeDelta, base::TimeDelta>;

  struct MEDIA_EXPORT TimeInfo {
    base::TimeDelta timestamp;
    base::TimeDelta duration;
    DiscardPadding discard_padding;
  };

  // Bytes kept alive by someone else, released with the buffer.
  class MEDIA_EXPORT ExternalMemory {
   public:
    explicit ExternalMemory(base::span<const uint8_t> span = {}) : span_(span) {}
    virtual ~ExternalMemory() = default;
    base::span<const uint8_t> span() const { return span_; }

   protected:
    base::span<const uint8_t> span_;
  };

  // `size` uninitialised bytes (0 still makes a non-end-of-stream buffer).
  explicit DecoderBuffer(size_t size);
  DecoderBuffer(const DecoderBuffer&) = delete;
  DecoderBuffer& operator=(const DecoderBuffer&) = delete;

  static scoped_refptr<DecoderBuffer> CopyFrom(const uint8_t* data, size_t size);
  static scoped_refptr<DecoderBuffer> CopyFrom(const uint8_t* data,
                                               size_t size,
                                               const uint8_t* side_data,
                                               size_t side_data_size);
  static scoped_refptr<DecoderBuffer> FromArray(std::unique_ptr<uint8_t[]> data, size_t size);
  // Null for a zero size or when the region cannot be mapped there.
  static scoped_refptr<DecoderBuffer> FromSharedMemoryRegion(base::UnsafeSharedMemoryRegion region,
                                                             uint64_t offset,
                                                             size_t size);
  static scoped_refptr<DecoderBuffer>
  FromSharedMemoryRegion(base::ReadOnlySharedMemoryRegion region, uint64_t offset, size_t size);
  // Null for an empty span.
  static scoped_refptr<DecoderBuffer> FromExternalMemory(
      std::unique_ptr<ExternalMemory> external_memory);
  static scoped_refptr<DecoderBuffer> CreateEOSBuffer();

  const TimeInfo& time_info() const { return time_info_; }
  base::TimeDelta timestamp() const { return time_info_.timestamp; }
  virtual void set_timestamp(base::TimeDelta timestamp);
  base::TimeDelta duration() const { return time_info_.duration; }
  void set_duration(base::TimeDelta duration) { time_info_.duration = duration; }
  const DiscardPadding& discard_padding() const { return time_info_.discard_padding; }
  void set_discard_padding(const DiscardPadding& padding) { time_info_.discard_padding = padding; }
  bool is_key_frame() const { return is_key_frame_; }
  void set_is_key_frame(bool is_key_frame) { is_key_frame_ = is_key_frame; }

  const uint8_t* data() const;
  uint8_t* writable_data() const;
  size_t data_size() const { return size_; }
  const uint8_t* side_data() const { return side_data_.get(); }
  size_t side_data_size() const { return side_data_size_; }
  void CopySideDataFrom(const uint8_t* side_data, size_t side_data_size);

  bool end_of_stream() const;

  // "EOS", or "{timestamp=.. duration=.. size=.. is_key_frame=0|1" with,
  // when verbose, " side_data_size=.. discard_padding (us)=(.., ..)", and "}".
  std::string AsHumanReadableString(bool verbose = false) const;
  bool MatchesMetadataForTesting(const DecoderBuffer& buffer) const;
  bool MatchesForTesting(const DecoderBuffer& buffer) const;

 protected:
  friend class base::RefCountedThreadSafe<DecoderBuffer>;
  // With null `data`: the end-of-stream marker (size and side data must be
  // absent).
  DecoderBuffer(const uint8_t* data, size_t size, const uint8_t* side_data, size_t side_data_size);
  DecoderBuffer(std::unique_ptr<uint8_t[]> data, size_t size);
  explicit DecoderBuffer(base::ReadOnlySharedMemoryMapping mapping, size_t size);
  explicit DecoderBuffer(base::WritableSharedMemoryMapping mapping, size_t size);
  explicit DecoderBuffer(std::unique_ptr<ExternalMemory> external_memory);
  virtual ~DecoderBuffer();

 private:
  std::unique_ptr<uint8_t[]> data_;
  TimeInfo time_info_;
  size_t size_ = 0;
  size_t side_data_size_ = 0;
  std::unique_ptr<uint8_t[]> side_data_;
  base::ReadOnlySharedMemoryMapping read_only_mapping_;
  base::WritableSharedMemoryMapping writable_mapping_;
  std::unique_ptr<ExternalMemory> external_memory_;
  bool is_key_frame_ = false;
};

}  // namespace media

#endif  // MEDIA_BASE_DECODER_BUFFER_H_
