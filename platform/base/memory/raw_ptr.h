#ifndef BASE_MEMORY_RAW_PTR_H_
#define BASE_MEMORY_RAW_PTR_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "base/memory/raw_ptr_exclusion.h"

// raw_ptr<T>: a non-owning pointer field. Here it is a zero-cost wrapper that
// behaves exactly like T* (no dangling detection); the trait flags are
// accepted so declarations that name them compile, and otherwise ignored.

namespace base {

enum class RawPtrTraits : unsigned {
  kEmpty = 0,
  kMayDangle = 1u << 0,
  kDisableHooks = 1u << 2,
  kAllowPtrArithmetic = 1u << 3,
  kDisableBRP = 1u << 4,
  kAllowUninitialized = 1u << 5,
};

constexpr RawPtrTraits operator|(RawPtrTraits a, RawPtrTraits b) {
  return static_cast<RawPtrTraits>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RawPtrTraits operator&(RawPtrTraits a, RawPtrTraits b) {
  return static_cast<RawPtrTraits>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}

template <typename T, RawPtrTraits Traits = RawPtrTraits::kEmpty>
class raw_ptr {
 public:
  using element_type = T;

  constexpr raw_ptr() noexcept = default;
  constexpr raw_ptr(std::nullptr_t) noexcept {}  // NOLINT: implicit by design.
  constexpr raw_ptr(T* p) noexcept : ptr_(p) {}  // NOLINT: implicit by design.
  template <typename U, RawPtrTraits OtherTraits,
            typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  constexpr raw_ptr(const raw_ptr<U, OtherTraits>& p) noexcept : ptr_(p.get()) {}  // NOLINT

  constexpr raw_ptr(const raw_ptr&) noexcept = default;
  constexpr raw_ptr& operator=(const raw_ptr&) noexcept = default;
  // Moving leaves the source null, as for a smart pointer.
  constexpr raw_ptr(raw_ptr&& p) noexcept : ptr_(p.ptr_) { p.ptr_ = nullptr; }
  constexpr raw_ptr& operator=(raw_ptr&& p) noexcept {
    ptr_ = p.ptr_;
    if (&p != this) p.ptr_ = nullptr;
    return *this;
  }
  constexpr raw_ptr& operator=(std::nullptr_t) noexcept {
    ptr_ = nullptr;
    return *this;
  }
  constexpr raw_ptr& operator=(T* p) noexcept {
    ptr_ = p;
    return *this;
  }

  constexpr T* get() const noexcept { return ptr_; }
  constexpr operator T*() const noexcept { return ptr_; }  // NOLINT: implicit by design.
  template <typename U = T, typename = std::enable_if_t<!std::is_void_v<U>>>
  constexpr U& operator*() const noexcept {
    return *ptr_;
  }
  constexpr T* operator->() const noexcept { return ptr_; }
  constexpr explicit operator bool() const noexcept { return ptr_ != nullptr; }

  constexpr raw_ptr& operator++() noexcept {
    ++ptr_;
    return *this;
  }
  constexpr raw_ptr& operator--() noexcept {
    --ptr_;
    return *this;
  }
  constexpr raw_ptr operator++(int) noexcept { return raw_ptr(ptr_++); }
  constexpr raw_ptr operator--(int) noexcept { return raw_ptr(ptr_--); }
  constexpr raw_ptr& operator+=(ptrdiff_t n) noexcept {
    ptr_ += n;
    return *this;
  }
  constexpr raw_ptr& operator-=(ptrdiff_t n) noexcept {
    ptr_ -= n;
    return *this;
  }

  // Clears the pointer and returns the old value.
  constexpr T* ExtractAsDangling() noexcept { return std::exchange(ptr_, nullptr); }

  friend constexpr void swap(raw_ptr& a, raw_ptr& b) noexcept { std::swap(a.ptr_, b.ptr_); }

 private:
  T* ptr_ = nullptr;
};

}  // namespace base

using base::raw_ptr;

// Flag spellings used in field declarations, e.g. raw_ptr<T, DanglingUntriaged>.
constexpr auto DanglingUntriaged = base::RawPtrTraits::kMayDangle;
constexpr auto DisableDanglingPtrDetection = base::RawPtrTraits::kMayDangle;
constexpr auto AllowPtrArithmetic = base::RawPtrTraits::kAllowPtrArithmetic;
constexpr auto AcrossTasksDanglingUntriaged = base::RawPtrTraits::kMayDangle;
constexpr auto LeakedDanglingUntriaged = base::RawPtrTraits::kMayDangle;

template <typename T, base::RawPtrTraits Traits>
struct std::hash<base::raw_ptr<T, Traits>> {
  size_t operator()(const base::raw_ptr<T, Traits>& p) const noexcept {
    return std::hash<T*>()(p.get());
  }
};

#endif  // BASE_MEMORY_RAW_PTR_H_
