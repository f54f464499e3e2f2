// Feeds arbitrary bytes to the UTF decoders and checks their invariants:
// conversion success matches validity, outputs are always well formed, and
// well-formed input round-trips unchanged.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "base/check.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string utf8(reinterpret_cast<const char*>(data), size);

  std::u16string utf16;
  const bool utf8_ok = base::UTF8ToUTF16(utf8.data(), utf8.size(), &utf16);
  CHECK_EQ(utf8_ok, base::IsStringUTF8AllowingNoncharacters(utf8));
  if (base::IsStringUTF8(utf8))
    CHECK(utf8_ok);

  std::string back;
  CHECK(base::UTF16ToUTF8(utf16.data(), utf16.size(), &back));
  CHECK(base::IsStringUTF8AllowingNoncharacters(back));
  if (utf8_ok)
    CHECK(back == utf8);

  std::wstring wide;
  CHECK_EQ(base::UTF8ToWide(utf8.data(), utf8.size(), &wide), utf8_ok);
  CHECK(base::WideToUTF16(wide) == utf16);

  // The same bytes read as UTF-16 code units (an odd last byte is dropped).
  std::u16string units(size / 2, u'\0');
  if (!units.empty())
    memcpy(units.data(), data, units.size() * 2);
  std::string from16;
  const bool utf16_ok = base::UTF16ToUTF8(units.data(), units.size(), &from16);
  CHECK(base::IsStringUTF8AllowingNoncharacters(from16));
  std::u16string again;
  CHECK(base::UTF8ToUTF16(from16.data(), from16.size(), &again));
  if (utf16_ok)
    CHECK(again == units);
  return 0;
}
