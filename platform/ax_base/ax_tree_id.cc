/*
 * Creates, parses, prints, orders and hashes tree ids. Type and token are set together by the
 * constructors: kUnknown goes with no token and kToken with one, and the functions below depend on
 * that pairing.
 */
#include "ax_base/ax_tree_id.h"

#include <ostream>

#include "base/no_destructor.h"

namespace ui {

AXTreeID::AXTreeID() = default;

AXTreeID::AXTreeID(const base::UnguessableToken& token)
    : type_(ax::wirram::AXTreeIDType::kToken), token_(token) {}

// static
AXTreeID AXTreeID::CreateNewAXTreeID() {
  return AXTreeID(base::UnguessableToken::Create());
}

// static
AXTreeID AXTreeID::FromToken(const base::UnguessableToken& token) {
  if (token.is_empty())
    return AXTreeID();
  return AXTreeID(token);
}

// static
AXTreeID AXTreeID::FromString(std::string_view text) {
  std::optional<base::UnguessableToken> token =
      base::UnguessableToken::DeserializeFromString(text);
  if (!token)
    return AXTreeID();
  // Going through FromToken, not the constructor, also maps a parsed empty token to the unknown
  // id.
  return FromToken(*token);
}

std::string AXTreeID::ToString() const {
  return token_ ? token_->ToString() : std::string();
}

std::strong_ordering operator<=>(const AXTreeID& a, const AXTreeID& b) {
  if (a.type_ != b.type_)
    return a.type_ <=> b.type_;
  // The types are equal here, so a missing token means that both ids are unknown.
  if (!a.token_ || !b.token_)
    return std::strong_ordering::equal;
  return *a.token_ <=> *b.token_;
}

std::ostream& operator<<(std::ostream& stream, const AXTreeID& id) {
  return stream << id.ToString();
}

size_t AXTreeIDHash::operator()(const AXTreeID& id) const {
  // Equal ids must hash alike, so the unknown id gets one fixed value.
  if (!id.token())
    return 0;
  return base::UnguessableTokenHash()(*id.token());
}

const AXTreeID& AXTreeIDUnknown() {
  static const base::NoDestructor<AXTreeID> unknown;
  return *unknown;
}

}  // namespace ui
