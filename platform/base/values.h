#ifndef BASE_VALUES_H_
#define BASE_VALUES_H_

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <iosfwd>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/base_export.h"
#include "base/compiler_specific.h"

namespace base {

class Value;

namespace internal {
class JSONParser;

// Starts loading the memory that `value` owns apart from itself (its
// string, list or dictionary storage) into the cache, for code about to walk
// a tree. Changes nothing.
ALWAYS_INLINE void PrefetchValueStorage(const Value& value);
}  // namespace internal

// A JSON-like value: none (null), a boolean, a 32-bit integer, a double, a
// UTF-8 string, a binary blob, a dictionary (`Value::Dict`) or a list
// (`Value::List`). Values are move-only; Clone() makes a deep copy.
//
// The typed getters `GetX()` CHECK that the value holds that type;
// `GetIfX()` returns an empty optional or a null pointer instead.
// GetDouble()/GetIfDouble() also accept an integer, which they convert.
class BASE_EXPORT Value {
 public:
  using BlobStorage = std::vector<uint8_t>;

  // The order of the types is the order of the alternatives of `data_` and
  // the order used by operator<.
  enum class Type : unsigned char {
    NONE = 0,
    BOOLEAN,
    INTEGER,
    DOUBLE,
    STRING,
    BINARY,
    DICT,
    LIST,
  };

  class Dict;
  class List;

  // A dictionary from string keys to values. Keys are unique and kept in
  // ascending byte order; iteration visits them in that order and yields
  // `(const std::string& key, Value& value)` pairs. Values never move once
  // stored, so a `Value*` returned by Set() or Find() stays valid until that
  // key is removed or overwritten, whatever else is inserted.
  //
  // A dotted path ("a.b.c") walks nested dictionaries: every component but
  // the last must name a dictionary. Keys that contain dots cannot be reached
  // by a dotted path; use Find() for them.
  class BASE_EXPORT Dict {
   private:
    // The keys in order, each with its value. Entries and values share one
    // block per dictionary, values in key order when the dictionary is built
    // whole (parsed or cloned). When the entries outgrow their block they
    // move to a larger one; the values stay where they are, and the old
    // block lives on until the dictionary dies. A removed value's slot is
    // reused.
    using Entry = std::pair<std::string, Value*>;
    struct Block;

   public:
    template <bool kConst>
    class Iterator {
     public:
      using ValueRef = std::conditional_t<kConst, const Value&, Value&>;
      using reference = std::pair<const std::string&, ValueRef>;
      using value_type = reference;
      using difference_type = std::ptrdiff_t;
      using iterator_category = std::bidirectional_iterator_tag;
      // operator-> hands out a pointer into this holder.
      class pointer {
       public:
        explicit pointer(reference ref) : ref_(ref) {}
        const reference* operator->() const { return &ref_; }

       private:
        reference ref_;
      };

      Iterator() = default;

      // A mutable iterator converts to a const one.
      template <bool kOtherConst, typename = std::enable_if_t<kConst && !kOtherConst>>
      Iterator(const Iterator<kOtherConst>& other)
          : it_(other.it_) {}

      reference operator*() const { return reference(it_->first, *it_->second); }
      pointer operator->() const { return pointer(**this); }

      Iterator& operator++() {
        ++it_;
        return *this;
      }
      Iterator operator++(int) {
        Iterator tmp = *this;
        ++it_;
        return tmp;
      }
      Iterator& operator--() {
        --it_;
        return *this;
      }
      Iterator operator--(int) {
        Iterator tmp = *this;
        --it_;
        return tmp;
      }

      friend bool operator==(const Iterator& a, const Iterator& b) { return a.it_ == b.it_; }

     private:
      friend class Dict;
      template <bool>
      friend class Iterator;
      using Base = std::conditional_t<kConst, const Entry*, Entry*>;
      explicit Iterator(Base it) : it_(it) {}
      Base it_{};
    };

    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    Dict();
    Dict(Dict&& other) noexcept
        : entries_(std::exchange(other.entries_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    Dict& operator=(Dict&&) noexcept;
    Dict(const Dict&) = delete;
    Dict& operator=(const Dict&) = delete;
    ~Dict();

    Dict Clone() const;

    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    void clear();

    iterator begin() { return iterator(entries_); }
    iterator end() { return iterator(entries_ + size_); }
    const_iterator begin() const { return const_iterator(entries_); }
    const_iterator end() const { return const_iterator(entries_ + size_); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    bool contains(std::string_view key) const;
    iterator find(std::string_view key);
    const_iterator find(std::string_view key) const;
    // Removes the entry at `pos` and returns the iterator after it.
    iterator erase(const_iterator pos);

    // The value under `key`, or null.
    Value* Find(std::string_view key);
    const Value* Find(std::string_view key) const;

    // Typed lookups: empty when the key is absent or holds another type.
    // FindDouble() also converts an integer.
    std::optional<bool> FindBool(std::string_view key) const;
    std::optional<int> FindInt(std::string_view key) const;
    std::optional<double> FindDouble(std::string_view key) const;
    const std::string* FindString(std::string_view key) const;
    std::string* FindString(std::string_view key);
    const BlobStorage* FindBlob(std::string_view key) const;
    BlobStorage* FindBlob(std::string_view key);
    const Dict* FindDict(std::string_view key) const;
    Dict* FindDict(std::string_view key);
    const List* FindList(std::string_view key) const;
    List* FindList(std::string_view key);

    // Stores `value` under `key`, replacing any previous value, and returns
    // the stored value. `value` is anything a Value can be constructed from.
    template <typename T>
    Value* Set(std::string_view key, T&& value) & {
      return SetValue(key, Value(std::forward<T>(value)));
    }
    // Chaining form: `Value::Dict().Set("a", 1).Set("b", "x")`.
    template <typename T>
    Dict&& Set(std::string_view key, T&& value) && {
      SetValue(key, Value(std::forward<T>(value)));
      return std::move(*this);
    }

    // Removes `key`; false when it was absent.
    bool Remove(std::string_view key);
    // Removes `key` and returns its value; empty when it was absent.
    std::optional<Value> Extract(std::string_view key);

    // Moves every entry of `dict` into this one. Where both hold a
    // dictionary under the same key the two are merged recursively;
    // otherwise the entry of `dict` replaces this one's.
    void Merge(Dict dict);

    // Dotted-path lookups; null or empty when any component is missing or
    // is not a dictionary, or when the last value has another type.
    const Value* FindByDottedPath(std::string_view path) const;
    Value* FindByDottedPath(std::string_view path);
    std::optional<bool> FindBoolByDottedPath(std::string_view path) const;
    std::optional<int> FindIntByDottedPath(std::string_view path) const;
    std::optional<double> FindDoubleByDottedPath(std::string_view path) const;
    const std::string* FindStringByDottedPath(std::string_view path) const;
    std::string* FindStringByDottedPath(std::string_view path);
    const BlobStorage* FindBlobByDottedPath(std::string_view path) const;
    const Dict* FindDictByDottedPath(std::string_view path) const;
    Dict* FindDictByDottedPath(std::string_view path);
    const List* FindListByDottedPath(std::string_view path) const;
    List* FindListByDottedPath(std::string_view path);

    // Stores `value` at `path`, creating missing intermediate dictionaries.
    // Fails (returns null, changes nothing) when an intermediate component
    // exists and is not a dictionary: existing data is never replaced by a
    // dictionary implicitly.
    template <typename T>
    Value* SetByDottedPath(std::string_view path, T&& value) & {
      return SetValueByDottedPath(path, Value(std::forward<T>(value)));
    }
    template <typename T>
    Dict&& SetByDottedPath(std::string_view path, T&& value) && {
      SetValueByDottedPath(path, Value(std::forward<T>(value)));
      return std::move(*this);
    }

    // Removes the value at `path`; false when there was none. Intermediate
    // dictionaries are kept, even when left empty.
    bool RemoveByDottedPath(std::string_view path);
    std::optional<Value> ExtractByDottedPath(std::string_view path);

    // Pretty-printed JSON-like text, for logs and test failures.
    std::string DebugString() const;

    friend bool operator==(const Dict& lhs, const Dict& rhs);
    friend bool operator<(const Dict& lhs, const Dict& rhs);
    friend bool operator>(const Dict& lhs, const Dict& rhs) { return rhs < lhs; }
    friend bool operator<=(const Dict& lhs, const Dict& rhs) { return !(rhs < lhs); }
    friend bool operator>=(const Dict& lhs, const Dict& rhs) { return !(lhs < rhs); }

   private:
    friend class Value;
    friend class internal::JSONParser;
    friend void internal::PrefetchValueStorage(const Value& value);

    // An entry handed to the parser's constructor (defined below Value).
    struct PendingEntry;

    // Moves the entries of [first, last) in, in any order; where a key
    // repeats, the last entry wins.
    Dict(PendingEntry* first, PendingEntry* last);

    Block* block() const;
    // Makes room for `capacity` entries; `capacity` exceeds size().
    void Reserve(size_t capacity);
    // Raw storage for one value; ReleaseSlot() destroys a value and frees
    // its slot for reuse.
    Value* NewSlot();
    void ReleaseSlot(Value* value);
    // Removes the entry at `pos`, destroying its value.
    Entry* EraseEntry(Entry* pos);
    // Destroys every entry and value and frees the blocks; needs entries_.
    void Destroy();

    Value* SetValue(std::string_view key, Value&& value);
    Value* SetValueByDottedPath(std::string_view path, Value&& value);
    Entry* LowerBound(std::string_view key);
    const Entry* LowerBound(std::string_view key) const;

    // The entries, inside the newest block; null until the first entry.
    Entry* entries_ = nullptr;
    uint32_t size_ = 0;
    uint32_t capacity_ = 0;
  };

  // A sequence of values.
  class BASE_EXPORT List {
   private:
    using Storage = std::vector<Value>;

   public:
    using value_type = Value;
    using iterator = Storage::iterator;
    using const_iterator = Storage::const_iterator;
    using reverse_iterator = Storage::reverse_iterator;
    using const_reverse_iterator = Storage::const_reverse_iterator;

    List();
    List(List&&) noexcept = default;
    List& operator=(List&&) noexcept;
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    ~List();

    List Clone() const;

    bool empty() const { return storage_.empty(); }
    size_t size() const { return storage_.size(); }
    void clear();
    void reserve(size_t capacity);

    iterator begin() { return storage_.begin(); }
    iterator end() { return storage_.end(); }
    const_iterator begin() const { return storage_.begin(); }
    const_iterator end() const { return storage_.end(); }
    const_iterator cbegin() const { return storage_.cbegin(); }
    const_iterator cend() const { return storage_.cend(); }
    reverse_iterator rbegin();
    reverse_iterator rend();
    const_reverse_iterator rbegin() const;
    const_reverse_iterator rend() const;

    // CHECK that the list is not empty / that `index` is in range.
    Value& front();
    const Value& front() const;
    Value& back();
    const Value& back() const;
    Value& operator[](size_t index);
    const Value& operator[](size_t index) const;

    bool contains(const Value& value) const;
    bool contains(bool value) const;
    bool contains(int value) const;
    bool contains(double value) const;
    bool contains(std::string_view value) const;
    bool contains(const char* value) const;

    iterator erase(const_iterator pos);
    iterator erase(const_iterator first, const_iterator last);
    // Removes every element equal to `value`; returns how many went.
    size_t EraseValue(const Value& value);
    // Removes every element for which `pred(const Value&)` holds.
    template <typename Predicate>
    size_t EraseIf(Predicate pred) {
      const size_t old_size = storage_.size();
      storage_.erase(std::remove_if(storage_.begin(), storage_.end(),
                                    [&pred](const Value& v) { return pred(v); }),
                     storage_.end());
      return old_size - storage_.size();
    }

    // Appends a value made from `value`.
    template <typename T>
    void Append(T&& value) & {
      AppendValue(Value(std::forward<T>(value)));
    }
    // Chaining form: `Value::List().Append(1).Append("x")`.
    template <typename T>
    List&& Append(T&& value) && {
      AppendValue(Value(std::forward<T>(value)));
      return std::move(*this);
    }

    // Inserts `value` before `pos`; returns an iterator to it.
    iterator Insert(const_iterator pos, Value&& value);

    std::string DebugString() const;

    friend bool operator==(const List& lhs, const List& rhs);
    friend bool operator<(const List& lhs, const List& rhs);
    friend bool operator>(const List& lhs, const List& rhs) { return rhs < lhs; }
    friend bool operator<=(const List& lhs, const List& rhs) { return !(rhs < lhs); }
    friend bool operator>=(const List& lhs, const List& rhs) { return !(lhs < rhs); }

   private:
    friend class internal::JSONParser;
    friend void internal::PrefetchValueStorage(const Value& value);

    explicit List(Storage storage);
    void AppendValue(Value&& value);

    Storage storage_;
  };

  // A none value.
  Value() noexcept = default;
  // The default value of `type`: false, 0, 0.0, "" or an empty container.
  explicit Value(Type type);
  explicit Value(bool value) : data_(std::in_place_type<bool>, value) {}
  explicit Value(int value) : data_(std::in_place_type<int>, value) {}
  // Any double, non-finite ones included (those cannot be written as JSON).
  explicit Value(double value) : data_(std::in_place_type<double>, value) {}
  explicit Value(const char* value);
  explicit Value(std::string_view value);
  explicit Value(std::string&& value) noexcept
      : data_(std::in_place_type<std::string>, std::move(value)) {}
  explicit Value(const std::string& value);
  explicit Value(BlobStorage&& value) noexcept;
  explicit Value(const BlobStorage& value);
  explicit Value(Dict&& value) noexcept : data_(std::in_place_type<Dict>, std::move(value)) {}
  explicit Value(List&& value) noexcept : data_(std::in_place_type<List>, std::move(value)) {}
  // No implicit pointer-to-bool conversion.
  template <typename T>
  explicit Value(const T*) = delete;

  // Inline, with the constructors above: the parser and containers move
  // values constantly.
  Value(Value&&) noexcept = default;
  Value& operator=(Value&&) noexcept;
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;
  ~Value() = default;

  // "null", "boolean", "integer", "double", "string", "binary",
  // "dictionary" or "list".
  static const char* TypeToString(Type type);

  Value Clone() const;

  Type type() const { return static_cast<Type>(data_.index()); }
  bool is_none() const { return type() == Type::NONE; }
  bool is_bool() const { return type() == Type::BOOLEAN; }
  bool is_int() const { return type() == Type::INTEGER; }
  bool is_double() const { return type() == Type::DOUBLE; }
  bool is_string() const { return type() == Type::STRING; }
  bool is_blob() const { return type() == Type::BINARY; }
  bool is_dict() const { return type() == Type::DICT; }
  bool is_list() const { return type() == Type::LIST; }

  std::optional<bool> GetIfBool() const {
    if (const bool* b = std::get_if<bool>(&data_))
      return *b;
    return std::nullopt;
  }
  std::optional<int> GetIfInt() const {
    if (const int* i = std::get_if<int>(&data_))
      return *i;
    return std::nullopt;
  }
  // An integer converts; any other type gives none.
  std::optional<double> GetIfDouble() const {
    if (const double* d = std::get_if<double>(&data_))
      return *d;
    if (const int* i = std::get_if<int>(&data_))
      return static_cast<double>(*i);
    return std::nullopt;
  }
  const std::string* GetIfString() const { return std::get_if<std::string>(&data_); }
  std::string* GetIfString() { return std::get_if<std::string>(&data_); }
  const BlobStorage* GetIfBlob() const { return std::get_if<BlobStorage>(&data_); }
  BlobStorage* GetIfBlob() { return std::get_if<BlobStorage>(&data_); }
  const Dict* GetIfDict() const { return std::get_if<Dict>(&data_); }
  Dict* GetIfDict() { return std::get_if<Dict>(&data_); }
  const List* GetIfList() const { return std::get_if<List>(&data_); }
  List* GetIfList() { return std::get_if<List>(&data_); }

  bool GetBool() const;
  int GetInt() const;
  double GetDouble() const;
  const std::string& GetString() const;
  std::string& GetString();
  const BlobStorage& GetBlob() const;
  BlobStorage& GetBlob();
  const Dict& GetDict() const;
  Dict& GetDict();
  const List& GetList() const;
  List& GetList();

  // Move the payload out (CHECK on the wrong type); the value keeps its
  // type with an empty payload.
  std::string TakeString() &&;
  BlobStorage TakeBlob() &&;
  Dict TakeDict() &&;
  List TakeList() &&;

  // Pretty-printed JSON-like text, for logs and test failures. Unlike the
  // JSON writer it never fails: binary values print as "<binary: N bytes>"
  // strings and non-finite doubles as "NaN", "Infinity" or "-Infinity"
  // strings.
  std::string DebugString() const;

  // Values of different types are unequal (the integer 1 is not the double
  // 1.0). Ordering is by type first, then by content.
  friend bool operator==(const Value& lhs, const Value& rhs);
  friend bool operator<(const Value& lhs, const Value& rhs);
  friend bool operator>(const Value& lhs, const Value& rhs) { return rhs < lhs; }
  friend bool operator<=(const Value& lhs, const Value& rhs) { return !(rhs < lhs); }
  friend bool operator>=(const Value& lhs, const Value& rhs) { return !(lhs < rhs); }

 private:
  friend void internal::PrefetchValueStorage(const Value& value);
  // Reads strings straight into their value.
  friend class internal::JSONParser;

  std::variant<std::monostate, bool, int, double, std::string, BlobStorage, Dict, List> data_;
};

// An entry handed to the dictionary's constructor: its key's text, which
// the parser keeps alive until the dictionary is built, and its value.
struct Value::Dict::PendingEntry {
  std::string_view key;
  Value value;
};

namespace internal {

// Always inlined: an out-of-line copy, having no visible effect, may have its
// calls dropped.
ALWAYS_INLINE void PrefetchValueStorage(const Value& value) {
  if (const Value::Dict* dict = std::get_if<Value::Dict>(&value.data_)) {
    if (dict->entries_) {
      // The first entries and, past the block's entries, the first values.
      constexpr size_t kCacheLine = 64;
      constexpr size_t kMaxBytes = 4 * kCacheLine;
      const char* entries = reinterpret_cast<const char*>(dict->entries_);
      const char* values = reinterpret_cast<const char*>(dict->entries_ + dict->capacity_);
      const size_t bytes = std::min(dict->size_ * sizeof(Value::Dict::Entry), kMaxBytes);
      for (size_t offset = 0; offset < bytes; offset += kCacheLine) {
        __builtin_prefetch(entries + offset);
        __builtin_prefetch(values + offset);
      }
    }
  } else if (const Value::List* list = std::get_if<Value::List>(&value.data_)) {
    if (!list->storage_.empty())
      __builtin_prefetch(list->storage_.data());
  } else if (const std::string* string = std::get_if<std::string>(&value.data_)) {
    __builtin_prefetch(string->data());
  }
}

}  // namespace internal

BASE_EXPORT std::ostream& operator<<(std::ostream& out, const Value& value);
BASE_EXPORT std::ostream& operator<<(std::ostream& out, const Value::Dict& dict);
BASE_EXPORT std::ostream& operator<<(std::ostream& out, const Value::List& list);
BASE_EXPORT std::ostream& operator<<(std::ostream& out, Value::Type type);

}  // namespace base

#endif  // BASE_VALUES_H_
