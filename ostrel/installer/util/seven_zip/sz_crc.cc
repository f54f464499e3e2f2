#include "ostrel/installer/util/seven_zip/sz_crc.h"

#include <mutex>

namespace seven_zip {
namespace {

// Eight tables: table k advances a byte followed by k zero bytes, so that
// eight bytes are folded in per step.
uint32_t g_tables[8][256];
std::once_flag g_tables_once;

}  // namespace

void CrcGenerateTable() {
  std::call_once(g_tables_once, [] {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i;
      for (int j = 0; j < 8; ++j)
        r = (r >> 1) ^ (0xEDB88320u & (0u - (r & 1)));
      g_tables[0][i] = r;
    }
    for (uint32_t i = 0; i < 256; ++i) {
      for (int k = 1; k < 8; ++k)
        g_tables[k][i] = (g_tables[k - 1][i] >> 8) ^ g_tables[0][g_tables[k - 1][i] & 0xFF];
    }
  });
}

uint32_t CrcUpdate(uint32_t crc, const void* data, size_t size) {
  CrcGenerateTable();
  const uint8_t* p = static_cast<const uint8_t*>(data);
  for (; size >= 8; size -= 8, p += 8) {
    const uint32_t low = crc ^ (p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                                (uint32_t{p[3]} << 24));
    crc = g_tables[7][low & 0xFF] ^ g_tables[6][(low >> 8) & 0xFF] ^
          g_tables[5][(low >> 16) & 0xFF] ^ g_tables[4][low >> 24] ^ g_tables[3][p[4]] ^
          g_tables[2][p[5]] ^ g_tables[1][p[6]] ^ g_tables[0][p[7]];
  }
  for (; size > 0; --size, ++p)
    crc = g_tables[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return crc;
}

uint32_t CrcCalc(const void* data, size_t size) {
  return CrcUpdate(kCrcInitValue, data, size) ^ kCrcInitValue;
}

}  // namespace seven_zip
