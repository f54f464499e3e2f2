#ifndef COMPONENTS_ATTRIBUTION_RULES_BOUNDED_LIST_H_
#define COMPONENTS_ATTRIBUTION_RULES_BOUNDED_LIST_H_

#include <stddef.h>

#include <optional>
#include <utility>
#include <vector>

#include "base/types/expected.h"
#include "base/values.h"

namespace attribution_rules {

// A list of at most N elements, in order. Made by Create() or by
// ReadBoundedList(), both of which test the size.
template <typename T, size_t N>
class BoundedList {
 public:
  static constexpr size_t kMaxSize = N;

  // None when `vec` has more than N elements.
  static std::optional<BoundedList> Create(std::vector<T> vec) {
    if (vec.size() > N)
      return std::nullopt;
    return BoundedList(std::move(vec));
  }

  BoundedList() = default;

  const std::vector<T>& vec() const { return vec_; }

  friend bool operator==(const BoundedList&, const BoundedList&) = default;

 private:
  template <typename U, size_t M, typename Error, typename ElementReader>
  friend base::expected<BoundedList<U, M>, Error> ReadBoundedList(base::Value*, Error, Error,
                                                                   ElementReader);

  explicit BoundedList(std::vector<T> vec) : vec_(std::move(vec)) {}

  std::vector<T> vec_;
};

// Reads a JSON list of at most N elements. A null value (key absent) gives
// an empty list; a value that is not a list gives `wrong_type`; more than N
// elements give `too_long` before any element is read. Otherwise
// `read_element(base::Value&)` (giving an expected of T or Error) reads each
// element in order, and its first error is the result.
template <typename T, size_t N, typename Error, typename ElementReader>
base::expected<BoundedList<T, N>, Error> ReadBoundedList(base::Value* value,
                                                         Error wrong_type,
                                                         Error too_long,
                                                         ElementReader read_element) {
  if (!value)
    return BoundedList<T, N>();
  base::Value::List* list = value->GetIfList();
  if (!list)
    return base::unexpected(wrong_type);
  if (list->size() > N)
    return base::unexpected(too_long);

  std::vector<T> vec;
  vec.reserve(list->size());
  for (base::Value& item : *list) {
    base::expected<T, Error> element = read_element(item);
    if (!element.has_value())
      return base::unexpected(element.error());
    vec.push_back(std::move(*element));
  }
  return BoundedList<T, N>(std::move(vec));
}

}  // namespace attribution_rules

#endif  // COMPONENTS_ATTRIBUTION_RULES_BOUNDED_LIST_H_
