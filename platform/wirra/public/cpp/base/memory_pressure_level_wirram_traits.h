#ifndef WIRRA_PUBLIC_CPP_BASE_MEMORY_PRESSURE_LEVEL_WIRRAM_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BASE_MEMORY_PRESSURE_LEVEL_WIRRAM_TRAITS_H_

#include "base/check.h"
#include "base/memory/memory_pressure_listener.h"
#include "platform/wirra/public/wirram/base/memory_pressure_level.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Wire values outside 0..2 are refused by validation (the enum is closed);
// the mapping refuses anything it does not know as well.
template <>
struct EnumTraits<wirra_base::wirram::MemoryPressureLevel,
                  base::MemoryPressureListener::MemoryPressureLevel> {
  using Level = base::MemoryPressureListener::MemoryPressureLevel;
  using Wire = wirra_base::wirram::MemoryPressureLevel;

  static Wire ToWirram(Level level) {
    switch (level) {
      case Level::MEMORY_PRESSURE_LEVEL_NONE:
        return Wire::kNone;
      case Level::MEMORY_PRESSURE_LEVEL_MODERATE:
        return Wire::kModerate;
      case Level::MEMORY_PRESSURE_LEVEL_CRITICAL:
        return Wire::kCritical;
    }
    CHECK(false) << "unknown memory pressure level " << static_cast<int>(level);
    return Wire::kNone;
  }
  static bool FromWirram(Wire wire, Level* out) {
    switch (wire) {
      case Wire::kNone:
        *out = Level::MEMORY_PRESSURE_LEVEL_NONE;
        return true;
      case Wire::kModerate:
        *out = Level::MEMORY_PRESSURE_LEVEL_MODERATE;
        return true;
      case Wire::kCritical:
        *out = Level::MEMORY_PRESSURE_LEVEL_CRITICAL;
        return true;
    }
    return false;
  }
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BASE_MEMORY_PRESSURE_LEVEL_WIRRAM_TRAITS_H_
