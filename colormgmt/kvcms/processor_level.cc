/*
 * Tells which runner the processor can use: 0 for the portable one, 1 for AVX2 with FMA and F16C,
 * 2 for AVX-512. ProcessorLevel prefers a level set for testing and otherwise caches the first
 * detection, so ForcePortableRunner has to be called before that to affect it.
 */
#include <atomic>

#include "colormgmt/kvcms/kvcms.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace kvcms {

namespace {

std::atomic<bool> g_force_portable{false};
std::atomic<int> g_level_for_testing{-1};

#if defined(__x86_64__) || defined(__i386__)
// The instruction faults unless the system has enabled XSAVE, so callers check the osxsave bit
// first.
uint64_t ReadXcr0() {
  uint32_t eax, edx;
  __asm__ volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(0));
  return (static_cast<uint64_t>(edx) << 32) | eax;
}
#endif

}  // namespace

int DetectProcessorLevel() {
  if (g_force_portable.load(std::memory_order_relaxed)) {
    return 0;
  }
#if defined(__x86_64__) || defined(__i386__)
  unsigned eax, ebx, ecx, edx;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
    return 0;
  }
  const bool sse = edx & (1u << 25), sse2 = edx & (1u << 26);
  const bool sse3 = ecx & (1u << 0), ssse3 = ecx & (1u << 9), fma = ecx & (1u << 12);
  const bool sse41 = ecx & (1u << 19), sse42 = ecx & (1u << 20), xsave = ecx & (1u << 26);
  const bool osxsave = ecx & (1u << 27), avx = ecx & (1u << 28), f16c = ecx & (1u << 29);
  if (!(sse && sse2 && sse3 && ssse3 && sse41 && sse42 && fma && xsave && osxsave && avx &&
        f16c)) {
    return 0;
  }
  const uint64_t xcr0 = ReadXcr0();
  // Bits 1 and 2 say that the system saves the SSE and AVX registers; without that the
  // instructions can't be used, whatever CPUID reports.
  if ((xcr0 & 0x6) != 0x6) {
    return 0;
  }
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) || !(ebx & (1u << 5))) {
    return 0;
  }
  // AVX-512 F, DQ, CD, BW and VL. Mask 0xE0 below covers their mask and wide registers.
  const uint32_t avx512 = (1u << 16) | (1u << 17) | (1u << 28) | (1u << 30) | (1u << 31);
  if ((ebx & avx512) == avx512 && (xcr0 & 0xE0) == 0xE0) {
    return 2;
  }
  return 1;
#else
  return 0;
#endif
}

int ProcessorLevel() {
  const int forced = g_level_for_testing.load(std::memory_order_relaxed);
  if (forced >= 0) {
    return forced;
  }
  static const int level = DetectProcessorLevel();
  return level;
}

void ForcePortableRunner() {
  g_force_portable.store(true, std::memory_order_relaxed);
}

// Values outside 0 to 2 end the override. The level isn't checked against the processor.
void SetProcessorLevelForTesting(int level) {
  g_level_for_testing.store(level >= 0 && level <= 2 ? level : -1, std::memory_order_relaxed);
}

}  // namespace kvcms
