#ifndef BASE_TOKEN_H_
#define BASE_TOKEN_H_

#include <stdint.h>

#include <compare>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "base/base_export.h"
#include "base/containers/span.h"

namespace base {

class Pickle;
class PickleIterator;

// A 128-bit value, for example an identifier. The default Token is zero.
// Use UnguessableToken where the value must be secret.
class BASE_EXPORT Token {
 public:
  constexpr Token() = default;
  constexpr Token(uint64_t high, uint64_t low) : words_{high, low} {}

  // A token with 128 random bits (it may, very rarely, be zero).
  static Token CreateRandom();

  constexpr uint64_t high() const { return words_[0]; }
  constexpr uint64_t low() const { return words_[1]; }
  constexpr bool is_zero() const { return words_[0] == 0 && words_[1] == 0; }

  // The two words as 16 bytes in memory order.
  span<const uint8_t, 16> AsBytes() const;

  // 32 upper-case hexadecimal digits, the high word first.
  std::string ToString() const;
  // Parses exactly 32 hexadecimal digits (either case), as ToString writes
  // them; anything else gives std::nullopt.
  static std::optional<Token> FromString(std::string_view string_representation);

  friend constexpr auto operator<=>(const Token&, const Token&) = default;
  friend constexpr bool operator==(const Token&, const Token&) = default;

 private:
  uint64_t words_[2] = {0, 0};
};

struct BASE_EXPORT TokenHash {
  size_t operator()(const Token& token) const;
};

BASE_EXPORT std::ostream& operator<<(std::ostream& out, const Token& token);

// Writes the high then the low word as two 64-bit pickle items.
BASE_EXPORT void WriteTokenToPickle(Pickle* pickle, const Token& token);
BASE_EXPORT std::optional<Token> ReadTokenFromPickle(
    PickleIterator* pickle_iterator);

}  // namespace base

template <>
struct std::hash<base::Token> {
  size_t operator()(const base::Token& token) const {
    return base::TokenHash()(token);
  }
};

#endif  // BASE_TOKEN_H_
