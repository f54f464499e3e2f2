/*
 * Drives a BitReader with operations decoded from the input bytes and traps if its read or
 * available bit count turns negative; the results of the calls themselves are ignored.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "media/base/bit_reader.h"

// The first bytes choose a sequence of reads, skips and peeks over the rest.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4)
    return 0;
  const size_t ops = data[0] % 32 + 1;
  if (size < 1 + ops)
    return 0;
  const uint8_t* program = data + 1;
  media::BitReader reader(data + 1 + ops, static_cast<int>(size - 1 - ops));
  for (size_t i = 0; i < ops; ++i) {
    // The low two bits pick the operation and the upper six give n, 0 to 63: byte 0x07 means case
    // 3 with n = 1, a 16-bit string read.
    const int n = program[i] >> 2;
    uint64_t value;
    bool flag;
    std::string text;
    switch (program[i] & 3) {
      case 0:
        reader.ReadBits(n + 1, &value);
        break;
      case 1:
        reader.SkipBits(n * 37);
        break;
      case 2:
        reader.ReadFlag(&flag);
        break;
      case 3:
        reader.ReadString(8 * (n % 8 + 1), &text);
        break;
    }
    if (reader.bits_read() < 0 || reader.bits_available() < 0)
      __builtin_trap();
  }
  return 0;
}
