#ifndef TAMBLOR_PAGED_ARRAY_H_
#define TAMBLOR_PAGED_ARRAY_H_

// An array of signed 32-bit integers held in pages of 2^18 entries (1 MiB),
// so that no single large block is needed, and a random-access cursor over
// it. Entries are not initialised.

#include <stddef.h>
#include <stdint.h>

#include <iterator>

namespace tamblor {

inline constexpr int kPagedIntArrayPageShift = 18;
inline constexpr size_t kPagedIntArrayPageSize = size_t{1} << kPagedIntArrayPageShift;
inline constexpr size_t kPagedIntArrayPageMask = kPagedIntArrayPageSize - 1;

class PagedIntArray {
 public:
  PagedIntArray() = default;
  PagedIntArray(const PagedIntArray&) = delete;
  PagedIntArray& operator=(const PagedIntArray&) = delete;
  ~PagedIntArray() { Clear(); }

  // Releases what is held, then allocates room for |size| entries. False,
  // with everything released, when an allocation fails.
  bool Allocate(size_t size);
  void Clear();

  size_t size() const { return size_; }
  size_t page_count() const { return page_count_; }
  int32_t& operator[](size_t i) const {
    return pages_[i >> kPagedIntArrayPageShift][i & kPagedIntArrayPageMask];
  }

 private:
  int32_t** pages_ = nullptr;
  size_t size_ = 0;
  size_t page_count_ = 0;
};

// A position inside a PagedIntArray; entry k of a cursor is entry index + k of
// the array. Usable as a random-access iterator.
class PagedIntCursor {
 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = int32_t;
  using difference_type = ptrdiff_t;
  using pointer = int32_t*;
  using reference = int32_t&;

  PagedIntCursor() = default;
  PagedIntCursor(const PagedIntArray* array, ptrdiff_t index) : array_(array), index_(index) {}

  bool is_null() const { return array_ == nullptr && index_ == 0; }
  ptrdiff_t index() const { return index_; }

  int32_t& operator*() const { return (*array_)[static_cast<size_t>(index_)]; }
  int32_t& operator[](ptrdiff_t k) const { return (*array_)[static_cast<size_t>(index_ + k)]; }
  int32_t* operator->() const { return &**this; }

  PagedIntCursor& operator++() {
    ++index_;
    return *this;
  }
  PagedIntCursor operator++(int) {
    PagedIntCursor old = *this;
    ++index_;
    return old;
  }
  PagedIntCursor& operator--() {
    --index_;
    return *this;
  }
  PagedIntCursor operator--(int) {
    PagedIntCursor old = *this;
    --index_;
    return old;
  }
  PagedIntCursor& operator+=(ptrdiff_t k) {
    index_ += k;
    return *this;
  }
  PagedIntCursor& operator-=(ptrdiff_t k) {
    index_ -= k;
    return *this;
  }
  friend PagedIntCursor operator+(PagedIntCursor c, ptrdiff_t k) { return c += k; }
  friend PagedIntCursor operator+(ptrdiff_t k, PagedIntCursor c) { return c += k; }
  friend PagedIntCursor operator-(PagedIntCursor c, ptrdiff_t k) { return c -= k; }
  friend ptrdiff_t operator-(const PagedIntCursor& a, const PagedIntCursor& b) {
    return a.index_ - b.index_;
  }
  friend bool operator==(const PagedIntCursor& a, const PagedIntCursor& b) {
    return a.index_ == b.index_ && a.array_ == b.array_;
  }
  friend auto operator<=>(const PagedIntCursor& a, const PagedIntCursor& b) {
    return a.index_ <=> b.index_;
  }

 private:
  const PagedIntArray* array_ = nullptr;
  ptrdiff_t index_ = 0;
};

}  // namespace tamblor

#endif  // TAMBLOR_PAGED_ARRAY_H_
