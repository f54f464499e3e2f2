#ifndef WIRRA_PUBLIC_CPP_BINDINGS_STRUCT_PTR_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_STRUCT_PTR_H_

#include <stddef.h>

#include <memory>
#include <optional>
#include <utility>

#include "base/check.h"
#include "base/trace_event/strandel/traced_value.h"

namespace wirra {

// Owning, nullable pointer to a generated struct or union value. Record
// fields of record and union type are held in it. Clone and Equals need the
// held type's Clone and Equals; two nulls are equal.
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
  // Replaces the held value (destroying the old one); null empties it.
  void reset(std::unique_ptr<S> value = nullptr) { value_ = std::move(value); }

  S* get() const { return value_.get(); }
  S& operator*() const {
    CHECK(value_);
    return *value_;
  }
  S* operator->() const {
    CHECK(value_);
    return value_.get();
  }

  StructPtr Clone() const { return is_null() ? StructPtr() : value_->Clone(); }
  bool Equals(const StructPtr& other) const {
    if (is_null() || other.is_null())
      return is_null() == other.is_null();
    return value_->Equals(*other.value_);
  }
  friend bool operator==(const StructPtr& a, const StructPtr& b) { return a.Equals(b); }

  // The held value's trace form, or null.
  void WriteIntoTrace(strandel::TracedValue context) const
    requires requires(const S& s, strandel::TracedValue c) { s.WriteIntoTrace(std::move(c)); }
  {
    if (value_)
      value_->WriteIntoTrace(std::move(context));
    else
      std::move(context).WriteNull();
  }

 private:
  std::unique_ptr<S> value_;
};

// The same for small records held by value with an empty-or-set state;
// copyable when the record is.
template <typename S>
class InlinedStructPtr {
 public:
  using Struct = S;

  InlinedStructPtr() = default;
  InlinedStructPtr(std::nullptr_t) {}  // NOLINT: null is an InlinedStructPtr.
  explicit InlinedStructPtr(S value) : value_(std::move(value)) {}

  template <typename... Args>
  static InlinedStructPtr New(Args&&... args) {
    InlinedStructPtr out;
    out.value_.emplace(std::forward<Args>(args)...);
    return out;
  }

  bool is_null() const { return !value_.has_value(); }
  explicit operator bool() const { return !is_null(); }
  void reset() { value_.reset(); }

  S* get() { return value_ ? &*value_ : nullptr; }
  const S* get() const { return value_ ? &*value_ : nullptr; }
  S& operator*() {
    CHECK(value_);
    return *value_;
  }
  const S& operator*() const {
    CHECK(value_);
    return *value_;
  }
  S* operator->() {
    CHECK(value_);
    return &*value_;
  }
  const S* operator->() const {
    CHECK(value_);
    return &*value_;
  }

  InlinedStructPtr Clone() const { return is_null() ? InlinedStructPtr() : value_->Clone(); }
  bool Equals(const InlinedStructPtr& other) const {
    if (is_null() || other.is_null())
      return is_null() == other.is_null();
    return value_->Equals(*other.value_);
  }
  friend bool operator==(const InlinedStructPtr& a, const InlinedStructPtr& b) {
    return a.Equals(b);
  }

  void WriteIntoTrace(strandel::TracedValue context) const
    requires requires(const S& s, strandel::TracedValue c) { s.WriteIntoTrace(std::move(c)); }
  {
    if (value_)
      value_->WriteIntoTrace(std::move(context));
    else
      std::move(context).WriteNull();
  }

 private:
  std::optional<S> value_;
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_STRUCT_PTR_H_
