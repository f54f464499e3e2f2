/*
 * Renders source locations as text and orders them by file name, then line, then function name.
 */
#include "base/location.h"

#include <cstring>
#include <tuple>

namespace base {

std::string Location::ToString() const {
  if (!has_source_info())
    return "pc:unknown";
  return std::string(function_name_) + "@" + file_name_ + ":" + std::to_string(line_number_);
}

bool operator<(const Location& a, const Location& b) {
  // A null name is compared as an empty string, because a string_view must not be built from a
  // null pointer.
  auto key = [](const Location& l) {
    return std::make_tuple(l.file_name_ ? std::string_view(l.file_name_) : std::string_view(),
                           l.line_number_,
                           l.function_name_ ? std::string_view(l.function_name_) : std::string_view());
  };
  return key(a) < key(b);
}

}  // namespace base
