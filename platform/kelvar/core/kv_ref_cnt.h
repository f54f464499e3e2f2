#ifndef KELVAR_CORE_KV_REF_CNT_H_
#define KELVAR_CORE_KV_REF_CNT_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "base/check.h"

// Intrusive, thread-safe reference counting. An object starts with one
// reference, owned by whoever created it; kv_sp adopts that reference.

class KvRefCntBase {
 public:
  KvRefCntBase(const KvRefCntBase&) = delete;
  KvRefCntBase& operator=(const KvRefCntBase&) = delete;

  // True when the caller holds the only reference.
  bool unique() const { return fRefCnt.load(std::memory_order_acquire) == 1; }

  // Count for tests and debugging only.
  int32_t getRefCntForTesting() const { return fRefCnt.load(std::memory_order_relaxed); }

 protected:
  KvRefCntBase() = default;
  ~KvRefCntBase() {
    DCHECK(fRefCnt.load(std::memory_order_relaxed) == 1 ||
           fRefCnt.load(std::memory_order_relaxed) == 0)
        << "object destroyed while still referenced";
  }

  void refBase() const {
    int32_t previous = fRefCnt.fetch_add(1, std::memory_order_relaxed);
    CHECK(previous > 0 && previous < INT32_MAX) << "ref() on a dead or saturated object";
  }

  // True when this call dropped the last reference.
  bool unrefBase() const {
    int32_t previous = fRefCnt.fetch_sub(1, std::memory_order_acq_rel);
    CHECK(previous > 0) << "unref() without a reference";
    if (previous == 1) {
      // Leave the count at 1 so the destructor's check passes.
      fRefCnt.store(1, std::memory_order_relaxed);
      return true;
    }
    return false;
  }

 private:
  mutable std::atomic<int32_t> fRefCnt{1};
};

// Base with a virtual destructor: the last unref() deletes through it.
class KvRefCnt : public KvRefCntBase {
 public:
  KvRefCnt() = default;
  virtual ~KvRefCnt() = default;

  void ref() const { refBase(); }
  void unref() const {
    if (unrefBase()) delete this;
  }
};

// Base without a vtable: the last unref() deletes the Derived type.
template <typename Derived>
class KvNVRefCnt : public KvRefCntBase {
 public:
  KvNVRefCnt() = default;
  ~KvNVRefCnt() = default;

  void ref() const { refBase(); }
  void unref() const {
    if (unrefBase()) delete static_cast<const Derived*>(this);
  }
};

template <typename T>
inline T* KvSafeRef(T* obj) {
  if (obj) obj->ref();
  return obj;
}

template <typename T>
inline void KvSafeUnref(T* obj) {
  if (obj) obj->unref();
}

// Owning pointer to a reference-counted T. Constructing from a raw pointer
// adopts one reference (it does not add one); kv_ref_sp adds one.
template <typename T>
class kv_sp {
 public:
  using element_type = T;

  constexpr kv_sp() : fPtr(nullptr) {}
  constexpr kv_sp(std::nullptr_t) : fPtr(nullptr) {}
  explicit kv_sp(T* obj) : fPtr(obj) {}

  kv_sp(const kv_sp& that) : fPtr(KvSafeRef(that.get())) {}
  kv_sp(kv_sp&& that) noexcept : fPtr(that.release()) {}

  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  kv_sp(const kv_sp<U>& that) : fPtr(KvSafeRef(that.get())) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  kv_sp(kv_sp<U>&& that) noexcept : fPtr(that.release()) {}

  ~kv_sp() { KvSafeUnref(fPtr); }

  kv_sp& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  kv_sp& operator=(const kv_sp& that) {
    if (this != &that) reset(KvSafeRef(that.get()));
    return *this;
  }
  kv_sp& operator=(kv_sp&& that) noexcept {
    reset(that.release());
    return *this;
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  kv_sp& operator=(const kv_sp<U>& that) {
    reset(KvSafeRef(that.get()));
    return *this;
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  kv_sp& operator=(kv_sp<U>&& that) noexcept {
    reset(that.release());
    return *this;
  }

  T& operator*() const {
    CHECK(fPtr);
    return *fPtr;
  }
  T* operator->() const {
    CHECK(fPtr);
    return fPtr;
  }
  explicit operator bool() const { return fPtr != nullptr; }

  T* get() const { return fPtr; }

  // Adopts obj; drops the reference held before (after taking the new one,
  // so resetting to the same object is safe).
  void reset(T* obj = nullptr) {
    T* old = fPtr;
    fPtr = obj;
    KvSafeUnref(old);
  }

  // Gives up ownership without dropping the reference.
  [[nodiscard]] T* release() {
    T* obj = fPtr;
    fPtr = nullptr;
    return obj;
  }

  void swap(kv_sp& that) noexcept { std::swap(fPtr, that.fPtr); }

 private:
  T* fPtr;
};

template <typename T>
inline void swap(kv_sp<T>& a, kv_sp<T>& b) noexcept {
  a.swap(b);
}

template <typename T, typename U>
inline bool operator==(const kv_sp<T>& a, const kv_sp<U>& b) {
  return a.get() == b.get();
}
template <typename T>
inline bool operator==(const kv_sp<T>& a, std::nullptr_t) {
  return !a;
}

template <typename T, typename... Args>
kv_sp<T> kv_make_sp(Args&&... args) {
  return kv_sp<T>(new T(std::forward<Args>(args)...));
}

// Takes a new reference to obj (may be null).
template <typename T>
kv_sp<T> kv_ref_sp(T* obj) {
  return kv_sp<T>(KvSafeRef(obj));
}
template <typename T>
kv_sp<T> kv_ref_sp(const T* obj) {
  return kv_sp<T>(const_cast<T*>(KvSafeRef(obj)));
}

template <typename T>
struct std::hash<kv_sp<T>> {
  size_t operator()(const kv_sp<T>& p) const { return std::hash<T*>()(p.get()); }
};

#endif  // KELVAR_CORE_KV_REF_CNT_H_
