/*
 * Keeps elements in raw storage and turns each logical index into a slot with a single wrap, so
 * both ends can grow without moving elements while there is room. Every reallocation goes through
 * one routine that lays the elements out unwrapped from slot 0. An insertion away from the front
 * appends and then rotates the new elements into place, and an erase shifts the shorter side and
 * pops the surplus from that end. Iterators store the owning deque and a logical offset, and reach
 * elements through its checked indexing. An element is constructed before the size counts it.
 */
#ifndef BASE_CONTAINERS_CIRCULAR_DEQUE_H_
#define BASE_CONTAINERS_CIRCULAR_DEQUE_H_

// A double-ended queue in one contiguous ring buffer. Compared with
// std::deque it uses less memory for small queues and has no per-block
// allocations; growth doubles the buffer and moves every element.
//
// Iterators are random access and hold a position (an offset from the
// front), so they stay correct across the wraparound of the ring and across
// reallocation. Any change at the front (push_front, pop_front, emplace_front)
// or in the middle (insert, emplace, erase) shifts positions: iterators then
// refer to other elements and must be treated as invalidated. push_back and
// pop_back keep iterators to the remaining elements. Pointers and references
// to elements are invalidated by any change of capacity (growth, reserve,
// shrink_to_fit) and by middle insert/erase. Indexing and iterator use out of
// range CHECK. The buffer never shrinks on
// its own: call shrink_to_fit() after a spike.

#include <stddef.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "base/check.h"

namespace base {

// Declared ahead because the iterator names the deque type before its definition.
template <typename T>
class circular_deque;

namespace internal {

// One template serves both iterator kinds: kConst picks a const or mutable parent, and with it the
// constness of the references handed out.
template <typename T, bool kConst>
class circular_deque_iterator {
  using Deque = std::conditional_t<kConst, const circular_deque<T>, circular_deque<T>>;

 public:
  using iterator_category = std::random_access_iterator_tag;
  using iterator_concept = std::random_access_iterator_tag;
  using value_type = T;
  using difference_type = std::ptrdiff_t;
  using pointer = std::conditional_t<kConst, const T*, T*>;
  using reference = std::conditional_t<kConst, const T&, T&>;

  // Has no parent, so it must be assigned a real iterator before it is dereferenced.
  circular_deque_iterator() = default;
  // Mutable to const conversion.
  template <bool kOtherConst>
    requires(kConst && !kOtherConst)
  circular_deque_iterator(const circular_deque_iterator<T, kOtherConst>& other)  // NOLINT
      : parent_(other.parent_), offset_(other.offset_) {}

  // Goes through the deque's operator[], so dereferencing end() or an offset out of range fails
  // its CHECK instead of reading a dead slot.
  reference operator*() const { return (*parent_)[offset_]; }
  pointer operator->() const { return &(*parent_)[offset_]; }
  reference operator[](difference_type n) const { return *(*this + n); }

  circular_deque_iterator& operator++() {
    ++offset_;
    return *this;
  }
  circular_deque_iterator operator++(int) {
    auto ret = *this;
    ++offset_;
    return ret;
  }
  circular_deque_iterator& operator--() {
    --offset_;
    return *this;
  }
  circular_deque_iterator operator--(int) {
    auto ret = *this;
    --offset_;
    return ret;
  }
  circular_deque_iterator& operator+=(difference_type n) {
    // The sum is done in signed arithmetic so that a negative n steps back: offset 5 with n = -2
    // gives 3. Stepping before the front wraps to a huge offset, which only the dereference
    // rejects.
    offset_ = static_cast<size_t>(static_cast<difference_type>(offset_) + n);
    return *this;
  }
  circular_deque_iterator& operator-=(difference_type n) { return *this += -n; }
  friend circular_deque_iterator operator+(circular_deque_iterator it, difference_type n) {
    return it += n;
  }
  friend circular_deque_iterator operator+(difference_type n, circular_deque_iterator it) {
    return it += n;
  }
  friend circular_deque_iterator operator-(circular_deque_iterator it, difference_type n) {
    return it -= n;
  }
  friend difference_type operator-(const circular_deque_iterator& a,
                                   const circular_deque_iterator& b) {
    // Both offsets are converted before subtracting, so positions 1 and 3 differ by -2 rather than
    // by a huge unsigned number.
    return static_cast<difference_type>(a.offset_) - static_cast<difference_type>(b.offset_);
  }
  // Compares offsets alone, not parents, so the result has meaning only for iterators of the same
  // deque. The ordering below works the same way.
  friend bool operator==(const circular_deque_iterator& a, const circular_deque_iterator& b) {
    return a.offset_ == b.offset_;
  }
  friend auto operator<=>(const circular_deque_iterator& a, const circular_deque_iterator& b) {
    return a.offset_ <=> b.offset_;
  }

 private:
  // The deque reads the parent and offset directly to check positions passed to insert and erase.
  friend class circular_deque<T>;
  // The const and mutable iterators are separate classes, and the conversion above reads the
  // other's private fields.
  template <typename, bool>
  friend class circular_deque_iterator;

  circular_deque_iterator(Deque* parent, size_t offset) : parent_(parent), offset_(offset) {}

  // The iterator holds a logical offset from begin(), so it is unaffected by
  // where the ring currently wraps.
  Deque* parent_ = nullptr;
  size_t offset_ = 0;
};

}  // namespace internal

template <typename T>
class circular_deque {
 public:
  using value_type = T;
  using size_type = size_t;
  using difference_type = std::ptrdiff_t;
  using reference = T&;
  using const_reference = const T&;
  using pointer = T*;
  using const_pointer = const T*;
  using iterator = internal::circular_deque_iterator<T, false>;
  using const_iterator = internal::circular_deque_iterator<T, true>;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  circular_deque() = default;
  // Elements are value-initialized, so a deque of int starts with zeros.
  explicit circular_deque(size_type count) { resize(count); }
  circular_deque(size_type count, const T& value) { resize(count, value); }
  // The constraint leaves two integers to the constructor above: for a deque of int, (3, 5) means
  // three fives and not a range from 3 to 5.
  template <class InputIterator>
    requires(!std::is_integral_v<InputIterator>)
  circular_deque(InputIterator first, InputIterator last) {
    assign(first, last);
  }
  circular_deque(std::initializer_list<T> init) { assign(init.begin(), init.end()); }
  // Reserves by the other's size, not its capacity, so the copy has no spare room and starts at
  // slot 0.
  circular_deque(const circular_deque& other) { assign(other.begin(), other.end()); }
  // Swaps with the freshly initialized members, which leaves |other| empty and without a buffer.
  circular_deque(circular_deque&& other) noexcept { swap(other); }
  ~circular_deque() {
    // Elements must be destroyed first, as giving back raw storage runs no destructors.
    clear();
    Deallocate(buffer_, capacity_);
  }

  circular_deque& operator=(const circular_deque& other) {
    if (&other != this)
      assign(other.begin(), other.end());
    return *this;
  }
  circular_deque& operator=(circular_deque&& other) noexcept {
    if (&other != this) {
      // |tmp| empties |other|, then the swap hands it this deque's old elements, which are
      // destroyed when |tmp| goes out of scope.
      circular_deque tmp(std::move(other));
      swap(tmp);
    }
    return *this;
  }
  circular_deque& operator=(std::initializer_list<T> ilist) {
    assign(ilist.begin(), ilist.end());
    return *this;
  }

  void assign(size_type count, const T& value) {
    clear();
    reserve(count);
    for (size_type i = 0; i < count; ++i)
      emplace_back(value);
  }
  template <class InputIterator>
    requires(!std::is_integral_v<InputIterator>)
  void assign(InputIterator first, InputIterator last) {
    clear();
    // Only multi-pass iterators are measured first; counting a single-pass range would use it up
    // before the copy loop. Such a range grows the buffer step by step instead.
    if constexpr (std::is_base_of_v<std::forward_iterator_tag,
                                    typename std::iterator_traits<InputIterator>::iterator_category>)
      reserve(static_cast<size_type>(std::distance(first, last)));
    for (; first != last; ++first)
      emplace_back(*first);
  }
  void assign(std::initializer_list<T> ilist) { assign(ilist.begin(), ilist.end()); }

  // Element access; out-of-range indices CHECK.
  T& at(size_type i) { return (*this)[i]; }
  const T& at(size_type i) const { return (*this)[i]; }
  T& operator[](size_type i) {
    // Checks against the size, not the capacity, since the slots between the two hold no live
    // element.
    CHECK(i < size_) << "circular_deque index out of range";
    return buffer_[Physical(i)];
  }
  const T& operator[](size_type i) const {
    CHECK(i < size_) << "circular_deque index out of range";
    return buffer_[Physical(i)];
  }
  // Needs no check of its own: on an empty deque the index test is 0 < 0 and fails.
  T& front() { return (*this)[0]; }
  const T& front() const { return (*this)[0]; }
  T& back() {
    // Catches the empty deque before size_ - 1 wraps to the largest size_type.
    CHECK(size_ > 0);
    return (*this)[size_ - 1];
  }
  const T& back() const {
    CHECK(size_ > 0);
    return (*this)[size_ - 1];
  }

  iterator begin() { return iterator(this, 0); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator cbegin() const { return begin(); }
  // Stores the size at the time of the call. After a push_back, a saved end() refers to the new
  // element and no longer to the end, so loops that append must fetch it again.
  iterator end() { return iterator(this, size_); }
  const_iterator end() const { return const_iterator(this, size_); }
  const_iterator cend() const { return end(); }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator crbegin() const { return rbegin(); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
  const_reverse_iterator crend() const { return rend(); }

  bool empty() const { return size_ == 0; }
  size_type size() const { return size_; }
  size_type max_size() const { return std::allocator_traits<std::allocator<T>>::max_size(alloc()); }
  size_type capacity() const { return capacity_; }

  // Allocates exactly what is asked, with no doubling or minimum, and does nothing for a smaller
  // request.
  void reserve(size_type new_capacity) {
    if (new_capacity > capacity_)
      Reallocate(new_capacity);
  }
  void shrink_to_fit() {
    // An empty deque is reallocated to capacity 0, which frees the buffer and leaves a null
    // pointer.
    if (capacity_ != size_)
      Reallocate(size_);
  }

  // Destroys from the back and keeps the buffer, so refilling up to the old capacity allocates
  // nothing.
  void clear() {
    while (size_ > 0)
      pop_back();
    begin_ = 0;
  }

  void resize(size_type count) {
    while (size_ > count)
      pop_back();
    reserve(count);
    while (size_ < count)
      emplace_back();
  }
  void resize(size_type count, const T& value) {
    while (size_ > count)
      pop_back();
    if (size_ < count) {
      T copy(value);  // |value| may be an element that growth moves.
      reserve(count);
      while (size_ < count)
        emplace_back(copy);
    }
  }

  template <class... Args>
  T& emplace_back(Args&&... args) {
    // A full ring has no free slot between its last and first elements. This also covers the
    // initial state, where both numbers are 0.
    if (size_ == capacity_) {
      // Build the new element in the new buffer before moving the old ones,
      // so that |args| may refer to elements of this deque.
      const size_type new_capacity = GrownCapacity();
      T* new_buffer = Allocate(new_capacity);
      ::new (static_cast<void*>(new_buffer + size_)) T(std::forward<Args>(args)...);
      MoveInto(new_buffer, new_capacity);
    } else {
      ::new (static_cast<void*>(buffer_ + Physical(size_))) T(std::forward<Args>(args)...);
    }
    // Raised only after construction: MoveInto uses size_ as the number of old elements to move,
    // and back() below needs the new count.
    ++size_;
    return back();
  }
  template <class... Args>
  T& emplace_front(Args&&... args) {
    if (size_ == capacity_) {
      const size_type new_capacity = GrownCapacity();
      T* new_buffer = Allocate(new_capacity);
      // Leave slot 0 of the moved range free for the new element.
      ::new (static_cast<void*>(new_buffer + new_capacity - 1)) T(std::forward<Args>(args)...);
      MoveInto(new_buffer, new_capacity);
      // MoveInto resets begin_ to 0, so this must follow it. Growing from 4 to 8 puts the new
      // element in slot 7 and the old ones in 0 to 3; logical index 1 is then 7 + 1 - 8 = slot 0.
      begin_ = new_capacity - 1;
    } else {
      // The slot before the front, wrapping from 0 to the last slot. It is free because the deque
      // is not full here.
      const size_type slot = begin_ == 0 ? capacity_ - 1 : begin_ - 1;
      ::new (static_cast<void*>(buffer_ + slot)) T(std::forward<Args>(args)...);
      begin_ = slot;
    }
    ++size_;
    return front();
  }
  void push_back(const T& value) { emplace_back(value); }
  void push_back(T&& value) { emplace_back(std::move(value)); }
  void push_front(const T& value) { emplace_front(value); }
  void push_front(T&& value) { emplace_front(std::move(value)); }

  void pop_front() {
    CHECK(size_ > 0) << "pop_front on an empty circular_deque";
    std::destroy_at(buffer_ + begin_);
    // Must come after the destroy, which uses the old front slot. With capacity 4, a front in slot
    // 3 moves on to slot 0.
    begin_ = (begin_ + 1 == capacity_) ? 0 : begin_ + 1;
    --size_;
    // An emptied deque restarts at slot 0, so the next elements are laid out without a wrap.
    if (size_ == 0)
      begin_ = 0;
  }
  void pop_back() {
    CHECK(size_ > 0) << "pop_back on an empty circular_deque";
    std::destroy_at(buffer_ + Physical(size_ - 1));
    --size_;
    if (size_ == 0)
      begin_ = 0;
  }

  // Inserts before |pos| and returns an iterator to the first new element.
  iterator insert(const_iterator pos, const T& value) { return emplace(pos, value); }
  iterator insert(const_iterator pos, T&& value) { return emplace(pos, std::move(value)); }
  iterator insert(const_iterator pos, size_type count, const T& value) {
    // The position is kept as a plain index and turned back into an iterator at the end, after the
    // appends and the rotation.
    const size_type index = CheckedIndex(pos);
    const size_type old_size = size_;
    // |value| may refer to an element of this deque, which reserve could move away.
    T copy(value);
    reserve(size_ + count);
    for (size_type i = 0; i < count; ++i)
      emplace_back(copy);
    RotateTail(index, old_size);
    return begin() + static_cast<difference_type>(index);
  }
  template <class InputIterator>
    requires(!std::is_integral_v<InputIterator>)
  iterator insert(const_iterator pos, InputIterator first, InputIterator last) {
    const size_type index = CheckedIndex(pos);
    const size_type old_size = size_;
    for (; first != last; ++first)
      emplace_back(*first);
    RotateTail(index, old_size);
    return begin() + static_cast<difference_type>(index);
  }
  iterator insert(const_iterator pos, std::initializer_list<T> ilist) {
    return insert(pos, ilist.begin(), ilist.end());
  }
  template <class... Args>
  iterator emplace(const_iterator pos, Args&&... args) {
    const size_type index = CheckedIndex(pos);
    // At the front the element can be built in place, with no rotation of the others.
    if (index == 0) {
      emplace_front(std::forward<Args>(args)...);
    } else {
      const size_type old_size = size_;
      emplace_back(std::forward<Args>(args)...);
      RotateTail(index, old_size);
    }
    return begin() + static_cast<difference_type>(index);
  }

  // Erases and returns an iterator to the element after the erased ones.
  iterator erase(const_iterator pos) {
    // Stricter than CheckedIndex, which lets end() through: there is no element at end() to erase.
    CHECK(pos.parent_ == this && pos.offset_ < size_) << "erase of an invalid position";
    return erase(pos, pos + 1);
  }
  iterator erase(const_iterator first, const_iterator last) {
    const size_type from = CheckedIndex(first);
    const size_type to = CheckedIndex(last);
    CHECK(from <= to);
    const size_type count = to - from;
    if (count == 0)
      return begin() + static_cast<difference_type>(from);
    // Moves whichever side is shorter. With 10 elements, erasing [2, 4) leaves 2 before and 6
    // after, so the first 2 shift up by two positions and two are popped from the front.
    if (from < size_ - to) {
      // Fewer elements before the range: shift them towards the back.
      std::move_backward(begin(), begin() + static_cast<difference_type>(from),
                         begin() + static_cast<difference_type>(to));
      for (size_type i = 0; i < count; ++i)
        pop_front();
    } else {
      // The tail moves down over the erased range, leaving |count| moved-from elements at the back
      // for pop_back to destroy.
      std::move(begin() + static_cast<difference_type>(to), end(),
                begin() + static_cast<difference_type>(from));
      for (size_type i = 0; i < count; ++i)
        pop_back();
    }
    // Right for both branches: popping |count| elements from the front brings the one formerly at
    // |to| to position |from|.
    return begin() + static_cast<difference_type>(from);
  }

  // Exchanges only the bookkeeping. Pointers to elements stay valid, but iterators keep their
  // deque and so now read the other's contents.
  void swap(circular_deque& other) noexcept {
    std::swap(buffer_, other.buffer_);
    std::swap(capacity_, other.capacity_);
    std::swap(begin_, other.begin_);
    std::swap(size_, other.size_);
  }
  friend void swap(circular_deque& a, circular_deque& b) noexcept { a.swap(b); }

  friend bool operator==(const circular_deque& a, const circular_deque& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  // Needs nothing but operator< from T. Two elements of which neither is less count as equivalent,
  // hence the weak ordering; if one deque is a prefix of the other, the shorter comes first.
  friend auto operator<=>(const circular_deque& a, const circular_deque& b)
    requires requires(const T& x) { x < x; }
  {
    return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end(),
                                                  [](const T& x, const T& y) {
                                                    if (x < y)
                                                      return std::weak_ordering::less;
                                                    if (y < x)
                                                      return std::weak_ordering::greater;
                                                    return std::weak_ordering::equivalent;
                                                  });
  }

 private:
  template <typename, bool>
  friend class internal::circular_deque_iterator;

  static std::allocator<T> alloc() { return std::allocator<T>(); }
  // Capacity 0 is represented by a null buffer, which Deallocate skips.
  static T* Allocate(size_type n) { return n ? std::allocator<T>().allocate(n) : nullptr; }
  static void Deallocate(T* p, size_type n) {
    if (p)
      std::allocator<T>().deallocate(p, n);
  }

  // One subtraction is enough, because begin_ is below the capacity and |logical| does not exceed
  // it. With capacity 4 and begin_ 3, logical index 2 gives 5 - 4 = slot 1. Passing size_ yields
  // the next free slot when the deque is not full.
  size_type Physical(size_type logical) const {
    const size_type p = begin_ + logical;
    return p >= capacity_ ? p - capacity_ : p;
  }

  // Goes from 0 to 4 and then doubles. A capacity of 1 left by reserve also jumps to 4, while 3
  // becomes 6. The result leaves room for at least one more element.
  size_type GrownCapacity() const {
    constexpr size_type kMinCapacity = 4;
    return std::max(kMinCapacity, capacity_ * 2);
  }

  size_type CheckedIndex(const_iterator it) const {
    // Offset size_ is allowed, since end() is a valid place to insert and a valid end of an erased
    // range.
    CHECK(it.parent_ == this && it.offset_ <= size_) << "iterator from another container";
    return it.offset_;
  }

  // Moves the elements into slots [0, size_) of |new_buffer| (when size_ is
  // not yet counting an element already built there) and adopts it.
  void MoveInto(T* new_buffer, size_type new_capacity) {
    // Walks in logical order, so a wrapped ring comes out contiguous. Each element is copied
    // instead of moved when its move may throw and a copy is available.
    for (size_type i = 0; i < size_; ++i) {
      T* old = buffer_ + Physical(i);
      ::new (static_cast<void*>(new_buffer + i)) T(std::move_if_noexcept(*old));
      std::destroy_at(old);
    }
    // Has to come after the loop, which reads the old buffer, and before capacity_ changes, as the
    // allocator must be given the size it allocated.
    Deallocate(buffer_, capacity_);
    buffer_ = new_buffer;
    capacity_ = new_capacity;
    begin_ = 0;
  }

  void Reallocate(size_type new_capacity) {
    // A smaller buffer could not hold the elements that MoveInto writes to it.
    DCHECK(new_capacity >= size_);
    MoveInto(Allocate(new_capacity), new_capacity);
  }

  // Elements [old_size, size_) were appended; move them to |index|.
  void RotateTail(size_type index, size_type old_size) {
    // Inserting x and y at index 1 of a, b, c first gives a, b, c, x, y; rotating from index 1
    // with x as the new first element gives a, x, y, b, c. When nothing was appended or the index
    // is the old end, nothing moves.
    std::rotate(begin() + static_cast<difference_type>(index),
                begin() + static_cast<difference_type>(old_size), end());
  }

  // Raw storage for capacity_ elements; only the size_ slots counted from begin_, with wraparound,
  // hold live objects.
  T* buffer_ = nullptr;
  size_type capacity_ = 0;
  size_type begin_ = 0;  // Physical slot of the first element.
  size_type size_ = 0;
};

// Erases every element equal to |value| / matching |pred|; returns the count.
template <class T, class Value>
size_t Erase(circular_deque<T>& container, const Value& value) {
  // Moves the kept elements forward in their original order and returns the new logical end:
  // removing 1 from 1, 2, 1, 3 leaves 2, 3 in front and returns position 2.
  auto it = std::remove(container.begin(), container.end(), value);
  // Counted before the erase, after which |it| equals end() and the distance would be 0.
  const size_t removed = static_cast<size_t>(std::distance(it, container.end()));
  container.erase(it, container.end());
  return removed;
}
template <class T, class Predicate>
size_t EraseIf(circular_deque<T>& container, Predicate pred) {
  // Passed by reference because the algorithm takes its predicate by value; a predicate with state
  // then keeps it in one object.
  auto it = std::remove_if(container.begin(), container.end(), std::ref(pred));
  const size_t removed = static_cast<size_t>(std::distance(it, container.end()));
  container.erase(it, container.end());
  return removed;
}

}  // namespace base

#endif  // BASE_CONTAINERS_CIRCULAR_DEQUE_H_
