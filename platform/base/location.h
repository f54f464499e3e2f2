/*
 * Records a place in the source as two borrowed string pointers and a line number, which FROM_HERE
 * fills from compiler builtins at the point of use. The strings are neither copied nor freed, so
 * they must outlive any Location that points to them, as string literals do.
 */
#ifndef BASE_LOCATION_H_
#define BASE_LOCATION_H_

#include <string>

#include "base/base_export.h"

namespace base {

// Where a task was posted or a callback was bound: function, file and line.
class BASE_EXPORT Location {
 public:
  constexpr Location() = default;
  constexpr Location(const char* function_name, const char* file_name, int line_number)
      : function_name_(function_name), file_name_(file_name), line_number_(line_number) {}

  // Default arguments are evaluated where the call is written, so the builtins report the caller;
  // a call inside a helper reports the helper.
  static constexpr Location Current(const char* function_name = __builtin_FUNCTION(),
                                    const char* file_name = __builtin_FILE(),
                                    int line_number = __builtin_LINE()) {
    return Location(function_name, file_name, line_number);
  }

  bool has_source_info() const { return function_name_ && file_name_; }
  const char* function_name() const { return function_name_; }
  const char* file_name() const { return file_name_; }
  int line_number() const { return line_number_; }

  // "function@file:line", or "pc:unknown" without source information.
  std::string ToString() const;

  // Compares the pointers, not the characters they point to; operator< compares the text.
  friend bool operator==(const Location& a, const Location& b) {
    return a.line_number_ == b.line_number_ && a.file_name_ == b.file_name_ &&
           a.function_name_ == b.function_name_;
  }
  friend bool operator<(const Location& a, const Location& b);

 private:
  const char* function_name_ = nullptr;
  const char* file_name_ = nullptr;
  int line_number_ = -1;
};

}  // namespace base

#define FROM_HERE ::base::Location::Current()

#endif  // BASE_LOCATION_H_
