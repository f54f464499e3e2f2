#ifndef BASE_TYPES_TOKEN_TYPE_H_
#define BASE_TYPES_TOKEN_TYPE_H_

#include <compare>
#include <cstddef>
#include <functional>
#include <string>

#include "base/unguessable_token.h"

namespace base {

// A strongly typed UnguessableToken: tokens of different marker types do
// not convert into one another.
//
//   using FrameToken = base::TokenType<class FrameTokenTypeMarker>;
//
// Unlike UnguessableToken, a default-constructed TokenType holds a fresh
// random token, never the empty one.
template <typename TypeMarker>
class TokenType {
 public:
  TokenType() : token_(UnguessableToken::Create()) {}
  explicit TokenType(const UnguessableToken& token) : token_(token) {}
  TokenType(const TokenType&) = default;
  TokenType& operator=(const TokenType&) = default;

  const UnguessableToken& value() const { return token_; }
  const UnguessableToken& operator*() const { return token_; }
  const UnguessableToken* operator->() const { return &token_; }
  // Conversion to the untyped token, for code that deals in those.
  explicit operator const UnguessableToken&() const { return token_; }

  std::string ToString() const { return token_.ToString(); }

  friend bool operator==(const TokenType&, const TokenType&) = default;
  friend std::strong_ordering operator<=>(const TokenType& a,
                                          const TokenType& b) {
    return a.token_ <=> b.token_;
  }

  // Hash functor for unordered containers.
  struct Hasher {
    size_t operator()(const TokenType& token) const {
      return UnguessableTokenHash()(token.value());
    }
  };

 private:
  UnguessableToken token_;
};

}  // namespace base

template <typename TypeMarker>
struct std::hash<base::TokenType<TypeMarker>> {
  size_t operator()(const base::TokenType<TypeMarker>& token) const {
    return base::UnguessableTokenHash()(token.value());
  }
};

#endif  // BASE_TYPES_TOKEN_TYPE_H_
