/*
 * Converts between HTTP structured field text and typed values in both directions. Parsing runs
 * one cursor, the parser's view of the remaining input: each step consumes what it recognizes from
 * the front, and an empty optional from a step ends the whole parse. Serialization runs append
 * helpers that share one output string and report failure with false, at which point the public
 * functions drop the partial text. Repeated keys are folded by one helper, used both for parsed
 * parameters and for the dictionary constructor. The character classes at the top serve both
 * directions, so widening one changes what is accepted and what is emitted.
 */
#include "ondrel/structured_headers.h"

#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/check.h"
#include "base/strings/string_util.h"

namespace ondrel {
namespace structured_headers {

namespace {

// Fifteen digits match kMaxInteger, so what ParseNumber accepts as an integer is also within the
// range that AppendInteger will write.
constexpr size_t kMaxIntegerDigits = 15;
// A decimal gives up three integer digits for its fraction: 12 + 3 digits scaled to thousandths
// still fit in 15 digits, which int64_t and double both hold exactly.
constexpr size_t kMaxDecimalIntegerDigits = 12;
constexpr size_t kMaxDecimalFractionDigits = 3;
// Milli-units bound of a serializable decimal: 12 integer digits.
constexpr int64_t kDecimalMilliLimit = 1'000'000'000'000'000;

bool IsSp(char c) {
  return c == ' ';
}

// Tab counts as space only here, and the parser uses this class just around the commas of lists
// and dictionaries. Elsewhere IsSp applies and a tab fails the parse.
bool IsOws(char c) {
  return c == ' ' || c == '\t';
}

bool IsTchar(char c) {
  if (base::IsAsciiAlphaNumeric(c))
    return true;
  switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '\'': case '*':
    case '+': case '-': case '.': case '^': case '_': case '`': case '|':
    case '~':
      return true;
    default:
      return false;
  }
}

bool IsTokenStart(char c) {
  return base::IsAsciiAlpha(c) || c == '*';
}

// Tokens may contain ':' and '/' after the first character, so a text such as a/b:c is one token.
bool IsTokenChar(char c) {
  return IsTchar(c) || c == ':' || c == '/';
}

bool IsKeyStart(char c) {
  return base::IsAsciiLower(c) || c == '*';
}

bool IsKeyChar(char c) {
  return base::IsAsciiLower(c) || base::IsAsciiDigit(c) || c == '_' || c == '-' || c == '.' ||
         c == '*';
}

// Printable ASCII, SP included.
bool IsStringChar(char c) {
  // The two bounds work whether char is signed or not: a byte such as 0xe9 is either negative and
  // below 0x20, or 233 and above 0x7e.
  return c >= 0x20 && c <= 0x7e;
}

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kBase64Alphabet: returns the index of the symbol there, or -1 for any other
// character. '=' also gives -1, so padding in the middle of the data is rejected by the decoding
// loop.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  if (c == '+')
    return 62;
  if (c == '/')
    return 63;
  return -1;
}

// Standard alphabet. Padding may be absent; when present it must complete
// the last quantum. Non-zero bits left over in the last symbol are ignored.
std::optional<std::string> DecodeBase64(std::string_view in) {
  size_t data_len = in.size();
  while (data_len > 0 && in[data_len - 1] == '=')
    --data_len;
  const size_t pad = in.size() - data_len;
  // With padding, the full length must be a multiple of four: "aGk=" passes, while "aGk==" has
  // five characters and fails.
  if (pad > 0 && (pad > 2 || in.size() % 4 != 0))
    return std::nullopt;
  // A single leftover symbol carries 6 bits, too few for a byte, so no input of this length can be
  // valid. Two leftover symbols give one byte and three give two.
  if (data_len % 4 == 1)
    return std::nullopt;

  std::string out;
  // Three bytes for each full group of four symbols, plus at most two from a partial group.
  out.reserve(data_len / 4 * 3 + 2);
  uint32_t acc = 0;
  int bits = 0;
  for (size_t i = 0; i < data_len; ++i) {
    const int v = Base64Value(in[i]);
    if (v < 0)
      return std::nullopt;
    // Old bits shifted off the top of acc have already been written out: at most 12 bits are
    // pending here, far below 32. For "aGk=" the values 26, 6 and 36 yield 0x68 after the second
    // symbol and 0x69 after the third, with two bits left over, giving "hi".
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xff));
    }
  }
  return out;
}

std::string EncodeBase64(std::string_view in) {
  std::string out;
  // Exact output size, since each started group of three bytes becomes four symbols: 4 bytes give
  // (4 + 2) / 3 * 4 = 8.
  out.reserve((in.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= in.size(); i += 3) {
    // The casts to uint8_t matter where char is signed: a byte of 0x80 or more would otherwise be
    // sign-extended and overwrite the bits of its neighbours.
    const uint32_t n = (static_cast<uint8_t>(in[i]) << 16) |
                       (static_cast<uint8_t>(in[i + 1]) << 8) | static_cast<uint8_t>(in[i + 2]);
    out.push_back(kBase64Alphabet[(n >> 18) & 63]);
    out.push_back(kBase64Alphabet[(n >> 12) & 63]);
    out.push_back(kBase64Alphabet[(n >> 6) & 63]);
    out.push_back(kBase64Alphabet[n & 63]);
  }
  // One or two bytes remain at most. They are placed at the top of the 24-bit group with zeros
  // below, and '=' fills the missing symbols: "h" becomes "aA==" and "hi" becomes "aGk=".
  const size_t rest = in.size() - i;
  if (rest > 0) {
    uint32_t n = static_cast<uint32_t>(static_cast<uint8_t>(in[i])) << 16;
    if (rest == 2)
      n |= static_cast<uint32_t>(static_cast<uint8_t>(in[i + 1])) << 8;
    out.push_back(kBase64Alphabet[(n >> 18) & 63]);
    out.push_back(kBase64Alphabet[(n >> 12) & 63]);
    out.push_back(rest == 2 ? kBase64Alphabet[(n >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

// Folds repeated keys in one pass: each key keeps the position of its first
// entry and takes the value of its last.
template <typename Value>
void MergeRepeatedKeys(std::vector<std::pair<std::string, Value>>& entries) {
  // Up to this many entries, scanning the kept keys is cheaper than hashing;
  // the scan stays bounded by a constant.
  constexpr size_t kMaxEntriesToScan = 16;
  const bool hashed = entries.size() > kMaxEntriesToScan;
  // Index of each kept key. A kept entry is not moved again, so the views
  // stay valid.
  std::unordered_map<std::string_view, size_t> kept_index;
  if (hashed)
    kept_index.reserve(entries.size());
  size_t kept = 0;
  // Entries below kept are the result so far and have distinct keys. For a=1, b=2, a=3 the first
  // two are kept, the third finds index 0 and overwrites its value, and the result is a=3, b=2
  // with the tail erased.
  for (size_t i = 0; i < entries.size(); ++i) {
    size_t found = 0;
    if (hashed) {
      auto it = kept_index.find(entries[i].first);
      // An absent key yields kept, the same value the linear scan ends with, so one comparison
      // below serves both ways of searching.
      found = it != kept_index.end() ? it->second : kept;
    } else {
      while (found < kept && entries[found].first != entries[i].first)
        ++found;
    }
    if (found < kept) {
      entries[found].second = std::move(entries[i].second);
      continue;
    }
    // Skips moving an entry onto itself, which happens for as long as no duplicate has been met.
    if (kept != i)
      entries[kept] = std::move(entries[i]);
    // The view must be taken from the kept slot after the move. A view of entries[i] would refer
    // to a string that has been moved from.
    if (hashed)
      kept_index.emplace(entries[kept].first, kept);
    ++kept;
  }
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end());
}

// Recursive-descent parser over the remaining input.
class Parser {
 public:
  // The parser only borrows the text, which must outlive it. Parsed values hold their own string
  // copies, so results do not depend on the input afterwards.
  explicit Parser(std::string_view input) : input_(input) {}

  // Top level: leading SP, the value, trailing SP, then nothing.
  template <typename T>
  std::optional<T> Whole(std::optional<T> (Parser::*parse)()) {
    // Only SP is skipped at the edges. Text left after the value makes the result empty even
    // though the value itself parsed: "1 x" yields the integer 1 and then fails on the "x".
    SkipSp();
    std::optional<T> result = (this->*parse)();
    SkipSp();
    if (!result || !input_.empty())
      return std::nullopt;
    return result;
  }

  std::optional<List> ParseListBody() {
    List members;
    while (!input_.empty()) {
      std::optional<ParameterizedMember> member = ParseItemOrInnerList();
      if (!member)
        return std::nullopt;
      members.push_back(std::move(*member));
      SkipOws();
      if (input_.empty())
        return members;
      if (!ConsumeChar(','))
        return std::nullopt;
      SkipOws();
      // A comma must be followed by another member. Without this test "a," would leave the loop
      // with empty input and be accepted as a one-member list.
      if (input_.empty())
        return std::nullopt;
    }
    // Reached only when the text was empty from the start; after at least one member the loop body
    // returns by itself.
    return members;
  }

  std::optional<Dictionary> ParseDictionaryBody() {
    // Members are collected with their duplicates, and the Dictionary constructor folds them at
    // the end. This avoids a key search for each member while parsing.
    std::vector<Dictionary::value_type> members;
    while (!input_.empty()) {
      std::optional<std::string> key = ParseKey();
      if (!key)
        return std::nullopt;
      ParameterizedMember member;
      if (ConsumeChar('=')) {
        std::optional<ParameterizedMember> value = ParseItemOrInnerList();
        if (!value)
          return std::nullopt;
        member = std::move(*value);
      } else {
        // A key without '=' stands for the boolean true and may still carry parameters: "a;q=1"
        // gives the same member as "a=?1;q=1".
        std::optional<Parameters> params = ParseParameters();
        if (!params)
          return std::nullopt;
        member = ParameterizedMember(Item(true), std::move(*params));
      }
      members.emplace_back(std::move(*key), std::move(member));
      SkipOws();
      if (input_.empty())
        break;
      if (!ConsumeChar(','))
        return std::nullopt;
      SkipOws();
      if (input_.empty())
        return std::nullopt;
    }
    return Dictionary(std::move(members));
  }

  std::optional<ParameterizedItem> ParseParameterizedItem() {
    std::optional<Item> item = ParseBareItemValue();
    if (!item)
      return std::nullopt;
    std::optional<Parameters> params = ParseParameters();
    if (!params)
      return std::nullopt;
    return ParameterizedItem(std::move(*item), std::move(*params));
  }

  std::optional<Item> ParseBareItemValue() {
    if (input_.empty())
      return std::nullopt;
    // The first character alone selects the kind of value, and the sets tested here do not
    // overlap, so no step has to back up and try another kind. '(' is absent, which keeps inner
    // lists out of inner lists and out of parameter values.
    const char c = input_.front();
    if (c == '-' || base::IsAsciiDigit(c))
      return ParseNumber();
    if (c == '"')
      return ParseString();
    if (IsTokenStart(c))
      return ParseToken();
    if (c == ':')
      return ParseByteSequence();
    if (c == '?')
      return ParseBoolean();
    return std::nullopt;
  }

 private:
  std::optional<ParameterizedMember> ParseItemOrInnerList() {
    if (!input_.empty() && input_.front() == '(')
      return ParseInnerList();
    std::optional<ParameterizedItem> item = ParseParameterizedItem();
    if (!item)
      return std::nullopt;
    // The item's parameters move up to the member, and the stored entry gets an empty set.
    // AppendMember depends on this form when it writes a single item.
    return ParameterizedMember(std::move(item->item), std::move(item->params));
  }

  std::optional<ParameterizedMember> ParseInnerList() {
    // The check is also what consumes the parenthesis; the loop below expects the input to start
    // after it.
    CHECK(ConsumeChar('('));
    std::vector<ParameterizedItem> items;
    while (!input_.empty()) {
      SkipSp();
      if (ConsumeChar(')')) {
        std::optional<Parameters> params = ParseParameters();
        if (!params)
          return std::nullopt;
        return ParameterizedMember(std::move(items), std::move(*params));
      }
      std::optional<ParameterizedItem> item = ParseParameterizedItem();
      if (!item)
        return std::nullopt;
      items.push_back(std::move(*item));
      // Items need a space or the closing parenthesis after them. Without this test two adjacent
      // strings such as ("a""b") would be taken as two items.
      if (input_.empty() || (input_.front() != ' ' && input_.front() != ')'))
        return std::nullopt;
    }
    // Reached when the text ends right after the opening parenthesis. Other unterminated lists
    // already fail inside the loop.
    return std::nullopt;
  }

  std::optional<Parameters> ParseParameters() {
    Parameters params;
    while (ConsumeChar(';')) {
      SkipSp();
      std::optional<std::string> key = ParseKey();
      if (!key)
        return std::nullopt;
      // A parameter without '=' is the boolean true. Its value can only be a bare item, so
      // parameters have no parameters of their own and nesting depth stays fixed.
      Item value(true);
      if (ConsumeChar('=')) {
        std::optional<Item> bare = ParseBareItemValue();
        if (!bare)
          return std::nullopt;
        value = std::move(*bare);
      }
      params.emplace_back(std::move(*key), std::move(value));
    }
    // For ";a=1;b=2;a=3" this leaves a=3 followed by b=2.
    MergeRepeatedKeys(params);
    return params;
  }

  std::optional<std::string> ParseKey() {
    if (input_.empty() || !IsKeyStart(input_.front()))
      return std::nullopt;
    size_t n = 1;
    while (n < input_.size() && IsKeyChar(input_[n]))
      ++n;
    // The copy is made before the cursor moves, since the same n counts from the current front of
    // the input.
    std::string key(input_.substr(0, n));
    input_.remove_prefix(n);
    return key;
  }

  std::optional<Item> ParseNumber() {
    const bool negative = ConsumeChar('-');
    if (input_.empty() || !base::IsAsciiDigit(input_.front()))
      return std::nullopt;
    int64_t integer_part = 0;
    size_t integer_digits = 0;
    while (!input_.empty() && base::IsAsciiDigit(input_.front())) {
      // The count is checked before the multiplication, so integer_part stays below 10^15 and
      // cannot overflow. Leading zeros count as digits too.
      if (++integer_digits > kMaxIntegerDigits)
        return std::nullopt;
      integer_part = integer_part * 10 + (input_.front() - '0');
      input_.remove_prefix(1);
    }
    if (input_.empty() || input_.front() != '.')
      return Item(negative ? -integer_part : integer_part);

    // The stricter limit applies only once a '.' has been seen: 1234567890123 is a valid integer,
    // but 1234567890123.0 fails.
    if (integer_digits > kMaxDecimalIntegerDigits)
      return std::nullopt;
    input_.remove_prefix(1);
    // The decimal is gathered as a whole number of thousandths. For "-1.5" milli goes 1, 15, then
    // is padded to 1500; dividing by 1000 gives 1.5 and the sign is applied last.
    int64_t milli = integer_part;
    size_t fraction_digits = 0;
    while (!input_.empty() && base::IsAsciiDigit(input_.front())) {
      if (++fraction_digits > kMaxDecimalFractionDigits)
        return std::nullopt;
      milli = milli * 10 + (input_.front() - '0');
      input_.remove_prefix(1);
    }
    // A '.' with no digit after it, as in "1.", is an error and not an integer.
    if (fraction_digits == 0)
      return std::nullopt;
    for (size_t i = fraction_digits; i < kMaxDecimalFractionDigits; ++i)
      milli *= 10;
    // Both operands are exact, so the quotient is the double nearest to the
    // decimal text.
    const double value = static_cast<double>(milli) / 1000.0;
    return Item(negative ? -value : value);
  }

  std::optional<Item> ParseString() {
    CHECK(ConsumeChar('"'));
    std::string out;
    while (!input_.empty()) {
      const char c = input_.front();
      input_.remove_prefix(1);
      if (c == '\\') {
        if (input_.empty())
          return std::nullopt;
        const char next = input_.front();
        input_.remove_prefix(1);
        // Only the quote and the backslash may be escaped; a sequence such as \n fails the parse.
        if (next != '"' && next != '\\')
          return std::nullopt;
        out.push_back(next);
      } else if (c == '"') {
        return Item(std::move(out), Item::kStringType);
      } else if (!IsStringChar(c)) {
        return std::nullopt;
      } else {
        out.push_back(c);
      }
    }
    // The text ended before the closing quote.
    return std::nullopt;
  }

  std::optional<Item> ParseToken() {
    // The first character was already checked with IsTokenStart by the caller, so the scan starts
    // at the second.
    size_t n = 1;
    while (n < input_.size() && IsTokenChar(input_[n]))
      ++n;
    std::string token(input_.substr(0, n));
    input_.remove_prefix(n);
    return Item(std::move(token), Item::kTokenType);
  }

  std::optional<Item> ParseByteSequence() {
    CHECK(ConsumeChar(':'));
    // ':' is not a base64 symbol, so the next one must be the terminator. In ":aGk=:" it is found
    // at 4 once the opening colon is consumed, and 5 characters are then removed. "::" is a valid
    // empty sequence.
    const size_t end = input_.find(':');
    if (end == std::string_view::npos)
      return std::nullopt;
    std::optional<std::string> bytes = DecodeBase64(input_.substr(0, end));
    if (!bytes)
      return std::nullopt;
    input_.remove_prefix(end + 1);
    return Item(std::move(*bytes), Item::kByteSequenceType);
  }

  std::optional<Item> ParseBoolean() {
    CHECK(ConsumeChar('?'));
    if (ConsumeChar('1'))
      return Item(true);
    if (ConsumeChar('0'))
      return Item(false);
    return std::nullopt;
  }

  // Leaves the input untouched when the character does not match, so callers can use it to test
  // for an optional part.
  bool ConsumeChar(char c) {
    if (input_.empty() || input_.front() != c)
      return false;
    input_.remove_prefix(1);
    return true;
  }

  void SkipSp() {
    while (!input_.empty() && IsSp(input_.front()))
      input_.remove_prefix(1);
  }

  void SkipOws() {
    while (!input_.empty() && IsOws(input_.front()))
      input_.remove_prefix(1);
  }

  std::string_view input_;
};

bool AppendKey(std::string_view key, std::string* out) {
  if (key.empty() || !IsKeyStart(key.front()))
    return false;
  for (char c : key) {
    if (!IsKeyChar(c))
      return false;
  }
  out->append(key);
  return true;
}

bool AppendInteger(int64_t value, std::string* out) {
  // Compared against both bounds without negating value, because the lowest int64_t has no
  // positive counterpart.
  if (value > kMaxInteger || value < -kMaxInteger)
    return false;
  out->append(std::to_string(value));
  return true;
}

bool AppendDecimal(double value, std::string* out) {
  // The finite test is needed for NaN, which compares false with the limit and would otherwise
  // reach the conversion to int64_t, undefined for such a value.
  if (!std::isfinite(value) || std::fabs(value) >= static_cast<double>(kDecimalMilliLimit) / 1000.0)
    return false;
  // Round to three fractional digits, halves to even (the default floating
  // point rounding mode). The magnitude check above keeps the product well
  // inside the exactly representable integers.
  const double rounded = std::nearbyint(value * 1000.0);
  const int64_t milli = static_cast<int64_t>(rounded);
  // Rounding can carry a value up to the limit: 999999999999.9996 passes the first test but rounds
  // to 10^15 thousandths, which would need 13 integer digits.
  if (milli >= kDecimalMilliLimit || milli <= -kDecimalMilliLimit)
    return false;
  // The sign is written from the rounded number, so -0.0004 becomes "0.0" without a minus.
  if (milli < 0)
    out->push_back('-');
  const uint64_t magnitude = static_cast<uint64_t>(milli < 0 ? -milli : milli);
  out->append(std::to_string(magnitude / 1000));
  out->push_back('.');
  uint64_t fraction = magnitude % 1000;
  // A decimal keeps at least one fractional digit; without it 2.0 would be written as "2" and read
  // back as an integer.
  if (fraction == 0) {
    out->push_back('0');
    return true;
  }
  // All three places are filled, then trailing zeros are cut: -1.25 gives milli -1250, fraction
  // 250, digits "250" and the text "-1.25". Leading zeros stay, so 1.05 ends in "05". The cut
  // stops in time because fraction is not zero here.
  char digits[3] = {static_cast<char>('0' + fraction / 100),
                    static_cast<char>('0' + fraction / 10 % 10),
                    static_cast<char>('0' + fraction % 10)};
  size_t len = 3;
  while (digits[len - 1] == '0')
    --len;
  out->append(digits, len);
  return true;
}

bool AppendString(std::string_view value, std::string* out) {
  // On failure the opening quote and any characters so far remain in the output, so a false result
  // means the whole string must be discarded.
  out->push_back('"');
  for (char c : value) {
    if (!IsStringChar(c))
      return false;
    if (c == '"' || c == '\\')
      out->push_back('\\');
    out->push_back(c);
  }
  out->push_back('"');
  return true;
}

bool AppendToken(std::string_view value, std::string* out) {
  if (value.empty() || !IsTokenStart(value.front()))
    return false;
  for (char c : value) {
    if (!IsTokenChar(c))
      return false;
  }
  out->append(value);
  return true;
}

bool AppendBareItem(const Item& item, std::string* out) {
  switch (item.Type()) {
    case Item::kNullType:
      return false;
    case Item::kIntegerType:
      return AppendInteger(item.GetInteger(), out);
    case Item::kDecimalType:
      return AppendDecimal(item.GetDecimal(), out);
    case Item::kStringType:
      return AppendString(item.GetString(), out);
    case Item::kTokenType:
      return AppendToken(item.GetString(), out);
    case Item::kByteSequenceType:
      out->push_back(':');
      out->append(EncodeBase64(item.GetString()));
      out->push_back(':');
      return true;
    case Item::kBooleanType:
      out->append(item.GetBoolean() ? "?1" : "?0");
      return true;
  }
  return false;
}

bool AppendParameters(const Parameters& params, std::string* out) {
  for (const auto& [key, value] : params) {
    out->push_back(';');
    if (!AppendKey(key, out))
      return false;
    // True is written as the bare key, which ParseParameters reads back as true. False needs its
    // value: ";a=?0".
    if (value.is_boolean() && value.GetBoolean())
      continue;
    out->push_back('=');
    if (!AppendBareItem(value, out))
      return false;
  }
  return true;
}

bool AppendParameterizedItem(const ParameterizedItem& value, std::string* out) {
  return AppendBareItem(value.item, out) && AppendParameters(value.params, out);
}

bool AppendInnerList(const ParameterizedMember& value, std::string* out) {
  out->push_back('(');
  for (size_t i = 0; i < value.member.size(); ++i) {
    if (i > 0)
      out->push_back(' ');
    if (!AppendParameterizedItem(value.member[i], out))
      return false;
  }
  out->push_back(')');
  return AppendParameters(value.params, out);
}

// A single-item member must hold exactly one item with its parameters kept
// on the member; anything else has no unambiguous text form.
bool IsWellFormedSingleItem(const ParameterizedMember& value) {
  return value.member.size() == 1 && value.member.front().params.empty();
}

bool AppendMember(const ParameterizedMember& value, std::string* out) {
  if (value.member_is_inner_list)
    return AppendInnerList(value, out);
  // Rejects, among others, a default-constructed member, which holds no item at all.
  if (!IsWellFormedSingleItem(value))
    return false;
  return AppendBareItem(value.member.front().item, out) && AppendParameters(value.params, out);
}

}  // namespace

// Item

Item::Item() = default;
// Each constructor sets the tag and the stored alternative together, and the accessors rely on
// that pairing. Strings, tokens and byte sequences share one alternative, so for them the tag
// alone tells the kind.
Item::Item(int64_t value) : type_(kIntegerType), value_(value) {}
// Without this overload a plain int argument would be ambiguous between the int64_t, double and
// bool constructors.
Item::Item(int32_t value) : Item(static_cast<int64_t>(value)) {}
Item::Item(double value) : type_(kDecimalType), value_(value) {}
Item::Item(bool value) : type_(kBooleanType), value_(value) {}

Item::Item(std::string value, ItemType type) : type_(type), value_(std::move(value)) {
  CHECK(type == kStringType || type == kTokenType || type == kByteSequenceType)
      << "not a string-valued item type: " << static_cast<int>(type);
}

// The text must be a non-null, zero-terminated string and is read up to the first zero byte. Byte
// sequences that contain zero bytes need the std::string constructor.
Item::Item(const char* value, ItemType type) : Item(std::string(value), type) {}

Item::Item(const Item&) = default;
Item::Item(Item&&) noexcept = default;
Item& Item::operator=(const Item&) = default;
Item& Item::operator=(Item&&) noexcept = default;
Item::~Item() = default;

int64_t Item::GetInteger() const {
  CHECK(is_integer());
  return std::get<int64_t>(value_);
}

double Item::GetDecimal() const {
  CHECK(is_decimal());
  return std::get<double>(value_);
}

bool Item::GetBoolean() const {
  CHECK(is_boolean());
  return std::get<bool>(value_);
}

const std::string& Item::GetString() const {
  CHECK(is_string() || is_token() || is_byte_sequence());
  return std::get<std::string>(value_);
}

std::string Item::take_string() && {
  CHECK(is_string() || is_token() || is_byte_sequence());
  return std::move(std::get<std::string>(value_));
}

// The tags must be compared as well as the values: the string "a" and the token a store equal text
// but are different items.
bool operator==(const Item& a, const Item& b) {
  return a.type_ == b.type_ && a.value_ == b.value_;
}

// ParameterizedItem

ParameterizedItem::ParameterizedItem() = default;
ParameterizedItem::ParameterizedItem(Item item, Parameters params)
    : item(std::move(item)), params(std::move(params)) {}
ParameterizedItem::ParameterizedItem(const ParameterizedItem&) = default;
ParameterizedItem::ParameterizedItem(ParameterizedItem&&) noexcept = default;
ParameterizedItem& ParameterizedItem::operator=(const ParameterizedItem&) = default;
ParameterizedItem& ParameterizedItem::operator=(ParameterizedItem&&) noexcept = default;
ParameterizedItem::~ParameterizedItem() = default;

// ParameterizedMember

ParameterizedMember::ParameterizedMember() = default;

ParameterizedMember::ParameterizedMember(Item item, Parameters params)
    : member_is_inner_list(false), params(std::move(params)) {
  member.emplace_back(std::move(item), Parameters());
}

ParameterizedMember::ParameterizedMember(std::vector<ParameterizedItem> inner_list,
                                         Parameters params)
    : ParameterizedMember(std::move(inner_list), true, std::move(params)) {}

ParameterizedMember::ParameterizedMember(std::vector<ParameterizedItem> member,
                                         bool member_is_inner_list,
                                         Parameters params)
    : member(std::move(member)),
      member_is_inner_list(member_is_inner_list),
      params(std::move(params)) {}

ParameterizedMember::ParameterizedMember(const ParameterizedMember&) = default;
// Being noexcept lets a growing vector of members move them instead of copying their nested
// vectors.
ParameterizedMember::ParameterizedMember(ParameterizedMember&&) noexcept = default;
ParameterizedMember& ParameterizedMember::operator=(const ParameterizedMember&) = default;
ParameterizedMember& ParameterizedMember::operator=(ParameterizedMember&&) noexcept = default;
ParameterizedMember::~ParameterizedMember() = default;

// Dictionary

Dictionary::Dictionary() = default;

Dictionary::Dictionary(std::vector<value_type> members) : members_(std::move(members)) {
  MergeRepeatedKeys(members_);
}

Dictionary::Dictionary(const Dictionary&) = default;
Dictionary::Dictionary(Dictionary&&) noexcept = default;
Dictionary& Dictionary::operator=(const Dictionary&) = default;
Dictionary& Dictionary::operator=(Dictionary&&) noexcept = default;
Dictionary::~Dictionary() = default;

ParameterizedMember& Dictionary::operator[](size_t index) {
  CHECK(index < members_.size());
  return members_[index].second;
}

const ParameterizedMember& Dictionary::operator[](size_t index) const {
  CHECK(index < members_.size());
  return members_[index].second;
}

// Appending may reallocate the storage, so references and iterators obtained earlier must not be
// used after a call with a new key. The new member is empty and cannot be serialized until it is
// given an item or made an inner list.
ParameterizedMember& Dictionary::operator[](std::string_view key) {
  auto it = find(key);
  if (it != members_.end())
    return it->second;
  members_.emplace_back(std::string(key), ParameterizedMember());
  return members_.back().second;
}

const ParameterizedMember& Dictionary::at(std::string_view key) const {
  auto it = find(key);
  CHECK(it != members_.end()) << "no dictionary member " << key;
  return it->second;
}

// A linear scan, since members are kept in order without an index. Returns end() when the key is
// absent.
Dictionary::iterator Dictionary::find(std::string_view key) {
  auto it = members_.begin();
  while (it != members_.end() && it->first != key)
    ++it;
  return it;
}

Dictionary::const_iterator Dictionary::find(std::string_view key) const {
  auto it = members_.begin();
  while (it != members_.end() && it->first != key)
    ++it;
  return it;
}

bool Dictionary::contains(std::string_view key) const {
  return find(key) != members_.end();
}

// Parsing

std::optional<ParameterizedItem> ParseItem(std::string_view str) {
  return Parser(str).Whole(&Parser::ParseParameterizedItem);
}

std::optional<Item> ParseBareItem(std::string_view str) {
  // Parameters are not parsed here, so "a;b" stops at the ';' and Whole rejects the rest.
  return Parser(str).Whole(&Parser::ParseBareItemValue);
}

std::optional<List> ParseList(std::string_view str) {
  return Parser(str).Whole(&Parser::ParseListBody);
}

std::optional<Dictionary> ParseDictionary(std::string_view str) {
  return Parser(str).Whole(&Parser::ParseDictionaryBody);
}

// Serialization

std::optional<std::string> SerializeBareItem(const Item& value) {
  std::string out;
  if (!AppendBareItem(value, &out))
    return std::nullopt;
  return out;
}

std::optional<std::string> SerializeItem(const Item& value) {
  return SerializeBareItem(value);
}

std::optional<std::string> SerializeItem(const ParameterizedItem& value) {
  std::string out;
  if (!AppendParameterizedItem(value, &out))
    return std::nullopt;
  return out;
}

std::optional<std::string> SerializeList(const List& value) {
  std::string out;
  // An empty list gives an empty string, which is a success and distinct from the empty optional
  // of a failure.
  for (size_t i = 0; i < value.size(); ++i) {
    if (i > 0)
      out.append(", ");
    if (!AppendMember(value[i], &out))
      return std::nullopt;
  }
  return out;
}

std::optional<std::string> SerializeDictionary(const Dictionary& value) {
  std::string out;
  bool first = true;
  for (const auto& [key, member] : value) {
    if (!first)
      out.append(", ");
    first = false;
    if (!AppendKey(key, &out))
      return std::nullopt;
    // The form test comes first in the chain because front() may not be called on an empty vector.
    // A single true is written as its key and parameters only, so a member true with q=1 under key
    // a becomes "a;q=1".
    const bool bare_true = !member.member_is_inner_list && IsWellFormedSingleItem(member) &&
                           member.member.front().item.is_boolean() &&
                           member.member.front().item.GetBoolean();
    if (bare_true) {
      if (!AppendParameters(member.params, &out))
        return std::nullopt;
      continue;
    }
    out.push_back('=');
    if (!AppendMember(member, &out))
      return std::nullopt;
  }
  return out;
}

}  // namespace structured_headers
}  // namespace ondrel
