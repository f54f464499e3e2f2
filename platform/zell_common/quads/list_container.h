#ifndef ZELL_COMMON_QUADS_LIST_CONTAINER_H_
#define ZELL_COMMON_QUADS_LIST_CONTAINER_H_

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/check.h"
#include "base/check_op.h"

namespace zell {

// An ordered list of objects of |BaseElementType| or of classes derived from
// it, each built in place in memory the container owns (no allocation per
// element). An element takes the size of its own class, rounded up to the
// list's alignment, so a list of small elements stays small whatever the
// largest class it may hold. Elements are laid out one after another, in the
// order they are built, in chunks that never move: an element keeps its
// address for as long as it is in the list. The slot of a removed element is
// reused by the next element of the same slot size; clear() keeps the chunks
// and builds again from the start of the first.
//
// Iterators yield element pointers and stay valid until the list is changed
// by anything but construction at the end or replacement in place. Each
// element's class must fit the bound given at construction, checked at every
// construction.
//
// Destroying the list or clearing it runs the destructors of the elements
// that need one. A class whose destructor does nothing but end its life (it
// is trivially destructible, or it is polymorphic and declares
// `using SkippableDestructor = <the class itself>;` because every field, its
// bases' included, is trivially destructible) is not visited: a list of such
// elements is freed without touching them. The alias names the class so that
// a derived class does not inherit the promise.
template <class BaseElementType>
class ListContainer {
  // An element and its slot size, tagged with kNeedsDestructor. Packed to 12
  // bytes (an aligned entry takes 16): a long list grows its order through
  // fresh pages, a quarter fewer of them.
  struct [[gnu::packed]] Entry {
    BaseElementType* element;
    uint32_t slot_size;
  };
  static_assert(sizeof(Entry) == sizeof(void*) + sizeof(uint32_t));

  // Allocates the order's storage; the first block it was given (room for
  // |count| entries at the end of the list's first chunk, which frees it)
  // serves the first request it fits.
  class OrderAllocator {
   public:
    using value_type = Entry;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;
    template <typename U>
    struct rebind {
      using other = OrderAllocator;
    };

    OrderAllocator() = default;
    OrderAllocator(Entry* in_chunk, size_t count) : in_chunk_(in_chunk), count_(count) {}

    // The vector asks again only for more than it has, so the block in the
    // chunk is handed out at most once.
    Entry* allocate(size_t n) {
      if (in_chunk_ && n <= count_)
        return in_chunk_;
      return static_cast<Entry*>(::operator new(n * sizeof(Entry)));
    }
    void deallocate(Entry* entries, size_t) {
      if (entries != in_chunk_)
        ::operator delete(entries);
    }
    friend bool operator==(const OrderAllocator& a, const OrderAllocator& b) {
      return a.in_chunk_ == b.in_chunk_;
    }

   private:
    Entry* in_chunk_ = nullptr;
    size_t count_ = 0;
  };
  using Order = std::vector<Entry, OrderAllocator>;

 public:
  template <typename OrderIterator>
  class IteratorBase {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = BaseElementType*;
    using difference_type = ptrdiff_t;
    using pointer = BaseElementType**;
    using reference = BaseElementType*;

    IteratorBase() = default;

    BaseElementType* operator*() const { return it_->element; }
    BaseElementType* operator->() const { return it_->element; }
    IteratorBase& operator++() {
      ++it_;
      return *this;
    }
    IteratorBase operator++(int) {
      IteratorBase copy = *this;
      ++it_;
      return copy;
    }
    IteratorBase& operator--() {
      --it_;
      return *this;
    }
    IteratorBase operator+(difference_type n) const { return IteratorBase(it_ + n, begin_); }
    IteratorBase operator-(difference_type n) const { return IteratorBase(it_ - n, begin_); }
    difference_type operator-(const IteratorBase& other) const { return it_ - other.it_; }
    friend bool operator==(const IteratorBase& a, const IteratorBase& b) { return a.it_ == b.it_; }

    // Position counted from the front (for reverse iterators: from the back).
    size_t index() const { return static_cast<size_t>(it_ - begin_); }

   private:
    friend class ListContainer;
    IteratorBase(OrderIterator it, OrderIterator begin) : it_(it), begin_(begin) {}

    OrderIterator it_{};
    OrderIterator begin_{};
  };

  using Iterator = IteratorBase<typename Order::iterator>;
  using ConstIterator = IteratorBase<typename Order::const_iterator>;
  using ReverseIterator = IteratorBase<typename Order::reverse_iterator>;
  using ConstReverseIterator = IteratorBase<typename Order::const_reverse_iterator>;

  // |max_size_for_derived_class| and |alignment| bound every class the list
  // holds; |initial_capacity| sizes the first chunk (room for at least that
  // many elements of the largest class, and at least one) and the order.
  // Nothing is allocated before the first element: many lists stay empty.
  ListContainer(size_t max_size_for_derived_class, size_t alignment, size_t initial_capacity)
      : alignment_(std::max(alignment, alignof(BaseElementType))),
        max_slot_size_(
            RoundUp(std::max(max_size_for_derived_class, sizeof(BaseElementType)), alignment_)),
        next_chunk_bytes_(std::max<size_t>(initial_capacity, 1) * max_slot_size_),
        initial_capacity_(initial_capacity) {
    CHECK_EQ(alignment_ & (alignment_ - 1), 0u) << "alignment must be a power of two";
    CHECK_LT(max_slot_size_, size_t{kNeedsDestructor});
  }

  ListContainer(const ListContainer&) = delete;
  ListContainer& operator=(const ListContainer&) = delete;

  ~ListContainer() { DestroyAll(); }

  // Builds a T at the end; returns it.
  template <typename T, typename... Args>
  T* AllocateAndConstruct(Args&&... args) {
    Detached<T> made = AllocateDetached<T>(std::forward<Args>(args)...);
    if (order_.capacity() == 0)
      order_.reserve(initial_capacity_);
    order_.push_back({made.element, made.slot_size});
    return made.element;
  }

  // Builds a copy of |source| (as a T) at the end; returns it.
  template <typename T>
  T* AllocateAndCopyFrom(const T* source) {
    CHECK(source);
    return AllocateAndConstruct<T>(*source);
  }

  // Destroys the element at |at| and builds a T at the same position, in the
  // same slot when T fits it (else in another); returns it. Other iterators
  // and pointers stay valid.
  template <typename T, typename... Args>
  T* ReplaceExistingElement(Iterator at, Args&&... args) {
    CheckFits<T>();
    CHECK(at.it_ >= order_.begin() && at.it_ < order_.end());
    BaseElementType* old = at.it_->element;
    void* slot = SlotOf(old);
    const uint32_t old_slot = at.it_->slot_size;
    EndLife(old, old_slot);
    uint32_t slot_size = old_slot & kSizeMask;
    if (SlotSize<T>() > slot_size) {
      FreeSlot(slot, slot_size);
      slot_size = SlotSize<T>();
      slot = TakeSlot(slot_size);
    }
    T* element = new (slot) T(std::forward<Args>(args)...);
    *at.it_ = {element, Tagged<T>(slot_size)};
    return element;
  }

  // Builds |count| T(args...) before |at| (end() appends). Returns an
  // iterator to the first new element. Invalidates all iterators; element
  // pointers stay valid.
  template <typename T, typename... Args>
  Iterator InsertBeforeAndInvalidateAllPointers(Iterator at, size_t count, const Args&... args) {
    return InsertBeforeWith(at, count, [&] { return AllocateDetached<T>(args...); });
  }

  // Destroys the element at |at|. Returns an iterator to the element after
  // it. Invalidates all iterators.
  Iterator EraseAndInvalidateAllPointers(Iterator at) {
    CHECK(at.it_ >= order_.begin() && at.it_ < order_.end());
    const size_t index = static_cast<size_t>(at.it_ - order_.begin());
    Destroy(index);
    auto next = order_.erase(at.it_);
    return Iterator(next, order_.begin());
  }

  void RemoveLast() {
    CHECK(!order_.empty());
    Destroy(order_.size() - 1);
    order_.pop_back();
  }

  // Destroys every element; the chunks are kept and filled again from the
  // start.
  void clear() {
    DestroyAll();
    order_.clear();
    free_slots_.clear();
    free_slot_count_ = 0;
    current_chunk_ = 0;
    cursor_ = first_chunk_.data;
    limit_ = cursor_ + first_chunk_.bytes;
  }

  void swap(ListContainer& other) {
    std::swap(alignment_, other.alignment_);
    std::swap(max_slot_size_, other.max_slot_size_);
    std::swap(next_chunk_bytes_, other.next_chunk_bytes_);
    first_chunk_.swap(other.first_chunk_);
    more_chunks_.swap(other.more_chunks_);
    std::swap(current_chunk_, other.current_chunk_);
    std::swap(cursor_, other.cursor_);
    std::swap(limit_, other.limit_);
    free_slots_.swap(other.free_slots_);
    std::swap(free_slot_count_, other.free_slot_count_);
    std::swap(destructor_count_, other.destructor_count_);
    std::swap(initial_capacity_, other.initial_capacity_);
    order_.swap(other.order_);
  }

  size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }

  // The bytes of the slots the elements take (each its class's size rounded
  // to the list's alignment): what a list of copies of them needs.
  size_t BytesInUse() const {
    size_t bytes = 0;
    for (const Entry& entry : order_)
      bytes += entry.slot_size & kSizeMask;
    return bytes;
  }

  // Makes the next chunk the list takes (for a new list: its first) hold
  // |bytes| of slots, at least one of the largest, in place of room for the
  // initial capacity's count of the largest class; later chunks double from
  // there.
  void ReserveBytes(size_t bytes) { next_chunk_bytes_ = std::max(bytes, max_slot_size_); }

  BaseElementType* front() {
    CHECK(!order_.empty());
    return order_.front().element;
  }
  const BaseElementType* front() const {
    CHECK(!order_.empty());
    return order_.front().element;
  }
  BaseElementType* back() {
    CHECK(!order_.empty());
    return order_.back().element;
  }
  const BaseElementType* back() const {
    CHECK(!order_.empty());
    return order_.back().element;
  }
  BaseElementType* ElementAt(size_t index) {
    CHECK_LT(index, order_.size());
    return order_[index].element;
  }
  const BaseElementType* ElementAt(size_t index) const {
    CHECK_LT(index, order_.size());
    return order_[index].element;
  }

  Iterator begin() { return Iterator(order_.begin(), order_.begin()); }
  Iterator end() { return Iterator(order_.end(), order_.begin()); }
  ConstIterator begin() const { return ConstIterator(order_.cbegin(), order_.cbegin()); }
  ConstIterator end() const { return ConstIterator(order_.cend(), order_.cbegin()); }
  ConstIterator cbegin() const { return begin(); }
  ConstIterator cend() const { return end(); }
  ReverseIterator rbegin() { return ReverseIterator(order_.rbegin(), order_.rbegin()); }
  ReverseIterator rend() { return ReverseIterator(order_.rend(), order_.rbegin()); }
  ConstReverseIterator rbegin() const {
    return ConstReverseIterator(order_.crbegin(), order_.crbegin());
  }
  ConstReverseIterator rend() const {
    return ConstReverseIterator(order_.crend(), order_.crbegin());
  }

  // Bytes of element memory held (in use or free), for tests of reuse.
  size_t BytesHeldForTesting() const {
    size_t bytes = 0;
    for (size_t i = 0; i < ChunkCount(); ++i)
      bytes += ChunkAt(i).bytes;
    return bytes;
  }

 protected:
  // An element built in a slot of its own but not yet in the order; its
  // slot size carries kNeedsDestructor when its class needs its destructor.
  template <typename T>
  struct Detached {
    T* element;
    uint32_t slot_size;
  };

  // For derived lists that copy elements of classes only they know:
  // |make| builds one element with AllocateDetached() and returns it.
  template <typename Make>
  Iterator InsertBeforeWith(Iterator at, size_t count, Make make) {
    CHECK(at.it_ >= order_.begin() && at.it_ <= order_.end());
    const auto index = static_cast<ptrdiff_t>(at.it_ - order_.begin());
    Order made;
    made.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      auto element = make();
      made.push_back({element.element, element.slot_size});
    }
    order_.insert(order_.begin() + index, made.begin(), made.end());
    return Iterator(order_.begin() + index, order_.begin());
  }

  // Makes room in the order for |count| more elements, growing it
  // geometrically so that many small batches stay linear in cost.
  void ReserveForAppend(size_t count) {
    const size_t needed = order_.size() + count;
    if (needed <= order_.capacity())
      return;
    // The first chunk brings the order's first storage.
    if (!first_chunk_.data)
      AddChunk();
    const size_t grown = std::max({needed, 2 * order_.capacity(), initial_capacity_});
    order_.reserve(grown);
  }

  // Builds a T in a fresh slot without putting it in the order.
  template <typename T, typename... Args>
  Detached<T> AllocateDetached(Args&&... args) {
    CheckFits<T>();
    const uint32_t slot_size = SlotSize<T>();
    void* slot = TakeSlot(slot_size);
    T* element = new (slot) T(std::forward<Args>(args)...);
    return {element, Tagged<T>(slot_size)};
  }

  template <typename T>
  void CheckFits() const {
    static_assert(std::is_base_of_v<BaseElementType, T>, "not an element class");
    // The bound is a multiple of the alignment: a class's rounded size fits
    // it exactly when its own size does. Plain checks: this runs for every
    // element built.
    CHECK(sizeof(T) <= max_slot_size_) << "element class larger than the list's slots";
    CHECK((alignment_ & (alignof(T) - 1)) == 0) << "element class needs a larger alignment";
  }

 private:
  struct Chunk {
    Chunk() = default;
    Chunk(Chunk&& other) noexcept
        : data(std::exchange(other.data, nullptr)),
          bytes(other.bytes),
          alignment(other.alignment) {}
    Chunk& operator=(Chunk&&) = delete;
    void swap(Chunk& other) {
      std::swap(data, other.data);
      std::swap(bytes, other.bytes);
      std::swap(alignment, other.alignment);
    }
    ~Chunk() {
      if (data)
        ::operator delete(data, std::align_val_t(alignment));
    }
    std::byte* data = nullptr;
    size_t bytes = 0;
    size_t alignment = alignof(std::max_align_t);
  };

  // Removed elements' slots of one size.
  struct FreeSlots {
    uint32_t slot_size;
    std::vector<void*> slots;
  };

  // The top bit of a slot size tells that the element needs its destructor.
  static constexpr uint32_t kNeedsDestructor = 1u << 31;
  static constexpr uint32_t kSizeMask = kNeedsDestructor - 1;

  // |alignment| is a power of two.
  static constexpr size_t RoundUp(size_t value, size_t alignment) {
    return (value + alignment - 1) & ~(alignment - 1);
  }

  template <typename T>
  static constexpr bool NeedsDestructor() {
    if constexpr (std::is_trivially_destructible_v<T>)
      return false;
    else if constexpr (requires { typename T::SkippableDestructor; })
      return !std::is_same_v<typename T::SkippableDestructor, T>;
    else
      return true;
  }

  // |slot_size| tagged for a T, which is now counted as live.
  template <typename T>
  uint32_t Tagged(uint32_t slot_size) {
    if constexpr (NeedsDestructor<T>()) {
      ++destructor_count_;
      return slot_size | kNeedsDestructor;
    } else {
      return slot_size;
    }
  }

  // Runs |element|'s destructor when its tagged slot size asks for it.
  void EndLife(BaseElementType* element, uint32_t tagged_slot_size) {
    if (tagged_slot_size & kNeedsDestructor) {
      element->~BaseElementType();
      --destructor_count_;
    }
  }

  void DestroyAll() {
    for (size_t i = 0; destructor_count_ != 0 && i < order_.size(); ++i)
      EndLife(order_[i].element, order_[i].slot_size);
  }

  // Slots are multiples of the list's alignment, which every class the list
  // holds divides (CheckFits()), so slots laid end to end stay aligned.
  template <typename T>
  uint32_t SlotSize() const {
    return static_cast<uint32_t>(RoundUp(sizeof(T), alignment_));
  }

  // The slot an element was built in: the address of its complete object.
  static void* SlotOf(BaseElementType* element) {
    if constexpr (std::is_polymorphic_v<BaseElementType>)
      return dynamic_cast<void*>(element);
    else
      return static_cast<void*>(element);
  }

  size_t ChunkCount() const { return first_chunk_.data ? 1 + more_chunks_.size() : 0; }
  const Chunk& ChunkAt(size_t index) const {
    return index == 0 ? first_chunk_ : more_chunks_[index - 1];
  }

  void* TakeSlot(uint32_t slot_size) {
    if (free_slot_count_ == 0 && static_cast<size_t>(limit_ - cursor_) >= slot_size) {
      void* slot = cursor_;
      cursor_ += slot_size;
      return slot;
    }
    return TakeSlotSlow(slot_size);
  }

  [[gnu::noinline]] void* TakeSlotSlow(uint32_t slot_size) {
    if (free_slot_count_ != 0) {
      for (FreeSlots& free : free_slots_) {
        if (free.slot_size == slot_size && !free.slots.empty()) {
          void* slot = free.slots.back();
          free.slots.pop_back();
          --free_slot_count_;
          return slot;
        }
      }
    }
    // Later chunks are free again after clear(); a chunk's tail too small
    // for the element is left unused.
    while (static_cast<size_t>(limit_ - cursor_) < slot_size) {
      if (current_chunk_ + 1 < ChunkCount()) {
        ++current_chunk_;
        cursor_ = ChunkAt(current_chunk_).data;
        limit_ = cursor_ + ChunkAt(current_chunk_).bytes;
      } else {
        AddChunk();
      }
    }
    void* slot = cursor_;
    cursor_ += slot_size;
    return slot;
  }

  // Takes a new chunk and builds from its start. The first chunk also holds
  // the order's first storage, for the initial capacity, when the order has
  // none yet: one allocation for both.
  void AddChunk() {
    Chunk chunk;
    chunk.bytes = std::max<size_t>(next_chunk_bytes_, max_slot_size_);
    // Aligned for the slots and for the order that may follow them.
    chunk.alignment = std::max(alignment_, alignof(Entry));
    const bool with_order = !first_chunk_.data && order_.capacity() == 0 && initial_capacity_ != 0;
    const size_t order_offset = RoundUp(chunk.bytes, alignof(Entry));
    const size_t total = with_order ? order_offset + initial_capacity_ * sizeof(Entry) : chunk.bytes;
    chunk.data = static_cast<std::byte*>(::operator new(total, std::align_val_t(chunk.alignment)));
    if (with_order) {
      order_ = Order(
          OrderAllocator(reinterpret_cast<Entry*>(chunk.data + order_offset), initial_capacity_));
    }
    if (!first_chunk_.data) {
      first_chunk_.swap(chunk);
    } else {
      more_chunks_.push_back(std::move(chunk));
    }
    current_chunk_ = ChunkCount() - 1;
    next_chunk_bytes_ *= 2;
    cursor_ = ChunkAt(current_chunk_).data;
    limit_ = cursor_ + ChunkAt(current_chunk_).bytes;
  }

  void FreeSlot(void* slot, uint32_t slot_size) {
    ++free_slot_count_;
    for (FreeSlots& free : free_slots_) {
      if (free.slot_size == slot_size) {
        free.slots.push_back(slot);
        return;
      }
    }
    free_slots_.push_back(FreeSlots{slot_size, {slot}});
  }

  void Destroy(size_t index) {
    const Entry entry = order_[index];
    void* slot = SlotOf(entry.element);
    EndLife(entry.element, entry.slot_size);
    FreeSlot(slot, entry.slot_size & kSizeMask);
  }

  size_t alignment_;
  size_t max_slot_size_;
  size_t next_chunk_bytes_;
  // The first chunk is held in place (most lists never take a second), the
  // later ones in order after it.
  Chunk first_chunk_;
  std::vector<Chunk> more_chunks_;
  // Elements are built at |cursor_| in ChunkAt(current_chunk_), up to
  // |limit_|.
  size_t current_chunk_ = 0;
  std::byte* cursor_ = nullptr;
  std::byte* limit_ = nullptr;
  std::vector<FreeSlots> free_slots_;
  size_t free_slot_count_ = 0;
  // Live elements whose destructor must run.
  size_t destructor_count_ = 0;
  // What the order reserves when it takes its first element.
  size_t initial_capacity_;
  // After the chunks: its first storage may lie in the first chunk.
  Order order_;
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_LIST_CONTAINER_H_
