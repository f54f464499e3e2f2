#include "media/base/mime_util.h"

#include "base/no_destructor.h"
#include "base/strings/string_util.h"
#include "media/base/mime_util_internal.h"

namespace media {
namespace {

const internal::MimeUtil& GetMimeUtil() {
  static const base::NoDestructor<internal::MimeUtil> mime_util;
  return *mime_util;
}

std::string_view TrimAscii(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' ||
                        s.front() == '\r' || s.front() == '\f' || s.front() == '\v')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' ||
                        s.back() == '\r' || s.back() == '\f' || s.back() == '\v')) {
    s.remove_suffix(1);
  }
  return s;
}

}  // namespace

bool IsSupportedMediaMimeType(std::string_view mime_type) {
  return GetMimeUtil().IsSupportedMediaMimeType(mime_type);
}

SupportsType IsSupportedMediaFormat(std::string_view mime_type,
                                    const std::vector<std::string>& codecs) {
  return GetMimeUtil().IsSupportedMediaFormat(mime_type, codecs);
}

void SplitCodecs(std::string_view codecs, std::vector<std::string>* codecs_out) {
  codecs_out->clear();
  while (!codecs.empty() && codecs.front() == '"')
    codecs.remove_prefix(1);
  while (!codecs.empty() && codecs.back() == '"')
    codecs.remove_suffix(1);
  size_t start = 0;
  while (true) {
    const size_t comma = codecs.find(',', start);
    codecs_out->emplace_back(TrimAscii(
        codecs.substr(start, comma == std::string_view::npos ? codecs.npos : comma - start)));
    if (comma == std::string_view::npos)
      break;
    start = comma + 1;
  }
  if (codecs_out->size() == 1 && codecs_out->front().empty())
    codecs_out->clear();
}

void StripCodecs(std::vector<std::string>* codecs) {
  for (std::string& codec : *codecs) {
    const size_t dot = codec.find('.');
    if (dot != std::string::npos)
      codec.resize(dot);
  }
}

bool ParseVideoCodecString(std::string_view mime_type,
                           std::string_view codec_id,
                           bool* out_is_ambiguous,
                           VideoCodec* out_codec,
                           VideoCodecProfile* out_profile,
                           uint8_t* out_level,
                           VideoColorSpace* out_color_space) {
  return GetMimeUtil().ParseVideoCodecString(mime_type, codec_id, out_is_ambiguous, out_codec,
                                             out_profile, out_level, out_color_space);
}

bool ParseAudioCodecString(std::string_view mime_type,
                           std::string_view codec_id,
                           bool* out_is_ambiguous,
                           AudioCodec* out_codec) {
  return GetMimeUtil().ParseAudioCodecString(mime_type, codec_id, out_is_ambiguous, out_codec);
}

}  // namespace media
