/*
 * Reads the colour attributes of a Media Foundation media type one by one, each failing on its
 * own, so one unreadable attribute leaves the others intact.
 */
#include "media/base/media_type_color_space_win.h"

#include <mfapi.h>
#include <mfobjects.h>

namespace media {
namespace {

std::optional<uint32_t> ReadUint32(IMFMediaType* media_type, const GUID& key) {
  UINT32 value = 0;
  // GetUINT32 fails both for a missing key and for a value of another type; either way nullopt
  // keeps it apart from a stored 0.
  if (FAILED(media_type->GetUINT32(key, &value)))
    return std::nullopt;
  return value;
}

}  // namespace

MediaTypeColorAttributes GetMediaTypeColorAttributes(IMFMediaType* media_type) {
  MediaTypeColorAttributes attributes;
  if (!media_type)
    return attributes;
  attributes.primaries = ReadUint32(media_type, MF_MT_VIDEO_PRIMARIES);
  attributes.transfer = ReadUint32(media_type, MF_MT_TRANSFER_FUNCTION);
  attributes.matrix = ReadUint32(media_type, MF_MT_YUV_MATRIX);
  attributes.nominal_range = ReadUint32(media_type, MF_MT_VIDEO_NOMINAL_RANGE);
  return attributes;
}

}  // namespace media
