#include "ostrel/installer/util/seven_zip/sz_crc.h"

#include <string.h>

#include <mutex>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <emmintrin.h>
#include <wmmintrin.h>
#define SZ_CRC_CLMUL 1
#endif

namespace seven_zip {
namespace {

// Eight tables: table k advances a byte followed by k zero bytes, so that
// eight bytes are folded in per step.
uint32_t g_tables[8][256];
std::once_flag g_tables_once;

uint32_t TableUpdate(uint32_t crc, const uint8_t* p, size_t size) {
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

#if defined(SZ_CRC_CLMUL)

// Below this many bytes the tables are as fast.
constexpr size_t kFoldMinimum = 256;

bool g_has_clmul = false;

bool CpuHasClmul() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
    return false;
  return (ecx & bit_PCLMUL) != 0 && (edx & bit_SSE2) != 0;
}

// Folding: the message is taken 16 bytes at a time as 128-bit polynomials
// (bit-reflected, as the register is). A block is moved |d| bits further on
// by carry-less multiplying its two halves by x^(d+32) and x^(d-32) modulo
// the polynomial (reflected and shifted by one), which keeps the whole
// message's remainder. Four lanes are folded 512 bits on at a time, then
// into one lane, and the last 128 bits left are run through the tables with
// a cleared register.
__attribute__((target("pclmul,sse2"))) inline __m128i Fold(__m128i x,
                                                              __m128i constants,
                                                              __m128i next) {
  const __m128i low = _mm_clmulepi64_si128(x, constants, 0x00);
  const __m128i high = _mm_clmulepi64_si128(x, constants, 0x11);
  return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

__attribute__((target("pclmul,sse2"))) uint32_t FoldUpdate(uint32_t crc,
                                                             const uint8_t* p,
                                                             size_t size) {
  // Low halves: x^(512+32) and x^(128+32); high halves: x^(512-32) and
  // x^(128-32).
  const __m128i by_four = _mm_set_epi64x(0x1C6E41596, 0x154442BD4);
  const __m128i by_one = _mm_set_epi64x(0x0CCAA009E, 0x1751997D0);
  auto load = [](const uint8_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  };
  __m128i x0 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x1 = load(p + 16);
  __m128i x2 = load(p + 32);
  __m128i x3 = load(p + 48);
  p += 64;
  size -= 64;
  for (; size >= 64; size -= 64, p += 64) {
    x0 = Fold(x0, by_four, load(p));
    x1 = Fold(x1, by_four, load(p + 16));
    x2 = Fold(x2, by_four, load(p + 32));
    x3 = Fold(x3, by_four, load(p + 48));
  }
  __m128i x = Fold(x0, by_one, x1);
  x = Fold(x, by_one, x2);
  x = Fold(x, by_one, x3);
  for (; size >= 16; size -= 16, p += 16)
    x = Fold(x, by_one, load(p));
  uint8_t last[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(last), x);
  return TableUpdate(TableUpdate(0, last, sizeof(last)), p, size);
}

#endif  // SZ_CRC_CLMUL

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
#if defined(SZ_CRC_CLMUL)
    g_has_clmul = CpuHasClmul();
#endif
  });
}

uint32_t CrcUpdate(uint32_t crc, const void* data, size_t size) {
  CrcGenerateTable();
  const uint8_t* p = static_cast<const uint8_t*>(data);
#if defined(SZ_CRC_CLMUL)
  if (g_has_clmul && size >= kFoldMinimum)
    return FoldUpdate(crc, p, size);
#endif
  return TableUpdate(crc, p, size);
}

namespace internal {

uint32_t CrcUpdateWithTables(uint32_t crc, const void* data, size_t size) {
  CrcGenerateTable();
  return TableUpdate(crc, static_cast<const uint8_t*>(data), size);
}

}  // namespace internal

uint32_t CrcCalc(const void* data, size_t size) {
  return CrcUpdate(kCrcInitValue, data, size) ^ kCrcInitValue;
}

}  // namespace seven_zip
