/*
 * Holds an ordered chain of filter steps and answers questions about the chain by combining the
 * answers of its steps. Rect mapping feeds each step's result to the next, front to back for
 * output and back to front for input. Movement is summed, and the Has queries stop at the first
 * step that matches. For tracing, the chain is first turned into base::Value data, which
 * AppendValue then walks recursively into the TracedValue.
 */
#include "lamc/paint/filter_operations.h"

#include <algorithm>
#include <utility>

#include "base/check_op.h"
#include "base/notreached.h"

namespace lamc {

FilterOperations::FilterOperations() = default;
FilterOperations::FilterOperations(std::vector<FilterOperation> operations)
    : operations_(std::move(operations)) {}
FilterOperations::FilterOperations(const FilterOperations&) = default;
FilterOperations::FilterOperations(FilterOperations&&) noexcept = default;
FilterOperations& FilterOperations::operator=(const FilterOperations&) = default;
FilterOperations& FilterOperations::operator=(FilterOperations&&) noexcept = default;
FilterOperations::~FilterOperations() = default;

void FilterOperations::Append(const FilterOperation& op) {
  operations_.push_back(op);
}

void FilterOperations::Clear() {
  operations_.clear();
}

const FilterOperation& FilterOperations::at(size_t index) const {
  // An index at or past the size ends the process instead of reading beyond the vector.
  CHECK_LT(index, operations_.size());
  return operations_[index];
}

bool FilterOperations::HasFilterThatMovesPixels() const {
  return std::any_of(operations_.begin(), operations_.end(),
                     [](const FilterOperation& op) { return op.MovesPixels(); });
}

bool FilterOperations::HasFilterThatAffectsOpacity() const {
  return std::any_of(operations_.begin(), operations_.end(),
                     [](const FilterOperation& op) { return op.AffectsOpacity(); });
}

// Looks at the type alone, so a REFERENCE step with a null filter counts here, though
// HasFilterThatMovesPixels ignores it.
bool FilterOperations::HasReferenceFilter() const {
  return std::any_of(operations_.begin(), operations_.end(), [](const FilterOperation& op) {
    return op.type() == FilterOperation::REFERENCE;
  });
}

// Steps can push a pixel further in the same direction, so their reaches add up: a blur reaching 6
// followed by an offset of 7 gives 13. An empty chain gives 0.
float FilterOperations::MaximumPixelMovement() const {
  float total = 0;
  for (const FilterOperation& op : operations_)
    total += op.MaximumPixelMovement();
  return total;
}

gfx::Rect FilterOperations::MapRect(const gfx::Rect& rect, const gfx::Transform& matrix) const {
  gfx::Rect result = rect;
  // Order follows the chain. With an identity matrix, a blur of deviation 1 and then an offset of
  // (5, 0) turn (0,0)-(10,10) into (-3,-3)-(13,13) and then (2,-3)-(18,13).
  for (const FilterOperation& op : operations_)
    result = op.MapRect(result, matrix);
  return result;
}

gfx::Rect FilterOperations::MapRectReverse(const gfx::Rect& rect,
                                           const gfx::Transform& matrix) const {
  gfx::Rect result = rect;
  // The last step produced the final output, so it is traced back first. For the same blur and
  // offset, (0,0)-(10,10) becomes (-5,0)-(5,10) and then (-8,-3)-(8,13).
  for (auto it = operations_.rbegin(); it != operations_.rend(); ++it)
    result = it->MapRectReverse(result, matrix);
  return result;
}

std::string FilterOperations::ToString() const {
  std::string text;
  for (const FilterOperation& op : operations_) {
    if (!text.empty())
      text += ' ';
    text += op.ToString();
  }
  return text;
}

namespace {

// Writes |v| as the next entry of the open container (named when |name| is
// given: a dictionary entry).
void AppendValue(const std::string* name,
                 const base::Value& v,
                 base::trace_event::TracedValue* out) {
  // |name| must be non-null inside a dictionary and null inside an array, as it selects between
  // the Set and Append calls.
  switch (v.type()) {
    case base::Value::Type::BOOLEAN:
      name ? out->SetBoolean(*name, v.GetBool()) : out->AppendBoolean(v.GetBool());
      return;
    case base::Value::Type::INTEGER:
      name ? out->SetInteger(*name, v.GetInt()) : out->AppendInteger(v.GetInt());
      return;
    case base::Value::Type::DOUBLE:
      name ? out->SetDouble(*name, v.GetDouble()) : out->AppendDouble(v.GetDouble());
      return;
    case base::Value::Type::STRING:
      name ? out->SetString(*name, v.GetString()) : out->AppendString(v.GetString());
      return;
    case base::Value::Type::DICT:
      name ? out->BeginDictionary(*name) : out->BeginDictionary();
      // Children are written between Begin and End, so each nested container is closed before its
      // parent continues.
      for (const auto [key, item] : v.GetDict())
        AppendValue(&key, item, out);
      out->EndDictionary();
      return;
    case base::Value::Type::LIST:
      name ? out->BeginArray(*name) : out->BeginArray();
      for (const base::Value& item : v.GetList())
        AppendValue(nullptr, item, out);
      out->EndArray();
      return;
    case base::Value::Type::NONE:
    case base::Value::Type::BINARY:
      // Filter values hold neither.
      name ? out->SetString(*name, "") : out->AppendString("");
      return;
  }
}

}  // namespace

void FilterOperations::AsValueInto(std::string_view name,
                                   base::trace_event::TracedValue* value) const {
  // AppendValue takes a pointer to a std::string, so the view is copied into one that lives
  // through the call. The list is wrapped in a base::Value and ends up as an array under this
  // name.
  const std::string key(name);
  AppendValue(&key, base::Value(AsValue()), value);
}

// The entries keep the chain's order, and an empty chain yields an empty list.
base::Value::List FilterOperations::AsValue() const {
  base::Value::List list;
  for (const FilterOperation& op : operations_)
    list.Append(op.AsValue());
  return list;
}

}  // namespace lamc
