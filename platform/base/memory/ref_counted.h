#ifndef BASE_MEMORY_REF_COUNTED_H_
#define BASE_MEMORY_REF_COUNTED_H_

#include <atomic>
#include <cstdint>
#include <utility>

#include "base/base_export.h"
#include "base/check.h"
#include "base/dcheck_is_on.h"
#include "base/memory/scoped_refptr.h"

namespace base {
namespace subtle {

// Single-threaded intrusive count. Objects start with no reference; the first
// scoped_refptr takes it. Sequence affinity is not checked here.
class BASE_EXPORT RefCountedBase {
 public:
  RefCountedBase(const RefCountedBase&) = delete;
  RefCountedBase& operator=(const RefCountedBase&) = delete;

  bool HasOneRef() const { return ref_count_ == 1; }
  bool HasAtLeastOneRef() const { return ref_count_ >= 1; }

 protected:
  RefCountedBase() = default;
  ~RefCountedBase() {
#if DCHECK_IS_ON()
    DCHECK(in_dtor_) << "RefCounted object deleted without calling Release()";
#endif
  }

  void AddRef() const {
#if DCHECK_IS_ON()
    DCHECK(!in_dtor_);
#endif
    CHECK(ref_count_ != UINT32_MAX) << "reference count overflow";
    ++ref_count_;
  }

  // Returns true when the last reference went away.
  bool Release() const {
#if DCHECK_IS_ON()
    DCHECK(!in_dtor_);
#endif
    CHECK(ref_count_ > 0) << "Release() without a reference";
    if (--ref_count_ == 0) {
#if DCHECK_IS_ON()
      in_dtor_ = true;
#endif
      return true;
    }
    return false;
  }

 private:
  mutable uint32_t ref_count_ = 0;
#if DCHECK_IS_ON()
  mutable bool in_dtor_ = false;
#endif
};

// Atomic count; AddRef/Release may come from any thread.
class BASE_EXPORT RefCountedThreadSafeBase {
 public:
  RefCountedThreadSafeBase(const RefCountedThreadSafeBase&) = delete;
  RefCountedThreadSafeBase& operator=(const RefCountedThreadSafeBase&) = delete;

  bool HasOneRef() const { return ref_count_.load(std::memory_order_acquire) == 1; }
  bool HasAtLeastOneRef() const { return ref_count_.load(std::memory_order_acquire) >= 1; }

 protected:
  RefCountedThreadSafeBase() = default;
  ~RefCountedThreadSafeBase() {
#if DCHECK_IS_ON()
    DCHECK(in_dtor_.load(std::memory_order_relaxed))
        << "RefCountedThreadSafe object deleted without calling Release()";
#endif
  }

  void AddRef() const {
    uint32_t prev = ref_count_.fetch_add(1, std::memory_order_relaxed);
    CHECK(prev != UINT32_MAX) << "reference count overflow";
  }

  // Returns true when the last reference went away. The acquire-release order
  // makes every write made under other references visible to the destructor.
  bool Release() const {
    uint32_t prev = ref_count_.fetch_sub(1, std::memory_order_acq_rel);
    CHECK(prev != 0) << "Release() without a reference";
    if (prev == 1) {
#if DCHECK_IS_ON()
      in_dtor_.store(true, std::memory_order_relaxed);
#endif
      return true;
    }
    return false;
  }

 private:
  mutable std::atomic<uint32_t> ref_count_{0};
#if DCHECK_IS_ON()
  mutable std::atomic<bool> in_dtor_{false};
#endif
};

}  // namespace subtle

template <class T, typename Traits>
class RefCounted;

// Deletes the object on its last release.
template <typename T>
struct DefaultRefCountedTraits {
  static void Destruct(const T* x) { RefCounted<T, DefaultRefCountedTraits>::DeleteInternal(x); }
};

// Base for single-threaded ref-counted classes:
//   class Foo : public base::RefCounted<Foo> {
//    private:
//     friend class base::RefCounted<Foo>;
//     ~Foo();
//   };
template <class T, typename Traits = DefaultRefCountedTraits<T>>
class RefCounted : public subtle::RefCountedBase {
 public:
  RefCounted() = default;
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  void AddRef() const { subtle::RefCountedBase::AddRef(); }
  void Release() const {
    if (subtle::RefCountedBase::Release()) Traits::Destruct(static_cast<const T*>(this));
  }

 protected:
  ~RefCounted() = default;

 private:
  friend struct DefaultRefCountedTraits<T>;
  template <typename U>
  static void DeleteInternal(const U* x) {
    delete x;
  }
};

template <class T, typename Traits>
class RefCountedThreadSafe;

// Deletes the object on its last release, on whichever thread released it.
template <typename T>
struct DefaultRefCountedThreadSafeTraits {
  static void Destruct(const T* x) {
    RefCountedThreadSafe<T, DefaultRefCountedThreadSafeTraits>::DeleteInternal(x);
  }
};

// Base for classes shared across threads. `Traits::Destruct(const T*)` runs
// once, after the last Release(); a custom trait may, for example, post the
// deletion to another sequence.
template <class T, typename Traits = DefaultRefCountedThreadSafeTraits<T>>
class RefCountedThreadSafe : public subtle::RefCountedThreadSafeBase {
 public:
  RefCountedThreadSafe() = default;
  RefCountedThreadSafe(const RefCountedThreadSafe&) = delete;
  RefCountedThreadSafe& operator=(const RefCountedThreadSafe&) = delete;

  void AddRef() const { subtle::RefCountedThreadSafeBase::AddRef(); }
  void Release() const {
    if (subtle::RefCountedThreadSafeBase::Release()) Traits::Destruct(static_cast<const T*>(this));
  }

 protected:
  ~RefCountedThreadSafe() = default;

 private:
  friend struct DefaultRefCountedThreadSafeTraits<T>;
  template <typename U>
  static void DeleteInternal(const U* x) {
    delete x;
  }
};

// A thread-safe ref-counted holder of one value.
template <typename T>
class RefCountedData : public RefCountedThreadSafe<RefCountedData<T>> {
 public:
  RefCountedData() : data() {}
  RefCountedData(const T& in_value) : data(in_value) {}  // NOLINT: implicit.
  RefCountedData(T&& in_value) : data(std::move(in_value)) {}  // NOLINT: implicit.
  template <typename... Args>
  explicit RefCountedData(std::in_place_t, Args&&... args) : data(std::forward<Args>(args)...) {}

  T data;

 private:
  friend class RefCountedThreadSafe<RefCountedData<T>>;
  ~RefCountedData() = default;
};

}  // namespace base

#endif  // BASE_MEMORY_REF_COUNTED_H_
