#include "media/base/mime_util_internal.h"

#include <utility>

#include "base/check.h"
#include "base/check_op.h"
#include "base/command_line.h"
#include "base/no_destructor.h"
#include "base/strings/string_util.h"
#include "media/base/media_switches.h"
#include "media/base/media_types.h"
#include "media/base/supported_types.h"

namespace media::internal {
namespace {

struct FixedCodec {
  MimeUtil::Codec codec;
  VideoCodecProfile profile = VIDEO_CODEC_PROFILE_UNKNOWN;
};

// Codec strings matched exactly before any parser.
const base::flat_map<std::string, FixedCodec>& FixedCodecStrings() {
  static const base::NoDestructor<base::flat_map<std::string, FixedCodec>> kTable(
      base::flat_map<std::string, FixedCodec>{
          {"1", {MimeUtil::PCM}},
          {"mp3", {MimeUtil::MP3}},
          {"mp4a.69", {MimeUtil::MP3}},
          {"mp4a.6B", {MimeUtil::MP3}},
          {"mp4a.66", {MimeUtil::MPEG2_AAC}},
          {"mp4a.67", {MimeUtil::MPEG2_AAC}},
          {"mp4a.68", {MimeUtil::MPEG2_AAC}},
          {"mp4a.40.2", {MimeUtil::MPEG4_AAC}},
          {"mp4a.40.02", {MimeUtil::MPEG4_AAC}},
          {"mp4a.40.5", {MimeUtil::MPEG4_AAC}},
          {"mp4a.40.05", {MimeUtil::MPEG4_AAC}},
          {"mp4a.40.29", {MimeUtil::MPEG4_AAC}},
          {"mp4a.40.42", {MimeUtil::MPEG4_XHE_AAC}},
          {"ac-3", {MimeUtil::AC3}},
          {"mp4a.a5", {MimeUtil::AC3}},
          {"mp4a.A5", {MimeUtil::AC3}},
          {"ec-3", {MimeUtil::EAC3}},
          {"mp4a.a6", {MimeUtil::EAC3}},
          {"mp4a.A6", {MimeUtil::EAC3}},
          {"vorbis", {MimeUtil::VORBIS}},
          {"opus", {MimeUtil::OPUS}},
          {"flac", {MimeUtil::FLAC}},
          {"vp8", {MimeUtil::VP8, VP8PROFILE_ANY}},
          {"vp8.0", {MimeUtil::VP8, VP8PROFILE_ANY}},
          {"theora", {MimeUtil::THEORA, THEORAPROFILE_ANY}},
          {"dtsc", {MimeUtil::DTS}},
          {"mp4a.a9", {MimeUtil::DTS}},
          {"mp4a.A9", {MimeUtil::DTS}},
          {"dtsx", {MimeUtil::DTSXP2}},
          {"mp4a.b2", {MimeUtil::DTSXP2}},
          {"mp4a.B2", {MimeUtil::DTSXP2}},
      });
  return *kTable;
}

bool IsValidH264Level(uint8_t level) {
  switch (level) {
    case 10:
    case 11:
    case 12:
    case 13:
    case 20:
    case 21:
    case 22:
    case 30:
    case 31:
    case 32:
    case 40:
    case 41:
    case 42:
    case 50:
    case 51:
    case 52:
    case 60:
    case 61:
    case 62:
      return true;
    default:
      return false;
  }
}

// The default codec of a MIME type, used only when no codec strings are
// given.
MimeUtil::Codec GetDefaultCodec(std::string_view mime_type) {
  if (mime_type == "audio/mpeg" || mime_type == "audio/mp3" || mime_type == "audio/x-mp3")
    return MimeUtil::MP3;
  if (mime_type == "audio/aac")
    return MimeUtil::MPEG4_AAC;
  if (mime_type == "audio/flac")
    return MimeUtil::FLAC;
  return MimeUtil::INVALID_CODEC;
}

}  // namespace

MimeUtil::MimeUtil() {
  AddSupportedMediaFormats();
}

MimeUtil::~MimeUtil() = default;

AudioCodec MimeUtil::MimeUtilToAudioCodec(Codec codec) {
  switch (codec) {
    case PCM:
      return AudioCodec::kPCM;
    case MP3:
      return AudioCodec::kMP3;
    case AC3:
      return AudioCodec::kAC3;
    case EAC3:
      return AudioCodec::kEAC3;
    case MPEG2_AAC:
    case MPEG4_AAC:
    case MPEG4_XHE_AAC:
      return AudioCodec::kAAC;
    case VORBIS:
      return AudioCodec::kVorbis;
    case OPUS:
      return AudioCodec::kOpus;
    case FLAC:
      return AudioCodec::kFLAC;
    case MPEG_H_AUDIO:
      return AudioCodec::kMpegHAudio;
    case DTS:
      return AudioCodec::kDTS;
    case DTSXP2:
      return AudioCodec::kDTSXP2;
    default:
      return AudioCodec::kUnknown;
  }
}

VideoCodec MimeUtil::MimeUtilToVideoCodec(Codec codec) {
  switch (codec) {
    case H264:
      return VideoCodec::kH264;
    case HEVC:
      return VideoCodec::kHEVC;
    case VP8:
      return VideoCodec::kVP8;
    case VP9:
      return VideoCodec::kVP9;
    case THEORA:
      return VideoCodec::kTheora;
    case DOLBY_VISION:
      return VideoCodec::kDolbyVision;
    case AV1:
      return VideoCodec::kAV1;
    default:
      return VideoCodec::kUnknown;
  }
}

void MimeUtil::AddContainerWithCodecs(std::string mime_type, CodecSet codecs) {
  media_format_map_[std::move(mime_type)] = std::move(codecs);
}

void MimeUtil::AddSupportedMediaFormats() {
  const CodecSet mp4_audio = {FLAC, MP3, OPUS, MPEG2_AAC, MPEG4_AAC, MPEG4_XHE_AAC};
  CodecSet mp4_video = mp4_audio;
  for (Codec c : {VP9, H264, HEVC, DOLBY_VISION, AV1})
    mp4_video.insert(c);
  const CodecSet aac = {MPEG2_AAC, MPEG4_AAC, MPEG4_XHE_AAC};
  CodecSet aac_h264 = aac;
  aac_h264.insert(H264);

  AddContainerWithCodecs("audio/wav", {PCM});
  AddContainerWithCodecs("audio/x-wav", {PCM});
  AddContainerWithCodecs("audio/webm", {OPUS, VORBIS});
  AddContainerWithCodecs("video/webm", {OPUS, VORBIS, VP8, VP9, AV1});
  AddContainerWithCodecs("audio/ogg", {FLAC, OPUS, VORBIS});
  AddContainerWithCodecs("video/ogg", {FLAC, OPUS, VORBIS, VP8, THEORA});
  AddContainerWithCodecs("application/ogg", {FLAC, OPUS, VORBIS, VP8, THEORA});
  AddContainerWithCodecs("audio/flac", {});
  AddContainerWithCodecs("audio/mpeg", {MP3});
  AddContainerWithCodecs("audio/mp3", {});
  AddContainerWithCodecs("audio/x-mp3", {});
  AddContainerWithCodecs("audio/mp4", mp4_audio);
  AddContainerWithCodecs("video/mp4", mp4_video);
  AddContainerWithCodecs("audio/aac", {});
  AddContainerWithCodecs("audio/x-m4a", aac);
  AddContainerWithCodecs("video/x-m4v", aac_h264);
  AddContainerWithCodecs("video/3gpp", aac_h264);
}

bool MimeUtil::IsSupportedMediaMimeType(std::string_view mime_type) const {
  return media_format_map_.contains(base::ToLowerASCII(mime_type));
}

std::optional<MimeUtil::ParsedCodecResult> MimeUtil::ParseCodecHelper(
    std::string_view mime_type_lower_case,
    std::string_view codec_id) const {
  ParsedCodecResult result;
  const auto& fixed = FixedCodecStrings();
  if (auto it = fixed.find(std::string(codec_id)); it != fixed.end()) {
    result.codec = it->second.codec;
    result.video_profile = it->second.profile;
    return result;
  }
  if (codec_id == "avc1" || codec_id == "avc3") {
    result.codec = H264;
    result.is_ambiguous = true;
    return result;
  }
  if (codec_id == "mp4a.40") {
    result.codec = MPEG4_AAC;
    result.is_ambiguous = true;
    return result;
  }
  if (ParseNewStyleVp9CodecID(codec_id, &result.video_profile, &result.video_level,
                              &result.video_color_space)) {
    result.codec = VP9;
    result.is_ambiguous = result.video_profile == VIDEO_CODEC_PROFILE_UNKNOWN;
    return result;
  }
  if (mime_type_lower_case == "video/webm" &&
      ParseLegacyVp9CodecID(codec_id, &result.video_profile, &result.video_level)) {
    result.codec = VP9;
    result.is_ambiguous = true;
    return result;
  }
  if (ParseAv1CodecId(codec_id, &result.video_profile, &result.video_level,
                      &result.video_color_space)) {
    result.codec = AV1;
    return result;
  }
  if (ParseAVCCodecId(codec_id, &result.video_profile, &result.video_level)) {
    result.codec = H264;
    result.is_ambiguous = !IsValidH264Level(result.video_level);
    return result;
  }
  if (ParseHEVCCodecId(codec_id, &result.video_profile, &result.video_level)) {
    result.codec = HEVC;
    return result;
  }
  if (ParseDolbyVisionCodecId(codec_id, &result.video_profile, &result.video_level)) {
    result.codec = DOLBY_VISION;
    return result;
  }
  return std::nullopt;
}

std::optional<std::vector<MimeUtil::ParsedCodecResult>> MimeUtil::ParseCodecStrings(
    std::string_view mime_type_lower_case,
    const std::vector<std::string>& codecs) const {
  const CodecSet* allowed = nullptr;
  if (!mime_type_lower_case.empty()) {
    auto it = media_format_map_.find(std::string(mime_type_lower_case));
    if (it == media_format_map_.end())
      return std::nullopt;
    allowed = &it->second;
    if (codecs.empty()) {
      ParsedCodecResult result;
      result.codec = GetDefaultCodec(mime_type_lower_case);
      if (allowed->empty() && result.codec == INVALID_CODEC)
        return std::nullopt;
      result.is_ambiguous = !allowed->empty() && result.codec == INVALID_CODEC;
      return std::vector<ParsedCodecResult>{result};
    }
    if (allowed->empty())
      return std::nullopt;
  } else if (codecs.empty()) {
    return std::nullopt;
  }

  std::vector<ParsedCodecResult> results;
  for (const std::string& codec_id : codecs) {
    auto parsed = ParseCodecHelper(mime_type_lower_case, codec_id);
    if (!parsed || (allowed && !allowed->contains(parsed->codec)))
      return std::nullopt;
    results.push_back(*parsed);
  }
  return results;
}

SupportsType MimeUtil::IsSupportedMediaFormat(std::string_view mime_type,
                                              const std::vector<std::string>& codecs) const {
  const std::string lower = base::ToLowerASCII(mime_type);
  auto parsed = ParseCodecStrings(lower, codecs);
  if (!parsed || parsed->empty())
    return SupportsType::kNotSupported;
  if (codecs.empty() && parsed->size() == 1 && (*parsed)[0].codec == INVALID_CODEC)
    return SupportsType::kMaybeSupported;
  return AreSupportedCodecs(*parsed);
}

SupportsType MimeUtil::AreSupportedCodecs(const std::vector<ParsedCodecResult>& parsed) const {
  SupportsType answer = SupportsType::kSupported;
  for (const ParsedCodecResult& result : parsed) {
    VideoCodecProfile profile = result.video_profile;
    uint8_t level = result.video_level;
    if (result.is_ambiguous) {
      if (result.codec == VP9) {
        if (profile == VIDEO_CODEC_PROFILE_UNKNOWN)
          profile = VP9PROFILE_PROFILE0;
        if (level == 0)
          level = 10;
      } else if (result.codec == H264) {
        if (profile == VIDEO_CODEC_PROFILE_UNKNOWN)
          profile = H264PROFILE_BASELINE;
        if (!IsValidH264Level(level))
          level = 10;
      }
    }
    const SupportsType supported =
        IsCodecSupported(result.codec, profile, level, result.video_color_space);
    if (supported == SupportsType::kNotSupported)
      return SupportsType::kNotSupported;
    if (supported == SupportsType::kMaybeSupported ||
        (result.is_ambiguous && result.codec != VP9)) {
      answer = SupportsType::kMaybeSupported;
    }
  }
  return answer;
}

SupportsType MimeUtil::IsCodecSupported(Codec codec,
                                        VideoCodecProfile profile,
                                        uint8_t level,
                                        const VideoColorSpace& color_space) const {
  const AudioCodec audio_codec = MimeUtilToAudioCodec(codec);
  if (audio_codec != AudioCodec::kUnknown) {
    const AudioType type{
        audio_codec,
        codec == MPEG4_XHE_AAC ? AudioCodecProfile::kXHE_AAC : AudioCodecProfile::kUnknown, false};
    if (!IsSupportedAudioType(type))
      return SupportsType::kNotSupported;
  }
  const VideoCodec video_codec = MimeUtilToVideoCodec(codec);
  if (video_codec != VideoCodec::kUnknown) {
    if (!IsSupportedVideoType({video_codec, profile, level, color_space, 0}))
      return SupportsType::kNotSupported;
  }
  if (codec == H264 && profile != H264PROFILE_BASELINE && profile != H264PROFILE_MAIN &&
      profile != H264PROFILE_HIGH && profile != H264PROFILE_HIGH10PROFILE) {
    return SupportsType::kMaybeSupported;
  }
  return SupportsType::kSupported;
}

bool MimeUtil::ParseVideoCodecString(std::string_view mime_type,
                                     std::string_view codec_id,
                                     bool* out_is_ambiguous,
                                     VideoCodec* out_codec,
                                     VideoCodecProfile* out_profile,
                                     uint8_t* out_level,
                                     VideoColorSpace* out_color_space) const {
  std::vector<std::string> codecs;
  if (!codec_id.empty())
    codecs.emplace_back(codec_id);
  auto parsed = ParseCodecStrings(base::ToLowerASCII(mime_type), codecs);
  if (!parsed)
    return false;
  CHECK_EQ(parsed->size(), 1u);
  const ParsedCodecResult& result = (*parsed)[0];
  *out_is_ambiguous = result.is_ambiguous;
  *out_codec = MimeUtilToVideoCodec(result.codec);
  *out_profile = result.video_profile;
  *out_level = result.video_level;
  *out_color_space = result.video_color_space;
  return *out_codec != VideoCodec::kUnknown;
}

bool MimeUtil::ParseAudioCodecString(std::string_view mime_type,
                                     std::string_view codec_id,
                                     bool* out_is_ambiguous,
                                     AudioCodec* out_codec) const {
  std::vector<std::string> codecs;
  if (!codec_id.empty())
    codecs.emplace_back(codec_id);
  auto parsed = ParseCodecStrings(base::ToLowerASCII(mime_type), codecs);
  if (!parsed)
    return false;
  CHECK_EQ(parsed->size(), 1u);
  *out_is_ambiguous = (*parsed)[0].is_ambiguous;
  *out_codec = MimeUtilToAudioCodec((*parsed)[0].codec);
  return *out_codec != AudioCodec::kUnknown;
}

bool MimeUtil::IsCodecSupportedOnKestrix(Codec codec,
                                         std::string_view,
                                         VideoCodecProfile video_profile,
                                         const PlatformInfo& platform_info) {
  if (codec < PCM || codec > AV1 || codec == AC3 || codec == EAC3 || codec == THEORA)
    return false;
  if (codec == HEVC)
    return platform_info.has_platform_hevc_decoder;
  if (codec == VP9) {
    if (base::CommandLine::InitializedForCurrentProcess() &&
        base::CommandLine::ForCurrentProcess()->HasSwitch(
            switches::kReportVp9AsAnUnsupportedMimeType)) {
      return false;
    }
    if (video_profile == VIDEO_CODEC_PROFILE_UNKNOWN || video_profile == VP9PROFILE_PROFILE0 ||
        video_profile == VP9PROFILE_PROFILE1) {
      return true;
    }
    return platform_info.has_platform_vp9_decoder;
  }
  return true;
}

}  // namespace media::internal
