#ifndef MEDIA_BASE_VIDEO_CODECS_H_
#define MEDIA_BASE_VIDEO_CODECS_H_

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "media/base/media_export.h"
#include "media/base/video_color_space.h"

namespace media {

enum class VideoCodec : int32_t {
  kUnknown = 0,
  kH264 = 1,
  kVC1 = 2,
  kMPEG2 = 3,
  kMPEG4 = 4,
  kTheora = 5,
  kVP8 = 6,
  kVP9 = 7,
  kHEVC = 8,
  kDolbyVision = 9,
  kAV1 = 10,
  kMaxValue = kAV1,
};

enum VideoCodecProfile : int32_t {
  VIDEO_CODEC_PROFILE_UNKNOWN = -1,
  H264PROFILE_BASELINE = 0,
  H264PROFILE_MAIN = 1,
  H264PROFILE_EXTENDED = 2,
  H264PROFILE_HIGH = 3,
  H264PROFILE_HIGH10PROFILE = 4,
  H264PROFILE_HIGH422PROFILE = 5,
  H264PROFILE_HIGH444PREDICTIVEPROFILE = 6,
  H264PROFILE_SCALABLEBASELINE = 7,
  H264PROFILE_SCALABLEHIGH = 8,
  H264PROFILE_STEREOHIGH = 9,
  H264PROFILE_MULTIVIEWHIGH = 10,
  VP8PROFILE_ANY = 11,
  VP9PROFILE_PROFILE0 = 12,
  VP9PROFILE_PROFILE1 = 13,
  VP9PROFILE_PROFILE2 = 14,
  VP9PROFILE_PROFILE3 = 15,
  HEVCPROFILE_MAIN = 16,
  HEVCPROFILE_MAIN10 = 17,
  HEVCPROFILE_MAIN_STILL_PICTURE = 18,
  DOLBYVISION_PROFILE0 = 19,
  DOLBYVISION_PROFILE4 = 20,
  DOLBYVISION_PROFILE5 = 21,
  DOLBYVISION_PROFILE7 = 22,
  THEORAPROFILE_ANY = 23,
  AV1PROFILE_PROFILE_MAIN = 24,
  AV1PROFILE_PROFILE_HIGH = 25,
  AV1PROFILE_PROFILE_PRO = 26,
  DOLBYVISION_PROFILE8 = 27,
  DOLBYVISION_PROFILE9 = 28,
  HEVCPROFILE_REXT = 29,
  HEVCPROFILE_HIGH_THROUGHPUT = 30,
  HEVCPROFILE_MULTIVIEW_MAIN = 31,
  HEVCPROFILE_SCALABLE_MAIN = 32,
  HEVCPROFILE_3D_MAIN = 33,
  HEVCPROFILE_SCREEN_EXTENDED = 34,
  HEVCPROFILE_SCALABLE_REXT = 35,
  HEVCPROFILE_HIGH_THROUGHPUT_SCREEN_EXTENDED = 36,
  VIDEO_CODEC_PROFILE_MAX = HEVCPROFILE_HIGH_THROUGHPUT_SCREEN_EXTENDED,
};

// Texts for logs ("h264"), metrics ("H264") and profiles ("h264 main");
// empty for values outside the enumerations.
MEDIA_EXPORT std::string GetCodecName(VideoCodec codec);
MEDIA_EXPORT std::string GetCodecNameForUMA(VideoCodec codec);
MEDIA_EXPORT std::string GetProfileName(VideoCodecProfile profile);
MEDIA_EXPORT std::ostream& operator<<(std::ostream& os, const VideoCodec& codec);
// Defined for -1..36 only.
MEDIA_EXPORT VideoCodec VideoCodecProfileToVideoCodec(VideoCodecProfile profile);
// ".PPCCLL" (profile_idc, zero constraint byte, level) for H.264 profiles;
// empty otherwise.
MEDIA_EXPORT std::string BuildH264MimeSuffix(VideoCodecProfile profile, uint8_t level);

// Codec-string parsers. Outputs are written as the parse goes and mean
// something only on success; the VP9 and AV1 parsers set `color_space` to
// REC709 before reading the optional colour fields.
MEDIA_EXPORT bool ParseNewStyleVp9CodecID(std::string_view codec_id,
                                          VideoCodecProfile* profile,
                                          uint8_t* level_idc,
                                          VideoColorSpace* color_space);
MEDIA_EXPORT bool ParseLegacyVp9CodecID(std::string_view codec_id,
                                        VideoCodecProfile* profile,
                                        uint8_t* level_idc);
MEDIA_EXPORT bool ParseAv1CodecId(std::string_view codec_id,
                                  VideoCodecProfile* profile,
                                  uint8_t* level_idc,
                                  VideoColorSpace* color_space);
// `profile` and `level_idc` may be null.
MEDIA_EXPORT bool ParseAVCCodecId(std::string_view codec_id,
                                  VideoCodecProfile* profile,
                                  uint8_t* level_idc);
MEDIA_EXPORT bool ParseHEVCCodecId(std::string_view codec_id,
                                   VideoCodecProfile* profile,
                                   uint8_t* level_idc);
MEDIA_EXPORT bool ParseDolbyVisionCodecId(std::string_view codec_id,
                                          VideoCodecProfile* profile,
                                          uint8_t* level_id);

// Always sets `codec` (kUnknown when nothing matches); the other outputs only
// when a parser matched.
MEDIA_EXPORT void ParseCodec(std::string_view codec_id,
                             VideoCodec& codec,
                             VideoCodecProfile& profile,
                             uint8_t& level,
                             VideoColorSpace& color_space);
MEDIA_EXPORT VideoCodec StringToVideoCodec(std::string_view codec_id);

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_CODECS_H_
