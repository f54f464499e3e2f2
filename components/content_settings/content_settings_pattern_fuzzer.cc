// Pattern text from anywhere: parsing must accept every byte string, and a
// valid pattern's printed form must name the same pattern again.
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <string_view>

#include "base/check_op.h"
#include "components/content_settings/content_settings_pattern.h"
#include "url/gurl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ContentSettingsPattern pattern = ContentSettingsPattern::FromString(text);
  std::string printed = pattern.ToString();
  CHECK_EQ(pattern.IsValid(), !printed.empty());
  CHECK_EQ(pattern.Compare(pattern), ContentSettingsPattern::IDENTICAL);
  if (!pattern.IsValid())
    return 0;

  ContentSettingsPattern again = ContentSettingsPattern::FromString(printed);
  CHECK(again.IsValid());
  CHECK_EQ(again.Compare(pattern), ContentSettingsPattern::IDENTICAL);
  CHECK_EQ(again.ToString(), printed);

  // The text as a URL: matching and the derived patterns never crash, and
  // a URL's own exact pattern matches it.
  GURL url{std::string(text)};
  pattern.Matches(url);
  ContentSettingsPattern exact = ContentSettingsPattern::FromUrlExact(url);
  if (exact.IsValid())
    CHECK(exact.Matches(url));
  pattern.ToRegistrableDomainPattern();
  pattern.ToHostPattern();
  return 0;
}
