#ifndef BASE_TYPES_PASS_KEY_H_
#define BASE_TYPES_PASS_KEY_H_

namespace base {

// Restricts a public method to callers of one class:
//   void Widget::Attach(base::PassKey<Frame>);  // Only Frame can make a key.
template <typename T>
class PassKey {
 private:
  friend T;
  PassKey() = default;
};

// A key anyone may make; for tests that call PassKey-protected methods.
template <typename T>
class NonCopyablePassKey {
 public:
  NonCopyablePassKey(const NonCopyablePassKey&) = delete;
  NonCopyablePassKey& operator=(const NonCopyablePassKey&) = delete;

 private:
  friend T;
  NonCopyablePassKey() = default;
};

}  // namespace base

#endif  // BASE_TYPES_PASS_KEY_H_
