// Parses arbitrary bytes as a source registration. A parsed registration
// must write valid JSON that parses back to an equal registration.
#include <stddef.h>
#include <stdint.h>

#include <string_view>

#include "base/check.h"
#include "base/json/json_writer.h"
#include "base/strings/string_util.h"
#include "components/attribution_rules/source_registration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto registration = attribution_rules::SourceRegistration::Parse(text);
  if (!registration.has_value()) {
    CHECK(attribution_rules::wirram::IsKnownEnumValue(registration.error()));
    return 0;
  }
  std::optional<std::string> json = base::WriteJson(registration->ToJson());
  CHECK(json);
  CHECK(base::IsStringUTF8AllowingNoncharacters(*json));
  auto again = attribution_rules::SourceRegistration::Parse(*json);
  CHECK(again.has_value());
  CHECK(*again == *registration);
  return 0;
}
