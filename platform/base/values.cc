#include "base/values.h"

#include <algorithm>
#include <ostream>

#include "base/check.h"
#include "base/json/json_writer.h"
#include "base/notreached.h"

namespace base {

namespace {

// Splits off the first component of a dotted path.
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view path) {
  const size_t dot = path.find('.');
  if (dot == std::string_view::npos)
    return {path, std::string_view()};
  return {path.substr(0, dot), path.substr(dot + 1)};
}

// Splits off the last component of a dotted path: {parent path, key}. The
// parent is empty (and `has_parent` false) for a single component.
struct ParentAndKey {
  std::string_view parent;
  std::string_view key;
  bool has_parent;
};

ParentAndKey SplitLast(std::string_view path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos)
    return {std::string_view(), path, false};
  return {path.substr(0, dot), path.substr(dot + 1), true};
}

}  // namespace

// ---------------------------------------------------------------------------
// Value

Value::Value() noexcept = default;

Value::Value(Type type) {
  switch (type) {
    case Type::NONE:
      return;
    case Type::BOOLEAN:
      data_.emplace<bool>(false);
      return;
    case Type::INTEGER:
      data_.emplace<int>(0);
      return;
    case Type::DOUBLE:
      data_.emplace<double>(0.0);
      return;
    case Type::STRING:
      data_.emplace<std::string>();
      return;
    case Type::BINARY:
      data_.emplace<BlobStorage>();
      return;
    case Type::DICT:
      data_.emplace<Dict>();
      return;
    case Type::LIST:
      data_.emplace<List>();
      return;
  }
  NOTREACHED();
}

Value::Value(bool value) : data_(std::in_place_type<bool>, value) {}
Value::Value(int value) : data_(std::in_place_type<int>, value) {}
Value::Value(double value) : data_(std::in_place_type<double>, value) {}
Value::Value(const char* value) : data_(std::in_place_type<std::string>, value) {}
Value::Value(std::string_view value) : data_(std::in_place_type<std::string>, value) {}
Value::Value(std::string&& value) noexcept
    : data_(std::in_place_type<std::string>, std::move(value)) {}
Value::Value(const std::string& value) : data_(std::in_place_type<std::string>, value) {}
Value::Value(BlobStorage&& value) noexcept
    : data_(std::in_place_type<BlobStorage>, std::move(value)) {}
Value::Value(const BlobStorage& value) : data_(std::in_place_type<BlobStorage>, value) {}
Value::Value(Dict&& value) noexcept : data_(std::in_place_type<Dict>, std::move(value)) {}
Value::Value(List&& value) noexcept : data_(std::in_place_type<List>, std::move(value)) {}

Value::Value(Value&&) noexcept = default;

Value& Value::operator=(Value&& other) noexcept {
  // `other` may live inside this value (`v = std::move(v.GetList()[0])`):
  // move it out before the old payload is destroyed. A scalar owns nothing
  // that `other` could be part of.
  if (type() <= Type::DOUBLE) {
    data_ = std::move(other.data_);
    return *this;
  }
  Value tmp(std::move(other));
  data_ = std::move(tmp.data_);
  return *this;
}

Value::~Value() = default;

// static
const char* Value::TypeToString(Type type) {
  switch (type) {
    case Type::NONE:
      return "null";
    case Type::BOOLEAN:
      return "boolean";
    case Type::INTEGER:
      return "integer";
    case Type::DOUBLE:
      return "double";
    case Type::STRING:
      return "string";
    case Type::BINARY:
      return "binary";
    case Type::DICT:
      return "dictionary";
    case Type::LIST:
      return "list";
  }
  return "unknown";
}

Value Value::Clone() const {
  switch (type()) {
    case Type::NONE:
      return Value();
    case Type::BOOLEAN:
      return Value(std::get<bool>(data_));
    case Type::INTEGER:
      return Value(std::get<int>(data_));
    case Type::DOUBLE:
      return Value(std::get<double>(data_));
    case Type::STRING:
      return Value(std::get<std::string>(data_));
    case Type::BINARY:
      return Value(std::get<BlobStorage>(data_));
    case Type::DICT:
      return Value(std::get<Dict>(data_).Clone());
    case Type::LIST:
      return Value(std::get<List>(data_).Clone());
  }
  NOTREACHED();
}

std::optional<bool> Value::GetIfBool() const {
  if (const bool* b = std::get_if<bool>(&data_))
    return *b;
  return std::nullopt;
}

std::optional<int> Value::GetIfInt() const {
  if (const int* i = std::get_if<int>(&data_))
    return *i;
  return std::nullopt;
}

std::optional<double> Value::GetIfDouble() const {
  if (const double* d = std::get_if<double>(&data_))
    return *d;
  if (const int* i = std::get_if<int>(&data_))
    return static_cast<double>(*i);
  return std::nullopt;
}

const std::string* Value::GetIfString() const {
  return std::get_if<std::string>(&data_);
}
std::string* Value::GetIfString() {
  return std::get_if<std::string>(&data_);
}
const Value::BlobStorage* Value::GetIfBlob() const {
  return std::get_if<BlobStorage>(&data_);
}
Value::BlobStorage* Value::GetIfBlob() {
  return std::get_if<BlobStorage>(&data_);
}
const Value::Dict* Value::GetIfDict() const {
  return std::get_if<Dict>(&data_);
}
Value::Dict* Value::GetIfDict() {
  return std::get_if<Dict>(&data_);
}
const Value::List* Value::GetIfList() const {
  return std::get_if<List>(&data_);
}
Value::List* Value::GetIfList() {
  return std::get_if<List>(&data_);
}

bool Value::GetBool() const {
  CHECK(is_bool()) << "Value is a " << TypeToString(type());
  return std::get<bool>(data_);
}

int Value::GetInt() const {
  CHECK(is_int()) << "Value is a " << TypeToString(type());
  return std::get<int>(data_);
}

double Value::GetDouble() const {
  std::optional<double> d = GetIfDouble();
  CHECK(d.has_value()) << "Value is a " << TypeToString(type());
  return *d;
}

const std::string& Value::GetString() const {
  CHECK(is_string()) << "Value is a " << TypeToString(type());
  return std::get<std::string>(data_);
}
std::string& Value::GetString() {
  CHECK(is_string()) << "Value is a " << TypeToString(type());
  return std::get<std::string>(data_);
}
const Value::BlobStorage& Value::GetBlob() const {
  CHECK(is_blob()) << "Value is a " << TypeToString(type());
  return std::get<BlobStorage>(data_);
}
Value::BlobStorage& Value::GetBlob() {
  CHECK(is_blob()) << "Value is a " << TypeToString(type());
  return std::get<BlobStorage>(data_);
}
const Value::Dict& Value::GetDict() const {
  CHECK(is_dict()) << "Value is a " << TypeToString(type());
  return std::get<Dict>(data_);
}
Value::Dict& Value::GetDict() {
  CHECK(is_dict()) << "Value is a " << TypeToString(type());
  return std::get<Dict>(data_);
}
const Value::List& Value::GetList() const {
  CHECK(is_list()) << "Value is a " << TypeToString(type());
  return std::get<List>(data_);
}
Value::List& Value::GetList() {
  CHECK(is_list()) << "Value is a " << TypeToString(type());
  return std::get<List>(data_);
}

std::string Value::TakeString() && {
  return std::move(GetString());
}
Value::BlobStorage Value::TakeBlob() && {
  return std::move(GetBlob());
}
Value::Dict Value::TakeDict() && {
  return std::move(GetDict());
}
Value::List Value::TakeList() && {
  return std::move(GetList());
}

std::string Value::DebugString() const {
  return internal::DebugStringForValue(*this);
}

bool operator==(const Value& lhs, const Value& rhs) {
  return lhs.data_ == rhs.data_;
}

bool operator<(const Value& lhs, const Value& rhs) {
  return lhs.data_ < rhs.data_;
}

// ---------------------------------------------------------------------------
// Value::Dict

Value::Dict::Dict() = default;
Value::Dict::Dict(Dict&&) noexcept = default;

Value::Dict& Value::Dict::operator=(Dict&& other) noexcept {
  // Take the entries before the old ones die: `other` may be one of them.
  Storage tmp = std::move(other.storage_);
  storage_.swap(tmp);
  return *this;
}

Value::Dict::~Dict() = default;

Value::Dict::Dict(Storage entries) : storage_(std::move(entries)) {
  auto less = [](const Storage::value_type& a, const Storage::value_type& b) {
    return a.first < b.first;
  };
  if (storage_.size() <= 16) {
    // Stable insertion sort: small dictionaries are the common case.
    for (size_t i = 1; i < storage_.size(); ++i) {
      for (size_t j = i; j > 0 && less(storage_[j], storage_[j - 1]); --j)
        std::swap(storage_[j], storage_[j - 1]);
    }
  } else if (!std::is_sorted(storage_.begin(), storage_.end(), less)) {
    std::stable_sort(storage_.begin(), storage_.end(), less);
  }
  // Keep the last entry of each run of equal keys.
  auto out = storage_.begin();
  for (auto it = storage_.begin(); it != storage_.end(); ++it) {
    auto next = std::next(it);
    if (next != storage_.end() && next->first == it->first)
      continue;
    if (out != it)
      *out = std::move(*it);
    ++out;
  }
  storage_.erase(out, storage_.end());
}

Value::Dict Value::Dict::Clone() const {
  Storage copy;
  copy.reserve(storage_.size());
  for (const auto& [key, value] : storage_)
    copy.emplace_back(key, std::make_unique<Value>(value->Clone()));
  Dict result;
  result.storage_ = std::move(copy);
  return result;
}

void Value::Dict::clear() {
  Storage tmp;
  storage_.swap(tmp);
}

Value::Dict::Storage::iterator Value::Dict::LowerBound(std::string_view key) {
  return std::lower_bound(
      storage_.begin(), storage_.end(), key,
      [](const Storage::value_type& entry, std::string_view k) { return entry.first < k; });
}

Value::Dict::Storage::const_iterator Value::Dict::LowerBound(std::string_view key) const {
  return std::lower_bound(
      storage_.begin(), storage_.end(), key,
      [](const Storage::value_type& entry, std::string_view k) { return entry.first < k; });
}

bool Value::Dict::contains(std::string_view key) const {
  return Find(key) != nullptr;
}

Value::Dict::iterator Value::Dict::find(std::string_view key) {
  auto it = LowerBound(key);
  if (it != storage_.end() && it->first == key)
    return iterator(it);
  return end();
}

Value::Dict::const_iterator Value::Dict::find(std::string_view key) const {
  auto it = LowerBound(key);
  if (it != storage_.end() && it->first == key)
    return const_iterator(it);
  return end();
}

Value::Dict::iterator Value::Dict::erase(const_iterator pos) {
  return iterator(storage_.erase(pos.it_));
}

Value* Value::Dict::Find(std::string_view key) {
  auto it = LowerBound(key);
  if (it != storage_.end() && it->first == key)
    return it->second.get();
  return nullptr;
}

const Value* Value::Dict::Find(std::string_view key) const {
  auto it = LowerBound(key);
  if (it != storage_.end() && it->first == key)
    return it->second.get();
  return nullptr;
}

std::optional<bool> Value::Dict::FindBool(std::string_view key) const {
  const Value* v = Find(key);
  return v ? v->GetIfBool() : std::nullopt;
}
std::optional<int> Value::Dict::FindInt(std::string_view key) const {
  const Value* v = Find(key);
  return v ? v->GetIfInt() : std::nullopt;
}
std::optional<double> Value::Dict::FindDouble(std::string_view key) const {
  const Value* v = Find(key);
  return v ? v->GetIfDouble() : std::nullopt;
}
const std::string* Value::Dict::FindString(std::string_view key) const {
  const Value* v = Find(key);
  return v ? v->GetIfString() : nullptr;
}
std::string* Value::Dict::FindString(std::string_view key) {
  Value* v = Find(key);
  return v ? v->GetIfString() : nullptr;
}
const Value::BlobStorage* Value::Dict::FindBlob(std::string_view key) const {
  const Value* v = Find(key);
  return v ? v->GetIfBlob() : nullptr;
}
Value::BlobStorage* Value::Dict::FindBlob(std::string_view key) {
  Value* v = Find(key);
  return v ? v->GetIfBlob() : nullptr;
}
const Value::Dict* Value::Dict::FindDict(std::string_view key) const {
  const Value* v = Find(key);
  return v ? v->GetIfDict() : nullptr;
}
Value::Dict* Value::Dict::FindDict(std::string_view key) {
  Value* v = Find(key);
  return v ? v->GetIfDict() : nullptr;
}
const Value::List* Value::Dict::FindList(std::string_view key) const {
  const Value* v = Find(key);
  return v ? v->GetIfList() : nullptr;
}
Value::List* Value::Dict::FindList(std::string_view key) {
  Value* v = Find(key);
  return v ? v->GetIfList() : nullptr;
}

Value* Value::Dict::SetValue(std::string_view key, Value&& value) {
  auto it = LowerBound(key);
  if (it != storage_.end() && it->first == key) {
    *it->second = std::move(value);
    return it->second.get();
  }
  it = storage_.emplace(it, std::string(key), std::make_unique<Value>(std::move(value)));
  return it->second.get();
}

bool Value::Dict::Remove(std::string_view key) {
  auto it = LowerBound(key);
  if (it == storage_.end() || it->first != key)
    return false;
  // Destroy the value after the entry is gone, in case its destructor
  // reaches back into this dictionary.
  std::unique_ptr<Value> doomed = std::move(it->second);
  storage_.erase(it);
  return true;
}

std::optional<Value> Value::Dict::Extract(std::string_view key) {
  auto it = LowerBound(key);
  if (it == storage_.end() || it->first != key)
    return std::nullopt;
  std::unique_ptr<Value> owned = std::move(it->second);
  storage_.erase(it);
  return std::move(*owned);
}

void Value::Dict::Merge(Dict dict) {
  for (auto& [key, value] : dict.storage_) {
    if (Dict* source = value->GetIfDict()) {
      if (Dict* target = FindDict(key)) {
        target->Merge(std::move(*source));
        continue;
      }
    }
    SetValue(key, std::move(*value));
  }
}

const Value* Value::Dict::FindByDottedPath(std::string_view path) const {
  const Dict* current = this;
  while (true) {
    auto [head, rest] = SplitFirst(path);
    const Value* v = current->Find(head);
    if (!v || rest.data() == nullptr)
      return v;
    current = v->GetIfDict();
    if (!current)
      return nullptr;
    path = rest;
  }
}

Value* Value::Dict::FindByDottedPath(std::string_view path) {
  return const_cast<Value*>(std::as_const(*this).FindByDottedPath(path));
}

std::optional<bool> Value::Dict::FindBoolByDottedPath(std::string_view path) const {
  const Value* v = FindByDottedPath(path);
  return v ? v->GetIfBool() : std::nullopt;
}
std::optional<int> Value::Dict::FindIntByDottedPath(std::string_view path) const {
  const Value* v = FindByDottedPath(path);
  return v ? v->GetIfInt() : std::nullopt;
}
std::optional<double> Value::Dict::FindDoubleByDottedPath(std::string_view path) const {
  const Value* v = FindByDottedPath(path);
  return v ? v->GetIfDouble() : std::nullopt;
}
const std::string* Value::Dict::FindStringByDottedPath(std::string_view path) const {
  const Value* v = FindByDottedPath(path);
  return v ? v->GetIfString() : nullptr;
}
std::string* Value::Dict::FindStringByDottedPath(std::string_view path) {
  Value* v = FindByDottedPath(path);
  return v ? v->GetIfString() : nullptr;
}
const Value::BlobStorage* Value::Dict::FindBlobByDottedPath(std::string_view path) const {
  const Value* v = FindByDottedPath(path);
  return v ? v->GetIfBlob() : nullptr;
}
const Value::Dict* Value::Dict::FindDictByDottedPath(std::string_view path) const {
  const Value* v = FindByDottedPath(path);
  return v ? v->GetIfDict() : nullptr;
}
Value::Dict* Value::Dict::FindDictByDottedPath(std::string_view path) {
  Value* v = FindByDottedPath(path);
  return v ? v->GetIfDict() : nullptr;
}
const Value::List* Value::Dict::FindListByDottedPath(std::string_view path) const {
  const Value* v = FindByDottedPath(path);
  return v ? v->GetIfList() : nullptr;
}
Value::List* Value::Dict::FindListByDottedPath(std::string_view path) {
  Value* v = FindByDottedPath(path);
  return v ? v->GetIfList() : nullptr;
}

Value* Value::Dict::SetValueByDottedPath(std::string_view path, Value&& value) {
  Dict* current = this;
  while (true) {
    auto [head, rest] = SplitFirst(path);
    if (rest.data() == nullptr)
      return current->SetValue(head, std::move(value));
    Value* next = current->Find(head);
    if (!next)
      next = current->SetValue(head, Value(Type::DICT));
    current = next->GetIfDict();
    if (!current)
      return nullptr;
    path = rest;
  }
}

bool Value::Dict::RemoveByDottedPath(std::string_view path) {
  return ExtractByDottedPath(path).has_value();
}

std::optional<Value> Value::Dict::ExtractByDottedPath(std::string_view path) {
  ParentAndKey split = SplitLast(path);
  Dict* parent = split.has_parent ? FindDictByDottedPath(split.parent) : this;
  if (!parent)
    return std::nullopt;
  return parent->Extract(split.key);
}

std::string Value::Dict::DebugString() const {
  return internal::DebugStringForDict(*this);
}

bool operator==(const Value::Dict& lhs, const Value::Dict& rhs) {
  return std::equal(lhs.storage_.begin(), lhs.storage_.end(), rhs.storage_.begin(),
                    rhs.storage_.end(), [](const auto& a, const auto& b) {
                      return a.first == b.first && *a.second == *b.second;
                    });
}

bool operator<(const Value::Dict& lhs, const Value::Dict& rhs) {
  return std::lexicographical_compare(
      lhs.storage_.begin(), lhs.storage_.end(), rhs.storage_.begin(), rhs.storage_.end(),
      [](const auto& a, const auto& b) {
        if (a.first != b.first)
          return a.first < b.first;
        return *a.second < *b.second;
      });
}

// ---------------------------------------------------------------------------
// Value::List

Value::List::List() = default;
Value::List::List(List&&) noexcept = default;

Value::List& Value::List::operator=(List&& other) noexcept {
  Storage tmp = std::move(other.storage_);
  storage_.swap(tmp);
  return *this;
}

Value::List::~List() = default;

Value::List::List(Storage storage) : storage_(std::move(storage)) {}

Value::List Value::List::Clone() const {
  Storage copy;
  copy.reserve(storage_.size());
  for (const Value& v : storage_)
    copy.push_back(v.Clone());
  return List(std::move(copy));
}

bool Value::List::empty() const {
  return storage_.empty();
}
size_t Value::List::size() const {
  return storage_.size();
}
void Value::List::clear() {
  Storage tmp;
  storage_.swap(tmp);
}
void Value::List::reserve(size_t capacity) {
  storage_.reserve(capacity);
}

Value::List::iterator Value::List::begin() {
  return storage_.begin();
}
Value::List::iterator Value::List::end() {
  return storage_.end();
}
Value::List::const_iterator Value::List::begin() const {
  return storage_.begin();
}
Value::List::const_iterator Value::List::end() const {
  return storage_.end();
}
Value::List::const_iterator Value::List::cbegin() const {
  return storage_.cbegin();
}
Value::List::const_iterator Value::List::cend() const {
  return storage_.cend();
}
Value::List::reverse_iterator Value::List::rbegin() {
  return storage_.rbegin();
}
Value::List::reverse_iterator Value::List::rend() {
  return storage_.rend();
}
Value::List::const_reverse_iterator Value::List::rbegin() const {
  return storage_.rbegin();
}
Value::List::const_reverse_iterator Value::List::rend() const {
  return storage_.rend();
}

Value& Value::List::front() {
  CHECK(!storage_.empty());
  return storage_.front();
}
const Value& Value::List::front() const {
  CHECK(!storage_.empty());
  return storage_.front();
}
Value& Value::List::back() {
  CHECK(!storage_.empty());
  return storage_.back();
}
const Value& Value::List::back() const {
  CHECK(!storage_.empty());
  return storage_.back();
}
Value& Value::List::operator[](size_t index) {
  CHECK(index < storage_.size()) << "index " << index << ", size " << storage_.size();
  return storage_[index];
}
const Value& Value::List::operator[](size_t index) const {
  CHECK(index < storage_.size()) << "index " << index << ", size " << storage_.size();
  return storage_[index];
}

bool Value::List::contains(const Value& value) const {
  return std::find(storage_.begin(), storage_.end(), value) != storage_.end();
}
bool Value::List::contains(bool value) const {
  return std::any_of(storage_.begin(), storage_.end(),
                     [value](const Value& v) { return v.GetIfBool() == value; });
}
bool Value::List::contains(int value) const {
  return std::any_of(storage_.begin(), storage_.end(),
                     [value](const Value& v) { return v.GetIfInt() == value; });
}
bool Value::List::contains(double value) const {
  return std::any_of(storage_.begin(), storage_.end(), [value](const Value& v) {
    return v.is_double() && v.GetDouble() == value;
  });
}
bool Value::List::contains(std::string_view value) const {
  return std::any_of(storage_.begin(), storage_.end(), [value](const Value& v) {
    const std::string* s = v.GetIfString();
    return s && *s == value;
  });
}
bool Value::List::contains(const char* value) const {
  return contains(std::string_view(value));
}

Value::List::iterator Value::List::erase(const_iterator pos) {
  return storage_.erase(pos);
}
Value::List::iterator Value::List::erase(const_iterator first, const_iterator last) {
  return storage_.erase(first, last);
}

size_t Value::List::EraseValue(const Value& value) {
  return EraseIf([&value](const Value& v) { return v == value; });
}

void Value::List::AppendValue(Value&& value) {
  storage_.push_back(std::move(value));
}

Value::List::iterator Value::List::Insert(const_iterator pos, Value&& value) {
  return storage_.insert(pos, std::move(value));
}

std::string Value::List::DebugString() const {
  return internal::DebugStringForList(*this);
}

bool operator==(const Value::List& lhs, const Value::List& rhs) {
  return lhs.storage_ == rhs.storage_;
}

bool operator<(const Value::List& lhs, const Value::List& rhs) {
  return lhs.storage_ < rhs.storage_;
}

// ---------------------------------------------------------------------------

std::ostream& operator<<(std::ostream& out, const Value& value) {
  return out << value.DebugString();
}
std::ostream& operator<<(std::ostream& out, const Value::Dict& dict) {
  return out << dict.DebugString();
}
std::ostream& operator<<(std::ostream& out, const Value::List& list) {
  return out << list.DebugString();
}
std::ostream& operator<<(std::ostream& out, Value::Type type) {
  return out << Value::TypeToString(type);
}

}  // namespace base
