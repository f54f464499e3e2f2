/*
 * Creates, parses, prints and hashes 128-bit tokens on top of Token. Both ways of rebuilding a
 * token, from two halves or from a string, end in Deserialize(), so the one test there keeps out
 * the all-zero token.
 */
#include "base/unguessable_token.h"

#include <ostream>

namespace base {

// static
UnguessableToken UnguessableToken::Create() {
  Token token;
  // All zero bits mean the empty token, so a zero draw is thrown away and drawn again.
  do {
    token = Token::CreateRandom();
  } while (token.is_zero());
  return UnguessableToken(token);
}

// static
const UnguessableToken& UnguessableToken::Null() {
  static const UnguessableToken null_token;
  return null_token;
}

// static
std::optional<UnguessableToken> UnguessableToken::Deserialize(uint64_t high,
                                                              uint64_t low) {
  // A single zero half is fine: (0, 1) is accepted and only (0, 0) is refused.
  if (high == 0 && low == 0)
    return std::nullopt;
  return UnguessableToken(Token(high, low));
}

// static
std::optional<UnguessableToken> UnguessableToken::DeserializeFromString(
    std::string_view string_representation) {
  const std::optional<Token> token = Token::FromString(string_representation);
  if (!token)
    return std::nullopt;
  return Deserialize(token->high(), token->low());
}

std::ostream& operator<<(std::ostream& out, const UnguessableToken& token) {
  return out << "(" << token.ToString() << ")";
}

size_t UnguessableTokenHash::operator()(const UnguessableToken& token) const {
  return TokenHash()(Token(token.GetHighForSerialization(),
                           token.GetLowForSerialization()));
}

}  // namespace base
