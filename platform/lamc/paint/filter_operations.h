#ifndef LAMC_PAINT_FILTER_OPERATIONS_H_
#define LAMC_PAINT_FILTER_OPERATIONS_H_

#include <cstddef>
#include <string>
#include <vector>

#include "base/trace_event/traced_value.h"
#include "base/values.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/transform.h"
#include "lamc/paint/filter_operation.h"

namespace lamc {

// An ordered filter chain: the first operation applies first.
class FilterOperations {
 public:
  FilterOperations();
  explicit FilterOperations(std::vector<FilterOperation> operations);
  FilterOperations(const FilterOperations&);
  FilterOperations(FilterOperations&&) noexcept;
  FilterOperations& operator=(const FilterOperations&);
  FilterOperations& operator=(FilterOperations&&) noexcept;
  ~FilterOperations();

  void Append(const FilterOperation& op);
  void Clear();
  bool IsEmpty() const { return operations_.empty(); }
  size_t size() const { return operations_.size(); }
  // CHECKs that |index| is in range.
  const FilterOperation& at(size_t index) const;
  const std::vector<FilterOperation>& operations() const { return operations_; }

  bool HasFilterThatMovesPixels() const;
  bool HasFilterThatAffectsOpacity() const;
  bool HasReferenceFilter() const;
  // The sum over the chain of each operation's reach, so a bound for the
  // whole chain.
  float MaximumPixelMovement() const;

  // The area the filtered output can cover when the input lies in |rect|
  // (operations in order), and the input area needed for output inside
  // |rect| (operations in reverse). |matrix| maps the filters' parameter
  // space (blur deviations, offsets) to |rect|'s space; only its 2x2 linear
  // part matters. Results are enclosing integer rectangles; an empty rect
  // stays as it is.
  gfx::Rect MapRect(const gfx::Rect& rect, const gfx::Transform& matrix = gfx::Transform()) const;
  gfx::Rect MapRectReverse(const gfx::Rect& rect,
                           const gfx::Transform& matrix = gfx::Transform()) const;

  // The operations' texts joined by " "; "" when empty.
  std::string ToString() const;
  base::Value::List AsValue() const;
  // The AsValue() list as the array |name| of |value|.
  void AsValueInto(std::string_view name, base::trace_event::TracedValue* value) const;

  friend bool operator==(const FilterOperations&, const FilterOperations&) = default;

 private:
  std::vector<FilterOperation> operations_;
};

}  // namespace lamc

#endif  // LAMC_PAINT_FILTER_OPERATIONS_H_
