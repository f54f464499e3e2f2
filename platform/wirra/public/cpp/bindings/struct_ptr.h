#ifndef WIRRA_PUBLIC_CPP_BINDINGS_STRUCT_PTR_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_STRUCT_PTR_H_

#include <memory>
#include <utility>

#include "base/check.h"

namespace wirra {

// Owning, nullable pointer to a generated struct value. Nullable struct
// fields and struct-typed parameters are held in it.
template <typename S>
class StructPtr {
 public:
  using Struct = S;

  StructPtr() = default;
  StructPtr(std::nullptr_t) {}  // NOLINT: null is a StructPtr.
  explicit StructPtr(std::unique_ptr<S> value) : value_(std::move(value)) {}
  StructPtr(StructPtr&&) noexcept = default;
  StructPtr& operator=(StructPtr&&) noexcept = default;
  StructPtr(const StructPtr&) = delete;
  StructPtr& operator=(const StructPtr&) = delete;
  ~StructPtr() = default;

  template <typename... Args>
  static StructPtr New(Args&&... args) {
    return StructPtr(std::make_unique<S>(std::forward<Args>(args)...));
  }

  bool is_null() const { return !value_; }
  explicit operator bool() const { return !is_null(); }
  void reset() { value_.reset(); }

  S* get() const { return value_.get(); }
  S& operator*() const {
    CHECK(value_);
    return *value_;
  }
  S* operator->() const {
    CHECK(value_);
    return value_.get();
  }

 private:
  std::unique_ptr<S> value_;
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_STRUCT_PTR_H_
