#ifndef BASE_LAZY_INSTANCE_H_
#define BASE_LAZY_INSTANCE_H_

#include <atomic>
#include <cstdint>
#include <new>
#include <type_traits>

#include "base/base_export.h"

// A process-wide object created on first use, thread-safely, in static
// storage that needs no static constructor:
//   static base::LazyInstance<Registry>::Leaky g_registry =
//       LAZY_INSTANCE_INITIALIZER;
//   g_registry.Get().Add(...);
// LazyInstance<T> destroys the object at process exit (registered with
// std::atexit, last created first destroyed); ::Leaky never destroys it.
// New code can use a function-local static base::NoDestructor<T> instead.

#define LAZY_INSTANCE_INITIALIZER \
  {}

namespace base {
namespace internal {

// The one-word state of a lazily created instance: 0 while nothing exists,
// kLazyInstanceStateCreating while one caller constructs it, then the
// instance's address.
using LazyInstanceState = std::atomic<uintptr_t>;
constexpr uintptr_t kLazyInstanceStateCreating = 1;

// Returns true to exactly one caller while the instance does not exist; that
// caller must construct it and call CompleteLazyInstance(). Other callers wait
// until the instance is complete and get false; they then read its address
// from `state` (acquire load).
BASE_EXPORT bool NeedsLazyInstance(LazyInstanceState& state);

// Publishes `new_instance` in `state`. When `destructor` is not null it is
// called with `destructor_arg` at process exit.
BASE_EXPORT void CompleteLazyInstance(LazyInstanceState& state, uintptr_t new_instance,
                                      void (*destructor)(void*), void* destructor_arg);

// Returns the instance, creating it with `creator(creator_arg)` on first use.
template <typename Type>
Type* GetOrCreateLazyPointer(LazyInstanceState& state, Type* (*creator)(void*), void* creator_arg,
                             void (*destructor)(void*), void* destructor_arg) {
  uintptr_t instance = state.load(std::memory_order_acquire);
  if (instance > kLazyInstanceStateCreating) return reinterpret_cast<Type*>(instance);
  if (NeedsLazyInstance(state)) {
    Type* created = creator(creator_arg);
    CompleteLazyInstance(state, reinterpret_cast<uintptr_t>(created), destructor, destructor_arg);
    return created;
  }
  return reinterpret_cast<Type*>(state.load(std::memory_order_acquire));
}

}  // namespace internal

template <typename Type>
struct LazyInstanceDestructorAtExitTraits {
  static constexpr bool kRegisterOnExit = true;
};

template <typename Type>
struct LazyInstanceLeakyTraits {
  static constexpr bool kRegisterOnExit = false;
};

template <typename Type, typename Traits = LazyInstanceDestructorAtExitTraits<Type>>
class LazyInstance {
 public:
  using Leaky = LazyInstance<Type, LazyInstanceLeakyTraits<Type>>;
  using DestructorAtExit = LazyInstance<Type, LazyInstanceDestructorAtExitTraits<Type>>;

  // Constant-initialised (no static constructor runs).
  constexpr LazyInstance() = default;
  LazyInstance(const LazyInstance&) = delete;
  LazyInstance& operator=(const LazyInstance&) = delete;

  Type& Get() { return *Pointer(); }
  Type* operator->() { return Pointer(); }
  Type* Pointer() {
    return internal::GetOrCreateLazyPointer<Type>(
        state_, &LazyInstance::Create, storage_,
        Traits::kRegisterOnExit ? &LazyInstance::OnExit : nullptr, this);
  }

  bool IsCreated() const {
    return state_.load(std::memory_order_acquire) > internal::kLazyInstanceStateCreating;
  }

 private:
  static Type* Create(void* storage) { return new (storage) Type(); }
  static void OnExit(void* lazy_instance) {
    auto* self = static_cast<LazyInstance*>(lazy_instance);
    self->Pointer()->~Type();
    self->state_.store(0, std::memory_order_release);
  }

  internal::LazyInstanceState state_{0};
  alignas(Type) unsigned char storage_[sizeof(Type)];
};

}  // namespace base

#endif  // BASE_LAZY_INSTANCE_H_
