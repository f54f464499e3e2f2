/*
 * Converts images, metadata, positions and bitmaps between their library types and the records
 * that carry them. The writer side supplies field values one at a time, while each Read takes a
 * data view and fills the library value, returning false to refuse the record. Bitmaps need the
 * most care: both directions get their row length from one helper, so writer and reader agree that
 * rows are packed. Pixels are checked for length before the 2D library sees them, then converted
 * into a buffer of the result's own.
 */
#include "services/media_session/public/wirram/media_session_wirram_traits.h"

#include <string.h>

#include <limits>
#include <optional>
#include <utility>

#include "kelvar/core/kv_color_type.h"
#include "kelvar/core/kv_image_info.h"
#include "services/media_session/public/wirram/media_session.wirram.h"
#include "ui/gfx/wirram/geometry_wirram_traits.h"
#include "wirra/public/cpp/base/string16_wirram_traits.h"
#include "wirra/public/cpp/base/time_wirram_traits.h"

namespace wirra {

namespace {

using media_session::wirram::MediaImageBitmapColorType;

constexpr int kBitmapBytesPerPixel = 4;

// Bytes of one packed row, or nothing when the width is negative or the row
// does not fit in an int32.
std::optional<size_t> PackedRowBytes(int32_t width) {
  // Dividing the limit keeps the check itself from overflowing. The widest accepted row has
  // 536870911 pixels; 0x20000000, one more, would need 2147483648 bytes and yields nothing.
  if (width < 0 || width > std::numeric_limits<int32_t>::max() / kBitmapBytesPerPixel)
    return std::nullopt;
  return static_cast<size_t>(width) * kBitmapBytesPerPixel;
}

std::optional<KvColorType> WireColorType(MediaImageBitmapColorType type) {
  switch (type) {
    case MediaImageBitmapColorType::kRGBA_8888:
      return kRGBA_8888_KvColorType;
    case MediaImageBitmapColorType::kBGRA_8888:
      return kBGRA_8888_KvColorType;
  }
  // The enum is not checked on receipt: any other value has no colour type.
  return std::nullopt;
}

}  // namespace

url::wirram::UrlPtr StructTraits<media_session::wirram::MediaImageDataView,
                                 media_session::MediaImage>::src(const S& image) {
  // An invalid URL still has text, and this accessor hands it over without requiring validity, so
  // such an image can be written too.
  return url::wirram::Url::New(image.src.possibly_invalid_spec());
}

bool StructTraits<media_session::wirram::MediaImageDataView, media_session::MediaImage>::Read(
    media_session::wirram::MediaImageDataView data,
    S* out) {
  url::wirram::UrlPtr src;
  if (!data.ReadSrc(&src))
    return false;
  // The text is parsed again on this side. Text that is no valid URL gives an invalid GURL, not a
  // failed read, so callers that need a usable address must test for it.
  out->src = src ? GURL(src->url) : GURL();
  return data.ReadType(&out->type) && data.ReadSizes(&out->sizes);
}

bool StructTraits<media_session::wirram::MediaMetadataDataView, media_session::MediaMetadata>::Read(
    media_session::wirram::MediaMetadataDataView data,
    S* out) {
  return data.ReadTitle(&out->title) && data.ReadArtist(&out->artist) &&
         data.ReadAlbum(&out->album) && data.ReadSourceTitle(&out->source_title);
}

bool StructTraits<media_session::wirram::MediaPositionDataView, media_session::MediaPosition>::Read(
    media_session::wirram::MediaPositionDataView data,
    S* out) {
  // Fields gather in a local value, so a refused time leaves the caller's position as it was.
  S position;
  if (!data.ReadDuration(&position.duration) || !data.ReadPosition(&position.position) ||
      !data.ReadLastUpdatedTime(&position.last_updated_time)) {
    return false;
  }
  position.playback_rate = data.playback_rate();
  position.end_of_media = data.end_of_media();
  *out = position;
  return true;
}

std::vector<uint8_t> StructTraits<media_session::wirram::MediaImageBitmapDataView,
                                  KvBitmap>::pixel_data(const KvBitmap& bitmap) {
  std::vector<uint8_t> pixels;
  const std::optional<size_t> row_bytes = PackedRowBytes(bitmap.width());
  // Each of these cases returns an empty vector. The last one matters for formats such as A8:
  // copying rows of width times 4 bytes from 1-byte pixels would run past the source.
  if (!row_bytes || bitmap.height() <= 0 || bitmap.bytesPerPixel() != kBitmapBytesPerPixel)
    return pixels;
  pixels.resize(*row_bytes * static_cast<size_t>(bitmap.height()));
  const auto* source = static_cast<const uint8_t*>(bitmap.getPixels());
  for (int y = 0; y < bitmap.height(); ++y) {
    // Source and target advance by different strides. With width 3 and a stride of 16, row 1 is
    // read from byte 16 and lands at byte 12, leaving out the 4 padding bytes.
    memcpy(pixels.data() + *row_bytes * static_cast<size_t>(y),
           source + bitmap.rowBytes() * static_cast<size_t>(y), *row_bytes);
  }
  return pixels;
}

MediaImageBitmapColorType StructTraits<media_session::wirram::MediaImageBitmapDataView,
                                       KvBitmap>::color_type(const KvBitmap& bitmap) {
  return bitmap.colorType() == kBGRA_8888_KvColorType ? MediaImageBitmapColorType::kBGRA_8888
                                                      : MediaImageBitmapColorType::kRGBA_8888;
}

bool StructTraits<media_session::wirram::MediaImageBitmapDataView, KvBitmap>::Read(
    media_session::wirram::MediaImageBitmapDataView data,
    KvBitmap* out) {
  // Below version 5 the data view reads the colour type as RGBA.
  const std::optional<KvColorType> color_type = WireColorType(data.color_type());
  const std::optional<size_t> row_bytes = PackedRowBytes(data.width());
  if (!color_type || !row_bytes || data.height() < 0)
    return false;
  const KvImageInfo source_info =
      KvImageInfo::Make(data.width(), data.height(), *color_type, kPremul_KvAlphaType);
  ArrayDataView<uint8_t> pixels;
  data.GetPixelDataDataView(&pixels);
  // The bitmap installed below gets a bare pointer with no length, so this comparison is what
  // keeps reads inside the message. A 2x2 image has rows of 8 bytes and needs 16; 15 are refused.
  const size_t needed = source_info.computeByteSize(*row_bytes);
  if (needed == std::numeric_limits<size_t>::max() || needed > pixels.size())
    return false;
  KvBitmap source;
  // The temporary bitmap only reads the message's bytes.
  if (!source.installPixels(source_info, const_cast<uint8_t*>(pixels.data()), *row_bytes))
    return false;
  // Both formats take 4 bytes per pixel, so the packed row length also fits the target. Copying
  // through readPixels swaps the channels where needed and leaves a result that does not point
  // into the message.
  const KvImageInfo target_info = source_info.makeColorType(kBGRA_8888_KvColorType);
  KvBitmap bitmap;
  if (!bitmap.tryAllocPixels(target_info, *row_bytes) ||
      !source.readPixels(target_info, bitmap.getPixels(), bitmap.rowBytes(), 0, 0)) {
    return false;
  }
  *out = std::move(bitmap);
  return true;
}

}  // namespace wirra
