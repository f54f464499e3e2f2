#include "ostrel/installer/util/seven_zip/sz_crc.h"

#include <mutex>

namespace seven_zip {
namespace {

uint32_t g_table[256];
std::once_flag g_table_once;

}  // namespace

void CrcGenerateTable() {
  std::call_once(g_table_once, [] {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i;
      for (int j = 0; j < 8; ++j)
        r = (r >> 1) ^ (0xEDB88320u & (0u - (r & 1)));
      g_table[i] = r;
    }
  });
}

uint32_t CrcUpdate(uint32_t crc, const void* data, size_t size) {
  CrcGenerateTable();
  const uint8_t* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i)
    crc = g_table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

uint32_t CrcCalc(const void* data, size_t size) {
  return CrcUpdate(kCrcInitValue, data, size) ^ kCrcInitValue;
}

}  // namespace seven_zip
