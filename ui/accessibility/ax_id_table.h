#ifndef UI_ACCESSIBILITY_AX_ID_TABLE_H_
#define UI_ACCESSIBILITY_AX_ID_TABLE_H_

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "base/containers/flat_set.h"

namespace ui::internal {

// A hash table keyed by node id: open addressing with linear probing, every
// entry in one flat array. An id's home slot is the id itself modulo the
// capacity, so the ids of a tree, which are mostly dense, lie side by side in
// id order and a walk over them reads the array front to back instead of one
// scattered node per id. Lookups stop after the longest displacement any
// entry has had, so an absent id never walks a long run of present ones. An
// insertion displaced further than kMaxPlainDisplacement (ids that pile up
// on one slot) switches the table to homes spread by a multiplicative hash.
// Erasing shifts the following entries back, so no tombstones pile up.
// Values move when the table grows or an entry is erased: keep no pointers
// to them across those calls.
template <typename Value>
class AXIdTable {
 public:
  AXIdTable() = default;
  AXIdTable(const AXIdTable&) = delete;
  AXIdTable& operator=(const AXIdTable&) = delete;
  AXIdTable(AXIdTable&&) = default;
  AXIdTable& operator=(AXIdTable&&) = default;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Room for |count| entries without growing.
  void reserve(size_t count) {
    if (NeedsGrowth(count))
      Rehash(CapacityFor(count));
  }

  void clear() {
    slots_.clear();
    size_ = 0;
    max_displacement_ = 0;
    spread_ = false;
  }

  Value* Find(int32_t id) {
    const size_t index = IndexOf(id);
    return index == kNotFound ? nullptr : &slots_[index].value;
  }
  const Value* Find(int32_t id) const { return const_cast<AXIdTable*>(this)->Find(id); }
  bool Contains(int32_t id) const { return IndexOf(id) != kNotFound; }

  // The entry of |id|, value-initialized when made now, and whether it was.
  std::pair<Value*, bool> TryEmplace(int32_t id) {
    const size_t found = IndexOf(id);
    if (found != kNotFound)
      return {&slots_[found].value, false};
    if (NeedsGrowth(size_ + 1))
      Rehash(CapacityFor(size_ + 1));
    size_t displacement = 0;
    size_t index = FreeSlotFor(id, &displacement);
    if (!spread_ && displacement > kMaxPlainDisplacement) {
      spread_ = true;
      Rehash(slots_.size());
      index = FreeSlotFor(id, &displacement);
    }
    Slot& slot = slots_[index];
    slot.used = true;
    slot.id = id;
    slot.value = Value();
    max_displacement_ = std::max(max_displacement_, displacement);
    ++size_;
    return {&slot.value, true};
  }

  // False when |id| has no entry.
  bool Erase(int32_t id) {
    size_t hole = IndexOf(id);
    if (hole == kNotFound)
      return false;
    // Moves back every following entry of the run whose home does not lie
    // cyclically in (hole, next], so lookups never meet a gap before it.
    // Entries only come closer to their homes. No entry lies further from
    // its home than the longest displacement, so the walk stops there
    // rather than at the end of the run, which may hold the whole tree.
    const size_t mask = slots_.size() - 1;
    for (size_t next = (hole + 1) & mask;
         slots_[next].used && ((next - hole) & mask) <= max_displacement_;
         next = (next + 1) & mask) {
      const size_t home = Home(slots_[next].id);
      if (((next - home) & mask) >= ((next - hole) & mask)) {
        slots_[hole] = std::move(slots_[next]);
        hole = next;
      }
    }
    slots_[hole].used = false;
    slots_[hole].value = Value();
    --size_;
    return true;
  }

  // Calls |visit| (id, value) for every entry, in no particular order.
  template <typename Visit>
  void ForEach(Visit visit) {
    for (Slot& slot : slots_) {
      if (slot.used)
        visit(slot.id, slot.value);
    }
  }

 private:
  struct Slot {
    int32_t id = 0;
    bool used = false;
    Value value{};
  };
  static constexpr size_t kNotFound = ~size_t{0};
  static constexpr size_t kMinCapacity = 16;
  static constexpr size_t kMaxPlainDisplacement = 64;

  // At most three quarters full.
  bool NeedsGrowth(size_t count) const { return count * 4 > slots_.size() * 3; }
  static size_t CapacityFor(size_t count) {
    return std::bit_ceil(std::max(kMinCapacity, count + count / 3 + 1));
  }

  size_t Home(int32_t id) const {
    const uint32_t key = static_cast<uint32_t>(id);
    if (!spread_)
      return key & (slots_.size() - 1);
    return static_cast<size_t>((uint64_t{key} * 0x9E3779B97F4A7C15ull) >> spread_shift_);
  }

  size_t IndexOf(int32_t id) const {
    if (size_ == 0)
      return kNotFound;
    const size_t mask = slots_.size() - 1;
    size_t index = Home(id);
    for (size_t displacement = 0; displacement <= max_displacement_; ++displacement) {
      const Slot& slot = slots_[index];
      if (!slot.used)
        return kNotFound;
      if (slot.id == id)
        return index;
      index = (index + 1) & mask;
    }
    return kNotFound;
  }

  size_t FreeSlotFor(int32_t id, size_t* displacement) const {
    const size_t mask = slots_.size() - 1;
    size_t index = Home(id);
    for (*displacement = 0; slots_[index].used; ++*displacement)
      index = (index + 1) & mask;
    return index;
  }

  void Rehash(size_t capacity) {
    std::vector<Slot> old = std::move(slots_);
    for (;;) {
      slots_.assign(capacity, Slot());
      spread_shift_ = 64 - std::countr_zero(capacity);
      max_displacement_ = 0;
      bool too_far = false;
      for (Slot& slot : old) {
        if (!slot.used)
          continue;
        size_t displacement = 0;
        const size_t index = FreeSlotFor(slot.id, &displacement);
        if (!spread_ && displacement > kMaxPlainDisplacement) {
          too_far = true;
          break;
        }
        max_displacement_ = std::max(max_displacement_, displacement);
        slots_[index].used = true;
        slots_[index].id = slot.id;
        slots_[index].value = std::move(slot.value);
      }
      if (!too_far)
        return;
      spread_ = true;
    }
  }

  std::vector<Slot> slots_;
  size_t size_ = 0;
  size_t max_displacement_ = 0;
  int spread_shift_ = 64;
  // Homes come from the multiplicative hash rather than the id itself.
  bool spread_ = false;
};

// |ids|, each once, in ascending order. Ids are often gathered ascending
// already; the sort is skipped then.
inline base::flat_set<int32_t> SortedUniqueIds(std::vector<int32_t> ids) {
  if (!std::is_sorted(ids.begin(), ids.end()))
    std::sort(ids.begin(), ids.end());
  return base::flat_set<int32_t>(base::sorted_unique, std::move(ids));
}

// The distinct ids of |ids|. A list that is strictly ascending already, as
// child lists mostly are, is taken as it is instead of being sorted.
inline base::flat_set<int32_t> IdSetOf(const std::vector<int32_t>& ids) {
  if (std::adjacent_find(ids.begin(), ids.end(), std::greater_equal<>()) == ids.end())
    return base::flat_set<int32_t>(base::sorted_unique, ids.begin(), ids.end());
  return base::flat_set<int32_t>(ids.begin(), ids.end());
}

// A set of node ids that also lists them in the order they were added.
class AXIdSet {
 public:
  void reserve(size_t count) {
    table_.reserve(count);
    order_.reserve(count);
  }
  // False when |id| is in the set already.
  bool insert(int32_t id) {
    if (!table_.TryEmplace(id).second)
      return false;
    order_.push_back(id);
    return true;
  }
  size_t count(int32_t id) const { return table_.Contains(id) ? 1 : 0; }
  size_t size() const { return order_.size(); }
  base::flat_set<int32_t> Sorted() const { return SortedUniqueIds(order_); }

 private:
  AXIdTable<bool> table_;
  std::vector<int32_t> order_;
};

}  // namespace ui::internal

#endif  // UI_ACCESSIBILITY_AX_ID_TABLE_H_
