/*
 * Builds JSON text by appending straight to json_, with no tree in between. stack_ holds the kind
 * of each open container and first_, kept in step with it, tells whether that container is still
 * empty. Writers call StartEntry or StartItem first, which check the container kind and add the
 * comma and key, and append a value only when that returns true. Reading the result closes open
 * containers in the output alone, so building can continue afterwards.
 */
#include "base/trace_event/traced_value.h"

#include "base/check.h"
#include "base/json/string_escape.h"
#include "base/trace_event/strandel/traced_value.h"

namespace base::trace_event {

TracedValue::TracedValue() = default;

// Reserving leaves the initial "{" in place; the capacity only saves later reallocations.
TracedValue::TracedValue(size_t capacity) {
  json_.reserve(capacity);
}

TracedValue::~TracedValue() = default;

// The kind test comes before any write, so a rejected call leaves json_ unchanged. After
// SetInteger("a", 1) the text is {"a":1 and first_ is false, so an entry "b" next adds ,"b": and
// its value.
bool TracedValue::StartEntry(std::string_view name) {
  DCHECK(stack_.back() == Container::kDict) << "a named entry needs a dictionary";
  if (stack_.back() != Container::kDict)
    return false;
  if (!first_.back())
    json_.push_back(',');
  first_.back() = false;
  EscapeJSONString(name, /*put_in_quotes=*/true, &json_);
  json_.push_back(':');
  return true;
}

// Array counterpart of StartEntry: a comma if needed, but no key.
bool TracedValue::StartItem() {
  DCHECK(stack_.back() == Container::kArray) << "an item needs an array";
  if (stack_.back() != Container::kArray)
    return false;
  if (!first_.back())
    json_.push_back(',');
  first_.back() = false;
  return true;
}

// The size test keeps the root on the stack, so stack_.back() stays valid for later calls. The
// root's brace comes from AppendAsTraceFormat.
void TracedValue::EndDictionary() {
  DCHECK(stack_.size() > 1 && stack_.back() == Container::kDict);
  if (stack_.size() <= 1 || stack_.back() != Container::kDict)
    return;
  json_.push_back('}');
  stack_.pop_back();
  first_.pop_back();
}

// No size test is needed here: the bottom of the stack is the root dictionary, so an array always
// has a container below it.
void TracedValue::EndArray() {
  DCHECK(stack_.back() == Container::kArray);
  if (stack_.back() != Container::kArray)
    return;
  json_.push_back(']');
  stack_.pop_back();
  first_.pop_back();
}

void TracedValue::SetInteger(std::string_view name, int value) {
  if (StartEntry(name))
    json_.append(std::to_string(value));
}

void TracedValue::SetDouble(std::string_view name, double value) {
  if (StartEntry(name))
    strandel::WriteIntoTracedValue(strandel::TracedValue::CreateForJson(&json_), value);
}

void TracedValue::SetBoolean(std::string_view name, bool value) {
  if (StartEntry(name))
    json_.append(value ? "true" : "false");
}

void TracedValue::SetString(std::string_view name, std::string_view value) {
  if (StartEntry(name))
    EscapeJSONString(value, /*put_in_quotes=*/true, &json_);
}

// Embeds a snapshot of the text: containers still open in `value` are closed in the copy, and
// later changes to `value` do not show up here. A null `value` is fatal even where a DCHECK would
// be compiled out.
void TracedValue::SetValue(std::string_view name, TracedValue* value) {
  CHECK(value);
  if (StartEntry(name))
    value->AppendAsTraceFormat(&json_);
}

void TracedValue::SetPointer(std::string_view name, const void* value) {
  if (StartEntry(name))
    strandel::TracedValue::CreateForJson(&json_).WritePointer(value);
}

// StartEntry must run before the pushes, because it clears the parent's first_ flag, not the new
// container's.
void TracedValue::BeginDictionary(std::string_view name) {
  if (!StartEntry(name))
    return;
  json_.push_back('{');
  stack_.push_back(Container::kDict);
  first_.push_back(true);
}

void TracedValue::BeginArray(std::string_view name) {
  if (!StartEntry(name))
    return;
  json_.push_back('[');
  stack_.push_back(Container::kArray);
  first_.push_back(true);
}

void TracedValue::AppendInteger(int value) {
  if (StartItem())
    json_.append(std::to_string(value));
}

void TracedValue::AppendDouble(double value) {
  if (StartItem())
    strandel::WriteIntoTracedValue(strandel::TracedValue::CreateForJson(&json_), value);
}

void TracedValue::AppendBoolean(bool value) {
  if (StartItem())
    json_.append(value ? "true" : "false");
}

void TracedValue::AppendString(std::string_view value) {
  if (StartItem())
    EscapeJSONString(value, /*put_in_quotes=*/true, &json_);
}

void TracedValue::AppendPointer(const void* value) {
  if (StartItem())
    strandel::TracedValue::CreateForJson(&json_).WritePointer(value);
}

void TracedValue::BeginArray() {
  if (!StartItem())
    return;
  json_.push_back('[');
  stack_.push_back(Container::kArray);
  first_.push_back(true);
}

void TracedValue::BeginDictionary() {
  if (!StartItem())
    return;
  json_.push_back('{');
  stack_.push_back(Container::kDict);
  first_.push_back(true);
}

// Closers go from the innermost container outwards: an open dictionary in an array in the root
// yields }]}.
void TracedValue::AppendAsTraceFormat(std::string* out) const {
  out->append(json_);
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
    out->push_back(*it == Container::kDict ? '}' : ']');
}

std::string TracedValue::ToJSON() const {
  std::string out;
  AppendAsTraceFormat(&out);
  return out;
}

}  // namespace base::trace_event
