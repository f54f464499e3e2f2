#ifndef MEDIA_BASE_BIT_READER_CORE_H_
#define MEDIA_BASE_BIT_READER_CORE_H_

#include <cstdint>
#include <type_traits>

#include "base/check.h"
#include "base/check_op.h"
#include "media/base/media_export.h"

namespace media {

// Reads big-endian bit fields from bytes pulled through a provider. Every
// shortage is a false result; nothing is read outside what the provider
// hands out.
class MEDIA_EXPORT BitReaderCore {
 public:
  class ByteStreamProvider {
   public:
    virtual ~ByteStreamProvider() = default;
    // Up to `max_n` bytes at `*array`; returns how many (0 at the end).
    virtual int GetBytes(int max_n, const uint8_t** array) = 0;
  };

  explicit BitReaderCore(ByteStreamProvider* byte_stream_provider);
  BitReaderCore(const BitReaderCore&) = delete;
  BitReaderCore& operator=(const BitReaderCore&) = delete;
  ~BitReaderCore();

  // Reads `num_bits` (at most the width of T, at most 64) into `out`. On
  // failure `out` is 0 and the buffered bits are dropped.
  template <typename T>
  bool ReadBits(int num_bits, T* out) {
    static_assert(std::is_integral_v<T> || std::is_enum_v<T>);
    DCHECK_LE(num_bits, static_cast<int>(sizeof(T) * 8));
    uint64_t value = 0;
    const bool ok = ReadBitsInternal(num_bits, &value);
    *out = static_cast<T>(value);
    return ok;
  }
  bool ReadFlag(bool* flag);
  // Makes at least `num_bits` available when the data allows; writes the
  // current register (next bit on top) and returns its valid bit count.
  int PeekBitsMsbAligned(int num_bits, uint64_t* out);
  bool SkipBits(int num_bits);
  int bits_read() const { return bits_read_; }

 private:
  bool ReadBitsInternal(int num_bits, uint64_t* out);
  bool Refill(int min_nbits);
  void RefillCurrentRegister();

  ByteStreamProvider* const byte_stream_provider_;
  int bits_read_ = 0;
  int nbits_ = 0;
  uint64_t reg_ = 0;
  int nbits_next_ = 0;
  uint64_t reg_next_ = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_BIT_READER_CORE_H_
