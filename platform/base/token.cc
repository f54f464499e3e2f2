/*
 * Implements the conversions of a 128-bit token held as two 64-bit words: to and from text, raw
 * bytes, a hash and a pickle. Text and pickle both put the high word first, so writer and reader
 * must keep the same order.
 */
#include "base/token.h"

#include <inttypes.h>
#include <stdio.h>

#include <ostream>

#include "base/hash/hash.h"
#include "base/pickle.h"
#include "base/rand_util.h"
#include "base/strings/string_number_conversions.h"

namespace base {

Token Token::CreateRandom() {
  Token token;
  RandBytes(token.words_, sizeof(token.words_));
  return token;
}

span<const uint8_t, 16> Token::AsBytes() const {
  return span<const uint8_t, 16>(reinterpret_cast<const uint8_t*>(words_),
                                 16);
}

std::string Token::ToString() const {
  // Two words of 16 zero-padded digits plus the terminator that snprintf writes; the returned
  // string leaves the terminator out.
  char buf[33];
  snprintf(buf, sizeof(buf), "%016" PRIX64 "%016" PRIX64, words_[0],
           words_[1]);
  return std::string(buf, 32);
}

// static
std::optional<Token> Token::FromString(std::string_view s) {
  if (s.size() != 32)
    return std::nullopt;
  // Checks characters first so that a sign, a space or a "0x" prefix is refused whatever the
  // number parser accepts.
  for (char c : s) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') ||
                     (c >= 'A' && c <= 'F');
    if (!hex)
      return std::nullopt;
  }
  uint64_t high = 0;
  uint64_t low = 0;
  if (!HexStringToUInt64(s.substr(0, 16), &high) ||
      !HexStringToUInt64(s.substr(16, 16), &low)) {
    return std::nullopt;
  }
  return Token(high, low);
}

size_t TokenHash::operator()(const Token& token) const {
  // Hashes both words, so equal tokens get equal hashes.
  return FastHash(token.AsBytes());
}

std::ostream& operator<<(std::ostream& out, const Token& token) {
  return out << token.ToString();
}

void WriteTokenToPickle(Pickle* pickle, const Token& token) {
  pickle->WriteUInt64(token.high());
  pickle->WriteUInt64(token.low());
}

std::optional<Token> ReadTokenFromPickle(PickleIterator* pickle_iterator) {
  uint64_t high;
  if (!pickle_iterator->ReadUInt64(&high))
    return std::nullopt;
  // If this read fails, the high word has already been consumed; the iterator is not rewound here.
  uint64_t low;
  if (!pickle_iterator->ReadUInt64(&low))
    return std::nullopt;
  return Token(high, low);
}

}  // namespace base
