#ifndef BASE_TRACE_EVENT_TRACED_VALUE_H_
#define BASE_TRACE_EVENT_TRACED_VALUE_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/base_export.h"
#include "base/trace_event/trace_arguments.h"

namespace base::trace_event {

// Builds a JSON dictionary for a trace argument, step by step. The root is
// a dictionary; Set* calls add entries to the innermost open dictionary,
// Append* calls items to the innermost open array. Misuse (a Set* inside
// an array, an End* without Begin*) is caught by a DCHECK and otherwise
// ignored; containers left open are closed in the output, which is always
// valid JSON.
class BASE_EXPORT TracedValue : public ConvertableToTraceFormat {
 public:
  TracedValue();
  explicit TracedValue(size_t capacity);
  ~TracedValue() override;

  void EndDictionary();
  void EndArray();

  void SetInteger(std::string_view name, int value);
  void SetDouble(std::string_view name, double value);
  void SetBoolean(std::string_view name, bool value);
  void SetString(std::string_view name, std::string_view value);
  // The value of another traced value (its root dictionary).
  void SetValue(std::string_view name, TracedValue* value);
  // The address as text "0x<hex>".
  void SetPointer(std::string_view name, const void* value);
  void BeginDictionary(std::string_view name);
  void BeginArray(std::string_view name);

  void AppendInteger(int value);
  void AppendDouble(double value);
  void AppendBoolean(bool value);
  void AppendString(std::string_view value);
  void AppendPointer(const void* value);
  void BeginArray();
  void BeginDictionary();

  // ConvertableToTraceFormat:
  void AppendAsTraceFormat(std::string* out) const override;

  // The JSON text.
  std::string ToJSON() const;

 private:
  enum class Container { kDict, kArray };
  // Writes the separator and key of a new dictionary entry; false when the
  // innermost container is not a dictionary.
  bool StartEntry(std::string_view name);
  bool StartItem();

  std::string json_ = "{";
  std::vector<Container> stack_{Container::kDict};
  std::vector<bool> first_{true};
};

// A traced value whose JSON is read back in tests.
using TracedValueJSON = TracedValue;

}  // namespace base::trace_event

#endif  // BASE_TRACE_EVENT_TRACED_VALUE_H_
