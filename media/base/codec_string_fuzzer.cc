/*
 * Feeds arbitrary bytes to the codec string parsers and ignores their results, so what counts is
 * whether a call crashes or trips a sanitizer. The split codecs go one by one through the video
 * and audio parsers, and StripCodecs runs last because it gets the list itself to work on.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "media/base/audio_codecs.h"
#include "media/base/mime_util.h"
#include "media/base/video_codecs.h"

// Input: a MIME type, a newline, then a codecs parameter value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  // Only the first newline splits. Without one, the MIME type is empty and the whole input is the
  // codecs value.
  const size_t newline = input.find('\n');
  const std::string mime = newline == std::string::npos ? "" : input.substr(0, newline);
  const std::string value = newline == std::string::npos ? input : input.substr(newline + 1);

  std::vector<std::string> codecs;
  media::SplitCodecs(value, &codecs);
  media::IsSupportedMediaFormat(mime, codecs);
  for (const std::string& codec : codecs) {
    media::StringToVideoCodec(codec);
    media::StringToAudioCodec(codec);
    bool ambiguous;
    media::VideoCodec video_codec;
    media::VideoCodecProfile profile;
    uint8_t level;
    media::VideoColorSpace color_space;
    media::ParseVideoCodecString(mime, codec, &ambiguous, &video_codec, &profile, &level,
                                 &color_space);
    media::AudioCodec audio_codec;
    media::ParseAudioCodecString(mime, codec, &ambiguous, &audio_codec);
  }
  media::StripCodecs(&codecs);
  return 0;
}
