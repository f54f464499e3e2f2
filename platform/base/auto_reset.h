#ifndef BASE_AUTO_RESET_H_
#define BASE_AUTO_RESET_H_

#include <utility>

namespace base {

// Sets a variable for the lifetime of a scope and restores its old value on
// exit:
//   base::AutoReset<bool> in_layout(&in_layout_, true);
template <typename T>
class [[maybe_unused, nodiscard]] AutoReset {
 public:
  template <typename U>
  AutoReset(T* scoped_variable, U&& new_value)
      : scoped_variable_(scoped_variable),
        original_value_(std::exchange(*scoped_variable_, std::forward<U>(new_value))) {}

  // The moved-from object restores nothing.
  AutoReset(AutoReset&& other)
      : scoped_variable_(std::exchange(other.scoped_variable_, nullptr)),
        original_value_(std::move(other.original_value_)) {}
  AutoReset& operator=(AutoReset&& rhs) {
    if (this != &rhs) {
      if (scoped_variable_) *scoped_variable_ = std::move(original_value_);
      scoped_variable_ = std::exchange(rhs.scoped_variable_, nullptr);
      original_value_ = std::move(rhs.original_value_);
    }
    return *this;
  }
  AutoReset(const AutoReset&) = delete;
  AutoReset& operator=(const AutoReset&) = delete;

  ~AutoReset() {
    if (scoped_variable_) *scoped_variable_ = std::move(original_value_);
  }

 private:
  T* scoped_variable_;
  T original_value_;
};

}  // namespace base

#endif  // BASE_AUTO_RESET_H_
