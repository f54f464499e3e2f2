#ifndef ZELL_COMMON_QUADS_LIST_CONTAINER_H_
#define ZELL_COMMON_QUADS_LIST_CONTAINER_H_

#include <stddef.h>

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
// it, each built in place in slots of one fixed size that the container owns
// (no allocation per element). Slots come in chunks that never move, so an
// element keeps its address for as long as it is in the list; a removed
// element's slot is reused by the next one built.
//
// Iterators yield element pointers and stay valid until the list is changed
// by anything but construction at the end or replacement in place. Each
// element's class must fit the slot size given at construction, checked at
// every construction.
template <class BaseElementType>
class ListContainer {
  using Order = std::vector<BaseElementType*>;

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

    BaseElementType* operator*() const { return *it_; }
    BaseElementType* operator->() const { return *it_; }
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
  // holds; |initial_capacity| sizes the first chunk (at least one slot).
  ListContainer(size_t max_size_for_derived_class, size_t alignment, size_t initial_capacity)
      : alignment_(std::max(alignment, alignof(BaseElementType))),
        slot_size_(
            RoundUp(std::max(max_size_for_derived_class, sizeof(BaseElementType)), alignment_)),
        next_chunk_capacity_(std::max<size_t>(initial_capacity, 1)) {
    CHECK_EQ(alignment_ & (alignment_ - 1), 0u) << "alignment must be a power of two";
  }

  ListContainer(const ListContainer&) = delete;
  ListContainer& operator=(const ListContainer&) = delete;

  ~ListContainer() { clear(); }

  // Builds a T at the end; returns it.
  template <typename T, typename... Args>
  T* AllocateAndConstruct(Args&&... args) {
    CheckFits<T>();
    T* element = new (TakeSlot()) T(std::forward<Args>(args)...);
    order_.push_back(element);
    return element;
  }

  // Builds a copy of |source| (as a T) at the end; returns it.
  template <typename T>
  T* AllocateAndCopyFrom(const T* source) {
    CHECK(source);
    return AllocateAndConstruct<T>(*source);
  }

  // Destroys the element at |at| and builds a T in its slot, at the same
  // position; returns it. Other iterators and pointers stay valid.
  template <typename T, typename... Args>
  T* ReplaceExistingElement(Iterator at, Args&&... args) {
    CheckFits<T>();
    CHECK(at.it_ >= order_.begin() && at.it_ < order_.end());
    BaseElementType* old = *at.it_;
    void* slot = SlotOf(old);
    old->~BaseElementType();
    T* element = new (slot) T(std::forward<Args>(args)...);
    *at.it_ = element;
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
    Destroy(*at.it_);
    auto next = order_.erase(at.it_);
    return Iterator(next, order_.begin());
  }

  void RemoveLast() {
    CHECK(!order_.empty());
    Destroy(order_.back());
    order_.pop_back();
  }

  // Destroys every element; the chunks are kept for reuse.
  void clear() {
    for (BaseElementType* element : order_)
      Destroy(element);
    order_.clear();
  }

  void swap(ListContainer& other) {
    std::swap(alignment_, other.alignment_);
    std::swap(slot_size_, other.slot_size_);
    std::swap(next_chunk_capacity_, other.next_chunk_capacity_);
    chunks_.swap(other.chunks_);
    free_slots_.swap(other.free_slots_);
    std::swap(used_in_last_chunk_, other.used_in_last_chunk_);
    std::swap(last_chunk_capacity_, other.last_chunk_capacity_);
    order_.swap(other.order_);
  }

  size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }

  BaseElementType* front() {
    CHECK(!order_.empty());
    return order_.front();
  }
  const BaseElementType* front() const {
    CHECK(!order_.empty());
    return order_.front();
  }
  BaseElementType* back() {
    CHECK(!order_.empty());
    return order_.back();
  }
  const BaseElementType* back() const {
    CHECK(!order_.empty());
    return order_.back();
  }
  BaseElementType* ElementAt(size_t index) {
    CHECK_LT(index, order_.size());
    return order_[index];
  }
  const BaseElementType* ElementAt(size_t index) const {
    CHECK_LT(index, order_.size());
    return order_[index];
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

  // Slots held (in use or free), for tests of reuse.
  size_t CapacityForTesting() const {
    size_t slots = 0;
    for (const Chunk& chunk : chunks_)
      slots += chunk.capacity;
    return slots;
  }

 protected:
  // For derived lists that copy elements of classes only they know:
  // |make| builds one element in a slot from TakeSlot() and returns it.
  template <typename Make>
  Iterator InsertBeforeWith(Iterator at, size_t count, Make make) {
    CHECK(at.it_ >= order_.begin() && at.it_ <= order_.end());
    const size_t index = static_cast<size_t>(at.it_ - order_.begin());
    std::vector<BaseElementType*> made;
    made.reserve(count);
    for (size_t i = 0; i < count; ++i)
      made.push_back(make());
    order_.insert(order_.begin() + static_cast<ptrdiff_t>(index), made.begin(), made.end());
    return Iterator(order_.begin() + static_cast<ptrdiff_t>(index), order_.begin());
  }

  // Builds a T in a fresh slot without putting it in the order.
  template <typename T, typename... Args>
  T* AllocateDetached(Args&&... args) {
    CheckFits<T>();
    return new (TakeSlot()) T(std::forward<Args>(args)...);
  }

  template <typename T>
  void CheckFits() const {
    static_assert(std::is_base_of_v<BaseElementType, T>, "not an element class");
    CHECK_LE(sizeof(T), slot_size_) << "element class larger than the list's slots";
    CHECK_EQ(alignment_ % alignof(T), 0u) << "element class needs a larger alignment";
  }

  void* TakeSlot() {
    if (!free_slots_.empty()) {
      void* slot = free_slots_.back();
      free_slots_.pop_back();
      return slot;
    }
    if (chunks_.empty() || used_in_last_chunk_ == last_chunk_capacity_) {
      Chunk chunk;
      chunk.capacity = next_chunk_capacity_;
      chunk.alignment = alignment_;
      chunk.data = static_cast<std::byte*>(
          ::operator new(chunk.capacity* slot_size_, std::align_val_t(alignment_)));
      chunks_.push_back(std::move(chunk));
      last_chunk_capacity_ = next_chunk_capacity_;
      used_in_last_chunk_ = 0;
      next_chunk_capacity_ *= 2;
    }
    return chunks_.back().data + slot_size_ * used_in_last_chunk_++;
  }

 private:
  struct Chunk {
    Chunk() = default;
    Chunk(Chunk&& other) noexcept
        : data(std::exchange(other.data, nullptr)),
          capacity(other.capacity),
          alignment(other.alignment) {}
    Chunk& operator=(Chunk&&) = delete;
    ~Chunk() {
      if (data)
        ::operator delete(data, std::align_val_t(alignment));
    }
    std::byte* data = nullptr;
    size_t capacity = 0;
    size_t alignment = alignof(std::max_align_t);
  };

  static size_t RoundUp(size_t value, size_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
  }

  // The slot an element was built in: the address of its complete object.
  static void* SlotOf(BaseElementType* element) {
    if constexpr (std::is_polymorphic_v<BaseElementType>)
      return dynamic_cast<void*>(element);
    else
      return static_cast<void*>(element);
  }

  void Destroy(BaseElementType* element) {
    void* slot = SlotOf(element);
    element->~BaseElementType();
    free_slots_.push_back(slot);
  }

  size_t alignment_;
  size_t slot_size_;
  size_t next_chunk_capacity_;
  std::vector<Chunk> chunks_;
  std::vector<void*> free_slots_;
  size_t used_in_last_chunk_ = 0;
  size_t last_chunk_capacity_ = 0;
  Order order_;
};

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_LIST_CONTAINER_H_
