/*
 * Reads bits, highest first, through two 64-bit registers: `reg_` serves the reads and `reg_next_`
 * holds what was fetched ahead. Both keep their valid bits at the top with zeros below, which the
 * shifts and the OR in the refill rely on.
 */
#include "media/base/bit_reader_core.h"

#include <algorithm>

namespace media {

BitReaderCore::BitReaderCore(ByteStreamProvider* byte_stream_provider)
    : byte_stream_provider_(byte_stream_provider) {}

BitReaderCore::~BitReaderCore() = default;

bool BitReaderCore::ReadFlag(bool* flag) {
  if (nbits_ == 0 && !Refill(1))
    return false;
  *flag = (reg_ & (uint64_t{1} << 63)) != 0;
  reg_ <<= 1;
  --nbits_;
  ++bits_read_;
  return true;
}

// Consumes nothing and returns the number of valid bits, which near the end can be less than
// `num_bits`.
int BitReaderCore::PeekBitsMsbAligned(int num_bits, uint64_t* out) {
  if (nbits_ < num_bits)
    Refill(num_bits);
  *out = reg_;
  return nbits_;
}

// With 10 bits buffered, a skip of 100 drops those 10, takes 11 bytes from the provider and reads
// the last 2 bits.
bool BitReaderCore::SkipBits(int num_bits) {
  DCHECK_GE(num_bits, 0);
  if (num_bits > nbits_ + nbits_next_) {
    // Drop everything buffered, then whole bytes straight from the provider.
    num_bits -= nbits_ + nbits_next_;
    bits_read_ += nbits_ + nbits_next_;
    nbits_ = 0;
    reg_ = 0;
    nbits_next_ = 0;
    reg_next_ = 0;
    const int nbytes = num_bits / 8;
    if (nbytes > 0) {
      const uint8_t* array;
      const int nbytes_read = byte_stream_provider_->GetBytes(nbytes, &array);
      bits_read_ += 8 * nbytes_read;
      if (nbytes_read < nbytes)
        return false;
      num_bits -= 8 * nbytes;
    }
  }
  // Skip by reading.
  uint64_t unused;
  while (num_bits >= 64) {
    if (!ReadBitsInternal(64, &unused))
      return false;
    num_bits -= 64;
  }
  return ReadBitsInternal(num_bits, &unused);
}

bool BitReaderCore::ReadBitsInternal(int num_bits, uint64_t* out) {
  DCHECK_GE(num_bits, 0);
  DCHECK_LE(num_bits, 64);
  // Zero and 64 are handled apart because shifting a 64-bit value by 64 is undefined.
  if (num_bits == 0) {
    *out = 0;
    return true;
  }
  if (num_bits > nbits_ && !Refill(num_bits)) {
    // A failed read also discards the bits that were left, without counting them.
    nbits_ = 0;
    reg_ = 0;
    *out = 0;
    return false;
  }
  bits_read_ += num_bits;
  if (num_bits == 64) {
    *out = reg_;
    reg_ = 0;
    nbits_ = 0;
    return true;
  }
  *out = reg_ >> (64 - num_bits);
  reg_ <<= num_bits;
  nbits_ -= num_bits;
  return true;
}

bool BitReaderCore::Refill(int min_nbits) {
  DCHECK_LE(min_nbits, 64);
  RefillCurrentRegister();
  if (min_nbits <= nbits_)
    return true;
  // Holds because `reg_` is still short of 64 bits, so the call above has drained `reg_next_`.
  DCHECK_EQ(nbits_next_, 0);

  const uint8_t* byte_stream_window;
  const int window_size = byte_stream_provider_->GetBytes(8, &byte_stream_window);
  if (window_size == 0)
    return false;
  reg_next_ = 0;
  // The first byte goes to the top: AB CD becomes 0xABCD000000000000.
  for (int i = 0; i < window_size; ++i)
    reg_next_ |= uint64_t{byte_stream_window[i]} << (56 - 8 * i);
  nbits_next_ = window_size * 8;
  RefillCurrentRegister();
  return nbits_ >= min_nbits;
}

void BitReaderCore::RefillCurrentRegister() {
  if (nbits_ == 64 || nbits_next_ == 0)
    return;
  // reg_ holds its bits at the top; append reg_next_'s below them.
  reg_ |= nbits_ == 0 ? reg_next_ : reg_next_ >> nbits_;
  const int free_nbits = 64 - nbits_;
  if (free_nbits >= nbits_next_) {
    nbits_ += nbits_next_;
    reg_next_ = 0;
    nbits_next_ = 0;
    return;
  }
  nbits_ = 64;
  // The shift is below 64 here, as an empty `reg_` takes all of `reg_next_` and returns above.
  reg_next_ <<= free_nbits;
  nbits_next_ -= free_nbits;
}

}  // namespace media
