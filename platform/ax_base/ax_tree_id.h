#ifndef AX_BASE_AX_TREE_ID_H_
#define AX_BASE_AX_TREE_ID_H_

// Identity of one accessibility tree: either the unknown id or a random
// token. The text form of a token id is its 32 upper-case hex digits; the
// unknown id prints as the empty string. FromString accepts exactly the
// token form (either case) and gives the unknown id for anything else.

#include <compare>
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "base/unguessable_token.h"

namespace ax::wirram {

enum class AXTreeIDType : int32_t {
  kUnknown = 0,
  kToken = 1,
  kMinValue = kUnknown,
  kMaxValue = kToken,
};

}  // namespace ax::wirram

namespace ui {

class AXTreeID {
 public:
  // The unknown id.
  AXTreeID();
  AXTreeID(const AXTreeID&) = default;
  AXTreeID& operator=(const AXTreeID&) = default;
  ~AXTreeID() = default;

  static AXTreeID CreateNewAXTreeID();
  // An empty token gives the unknown id.
  static AXTreeID FromToken(const base::UnguessableToken& token);
  static AXTreeID FromString(std::string_view text);

  std::string ToString() const;

  ax::wirram::AXTreeIDType type() const { return type_; }
  const std::optional<base::UnguessableToken>& token() const { return token_; }

  friend bool operator==(const AXTreeID& a, const AXTreeID& b) {
    return a.type_ == b.type_ && a.token_ == b.token_;
  }
  // The unknown id orders before every token id.
  friend std::strong_ordering operator<=>(const AXTreeID& a, const AXTreeID& b);

 private:
  explicit AXTreeID(const base::UnguessableToken& token);

  ax::wirram::AXTreeIDType type_ = ax::wirram::AXTreeIDType::kUnknown;
  std::optional<base::UnguessableToken> token_;
};

std::ostream& operator<<(std::ostream& stream, const AXTreeID& id);

struct AXTreeIDHash {
  size_t operator()(const AXTreeID& id) const;
};

// The process-wide unknown id.
const AXTreeID& AXTreeIDUnknown();

}  // namespace ui

#endif  // AX_BASE_AX_TREE_ID_H_
