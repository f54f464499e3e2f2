#ifndef BASE_MEMORY_SCOPED_REFPTR_H_
#define BASE_MEMORY_SCOPED_REFPTR_H_

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <ostream>
#include <type_traits>
#include <utility>

#include "base/check.h"

// A smart pointer to an intrusively reference-counted object: anything with
// AddRef() and Release() members (usually base::RefCounted or
// base::RefCountedThreadSafe). Copying adds a reference, destruction drops it.

template <class T>
class scoped_refptr;

namespace base {

template <class T>
scoped_refptr<T> AdoptRef(T* obj);

namespace subtle {
struct AdoptRefTag {
  explicit AdoptRefTag() = default;
};
}  // namespace subtle

// Wraps `obj` taking one new reference. Null stays null.
template <typename T>
scoped_refptr<T> WrapRefCounted(T* obj) {
  return scoped_refptr<T>(obj);
}

// Wraps `obj` without adding a reference: the caller hands over a reference it
// already holds (for example one taken by a manual AddRef()).
template <class T>
scoped_refptr<T> AdoptRef(T* obj) {
  return scoped_refptr<T>(obj, subtle::AdoptRefTag());
}

// Creates a new T and returns the sole reference to it.
template <typename T, typename... Args>
scoped_refptr<T> MakeRefCounted(Args&&... args) {
  T* obj = new T(std::forward<Args>(args)...);
  return scoped_refptr<T>(obj);
}

}  // namespace base

template <class T>
class scoped_refptr {
 public:
  typedef T element_type;

  constexpr scoped_refptr() = default;
  constexpr scoped_refptr(std::nullptr_t) {}  // NOLINT: implicit by design.

  // Takes a new reference to `p` (may be null).
  scoped_refptr(T* p) : ptr_(p) {  // NOLINT: implicit by design.
    if (ptr_) AddRef(ptr_);
  }

  scoped_refptr(const scoped_refptr& r) : scoped_refptr(r.ptr_) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  scoped_refptr(const scoped_refptr<U>& r) : scoped_refptr(r.get()) {}  // NOLINT

  scoped_refptr(scoped_refptr&& r) noexcept : ptr_(r.ptr_) { r.ptr_ = nullptr; }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  scoped_refptr(scoped_refptr<U>&& r) noexcept : ptr_(r.ptr_) {  // NOLINT
    r.ptr_ = nullptr;
  }

  ~scoped_refptr() {
    static_assert(!std::is_void_v<T>, "scoped_refptr<void> is not supported");
    if (ptr_) Release(ptr_);
  }

  T* get() const { return ptr_; }

  T& operator*() const {
    CHECK(ptr_);
    return *ptr_;
  }
  T* operator->() const {
    CHECK(ptr_);
    return ptr_;
  }

  scoped_refptr& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  scoped_refptr& operator=(T* p) { return *this = scoped_refptr(p); }
  // Copy-and-swap handles self assignment.
  scoped_refptr& operator=(scoped_refptr r) noexcept {
    swap(r);
    return *this;
  }

  void reset() { scoped_refptr().swap(*this); }

  // Returns the pointer and gives up this reference without releasing it; the
  // caller becomes responsible for the matching Release().
  [[nodiscard]] T* release() {
    T* p = ptr_;
    ptr_ = nullptr;
    return p;
  }

  void swap(scoped_refptr& r) noexcept { std::swap(ptr_, r.ptr_); }

  explicit operator bool() const { return ptr_ != nullptr; }

  template <typename U>
  bool operator==(const scoped_refptr<U>& rhs) const {
    return ptr_ == rhs.get();
  }
  template <typename U>
  bool operator!=(const scoped_refptr<U>& rhs) const {
    return !operator==(rhs);
  }
  template <typename U>
  bool operator<(const scoped_refptr<U>& rhs) const {
    return ptr_ < rhs.get();
  }

 private:
  template <typename U>
  friend class scoped_refptr;
  template <typename U>
  friend scoped_refptr<U> base::AdoptRef(U*);

  scoped_refptr(T* p, base::subtle::AdoptRefTag) : ptr_(p) {}

  // Non-inline helpers so that T may be incomplete where scoped_refptr<T> is
  // declared as a member; T must be complete where these are instantiated.
  static void AddRef(T* ptr) { ptr->AddRef(); }
  static void Release(T* ptr) { ptr->Release(); }

  T* ptr_ = nullptr;
};

template <typename T, typename U>
bool operator==(const scoped_refptr<T>& lhs, const U* rhs) {
  return lhs.get() == rhs;
}
template <typename T, typename U>
bool operator==(const T* lhs, const scoped_refptr<U>& rhs) {
  return lhs == rhs.get();
}
template <typename T>
bool operator==(const scoped_refptr<T>& lhs, std::nullptr_t) {
  return !static_cast<bool>(lhs);
}
template <typename T>
bool operator==(std::nullptr_t, const scoped_refptr<T>& rhs) {
  return !static_cast<bool>(rhs);
}
template <typename T, typename U>
bool operator!=(const scoped_refptr<T>& lhs, const U* rhs) {
  return !operator==(lhs, rhs);
}
template <typename T, typename U>
bool operator!=(const T* lhs, const scoped_refptr<U>& rhs) {
  return !operator==(lhs, rhs);
}
template <typename T>
bool operator!=(const scoped_refptr<T>& lhs, std::nullptr_t null) {
  return !operator==(lhs, null);
}
template <typename T>
bool operator!=(std::nullptr_t null, const scoped_refptr<T>& rhs) {
  return !operator==(null, rhs);
}

template <typename T>
std::ostream& operator<<(std::ostream& out, const scoped_refptr<T>& p) {
  return out << p.get();
}

template <typename T>
void swap(scoped_refptr<T>& lhs, scoped_refptr<T>& rhs) noexcept {
  lhs.swap(rhs);
}

template <typename T>
struct std::hash<scoped_refptr<T>> {
  size_t operator()(const scoped_refptr<T>& p) const noexcept { return std::hash<T*>()(p.get()); }
};

#endif  // BASE_MEMORY_SCOPED_REFPTR_H_
