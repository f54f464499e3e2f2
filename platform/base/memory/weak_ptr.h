#ifndef BASE_MEMORY_WEAK_PTR_H_
#define BASE_MEMORY_WEAK_PTR_H_

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "base/base_export.h"
#include "base/check.h"
#include "base/memory/ref_counted.h"

// Weak pointers: non-owning references that become null once the owner calls
// InvalidateWeakPtrs() or the WeakPtrFactory is destroyed.
//
//   class Controller {
//    public:
//     void SpawnWorker() { Worker::Start(weak_factory_.GetWeakPtr()); }
//    private:
//     base::WeakPtrFactory<Controller> weak_factory_{this};  // Last member.
//   };
//
// Threading: a WeakPtr may be copied and passed anywhere, but testing and
// dereferencing it are only meaningful on the sequence that invalidates it
// (that is the sequence that owns the object). This implementation keeps the
// validity flag atomic, so a stray check from another thread is not a data
// race, but it does not DCHECK sequence affinity; a check from another
// sequence can still race with invalidation and destruction of the object.
// MaybeValid() is the one query meant for other sequences: false means the
// pointer is definitely invalid, true means it may still be valid.

namespace base {

template <typename T>
class WeakPtr;

namespace internal {

class BASE_EXPORT WeakReference {
 public:
  // Shared by the owner and every WeakReference it handed out.
  class BASE_EXPORT Flag : public RefCountedThreadSafe<Flag> {
   public:
    Flag() = default;
    void Invalidate() { valid_.store(false, std::memory_order_release); }
    bool IsValid() const { return valid_.load(std::memory_order_acquire); }
    bool MaybeValid() const { return valid_.load(std::memory_order_relaxed); }

   private:
    friend class RefCountedThreadSafe<Flag>;
    ~Flag() = default;
    std::atomic<bool> valid_{true};
  };

  WeakReference() = default;
  explicit WeakReference(const scoped_refptr<Flag>& flag) : flag_(flag) {}
  WeakReference(const WeakReference&) = default;
  WeakReference(WeakReference&& other) noexcept = default;
  WeakReference& operator=(const WeakReference&) = default;
  WeakReference& operator=(WeakReference&& other) noexcept = default;
  ~WeakReference() = default;

  bool IsValid() const { return flag_ && flag_->IsValid(); }
  bool MaybeValid() const { return flag_ && flag_->MaybeValid(); }
  void Reset() { flag_ = nullptr; }

 private:
  scoped_refptr<const Flag> flag_;
};

class BASE_EXPORT WeakReferenceOwner {
 public:
  WeakReferenceOwner() : flag_(MakeRefCounted<WeakReference::Flag>()) {}
  WeakReferenceOwner(const WeakReferenceOwner&) = delete;
  WeakReferenceOwner& operator=(const WeakReferenceOwner&) = delete;
  ~WeakReferenceOwner() {
    if (flag_) flag_->Invalidate();
  }

  WeakReference GetRef() const {
    CHECK(flag_) << "weak pointer requested after InvalidateWeakPtrsAndDoom()";
    return WeakReference(flag_);
  }
  bool HasRefs() const { return flag_ && !flag_->HasOneRef(); }

  // Invalidates every outstanding reference; later GetRef() calls hand out
  // fresh, valid ones.
  void Invalidate() {
    flag_->Invalidate();
    flag_ = MakeRefCounted<WeakReference::Flag>();
  }
  // Invalidates every outstanding reference and refuses new ones.
  void InvalidateAndDoom() {
    if (flag_) flag_->Invalidate();
    flag_ = nullptr;
  }

 private:
  scoped_refptr<WeakReference::Flag> flag_;
};

}  // namespace internal

template <typename T>
class WeakPtr {
 public:
  WeakPtr() = default;
  WeakPtr(std::nullptr_t) {}  // NOLINT: implicit by design.

  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  WeakPtr(const WeakPtr<U>& other) : ref_(other.ref_), ptr_(other.ptr_) {}  // NOLINT
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  WeakPtr(WeakPtr<U>&& other) noexcept  // NOLINT
      : ref_(std::move(other.ref_)), ptr_(other.ptr_) {
    other.ptr_ = nullptr;
  }

  WeakPtr(const WeakPtr&) = default;
  WeakPtr& operator=(const WeakPtr&) = default;
  WeakPtr(WeakPtr&& other) noexcept : ref_(std::move(other.ref_)), ptr_(other.ptr_) {
    other.ptr_ = nullptr;
  }
  WeakPtr& operator=(WeakPtr&& other) noexcept {
    ref_ = std::move(other.ref_);
    ptr_ = other.ptr_;
    other.ptr_ = nullptr;
    return *this;
  }

  // Null once invalidated.
  T* get() const { return ref_.IsValid() ? ptr_ : nullptr; }

  T& operator*() const {
    CHECK(ref_.IsValid()) << "dereferencing an invalid WeakPtr";
    return *ptr_;
  }
  T* operator->() const {
    CHECK(ref_.IsValid()) << "dereferencing an invalid WeakPtr";
    return ptr_;
  }

  explicit operator bool() const { return get() != nullptr; }

  void reset() {
    ref_.Reset();
    ptr_ = nullptr;
  }

  // Safe from any sequence: false means definitely invalid.
  bool MaybeValid() const { return ref_.MaybeValid(); }
  // True if this pointed at an object that has since been invalidated.
  bool WasInvalidated() const { return ptr_ && !ref_.IsValid(); }

 private:
  template <typename U>
  friend class WeakPtr;
  template <typename U>
  friend class WeakPtrFactory;

  WeakPtr(internal::WeakReference&& ref, T* ptr) : ref_(std::move(ref)), ptr_(ptr) {}

  internal::WeakReference ref_;
  T* ptr_ = nullptr;
};

template <class T>
bool operator!=(const WeakPtr<T>& weak_ptr, std::nullptr_t) {
  return !(weak_ptr == nullptr);
}
template <class T>
bool operator!=(std::nullptr_t, const WeakPtr<T>& weak_ptr) {
  return weak_ptr != nullptr;
}
template <class T>
bool operator==(const WeakPtr<T>& weak_ptr, std::nullptr_t) {
  return weak_ptr.get() == nullptr;
}
template <class T>
bool operator==(std::nullptr_t, const WeakPtr<T>& weak_ptr) {
  return weak_ptr == nullptr;
}

// Hands out WeakPtrs to one object. Declare it as the owner's last member so
// the pointers are invalidated before any other member is destroyed.
template <class T>
class WeakPtrFactory {
 public:
  explicit WeakPtrFactory(T* ptr) : ptr_(ptr) { DCHECK(ptr_); }
  WeakPtrFactory(const WeakPtrFactory&) = delete;
  WeakPtrFactory& operator=(const WeakPtrFactory&) = delete;
  ~WeakPtrFactory() = default;

  WeakPtr<T> GetWeakPtr() const { return WeakPtr<T>(owner_.GetRef(), ptr_); }

  void InvalidateWeakPtrs() { owner_.Invalidate(); }
  // As InvalidateWeakPtrs(), and GetWeakPtr() is a CHECK failure from now on.
  void InvalidateWeakPtrsAndDoom() { owner_.InvalidateAndDoom(); }
  bool HasWeakPtrs() const { return owner_.HasRefs(); }

 private:
  internal::WeakReferenceOwner owner_;
  T* ptr_;
};

}  // namespace base

#endif  // BASE_MEMORY_WEAK_PTR_H_
