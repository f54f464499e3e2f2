// Parses arbitrary bytes with the strict and the fully relaxed options. A
// document that parses must write back to valid UTF-8 JSON that reads back
// strictly to an equal value.
#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/check.h"
#include "base/check_op.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/strings/string_util.h"
#include "base/values.h"

namespace {

void CheckRoundTrip(const base::Value& value, int write_options) {
  std::optional<std::string> text = base::WriteJsonWithOptions(value, write_options);
  // Parsed values hold no binary data or non-finite doubles and respect the
  // depth limit, so they can always be written.
  CHECK(text.has_value());
  CHECK(base::IsStringUTF8AllowingNoncharacters(*text));
  std::optional<base::Value> reread = base::JSONReader::Read(*text, base::JSON_PARSE_RFC);
  CHECK(reread.has_value()) << *text;
  CHECK(*reread == value) << *text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  base::JSONReader::Result strict = base::JSONReader::ReadAndReturnValueWithError(input);
  base::JSONReader::Result relaxed =
      base::JSONReader::ReadAndReturnValueWithError(input, base::JSON_PARSE_ALL_EXTENSIONS);

  for (base::JSONReader::Result* result : {&strict, &relaxed}) {
    if (!result->has_value()) {
      CHECK(!result->error().message.empty());
      CHECK_GE(result->error().line, 1);
      CHECK_GE(result->error().column, 1);
      continue;
    }
    CheckRoundTrip(result->value(), 0);
    CheckRoundTrip(result->value(), base::JSONWriter::OPTIONS_PRETTY_PRINT);
  }

  // The extensions only widen the grammar: strict JSON reads the same either
  // way.
  if (strict.has_value()) {
    CHECK(relaxed.has_value());
    CHECK(strict.value() == relaxed.value());
  }
  return 0;
}
