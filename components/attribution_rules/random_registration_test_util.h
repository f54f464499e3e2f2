#ifndef COMPONENTS_ATTRIBUTION_RULES_RANDOM_REGISTRATION_TEST_UTIL_H_
#define COMPONENTS_ATTRIBUTION_RULES_RANDOM_REGISTRATION_TEST_UTIL_H_

#include <stddef.h>
#include <stdint.h>

#include <random>
#include <string>

#include "absl/numeric/int128.h"

namespace attribution_rules::test {

// The random draws of the tests that generate registrations from a fixed
// seed; each test's generator derives from it and builds its own shape.
class RegistrationRandom {
 public:
  explicit RegistrationRandom(uint32_t seed) : rng_(seed) {}

  // 0 to `max`, both included.
  size_t Size(size_t max) { return std::uniform_int_distribution<size_t>(0, max)(rng_); }
  bool Coin() { return Size(1) == 1; }
  uint64_t U64() { return std::uniform_int_distribution<uint64_t>()(rng_); }
  absl::uint128 Key128() { return absl::MakeUint128(Coin() ? U64() : 0, U64()); }

  // Up to `max_bytes` bytes of `pieces` picked at random, until the next
  // pick would not fit. With `pick_when_full`, a string that has reached
  // its length still picks (and drops) one more piece.
  template <size_t N>
  std::string Concatenation(const char* const (&pieces)[N], size_t max_bytes,
                            bool pick_when_full) {
    std::string s;
    const size_t target = Size(max_bytes);
    while (pick_when_full || s.size() < target) {
      std::string piece = pieces[Size(N - 1)];
      if (s.size() + piece.size() > target)
        break;
      s += piece;
    }
    return s;
  }

 private:
  std::mt19937 rng_;
};

}  // namespace attribution_rules::test

#endif  // COMPONENTS_ATTRIBUTION_RULES_RANDOM_REGISTRATION_TEST_UTIL_H_
