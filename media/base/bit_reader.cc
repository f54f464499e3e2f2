/*
 * Feeds one memory range to the bit reader core, which does the bit work and calls back into
 * GetBytes for more bytes.
 */
#include "media/base/bit_reader.h"

#include <algorithm>

namespace media {

BitReader::BitReader(const uint8_t* data, int size)
    : initial_size_(std::max(size, 0)),
      data_(data),
      bytes_left_(std::max(size, 0)),
      bit_reader_core_(this) {}

BitReader::~BitReader() = default;

// Reads bytewise through the core, so it may start in mid-byte. On failure `str` keeps its full
// new size.
bool BitReader::ReadString(int num_bits, std::string* str) {
  DCHECK_EQ(num_bits % 8, 0);
  DCHECK_GT(num_bits, 0);
  const int num_bytes = num_bits / 8;
  str->resize(static_cast<size_t>(num_bytes));
  for (int i = 0; i < num_bytes; ++i) {
    char c;
    if (!ReadBits(8, &c))
      return false;
    (*str)[static_cast<size_t>(i)] = c;
  }
  return true;
}

// Hands out a pointer into the range, not a copy; 0 means the end.
int BitReader::GetBytes(int max_nbytes, const uint8_t** out) {
  const int nbytes = std::min(std::max(max_nbytes, 0), bytes_left_);
  *out = data_;
  data_ += nbytes;
  bytes_left_ -= nbytes;
  return nbytes;
}

}  // namespace media
