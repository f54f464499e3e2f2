#ifndef URL_WIRRAM_URL_WIRRAM_TRAITS_H_
#define URL_WIRRAM_URL_WIRRAM_TRAITS_H_

#include <string>

#include "url/gurl.h"
#include "url/wirram/url.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// A URL travels as its text. Read parses it again: text that is no URL
// reads as an invalid GURL, as it was sent; text that is not UTF-8 is
// refused.
template <>
struct StructTraits<url::wirram::UrlDataView, GURL> {
  static const std::string& url(const GURL& u) { return u.possibly_invalid_spec(); }
  static bool Read(url::wirram::UrlDataView data, GURL* out);
};

}  // namespace wirra

#endif  // URL_WIRRAM_URL_WIRRAM_TRAITS_H_
