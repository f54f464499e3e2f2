#ifndef SERVICES_MEDIA_SESSION_PUBLIC_WIRRAM_MEDIA_SESSION_WIRRAM_TRAITS_H_
#define SERVICES_MEDIA_SESSION_PUBLIC_WIRRAM_MEDIA_SESSION_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "base/time/time.h"
#include "gfx/geometry/size.h"
#include "kelvar/core/kv_bitmap.h"
#include "media_session/media_image.h"
#include "media_session/media_metadata.h"
#include "media_session/media_position.h"
#include "services/media_session/public/wirram/media_session.wirram-shared.h"
#include "services/zell/public/wirram/zell_wirram_export.h"
#include "url/gurl.h"
#include "url/wirram/url.wirram.h"
#include "wirra/public/cpp/bindings/traits.h"

// The media session library's values and the 2D library's bitmap as the
// media session module carries them. Every reader stops at the first field
// it refuses; the output then holds what was read so far.
namespace wirra {

template <>
struct ZELL_WIRRAM_EXPORT
    StructTraits<media_session::wirram::MediaImageDataView, media_session::MediaImage> {
  using S = media_session::MediaImage;
  static url::wirram::UrlPtr src(const S& image);
  static const std::u16string& type(const S& image) { return image.type; }
  static const std::vector<gfx::Size>& sizes(const S& image) { return image.sizes; }
  // False for a size with a negative width or height.
  static bool Read(media_session::wirram::MediaImageDataView data, S* out);
};

template <>
struct ZELL_WIRRAM_EXPORT
    StructTraits<media_session::wirram::MediaMetadataDataView, media_session::MediaMetadata> {
  using S = media_session::MediaMetadata;
  static const std::u16string& title(const S& m) { return m.title; }
  static const std::u16string& artist(const S& m) { return m.artist; }
  static const std::u16string& album(const S& m) { return m.album; }
  static const std::u16string& source_title(const S& m) { return m.source_title; }
  static bool Read(media_session::wirram::MediaMetadataDataView data, S* out);
};

// No rule relates the fields: a negative rate or a position past the
// duration is taken as it is. A null time pointer leaves the zero value.
template <>
struct ZELL_WIRRAM_EXPORT
    StructTraits<media_session::wirram::MediaPositionDataView, media_session::MediaPosition> {
  using S = media_session::MediaPosition;
  static double playback_rate(const S& p) { return p.playback_rate; }
  static base::TimeDelta duration(const S& p) { return p.duration; }
  static base::TimeDelta position(const S& p) { return p.position; }
  static base::TimeTicks last_updated_time(const S& p) { return p.last_updated_time; }
  static bool end_of_media(const S& p) { return p.end_of_media; }
  static bool Read(media_session::wirram::MediaPositionDataView data, S* out);
};

// A bitmap without pixels is the null record. The writer sends the pixels
// as packed rows (width times 4 bytes each), whatever the bitmap's own row
// stride, so the reader, which takes rows as packed, sees the same image;
// the colour type is BGRA (1) for a BGRA bitmap and RGBA (0) for any other.
// A bitmap whose pixels are not 4 bytes wide is sent without pixel data,
// which the reader refuses.
// Reading gives an 8-bit BGRA premultiplied bitmap that owns its pixels; it
// fails for a negative size, a row longer than INT32_MAX bytes, a colour
// type other than RGBA (0) or BGRA (1), or pixel data shorter than the rows
// need (extra bytes are ignored).
template <>
struct ZELL_WIRRAM_EXPORT StructTraits<media_session::wirram::MediaImageBitmapDataView, KvBitmap> {
  static bool IsNull(const KvBitmap& bitmap) { return bitmap.isNull(); }
  static void SetToNull(KvBitmap* bitmap) { bitmap->reset(); }
  static int32_t width(const KvBitmap& bitmap) { return bitmap.width(); }
  static int32_t height(const KvBitmap& bitmap) { return bitmap.height(); }
  static std::vector<uint8_t> pixel_data(const KvBitmap& bitmap);
  static media_session::wirram::MediaImageBitmapColorType color_type(const KvBitmap& bitmap);
  static bool Read(media_session::wirram::MediaImageBitmapDataView data, KvBitmap* out);
};

}  // namespace wirra

#endif  // SERVICES_MEDIA_SESSION_PUBLIC_WIRRAM_MEDIA_SESSION_WIRRAM_TRAITS_H_
