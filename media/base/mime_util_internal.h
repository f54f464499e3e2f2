#ifndef MEDIA_BASE_MIME_UTIL_INTERNAL_H_
#define MEDIA_BASE_MIME_UTIL_INTERNAL_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/containers/flat_map.h"
#include "base/containers/flat_set.h"
#include "media/base/audio_codecs.h"
#include "media/base/media_export.h"
#include "media/base/mime_util.h"
#include "media/base/video_codecs.h"
#include "media/base/video_color_space.h"

namespace media::internal {

// The table of container MIME types with the codecs each allows, and the
// parsing of codec strings against it. Built once; read-only afterwards.
class MEDIA_EXPORT MimeUtil {
 public:
  enum Codec : int32_t {
    INVALID_CODEC = 0,
    PCM = 1,
    MP3 = 2,
    AC3 = 3,
    EAC3 = 4,
    MPEG2_AAC = 5,
    MPEG4_AAC = 6,
    MPEG4_XHE_AAC = 7,
    VORBIS = 8,
    OPUS = 9,
    FLAC = 10,
    H264 = 11,
    HEVC = 12,
    VP8 = 13,
    VP9 = 14,
    THEORA = 15,
    DOLBY_VISION = 16,
    AV1 = 17,
    MPEG_H_AUDIO = 18,
    DTS = 19,
    DTSXP2 = 20,
    LAST_CODEC = DTSXP2,
  };
  using CodecSet = base::flat_set<Codec>;

  struct ParsedCodecResult {
    Codec codec = INVALID_CODEC;
    bool is_ambiguous = false;
    VideoCodecProfile video_profile = VIDEO_CODEC_PROFILE_UNKNOWN;
    uint8_t video_level = 0;
    VideoColorSpace video_color_space = VideoColorSpace::REC709();
  };

  // Flags of the mobile platform; the codec policy reads the third and
  // fourth.
  struct PlatformInfo {
    bool has_platform_decoders = false;
    bool has_platform_vp8_decoder = false;
    bool has_platform_vp9_decoder = false;
    bool has_platform_hevc_decoder = false;
    bool has_platform_opus_decoder = false;
  };

  MimeUtil();
  MimeUtil(const MimeUtil&) = delete;
  MimeUtil& operator=(const MimeUtil&) = delete;
  ~MimeUtil();

  static AudioCodec MimeUtilToAudioCodec(Codec codec);
  static VideoCodec MimeUtilToVideoCodec(Codec codec);
  static bool IsCodecSupportedOnKestrix(Codec codec,
                                        std::string_view mime_type_lower_case,
                                        VideoCodecProfile video_profile,
                                        const PlatformInfo& platform_info);

  bool IsSupportedMediaMimeType(std::string_view mime_type) const;
  SupportsType IsSupportedMediaFormat(std::string_view mime_type,
                                      const std::vector<std::string>& codecs) const;
  bool ParseVideoCodecString(std::string_view mime_type,
                             std::string_view codec_id,
                             bool* out_is_ambiguous,
                             VideoCodec* out_codec,
                             VideoCodecProfile* out_profile,
                             uint8_t* out_level,
                             VideoColorSpace* out_color_space) const;
  bool ParseAudioCodecString(std::string_view mime_type,
                             std::string_view codec_id,
                             bool* out_is_ambiguous,
                             AudioCodec* out_codec) const;

  // Inserts or replaces one row.
  void AddContainerWithCodecs(std::string mime_type, CodecSet codecs);

 private:
  void AddSupportedMediaFormats();
  std::optional<ParsedCodecResult> ParseCodecHelper(std::string_view mime_type_lower_case,
                                                    std::string_view codec_id) const;
  std::optional<std::vector<ParsedCodecResult>> ParseCodecStrings(
      std::string_view mime_type_lower_case,
      const std::vector<std::string>& codecs) const;
  SupportsType AreSupportedCodecs(const std::vector<ParsedCodecResult>& parsed) const;
  SupportsType IsCodecSupported(Codec codec,
                                VideoCodecProfile profile,
                                uint8_t level,
                                const VideoColorSpace& color_space) const;

  base::flat_map<std::string, CodecSet> media_format_map_;
};

}  // namespace media::internal

#endif  // MEDIA_BASE_MIME_UTIL_INTERNAL_H_
