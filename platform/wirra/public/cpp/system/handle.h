#ifndef WIRRA_PUBLIC_CPP_SYSTEM_HANDLE_H_
#define WIRRA_PUBLIC_CPP_SYSTEM_HANDLE_H_

#include <stdint.h>

#include <memory>
#include <utility>

namespace wirra {

// A raw handle: a process-wide number naming an owned object (a platform
// handle, a shared memory region ...). 0 names nothing.
class Handle {
 public:
  constexpr Handle() = default;
  constexpr explicit Handle(uint32_t value) : value_(value) {}

  bool is_valid() const { return value_ != 0; }
  uint32_t value() const { return value_; }

  friend bool operator==(Handle a, Handle b) { return a.value_ == b.value_; }

 private:
  uint32_t value_ = 0;
};

// What a handle names.
enum class HandleKind {
  kNone,
  kPlatformHandle,
  kSharedMemoryRegion,
  kMessagePipe,
  kDataPipeProducer,
  kDataPipeConsumer,
};

// Closes a raw handle and the object it names; an invalid or unknown handle
// is ignored and false returned.
bool WirraClose(Handle handle);

// Kind of the object a handle names (kNone when it names nothing).
HandleKind GetHandleKind(Handle handle);

namespace internal {

// An object of the handle table defined outside it (a data pipe end). It
// is closed when its handle is closed and no call still holds it.
class HandleObject {
 public:
  virtual ~HandleObject() = default;
  virtual HandleKind kind() const = 0;
};

// Adds |object| to the table; the handle that names it is returned.
Handle AddHandleObject(std::shared_ptr<HandleObject> object);
// The object |handle| names, kept alive for the caller; null when it names
// nothing or an object of the table's own kinds.
std::shared_ptr<HandleObject> GetHandleObject(Handle handle);

}  // namespace internal

// Owns a raw handle and closes it on destruction.
class ScopedHandle {
 public:
  ScopedHandle() = default;
  explicit ScopedHandle(Handle handle) : handle_(handle) {}
  ScopedHandle(ScopedHandle&& other) noexcept : handle_(other.release()) {}
  ScopedHandle& operator=(ScopedHandle&& other) noexcept {
    if (this != &other)
      reset(other.release());
    return *this;
  }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  ~ScopedHandle() { reset(); }

  Handle get() const { return handle_; }
  bool is_valid() const { return handle_.is_valid(); }
  [[nodiscard]] Handle release() { return std::exchange(handle_, Handle()); }
  void reset(Handle handle = Handle()) {
    Handle old = std::exchange(handle_, handle);
    if (old.is_valid())
      WirraClose(old);
  }

 private:
  Handle handle_;
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_SYSTEM_HANDLE_H_
