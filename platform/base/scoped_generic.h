#ifndef BASE_SCOPED_GENERIC_H_
#define BASE_SCOPED_GENERIC_H_

#include <utility>

#include "base/check.h"

namespace base {

// Owns a value of a handle-like type T, freeing it with Traits::Free(T) unless
// it equals Traits::InvalidValue():
//   struct FdTraits {
//     static int InvalidValue() { return -1; }
//     static void Free(int fd) { close(fd); }
//   };
//   using ScopedFd = base::ScopedGeneric<int, FdTraits>;
// Traits may carry state; it is stored (empty traits take no space).
template <typename T, typename Traits>
class ScopedGeneric {
 public:
  using element_type = T;
  using traits_type = Traits;

  ScopedGeneric() : data_(Traits::InvalidValue()) {}
  explicit ScopedGeneric(const T& value) : data_(value) {}
  ScopedGeneric(const T& value, const Traits& traits) : data_(value, traits) {}
  ScopedGeneric(ScopedGeneric&& rvalue) : data_(rvalue.release(), rvalue.get_traits()) {}
  ScopedGeneric(const ScopedGeneric&) = delete;
  ScopedGeneric& operator=(const ScopedGeneric&) = delete;
  ScopedGeneric& operator=(ScopedGeneric&& rvalue) {
    if (this != &rvalue) {
      reset(rvalue.release());
      static_cast<Traits&>(data_) = rvalue.get_traits();
    }
    return *this;
  }
  ~ScopedGeneric() { FreeIfNecessary(); }

  // Frees the current value (if valid) and takes `value`. Resetting to the
  // value already held would free it while still owned: a CHECK failure.
  void reset(const T& value = Traits::InvalidValue()) {
    CHECK(data_.generic == Traits::InvalidValue() || data_.generic != value)
        << "ScopedGeneric reset to its own value";
    FreeIfNecessary();
    data_.generic = value;
  }

  // Gives up ownership without freeing.
  [[nodiscard]] T release() {
    T old = data_.generic;
    data_.generic = Traits::InvalidValue();
    return old;
  }

  const T& get() const { return data_.generic; }
  bool is_valid() const { return data_.generic != Traits::InvalidValue(); }
  explicit operator bool() const { return is_valid(); }

  bool operator==(const T& value) const { return data_.generic == value; }
  bool operator!=(const T& value) const { return data_.generic != value; }

  Traits& get_traits() { return data_; }
  const Traits& get_traits() const { return data_; }

  void swap(ScopedGeneric& other) {
    std::swap(static_cast<Traits&>(data_), static_cast<Traits&>(other.data_));
    std::swap(data_.generic, other.data_.generic);
  }

 private:
  void FreeIfNecessary() {
    if (data_.generic != Traits::InvalidValue()) {
      T value = data_.generic;
      data_.generic = Traits::InvalidValue();
      data_.Free(value);
    }
  }

  // Empty-base optimisation for stateless traits.
  struct Data : public Traits {
    explicit Data(const T& in) : generic(in) {}
    Data(const T& in, const Traits& other) : Traits(other), generic(in) {}
    T generic;
  };
  Data data_;
};

template <class T, class Traits>
void swap(ScopedGeneric<T, Traits>& a, ScopedGeneric<T, Traits>& b) {
  a.swap(b);
}

}  // namespace base

#endif  // BASE_SCOPED_GENERIC_H_
