/*
 * A non-owning view over contiguous elements, whose run-time slicing and indexing CHECK their
 * bounds before handing over to the standard implementation. Slices are rebuilt as this class, so
 * checks carry over to views of views. The guides and make_span() overloads choose element type
 * and extent from the source, and the byte helpers reinterpret the storage that such a span
 * covers. Nothing here extends the life of the storage.
 */
#ifndef BASE_CONTAINERS_SPAN_H_
#define BASE_CONTAINERS_SPAN_H_

// base::span is std::span with a few additions: sub-views stay base::span,
// copy_from() copies between equally long spans (CHECKed), and the byte view
// helpers give spans of uint8_t.

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <ranges>
#include <span>
#include <type_traits>

#include "base/check.h"

namespace base {

inline constexpr size_t dynamic_extent = std::dynamic_extent;

// Adds no data members, so slicing down to Base keeps the whole view. Constness of the span covers
// the pointer and size, not the elements, which is why const methods such as copy_from() can
// write.
template <typename T, size_t Extent = dynamic_extent>
class span : public std::span<T, Extent> {
 public:
  using Base = std::span<T, Extent>;
  using Base::Base;

  // Default construction makes an empty view, so a non-zero fixed extent has to rule it out.
  constexpr span() noexcept
    requires(Extent == 0 || Extent == dynamic_extent)
  = default;
  // Implicit from the standard span of the same type.
  constexpr span(const Base& other) noexcept : Base(other) {}  // NOLINT

  template <size_t Count>
  constexpr span<T, Count> first() const {
    return span<T, Count>(Base::template first<Count>());
  }
  constexpr span<T> first(size_t count) const {
    CHECK(count <= this->size());
    return span<T>(Base::first(count));
  }
  template <size_t Count>
  constexpr span<T, Count> last() const {
    return span<T, Count>(Base::template last<Count>());
  }
  constexpr span<T> last(size_t count) const {
    CHECK(count <= this->size());
    return span<T>(Base::last(count));
  }
  template <size_t Offset, size_t Count = dynamic_extent>
  constexpr auto subspan() const {
    // The standard call works out the extent: Count if given, else Extent - Offset for a fixed
    // span, else dynamic. With Extent 4, subspan<1>() has extent 3.
    auto s = Base::template subspan<Offset, Count>();
    return span<typename decltype(s)::element_type, decltype(s)::extent>(s);
  }
  // Leaving out |count| takes everything from |offset| on; an offset equal to size() gives an
  // empty span.
  constexpr span<T> subspan(size_t offset, size_t count = dynamic_extent) const {
    CHECK(offset <= this->size());
    // The check above keeps this subtraction from wrapping. Testing offset + count instead could
    // overflow and let a huge count pass.
    CHECK(count == dynamic_extent || count <= this->size() - offset);
    return span<T>(Base::subspan(offset, count));
  }

  // Bounds-checked element access.
  constexpr T& operator[](size_t index) const {
    CHECK(index < this->size());
    return Base::operator[](index);
  }

  // Copies |other| into this span; the sizes must match.
  template <typename U, size_t N>
    requires(!std::is_const_v<T>)
  constexpr void copy_from(span<U, N> other) const {
    CHECK_EQ_SIZE(this->size(), other.size());
    std::copy(other.begin(), other.end(), this->begin());
  }
  template <typename R>
    requires(!std::is_const_v<T> && std::ranges::contiguous_range<R>)
  constexpr void copy_from(R&& other) const {
    // Viewing the range as const elements of dynamic extent selects the span overload, which does
    // the size check.
    copy_from(span<const std::ranges::range_value_t<R>>(other));
  }
  // Copies |other| into the start of this span; it must not be longer.
  template <typename U, size_t N>
    requires(!std::is_const_v<T>)
  constexpr void copy_prefix_from(span<U, N> other) const {
    // Elements past other.size() keep their values. std::copy runs forwards, so this span must not
    // begin inside |other|.
    CHECK(other.size() <= this->size());
    std::copy(other.begin(), other.end(), this->begin());
  }

 private:
  static constexpr void CHECK_EQ_SIZE(size_t a, size_t b) { CHECK(a == b); }
};

template <typename T, size_t N>
span(T (&)[N]) -> span<T, N>;
template <typename T, size_t N>
span(std::array<T, N>&) -> span<T, N>;
// A const array has const elements, so the constness moves into the element type.
template <typename T, size_t N>
span(const std::array<T, N>&) -> span<const T, N>;
// The element type comes from the iterator's reference type, which keeps const for const
// iterators.
template <typename It, typename EndOrSize>
  requires std::contiguous_iterator<It>
span(It, EndOrSize) -> span<std::remove_reference_t<std::iter_reference_t<It>>>;
template <typename R>
  requires std::ranges::contiguous_range<R>
span(R&&) -> span<std::remove_reference_t<std::ranges::range_reference_t<R>>>;
template <typename T, size_t N>
span(std::span<T, N>) -> span<T, N>;

template <typename T>
constexpr span<T> make_span(T* data, size_t size) {
  return span<T>(data, size);
}
template <typename It, typename End>
  requires std::contiguous_iterator<It>
constexpr auto make_span(It begin, End end) {
  return span<std::remove_reference_t<std::iter_reference_t<It>>>(begin, end);
}
template <typename R>
  requires std::ranges::contiguous_range<R>
constexpr auto make_span(R&& range) {
  // |range| is an lvalue here even when a temporary was passed, so the result must not outlive
  // that temporary.
  return span<std::remove_reference_t<std::ranges::range_reference_t<R>>>(range);
}
template <typename T, size_t N>
constexpr span<T, N> make_span(T (&array)[N]) {
  return span<T, N>(array);
}

// Byte views of a span's storage.
template <typename T, size_t N>
span<const uint8_t, N == dynamic_extent ? dynamic_extent : N * sizeof(T)> as_bytes(
    span<T, N> s) noexcept {
  // A dynamic extent is kept as it is, because multiplying that marker by sizeof(T) would wrap. A
  // fixed span of one uint32_t becomes four bytes.
  return span<const uint8_t, N == dynamic_extent ? dynamic_extent : N * sizeof(T)>(
      reinterpret_cast<const uint8_t*>(s.data()), s.size_bytes());
}
template <typename T, size_t N>
  requires(!std::is_const_v<T>)
span<uint8_t, N == dynamic_extent ? dynamic_extent : N * sizeof(T)> as_writable_bytes(
    span<T, N> s) noexcept {
  return span<uint8_t, N == dynamic_extent ? dynamic_extent : N * sizeof(T)>(
      reinterpret_cast<uint8_t*>(s.data()), s.size_bytes());
}
// Byte view of any contiguous range of trivially copyable elements.
template <typename R>
  requires std::ranges::contiguous_range<R>
span<const uint8_t> as_byte_span(const R& range) {
  return as_bytes(make_span(range));
}
// The elements must be non-const, as as_writable_bytes() requires.
template <typename R>
  requires std::ranges::contiguous_range<R>
span<uint8_t> as_writable_byte_span(R&& range) {
  return as_writable_bytes(make_span(range));
}
// Char view of a span's bytes.
template <typename T, size_t N>
span<const char> as_chars(span<T, N> s) noexcept {
  // The braces need a non-explicit constructor, which std::span offers for a pointer and size only
  // with dynamic extent.
  return {reinterpret_cast<const char*>(s.data()), s.size_bytes()};
}

}  // namespace base

#endif  // BASE_CONTAINERS_SPAN_H_
