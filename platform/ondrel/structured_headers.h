#ifndef ONDREL_STRUCTURED_HEADERS_H_
#define ONDREL_STRUCTURED_HEADERS_H_

// Structured field values for HTTP: the typed values of structured header
// fields (items, lists and dictionaries with parameters), their parser and
// their serializer.
//
// Parsing follows the field grammar strictly: bytes outside ASCII, HTAB
// outside the places where optional whitespace is allowed, numbers with too
// many digits and trailing text all make a parse fail. Serialization refuses
// values that have no text form (the null item, integers beyond 15 digits,
// decimals beyond 12 integer digits after rounding, strings with
// non-printable characters, malformed tokens and keys).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ondrel {
namespace structured_headers {

// Largest magnitude of an integer item.
inline constexpr int64_t kMaxInteger = 999'999'999'999'999;

// One bare value.
class Item {
 public:
  // The numbers are part of the interface: the wire form of an item uses
  // them as its tag.
  enum ItemType {
    kNullType = 0,
    kIntegerType = 1,
    kDecimalType = 2,
    kStringType = 3,
    kTokenType = 4,
    kByteSequenceType = 5,
    kBooleanType = 6,
  };

  // A null item: no value, cannot be serialized.
  Item();
  Item(int64_t value);
  Item(int32_t value);
  Item(double value);
  Item(bool value);
  // A string, token or byte sequence; any other `type` is a fatal error.
  Item(std::string value, ItemType type = kStringType);  // NOLINT
  // Keeps string literals from binding to the bool constructor.
  Item(const char* value, ItemType type = kStringType);  // NOLINT

  Item(const Item&);
  Item(Item&&) noexcept;
  Item& operator=(const Item&);
  Item& operator=(Item&&) noexcept;
  ~Item();

  ItemType Type() const { return type_; }
  bool is_null() const { return type_ == kNullType; }
  bool is_integer() const { return type_ == kIntegerType; }
  bool is_decimal() const { return type_ == kDecimalType; }
  bool is_string() const { return type_ == kStringType; }
  bool is_token() const { return type_ == kTokenType; }
  bool is_byte_sequence() const { return type_ == kByteSequenceType; }
  bool is_boolean() const { return type_ == kBooleanType; }

  // Each accessor is a fatal error on an item of another type. GetString
  // and take_string serve strings, tokens and byte sequences (the decoded
  // bytes).
  int64_t GetInteger() const;
  double GetDecimal() const;
  bool GetBoolean() const;
  const std::string& GetString() const;
  // Moves the text out; the item keeps its type with an empty text.
  std::string take_string() &&;

  friend bool operator==(const Item& a, const Item& b);

 private:
  ItemType type_ = kNullType;
  std::variant<std::monostate, int64_t, double, std::string, bool> value_;
};

// Ordered (name, value) pairs. Names are unique in parsed values: a repeated
// name overwrites the earlier value in its place.
using Parameters = std::vector<std::pair<std::string, Item>>;

struct ParameterizedItem {
  ParameterizedItem();
  ParameterizedItem(Item item, Parameters params);
  ParameterizedItem(const ParameterizedItem&);
  ParameterizedItem(ParameterizedItem&&) noexcept;
  ParameterizedItem& operator=(const ParameterizedItem&);
  ParameterizedItem& operator=(ParameterizedItem&&) noexcept;
  ~ParameterizedItem();

  friend bool operator==(const ParameterizedItem&, const ParameterizedItem&) = default;

  Item item;
  Parameters params;
};

// A member of a list or dictionary: one item or an inner list, with the
// parameters of the member. For a single item, `member` holds exactly one
// entry with no parameters of its own and the item's parameters are
// `params`; for an inner list, each entry carries its own parameters and
// `params` belongs to the inner list as a whole.
struct ParameterizedMember {
  ParameterizedMember();
  // A single item.
  ParameterizedMember(Item item, Parameters params);
  // An inner list.
  ParameterizedMember(std::vector<ParameterizedItem> inner_list, Parameters params);
  ParameterizedMember(std::vector<ParameterizedItem> member,
                      bool member_is_inner_list,
                      Parameters params);
  ParameterizedMember(const ParameterizedMember&);
  ParameterizedMember(ParameterizedMember&&) noexcept;
  ParameterizedMember& operator=(const ParameterizedMember&);
  ParameterizedMember& operator=(ParameterizedMember&&) noexcept;
  ~ParameterizedMember();

  friend bool operator==(const ParameterizedMember&, const ParameterizedMember&) = default;

  std::vector<ParameterizedItem> member;
  bool member_is_inner_list = false;
  Parameters params;
};

using List = std::vector<ParameterizedMember>;

// Ordered map from key to member. Keys are unique: setting an existing key
// replaces its value and keeps its position.
class Dictionary {
 public:
  using value_type = std::pair<std::string, ParameterizedMember>;
  using iterator = std::vector<value_type>::iterator;
  using const_iterator = std::vector<value_type>::const_iterator;

  Dictionary();
  // Later duplicates overwrite earlier ones in place.
  explicit Dictionary(std::vector<value_type> members);
  Dictionary(const Dictionary&);
  Dictionary(Dictionary&&) noexcept;
  Dictionary& operator=(const Dictionary&);
  Dictionary& operator=(Dictionary&&) noexcept;
  ~Dictionary();

  iterator begin() { return members_.begin(); }
  iterator end() { return members_.end(); }
  const_iterator begin() const { return members_.begin(); }
  const_iterator end() const { return members_.end(); }
  size_t size() const { return members_.size(); }
  bool empty() const { return members_.empty(); }
  void clear() { members_.clear(); }

  // By position; out of range is a fatal error.
  ParameterizedMember& operator[](size_t index);
  const ParameterizedMember& operator[](size_t index) const;
  // By key; appends a default member when the key is absent.
  ParameterizedMember& operator[](std::string_view key);
  // By key; an absent key is a fatal error.
  const ParameterizedMember& at(std::string_view key) const;

  iterator find(std::string_view key);
  const_iterator find(std::string_view key) const;
  bool contains(std::string_view key) const;

  friend bool operator==(const Dictionary&, const Dictionary&) = default;

 private:
  std::vector<value_type> members_;
};

// Parsers of whole field values. Leading and trailing SP are ignored; any
// other text that the grammar does not take makes the result empty.
std::optional<ParameterizedItem> ParseItem(std::string_view str);
// An item without parameters.
std::optional<Item> ParseBareItem(std::string_view str);
// The empty text is the empty list.
std::optional<List> ParseList(std::string_view str);
// The empty text is the empty dictionary.
std::optional<Dictionary> ParseDictionary(std::string_view str);

// Serializers; empty when a value (or any key) has no text form.
std::optional<std::string> SerializeBareItem(const Item& value);
std::optional<std::string> SerializeItem(const Item& value);
std::optional<std::string> SerializeItem(const ParameterizedItem& value);
std::optional<std::string> SerializeList(const List& value);
std::optional<std::string> SerializeDictionary(const Dictionary& value);

}  // namespace structured_headers
}  // namespace ondrel

#endif  // ONDREL_STRUCTURED_HEADERS_H_
