#ifndef BASE_MEMORY_RAW_REF_H_
#define BASE_MEMORY_RAW_REF_H_

#include <memory>
#include <type_traits>
#include <utility>

#include "base/memory/raw_ptr.h"

namespace base {

// raw_ref<T>: a non-owning, never-null, rebindable reference field. A
// zero-cost wrapper over T*; the trait flags are accepted and ignored.
template <typename T, RawPtrTraits Traits = RawPtrTraits::kEmpty>
class raw_ref {
 public:
  constexpr explicit raw_ref(T& p) noexcept : ptr_(std::addressof(p)) {}
  // Binding to a temporary would dangle.
  raw_ref(const T&&) = delete;
  template <typename U, RawPtrTraits OtherTraits,
            typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  constexpr raw_ref(const raw_ref<U, OtherTraits>& p) noexcept  // NOLINT: implicit.
      : ptr_(std::addressof(*p)) {}

  constexpr raw_ref(const raw_ref&) noexcept = default;
  constexpr raw_ref& operator=(const raw_ref&) noexcept = default;

  constexpr T& operator*() const noexcept { return *ptr_; }
  constexpr T* operator->() const noexcept { return ptr_; }
  constexpr T& get() const noexcept { return *ptr_; }

  friend constexpr void swap(raw_ref& a, raw_ref& b) noexcept { std::swap(a.ptr_, b.ptr_); }

  template <typename U, RawPtrTraits OtherTraits>
  friend constexpr bool operator==(const raw_ref& a, const raw_ref<U, OtherTraits>& b) {
    return a.ptr_ == std::addressof(*b);
  }

 private:
  T* ptr_;
};

template <typename T>
raw_ref(T&) -> raw_ref<T>;

}  // namespace base

using base::raw_ref;

#endif  // BASE_MEMORY_RAW_REF_H_
