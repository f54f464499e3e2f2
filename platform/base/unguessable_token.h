#ifndef BASE_UNGUESSABLE_TOKEN_H_
#define BASE_UNGUESSABLE_TOKEN_H_

#include <stdint.h>

#include <compare>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "base/base_export.h"
#include "base/containers/span.h"
#include "base/token.h"

namespace base {

// A 128-bit random token, for identifiers that must not be guessable
// (handing one out grants whatever it names). The default-constructed token
// is the empty (null) token, all zero bits; Create() never returns it, and
// Deserialize() refuses it, so a non-empty token always came from Create()
// on some side.
class BASE_EXPORT UnguessableToken {
 public:
  // The empty token.
  constexpr UnguessableToken() = default;

  // A fresh random token; never empty.
  static UnguessableToken Create();

  // The empty token, as a reference for contexts that need one.
  static const UnguessableToken& Null();

  // Rebuilds a token from its two halves. Both zero (the empty token) is
  // refused with std::nullopt: an empty token on the wire is a sender bug or
  // an attack, never a token that Create() made.
  static std::optional<UnguessableToken> Deserialize(uint64_t high,
                                                     uint64_t low);
  // The inverse of ToString(); refuses malformed input and the empty token.
  static std::optional<UnguessableToken> DeserializeFromString(
      std::string_view string_representation);

  uint64_t GetHighForSerialization() const { return token_.high(); }
  uint64_t GetLowForSerialization() const { return token_.low(); }

  constexpr bool is_empty() const { return token_.is_zero(); }
  constexpr explicit operator bool() const { return !is_empty(); }

  // 32 upper-case hexadecimal digits.
  std::string ToString() const { return token_.ToString(); }

  span<const uint8_t, 16> AsBytes() const { return token_.AsBytes(); }

  // Equality does not stop at the first differing bit, so comparing a
  // guess with a secret token leaks no timing information.
  friend bool operator==(const UnguessableToken& a,
                         const UnguessableToken& b) {
    const uint64_t diff = (a.token_.high() ^ b.token_.high()) |
                          (a.token_.low() ^ b.token_.low());
    return diff == 0;
  }
  friend std::strong_ordering operator<=>(const UnguessableToken& a,
                                          const UnguessableToken& b) {
    return a.token_ <=> b.token_;
  }

 private:
  explicit constexpr UnguessableToken(const Token& token) : token_(token) {}

  Token token_;
};

BASE_EXPORT std::ostream& operator<<(std::ostream& out,
                                     const UnguessableToken& token);

struct BASE_EXPORT UnguessableTokenHash {
  size_t operator()(const UnguessableToken& token) const;
};

}  // namespace base

template <>
struct std::hash<base::UnguessableToken> {
  size_t operator()(const base::UnguessableToken& token) const {
    return base::UnguessableTokenHash()(token);
  }
};

#endif  // BASE_UNGUESSABLE_TOKEN_H_
