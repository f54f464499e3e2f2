#ifndef OSTREL_INSTALLER_UTIL_SEVEN_ZIP_SZ_CRC_H_
#define OSTREL_INSTALLER_UTIL_SEVEN_ZIP_SZ_CRC_H_

// CRC-32 of IEEE 802.3 (reflected polynomial 0xEDB88320) in the shape the
// 7z archive layer uses: CrcGenerateTable once, then CrcCalc or CrcUpdate.
// Long ranges are folded with the CPU's carry-less multiply where it has one,
// else (and for short ranges) eight bytes a step through lookup tables.

#include <stddef.h>
#include <stdint.h>

namespace seven_zip {

inline constexpr uint32_t kCrcInitValue = 0xFFFFFFFF;

// Builds the shared lookup table; safe to call from several threads.
void CrcGenerateTable();
// Runs the register |crc| over the bytes, without the final complement.
uint32_t CrcUpdate(uint32_t crc, const void* data, size_t size);
// The standard CRC-32 of the bytes (register started at all ones, final
// complement).
uint32_t CrcCalc(const void* data, size_t size);

namespace internal {
// CrcUpdate through the lookup tables alone, to check the folding against.
uint32_t CrcUpdateWithTables(uint32_t crc, const void* data, size_t size);
}  // namespace internal

}  // namespace seven_zip

#endif  // OSTREL_INSTALLER_UTIL_SEVEN_ZIP_SZ_CRC_H_
