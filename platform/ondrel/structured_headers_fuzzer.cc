// Parses the input as an item, a list and a dictionary. Every value that
// parses must serialize, its text must parse back to an equal value, and
// serializing that value again must give the same text.

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/check.h"
#include "ondrel/structured_headers.h"

namespace {

namespace sh = ondrel::structured_headers;

template <typename T, typename Parse, typename Serialize>
void CheckRoundTrip(std::string_view input, Parse parse, Serialize serialize) {
  std::optional<T> parsed = parse(input);
  if (!parsed)
    return;
  std::optional<std::string> text = serialize(*parsed);
  CHECK(text.has_value());
  std::optional<T> reparsed = parse(*text);
  CHECK(reparsed.has_value()) << *text;
  CHECK(*reparsed == *parsed) << *text;
  std::optional<std::string> text_again = serialize(*reparsed);
  CHECK(text_again.has_value());
  CHECK(*text_again == *text) << *text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckRoundTrip<sh::ParameterizedItem>(
      input, [](std::string_view s) { return sh::ParseItem(s); },
      [](const sh::ParameterizedItem& v) { return sh::SerializeItem(v); });
  CheckRoundTrip<sh::Item>(
      input, [](std::string_view s) { return sh::ParseBareItem(s); },
      [](const sh::Item& v) { return sh::SerializeBareItem(v); });
  CheckRoundTrip<sh::List>(
      input, [](std::string_view s) { return sh::ParseList(s); },
      [](const sh::List& v) { return sh::SerializeList(v); });
  CheckRoundTrip<sh::Dictionary>(
      input, [](std::string_view s) { return sh::ParseDictionary(s); },
      [](const sh::Dictionary& v) { return sh::SerializeDictionary(v); });
  return 0;
}
