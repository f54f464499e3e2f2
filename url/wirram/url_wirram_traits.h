// The URL record carried as GURL: the text as it stands, so that an invalid
// URL arrives as the same invalid URL.

#ifndef URL_WIRRAM_URL_WIRRAM_TRAITS_H_
#define URL_WIRRAM_URL_WIRRAM_TRAITS_H_

#include <string>

#include "url/gurl.h"
#include "url/wirram/url.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

template <>
struct StructTraits<url::wirram::UrlDataView, GURL> {
  static const std::string& url(const GURL& value) { return value.possibly_invalid_spec(); }
  static bool Read(url::wirram::UrlDataView data, GURL* out) {
    std::string text;
    if (!data.ReadUrl(&text))
      return false;
    *out = GURL(text);
    return true;
  }
};

}  // namespace wirra

#endif  // URL_WIRRAM_URL_WIRRAM_TRAITS_H_
