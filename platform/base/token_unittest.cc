/*
 * Checks the plain Token, the UnguessableToken and the typed wrapper TokenType: text forms,
 * ordering, hashing and serialization. A recurring point is how they treat zero. Token accepts it
 * as an ordinary value, while UnguessableToken regards it as empty and refuses to deserialize it.
 * The random cases compare tokens with each other and rely on 128 random bits not repeating.
 */
#include "base/token.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "base/pickle.h"
#include "base/types/token_type.h"
#include "base/unguessable_token.h"

namespace base {
namespace {

TEST(TokenTest, StringRoundTripAndParsing) {
  const Token t(0x0123456789abcdefULL, 0xfedcba9876543210ULL);
  EXPECT_EQ(t.ToString(), "0123456789ABCDEFFEDCBA9876543210");
  EXPECT_EQ(Token::FromString(t.ToString()), t);
  // Mixed case parses to the same value, although ToString writes upper case.
  EXPECT_EQ(Token::FromString("0123456789abcdefFEDCBA9876543210"), t);
  EXPECT_EQ(Token().ToString(), std::string(32, '0'));
  EXPECT_TRUE(Token::FromString(std::string(32, '0'))->is_zero());
  // Covers strings one digit short and one digit long, then four of exactly 32 characters. Those
  // four pass the length check, so it is the character check that must refuse them.
  for (const char* bad : {"", "0123456789ABCDEFFEDCBA987654321",
                          "0123456789ABCDEFFEDCBA98765432100",
                          "0123456789ABCDEFFEDCBA987654321G",
                          "+123456789ABCDEFFEDCBA9876543210",
                          "0x23456789ABCDEFFEDCBA9876543210",
                          " 123456789ABCDEFFEDCBA9876543210"}) {
    EXPECT_FALSE(Token::FromString(bad)) << bad;
  }
  std::ostringstream os;
  // The value 255 fills the last two digits, which shows that both words are padded to 16 digits.
  os << Token(0, 255);
  EXPECT_EQ(os.str(), "000000000000000000000000000000FF");
}

TEST(TokenTest, OrderHashAndRandom) {
  EXPECT_LT(Token(0, 5), Token(1, 0));  // high word first
  EXPECT_LT(Token(1, 0), Token(1, 1));
  EXPECT_TRUE(Token().is_zero());
  EXPECT_FALSE(Token(0, 1).is_zero());
  // The key (1, 9) sorts before (2, 0) because the low word counts only when the high words are
  // equal.
  std::map<Token, int> ordered{{Token(2, 0), 2}, {Token(1, 9), 1}};
  EXPECT_EQ(ordered.begin()->second, 1);

  std::unordered_set<Token, TokenHash> tokens;
  for (int i = 0; i < 100; ++i)
    tokens.insert(Token::CreateRandom());
  EXPECT_EQ(tokens.size(), 100u);
  EXPECT_EQ(std::hash<Token>()(Token(3, 4)), TokenHash()(Token(3, 4)));
}

TEST(TokenTest, PickleRoundTrip) {
  Pickle pickle;
  const Token t(11, 22);
  WriteTokenToPickle(&pickle, t);
  PickleIterator it(pickle);
  EXPECT_EQ(ReadTokenFromPickle(&it), t);
  EXPECT_FALSE(ReadTokenFromPickle(&it));  // nothing left

  // Holds a single 64-bit item: the high word reads well and the low word fails, so half a token
  // must not come back as a token.
  Pickle short_pickle;
  short_pickle.WriteUInt64(1);
  PickleIterator short_it(short_pickle);
  EXPECT_FALSE(ReadTokenFromPickle(&short_it));
}

TEST(UnguessableTokenTest, CreateIsNeverEmptyAndDistinct) {
  std::unordered_set<UnguessableToken, UnguessableTokenHash> seen;
  for (int i = 0; i < 100; ++i) {
    const UnguessableToken t = UnguessableToken::Create();
    EXPECT_FALSE(t.is_empty());
    EXPECT_TRUE(static_cast<bool>(t));
    seen.insert(t);
  }
  EXPECT_EQ(seen.size(), 100u);
  EXPECT_TRUE(UnguessableToken().is_empty());
  EXPECT_TRUE(UnguessableToken::Null().is_empty());
  EXPECT_EQ(UnguessableToken(), UnguessableToken::Null());
}

TEST(UnguessableTokenTest, SerializationRoundTrip) {
  const UnguessableToken t = UnguessableToken::Create();
  const auto back = UnguessableToken::Deserialize(t.GetHighForSerialization(),
                                                  t.GetLowForSerialization());
  // An ASSERT, not an EXPECT, because the next line dereferences the optional.
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, t);
  EXPECT_EQ(UnguessableToken::DeserializeFromString(t.ToString()), t);

  // The empty token is refused; either half alone being zero is fine.
  EXPECT_FALSE(UnguessableToken::Deserialize(0, 0));
  // Token::FromString accepts this same string; the refusal belongs to UnguessableToken.
  EXPECT_FALSE(UnguessableToken::DeserializeFromString(std::string(32, '0')));
  EXPECT_FALSE(UnguessableToken::DeserializeFromString("not a token"));
  const auto low_only = UnguessableToken::Deserialize(0, 1);
  ASSERT_TRUE(low_only);
  EXPECT_EQ(low_only->GetHighForSerialization(), 0u);
  EXPECT_EQ(low_only->GetLowForSerialization(), 1u);
  EXPECT_EQ(low_only->ToString(), "00000000000000000000000000000001");

  // The high word decides: (0, 9) sorts before (1, 0) in spite of its larger low word.
  EXPECT_LT(*UnguessableToken::Deserialize(0, 9),
            *UnguessableToken::Deserialize(1, 0));
  EXPECT_NE(*UnguessableToken::Deserialize(1, 2),
            *UnguessableToken::Deserialize(1, 3));
  EXPECT_EQ(std::hash<UnguessableToken>()(t), UnguessableTokenHash()(t));
  std::ostringstream os;
  // Streaming adds parentheses that ToString does not.
  os << *low_only;
  EXPECT_EQ(os.str(), "(00000000000000000000000000000001)");
}

using AppleToken = TokenType<class AppleTokenTypeMarker>;
using PearToken = TokenType<class PearTokenTypeMarker>;

// The two aliases differ only in their marker class, which is enough to make them separate types.
// The static_asserts below fail to compile if one kind of token, or a bare UnguessableToken, could
// be passed as another without an explicit construction.
TEST(TokenTypeTest, TypedTokens) {
  const AppleToken a;  // a fresh random token, never empty
  const AppleToken b;
  EXPECT_FALSE(a.value().is_empty());
  EXPECT_NE(a, b);
  const AppleToken copy(a.value());
  EXPECT_EQ(copy, a);
  EXPECT_EQ(copy.ToString(), a.value().ToString());
  EXPECT_FALSE(a->is_empty());
  static_assert(!std::is_convertible_v<AppleToken, PearToken>);
  static_assert(!std::is_convertible_v<UnguessableToken, AppleToken>);

  std::unordered_map<AppleToken, int, AppleToken::Hasher> by_token;
  by_token[a] = 1;
  by_token[b] = 2;
  // Looks up with `copy` and finds the entry of `a`, so hash and equality follow the value and not
  // the object. The set below shrinks three tokens to two for the same reason.
  EXPECT_EQ(by_token.at(copy), 1);
  std::unordered_set<AppleToken> std_hashed{a, b, copy};
  EXPECT_EQ(std_hashed.size(), 2u);
}

}  // namespace
}  // namespace base
