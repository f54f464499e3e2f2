/*
 * Turns received URL text into a GURL, refusing unreadable or non-UTF-8 text; a spec that GURL
 * finds invalid still returns true.
 */
#include "url/wirram/url_wirram_traits.h"

#include "base/strings/string_util.h"

namespace wirra {

// static
bool StructTraits<url::wirram::UrlDataView, GURL>::Read(url::wirram::UrlDataView data, GURL* out) {
  std::string spec;
  if (!data.ReadUrl(&spec) || !base::IsStringUTF8(spec))
    return false;
  *out = GURL(spec);
  return true;
}

}  // namespace wirra
