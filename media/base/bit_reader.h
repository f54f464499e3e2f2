/*
 * Wraps the register-based core for data that lies in memory as a whole. The reader is its core's
 * byte source: reads go down to the core, which asks for bytes through the private GetBytes.
 */
#ifndef MEDIA_BASE_BIT_READER_H_
#define MEDIA_BASE_BIT_READER_H_

#include <cstdint>
#include <string>

#include "media/base/bit_reader_core.h"
#include "media/base/media_export.h"

namespace media {

// A bit reader over one memory range, which must outlive it.
class MEDIA_EXPORT BitReader : private BitReaderCore::ByteStreamProvider {
 public:
  BitReader(const uint8_t* data, int size);
  BitReader(const BitReader&) = delete;
  BitReader& operator=(const BitReader&) = delete;
  ~BitReader() override;

  template <typename T>
  bool ReadBits(int num_bits, T* out) {
    return bit_reader_core_.ReadBits(num_bits, out);
  }
  bool ReadFlag(bool* flag) { return bit_reader_core_.ReadFlag(flag); }
  // `num_bits` must be a positive multiple of 8.
  bool ReadString(int num_bits, std::string* str);
  bool SkipBits(int num_bits) { return bit_reader_core_.SkipBits(num_bits); }
  // Counts from the bits consumed, since the core fetches ahead: after 3 bits of a 2-byte range
  // this gives 13, although `bytes_left_` is already 0.
  int bits_available() const { return 8 * initial_size_ - bits_read(); }
  int bits_read() const { return bit_reader_core_.bits_read(); }

 private:
  int GetBytes(int max_n, const uint8_t** out) override;

  const int initial_size_;
  const uint8_t* data_;
  int bytes_left_;
  BitReaderCore bit_reader_core_;
};

}  // namespace media

#endif  // MEDIA_BASE_BIT_READER_H_
