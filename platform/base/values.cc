/*
 * Implements Value, a variant over null, scalars, strings, blobs, dictionaries and lists, together
 * with its two containers. Dict keeps an array of entries sorted by key, each pointing at a value
 * in a slot of a block; lookups are binary searches, and inserting or erasing shifts entries but
 * leaves the other values where they are. The typed finders and the dotted-path functions are
 * built on that search. List wraps a growable array whose elements do move. Clone() makes deep
 * copies, and reading a Value as the wrong type through a Get function fails a CHECK.
 */
#include "base/values.h"

#include <stdint.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <ostream>
#include <utility>

#include "base/check.h"
#include "base/json/json_writer.h"
#include "base/notreached.h"

namespace base {

namespace {

// Splits off the first component of a dotted path.
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view path) {
  // Without a dot, the second part has a null data(), which callers take as the sign of the last
  // component. A trailing dot differs: "a." gives "a" and an empty but non-null rest, so the walk
  // goes on to look up the key "".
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

// Cuts at the last dot: "a.b.c" gives parent "a.b" and key "c". `has_parent` tells "c" from ".c",
// since both have an empty parent.
ParentAndKey SplitLast(std::string_view path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos)
    return {std::string_view(), path, false};
  return {path.substr(0, dot), path.substr(dot + 1), true};
}

}  // namespace

// ---------------------------------------------------------------------------
// Value

Value::Value(Type type) {
  // Each case stores the zero or empty payload of its type, while NONE keeps the state data_
  // starts in. A number outside the enum matches no case and ends at NOTREACHED().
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

// `value` must be non-null and NUL-terminated, since std::string measures its length.
Value::Value(const char* value) : data_(std::in_place_type<std::string>, value) {}
Value::Value(std::string_view value) : data_(std::in_place_type<std::string>, value) {}
Value::Value(const std::string& value) : data_(std::in_place_type<std::string>, value) {}
Value::Value(BlobStorage&& value) noexcept
    : data_(std::in_place_type<BlobStorage>, std::move(value)) {}
Value::Value(const BlobStorage& value) : data_(std::in_place_type<BlobStorage>, value) {}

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

// static
const char* Value::TypeToString(Type type) {
  // The getters below put these names into their CHECK messages, as in "Value is a list".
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

// Scalars, strings and blobs are copied directly; dictionaries and lists recurse through their own
// Clone(), so the recursion goes as deep as the nesting.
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


// The getters demand the right type: a mismatch fails the CHECK, which names the actual type,
// before std::get could throw. Callers unsure of the type should use the GetIf functions.
bool Value::GetBool() const {
  CHECK(is_bool()) << "Value is a " << TypeToString(type());
  return std::get<bool>(data_);
}

int Value::GetInt() const {
  CHECK(is_int()) << "Value is a " << TypeToString(type());
  return std::get<int>(data_);
}

double Value::GetDouble() const {
  // Asks GetIfDouble() instead of testing the type here, so that function alone decides what can
  // be read as a double.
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

// Callable only on an rvalue, as in std::move(v).TakeString(). The payload is moved out but the
// Value keeps its type, so v is still a string afterwards, with unspecified contents.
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

// The variant compares which alternative is active before the payload, so values of different
// types are unequal: integer 1 is not equal to double 1.0.
bool operator==(const Value& lhs, const Value& rhs) {
  return lhs.data_ == rhs.data_;
}

// Orders by the type's position in the variant and looks at payloads only when the types match.
// Across types the result gives a consistent order but says nothing about magnitude.
bool operator<(const Value& lhs, const Value& rhs) {
  return lhs.data_ < rhs.data_;
}

// ---------------------------------------------------------------------------
// Value::Dict

// The header of a block, followed by `capacity` entries and then
// `capacity` value slots. Only the newest block's entries are in use. Its
// slots below `used` hold live values or, once released, links of the free
// list, which spans every block.
struct alignas(Value) Value::Dict::Block {
  // Outgrown blocks stay on this chain because their slots may still hold live values.
  Block* older;
  // Head of the free list. The first bytes of a released slot hold the pointer to the next one.
  Value* free;
  // Number of slots handed out from this block so far, released ones included.
  size_t used;

  // One allocation holds the header, the entries and the slots; for capacity 4 that is one header,
  // four entries and four values. Entries and slots are raw memory until something is constructed
  // in them. The limit keeps the capacity within 32 bits, as Reserve() narrows it to that.
  static Block* Create(size_t capacity, Block* older) {
    CHECK(capacity <= std::numeric_limits<uint32_t>::max());
    void* memory = ::operator new(sizeof(Block) + capacity * (sizeof(Entry) + sizeof(Value)));
    return new (memory) Block{older, nullptr, 0};
  }
  Entry* entries() { return reinterpret_cast<Entry*>(this + 1); }
  // `capacity` must be the one the block was created with, because it decides where the slots
  // begin.
  Value* slots(size_t capacity) { return reinterpret_cast<Value*>(entries() + capacity); }
};

// The header lies directly before the entries, so entries_ is enough to find it. Must not be
// called while entries_ is null.
Value::Dict::Block* Value::Dict::block() const {
  return reinterpret_cast<Block*>(reinterpret_cast<char*>(entries_) - sizeof(Block));
}

Value::Dict::Dict() = default;

Value::Dict& Value::Dict::operator=(Dict&& other) noexcept {
  if (&other == this)
    return *this;
  // Take the entries before the old ones die: `other` may be one of them.
  Dict old(std::move(*this));
  // `old` now owns the former contents and frees them on return, after `other` has been emptied.
  entries_ = std::exchange(other.entries_, nullptr);
  size_ = std::exchange(other.size_, 0);
  capacity_ = std::exchange(other.capacity_, 0);
  return *this;
}

Value::Dict::~Dict() {
  // Most dictionaries that die were moved from: keep their cost to a test.
  if (entries_)
    Destroy();
}

// Destroys values and entries first and frees the blocks last, since a live value may sit in any
// block of the chain. Released slots hold only links and need no destructor.
void Value::Dict::Destroy() {
  // Each value's own storage is freed in turn; ask for all of it at once.
  for (Entry* entry = entries_; entry != entries_ + size_; ++entry)
    internal::PrefetchValueStorage(*entry->second);
  for (Entry* entry = entries_; entry != entries_ + size_; ++entry) {
    entry->second->~Value();
    entry->~Entry();
  }
  Block* block = this->block();
  while (block) {
    // Read the link before freeing the block that holds it.
    Block* older = block->older;
    ::operator delete(block);
    block = older;
  }
  entries_ = nullptr;
  size_ = capacity_ = 0;
}

// Moves the entries into a new block and chains the old one behind it. The values stay in their
// slots, so pointers to them survive growth. `capacity` must be at least size_, or the entries
// would not fit.
void Value::Dict::Reserve(size_t capacity) {
  Block* block = Block::Create(capacity, entries_ ? this->block() : nullptr);
  Entry* entries = block->entries();
  for (size_t i = 0; i < size_; ++i) {
    new (entries + i) Entry(std::move(entries_[i]));
    entries_[i].~Entry();
  }
  // NewSlot() looks only at the newest block, so the free list has to move along with the entries.
  if (entries_)
    block->free = std::exchange(this->block()->free, nullptr);
  entries_ = entries;
  capacity_ = static_cast<uint32_t>(capacity);
}

// Returns raw storage in which the caller must construct a Value. Needs an existing block and
// size_ < capacity_, so SetValue() grows the dictionary first.
Value* Value::Dict::NewSlot() {
  Block* block = this->block();
  if (block->free) {
    Value* slot = block->free;
    // The Value that lived here is gone and a pointer was constructed in its place; std::launder
    // is needed to reach that new object through the old address.
    block->free = *std::launder(reinterpret_cast<Value**>(slot));
    return slot;
  }
  // With the free list empty, every live value beyond this block's slots
  // sits in an older block, so a block with room for one more entry also
  // has a free slot.
  return block->slots(capacity_) + block->used++;
}

// The slot joins the newest block's list whichever block it lies in. The value must be destroyed
// first because the link overwrites its bytes.
void Value::Dict::ReleaseSlot(Value* value) {
  value->~Value();
  Block* block = this->block();
  new (static_cast<void*>(value)) Value*(block->free);
  block->free = value;
}

// Closes the gap by moving later entries down: erasing b from a, b, c moves c into b's place and
// destroys the leftover last entry. The returned position therefore holds the next entry, or is
// the new end.
Value::Dict::Entry* Value::Dict::EraseEntry(Entry* pos) {
  Value* value = pos->second;
  Entry* const end = entries_ + size_;
  std::move(pos + 1, end, pos);
  (end - 1)->~Entry();
  --size_;
  // Destroy the value after the entry is gone, in case its destructor
  // reaches back into this dictionary.
  ReleaseSlot(value);
  return pos;
}

// Builds a dictionary from entries in any order, where the last one wins if a key repeats. For
// b=1, a=2, b=3 the sorted positions are 1, 0, 2; position 0 is dropped because 2 has the same
// key, which leaves a=2, b=3.
Value::Dict::Dict(PendingEntry* first, PendingEntry* last) {
  const size_t count = static_cast<size_t>(last - first);
  if (count == 0)
    return;
  // Sort positions rather than entries, so that each key and value moves
  // once, straight to its place.
  uint32_t small[16];
  std::unique_ptr<uint32_t[]> large;
  uint32_t* order = small;
  if (count > std::size(small)) {
    CHECK(count <= std::numeric_limits<uint32_t>::max());
    large = std::make_unique<uint32_t[]>(count);
    order = large.get();
  }
  for (size_t i = 0; i < count; ++i)
    order[i] = static_cast<uint32_t>(i);
  // Keys mostly differ in their first byte: decide those without a call.
  auto less = [first](uint32_t a, uint32_t b) {
    // The first bytes are compared as unsigned to agree with std::string_view, whose order
    // LowerBound() relies on. With a signed char, byte 0x80 would sort before "a" and later
    // lookups could miss keys.
    const std::string_view x = first[a].key;
    const std::string_view y = first[b].key;
    if (!x.empty() && !y.empty() && x[0] != y[0])
      return static_cast<uint8_t>(x[0]) < static_cast<uint8_t>(y[0]);
    return x < y;
  };
  if (count <= std::size(small)) {
    // Stable insertion sort: small dictionaries are the common case.
    for (size_t i = 1; i < count; ++i) {
      const uint32_t moving = order[i];
      size_t j = i;
      // The strict comparison stops at an equal key, so duplicates keep their input order and the
      // last of a run is the last one given.
      for (; j > 0 && less(moving, order[j - 1]); --j)
        order[j] = order[j - 1];
      order[j] = moving;
    }
  } else if (!std::is_sorted(order, order + count, less)) {
    std::stable_sort(order, order + count, less);
  }
  // Keep the last entry of each run of equal keys.
  size_t kept = 0;
  auto equal = [first](uint32_t a, uint32_t b) {
    const std::string_view x = first[a].key;
    const std::string_view y = first[b].key;
    return x.size() == y.size() && (x.empty() || x[0] == y[0]) && x == y;
  };
  for (size_t i = 0; i < count; ++i) {
    if (i + 1 < count && equal(order[i], order[i + 1]))
      continue;
    order[kept++] = order[i];
  }
  // Duplicates are already left out, so the block fits exactly and the next new key will make it
  // grow.
  Reserve(kept);
  Value* slots = block()->slots(capacity_);
  for (size_t i = 0; i < kept; ++i) {
    PendingEntry& entry = first[order[i]];
    new (entries_ + i) Entry(std::piecewise_construct, std::forward_as_tuple(entry.key),
                             std::forward_as_tuple(new (slots + i) Value(std::move(entry.value))));
  }
  block()->used = size_ = static_cast<uint32_t>(kept);
}

Value::Dict Value::Dict::Clone() const {
  Dict result;
  if (empty())
    return result;
  result.Reserve(size_);
  Value* slots = result.block()->slots(size_);
  // The source is sorted and free of duplicates, so entries are appended without a search. The
  // size goes up only once both value and entry exist, so it counts finished entries at each step.
  for (const Entry* entry = entries_; entry != entries_ + size_; ++entry) {
    Value* slot = new (slots + result.size_) Value(entry->second->Clone());
    new (result.entries_ + result.size_) Entry(entry->first, slot);
    result.block()->used = ++result.size_;
  }
  return result;
}

void Value::Dict::clear() {
  // The contents pass to a local that frees them on return, blocks included, so no capacity is
  // kept for reuse.
  Dict old(std::move(*this));
}

// Finds the first entry whose key is not less than `key`, or the end. That is both where a match
// would be and where a new key belongs. It works only while the entries stay sorted.
Value::Dict::Entry* Value::Dict::LowerBound(std::string_view key) {
  return std::lower_bound(entries_, entries_ + size_, key,
                          [](const Entry& entry, std::string_view k) { return entry.first < k; });
}

const Value::Dict::Entry* Value::Dict::LowerBound(std::string_view key) const {
  return std::lower_bound(entries_, entries_ + size_, key,
                          [](const Entry& entry, std::string_view k) { return entry.first < k; });
}

bool Value::Dict::contains(std::string_view key) const {
  return Find(key) != nullptr;
}

Value::Dict::iterator Value::Dict::find(std::string_view key) {
  Entry* it = LowerBound(key);
  if (it != entries_ + size_ && it->first == key)
    return iterator(it);
  return end();
}

Value::Dict::const_iterator Value::Dict::find(std::string_view key) const {
  const Entry* it = LowerBound(key);
  if (it != entries_ + size_ && it->first == key)
    return const_iterator(it);
  return end();
}

Value::Dict::iterator Value::Dict::erase(const_iterator pos) {
  // The iterator points to a const entry; its offset from entries_ yields a mutable pointer
  // without a cast.
  return iterator(EraseEntry(entries_ + (pos.it_ - entries_)));
}

Value* Value::Dict::Find(std::string_view key) {
  Entry* it = LowerBound(key);
  if (it != entries_ + size_ && it->first == key)
    return it->second;
  return nullptr;
}

const Value* Value::Dict::Find(std::string_view key) const {
  const Entry* it = LowerBound(key);
  if (it != entries_ + size_ && it->first == key)
    return it->second;
  return nullptr;
}

// The typed finders treat a missing key and a value of an unsuitable type alike: both give nullopt
// or null. Callers that must tell the two apart need Find(). Returned pointers refer to the stored
// value itself, not to a copy.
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

// Overwrites the value of an existing key or inserts a new entry in sorted position, and returns
// the stored value. Overwriting reuses the slot, so earlier pointers to that value stay valid and
// see the new contents.
Value* Value::Dict::SetValue(std::string_view key, Value&& value) {
  Entry* it = LowerBound(key);
  if (it != entries_ + size_ && it->first == key) {
    *it->second = std::move(value);
    return it->second;
  }
  if (size_ == capacity_) {
    // Reserve() moves the entries to another block, so the position is carried over as an index.
    // An empty dictionary grows to 4, then 8, then 16; a clone holding three entries grows to 6.
    const size_t index = static_cast<size_t>(it - entries_);
    Reserve(std::max<size_t>(4, 2 * static_cast<size_t>(capacity_)));
    it = entries_ + index;
  }
  Value* slot = new (NewSlot()) Value(std::move(value));
  Entry* const end = entries_ + size_;
  if (it == end) {
    new (end) Entry(std::string(key), slot);
  } else {
    // The place at `end` is raw memory, so the last entry is move-constructed there and the rest
    // can be shifted by assignment. Inserting b into a, c, d puts d in the new place, moves c up
    // one and writes b over the old c.
    new (end) Entry(std::move(*(end - 1)));
    std::move_backward(it, end - 1, end);
    *it = Entry(std::string(key), slot);
  }
  ++size_;
  return slot;
}

bool Value::Dict::Remove(std::string_view key) {
  Entry* it = LowerBound(key);
  if (it == entries_ + size_ || it->first != key)
    return false;
  EraseEntry(it);
  return true;
}

std::optional<Value> Value::Dict::Extract(std::string_view key) {
  Entry* it = LowerBound(key);
  if (it == entries_ + size_ || it->first != key)
    return std::nullopt;
  // Moves the value out before EraseEntry() destroys what is left of it and recycles the slot.
  std::optional<Value> result(std::move(*it->second));
  EraseEntry(it);
  return result;
}

// Dictionaries present on both sides are merged key by key; anything else from `dict` replaces the
// value here. Merging {a: {y: 2}, b: 3} into {a: {x: 1}} gives {a: {x: 1, y: 2}, b: 3}.
void Value::Dict::Merge(Dict dict) {
  for (auto [key, value] : dict) {
    if (Dict* source = value.GetIfDict()) {
      if (Dict* target = FindDict(key)) {
        target->Merge(std::move(*source));
        continue;
      }
    }
    SetValue(key, std::move(value));
  }
}

// Descends one component at a time: for "a.b" it finds "a", requires a dictionary there and looks
// up "b" in it. A missing key or a non-dictionary on the way gives null. Each dot separates, so a
// key that itself contains a dot can be reached only through Find().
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
  // Casting const away is sound because this overload runs on a non-const dictionary, so the value
  // found is not const either.
  return const_cast<Value*>(std::as_const(*this).FindByDottedPath(path));
}

// As with the plain typed finders, a broken path, a missing key and an unsuitable type all give
// the same empty result.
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

// Creates missing dictionaries along the path: setting "a.b" to 1 in an empty dictionary gives {a:
// {b: 1}}. Returns null if an existing component is not a dictionary. That can only happen before
// anything was created, since a fresh dictionary is empty, so on failure the tree is unchanged and
// `value` has not been moved from.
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
  // Splitting off the last key lets the dictionary that holds it do the extraction. A parent left
  // empty by this stays in place.
  ParentAndKey split = SplitLast(path);
  Dict* parent = split.has_parent ? FindDictByDottedPath(split.parent) : this;
  if (!parent)
    return std::nullopt;
  return parent->Extract(split.key);
}

std::string Value::Dict::DebugString() const {
  return internal::DebugStringForDict(*this);
}

// Both sides are sorted by key, so equal dictionaries match position by position whatever order
// they were filled in.
bool operator==(const Value::Dict& lhs, const Value::Dict& rhs) {
  return std::equal(lhs.begin(), lhs.end(), rhs.begin(), rhs.end(),
                    [](const auto& a, const auto& b) {
                      return a.first == b.first && a.second == b.second;
                    });
}

// The first differing entry decides, by key and then by value. If one side runs out first, it is
// the lesser: {a: 1} < {a: 1, b: 2}.
bool operator<(const Value::Dict& lhs, const Value::Dict& rhs) {
  return std::lexicographical_compare(lhs.begin(), lhs.end(), rhs.begin(), rhs.end(),
                                      [](const auto& a, const auto& b) {
                                        if (a.first != b.first)
                                          return a.first < b.first;
                                        return a.second < b.second;
                                      });
}

// ---------------------------------------------------------------------------
// Value::List

Value::List::List() = default;

// Taking the other list's storage first allows `other` to live inside an element of this list: the
// old elements stay alive in `tmp` until the function returns. Self-assignment also keeps the
// contents.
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

// Swapping with an empty array gives up the capacity as well, and the elements are destroyed when
// the list is already empty.
void Value::List::clear() {
  Storage tmp;
  storage_.swap(tmp);
}
void Value::List::reserve(size_t capacity) {
  storage_.reserve(capacity);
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
  // Reading the front or back of an empty vector is undefined behaviour, so these accessors stop
  // with a CHECK instead.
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
  // An index equal to the size fails too; indexing does not extend the list.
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
  // An element of another type gives nullopt, which equals no bool, so it is passed over. The int
  // overload works the same way.
  return std::any_of(storage_.begin(), storage_.end(),
                     [value](const Value& v) { return v.GetIfBool() == value; });
}
bool Value::List::contains(int value) const {
  return std::any_of(storage_.begin(), storage_.end(),
                     [value](const Value& v) { return v.GetIfInt() == value; });
}
bool Value::List::contains(double value) const {
  return std::any_of(storage_.begin(), storage_.end(), [value](const Value& v) {
    // The type test comes first, so GetDouble() is not asked about elements such as strings, where
    // its CHECK would fail. It also means integer 1 does not match 1.0.
    return v.is_double() && v.GetDouble() == value;
  });
}
bool Value::List::contains(std::string_view value) const {
  return std::any_of(storage_.begin(), storage_.end(), [value](const Value& v) {
    const std::string* s = v.GetIfString();
    return s && *s == value;
  });
}
// Without this overload a string literal would pick contains(bool), because a pointer converts to
// bool by a built-in conversion, which beats the one to std::string_view.
bool Value::List::contains(const char* value) const {
  return contains(std::string_view(value));
}

// Returns the position after the removed element. Later elements move down, so iterators and
// references from `pos` on become invalid.
Value::List::iterator Value::List::erase(const_iterator pos) {
  return storage_.erase(pos);
}
Value::List::iterator Value::List::erase(const_iterator first, const_iterator last) {
  return storage_.erase(first, last);
}

size_t Value::List::EraseValue(const Value& value) {
  return EraseIf([&value](const Value& v) { return v == value; });
}

// Growing may move the elements, so references into the list can become invalid here, unlike
// pointers to values held in a Dict.
void Value::List::AppendValue(Value&& value) {
  storage_.push_back(std::move(value));
}

// Inserts before `pos` and returns the position of the new element; use that, since `pos` is no
// longer valid afterwards.
Value::List::iterator Value::List::Insert(const_iterator pos, Value&& value) {
  return storage_.insert(pos, std::move(value));
}

std::string Value::List::DebugString() const {
  return internal::DebugStringForList(*this);
}

// Order matters here: [1, 2] and [2, 1] are different lists.
bool operator==(const Value::List& lhs, const Value::List& rhs) {
  return lhs.storage_ == rhs.storage_;
}

// Compares element by element with the ordering of Value, and a list that is a prefix of another
// is the lesser: [1] < [1, 2].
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
// Streams the name, so Type::INTEGER prints as "integer" and not as a number.
std::ostream& operator<<(std::ostream& out, Value::Type type) {
  return out << Value::TypeToString(type);
}

}  // namespace base
