#ifndef UI_ACCESSIBILITY_AX_NODE_SLAB_H_
#define UI_ACCESSIBILITY_AX_NODE_SLAB_H_

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define AX_NODE_SLAB_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AX_NODE_SLAB_POISONS 1
#endif
#endif
#if defined(AX_NODE_SLAB_POISONS)
#include <sanitizer/asan_interface.h>
#endif

namespace ui::internal {

// Storage for the objects of one owner, all of type T: slots in blocks,
// handed out front to back, so objects made one after the other (the nodes
// an update creates) lie side by side in memory and each starts on a cache
// line. Freed slots are reused, the most recently freed first; once no
// object is left every block is released. One allocation per block instead
// of one per object. Under AddressSanitizer free slots are poisoned, so a
// use after Delete is still reported.
template <typename T>
class AXNodeSlab {
 public:
  AXNodeSlab() = default;
  AXNodeSlab(const AXNodeSlab&) = delete;
  AXNodeSlab& operator=(const AXNodeSlab&) = delete;
  // Objects still alive are not destroyed: their owner deletes them first.
  ~AXNodeSlab() { Release(); }

  template <typename... Args>
  T* New(Args&&... args) {
    void* slot = Allocate();
    T* object = new (slot) T(std::forward<Args>(args)...);
    ++live_;
    return object;
  }

  // |object| must come from New of this slab.
  void Delete(T* object) {
    object->~T();
    Slot* slot = reinterpret_cast<Slot*>(object);
    slot->next_free = free_;
    free_ = slot;
    Poison(slot);
    if (--live_ == 0)
      Release();
  }

  size_t live() const { return live_; }

 private:
  static constexpr size_t kLine = 64;
  union alignas(kLine) Slot {
    Slot* next_free;
    alignas(T) std::byte storage[sizeof(T)];
  };
  // Blocks double from the first size up to the last, which stays below the
  // size at which the allocator maps fresh pages for each block. (Functions,
  // so that T may still be incomplete where the slab is declared.)
  static constexpr size_t kFirstBlockSlots = 8;
  static constexpr size_t kMaxBlockBytes = 96 * 1024;
  static constexpr size_t MaxBlockSlots() {
    static_assert(sizeof(Slot) % kLine == 0);
    return std::max<size_t>(1, kMaxBlockBytes / sizeof(Slot));
  }

  void* Allocate() {
    if (free_) {
      Slot* slot = free_;
      Unpoison(slot);
      free_ = slot->next_free;
      return slot;
    }
    if (next_ == end_) {
      const size_t count =
          blocks_.empty() ? std::min(kFirstBlockSlots, MaxBlockSlots())
                          : std::min(MaxBlockSlots(), 2 * static_cast<size_t>(end_ - begin_));
      // Left uninitialized: every slot is constructed before use.
      blocks_.push_back({std::unique_ptr<Slot[]>(new Slot[count]), count});
      begin_ = next_ = blocks_.back().slots.get();
      end_ = next_ + count;
      for (Slot* slot = next_; slot != end_; ++slot)
        Poison(slot);
    }
    Slot* slot = next_++;
    Unpoison(slot);
    return slot;
  }

  void Release() {
    for (Block& block : blocks_)
      Unpoison(block.slots.get(), block.slots.get() + block.count);
    blocks_.clear();
    free_ = begin_ = next_ = end_ = nullptr;
  }

  static void Poison(Slot* slot) { Poison(slot, slot + 1); }
  static void Unpoison(Slot* slot) { Unpoison(slot, slot + 1); }
#if defined(AX_NODE_SLAB_POISONS)
  static void Poison(Slot* begin, Slot* end) {
    ASAN_POISON_MEMORY_REGION(begin, sizeof(Slot) * static_cast<size_t>(end - begin));
  }
  static void Unpoison(Slot* begin, Slot* end) {
    ASAN_UNPOISON_MEMORY_REGION(begin, sizeof(Slot) * static_cast<size_t>(end - begin));
  }
#else
  static void Poison(Slot*, Slot*) {}
  static void Unpoison(Slot*, Slot*) {}
#endif

  struct Block {
    std::unique_ptr<Slot[]> slots;
    size_t count;
  };
  std::vector<Block> blocks_;
  Slot* free_ = nullptr;
  Slot* begin_ = nullptr;
  Slot* next_ = nullptr;
  Slot* end_ = nullptr;
  size_t live_ = 0;
};

}  // namespace ui::internal

#endif  // UI_ACCESSIBILITY_AX_NODE_SLAB_H_
