#include "media/base/video_codecs.h"

#include <array>
#include <cctype>
#include <vector>

#include "base/strings/stringprintf.h"

namespace media {
namespace {

// Splits at every '.', keeping empty pieces; `trim` removes ASCII
// whitespace around each piece.
std::vector<std::string_view> SplitFields(std::string_view s, bool trim) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t dot = s.find('.', start);
    std::string_view piece = s.substr(start, dot == std::string_view::npos ? s.npos : dot - start);
    if (trim) {
      while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front())))
        piece.remove_prefix(1);
      while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back())))
        piece.remove_suffix(1);
    }
    fields.push_back(piece);
    if (dot == std::string_view::npos)
      return fields;
    start = dot + 1;
  }
}

// Whole-field unsigned numbers; no sign, no whitespace, no overflow past 32
// bits.
bool ParseUnsigned(std::string_view s, unsigned base, uint32_t* out) {
  if (s.empty())
    return false;
  uint64_t value = 0;
  for (char ch : s) {
    unsigned digit;
    if (ch >= '0' && ch <= '9')
      digit = static_cast<unsigned>(ch - '0');
    else if (base == 16 && ch >= 'a' && ch <= 'f')
      digit = static_cast<unsigned>(ch - 'a' + 10);
    else if (base == 16 && ch >= 'A' && ch <= 'F')
      digit = static_cast<unsigned>(ch - 'A' + 10);
    else
      return false;
    if (digit >= base)
      return false;
    value = value * base + digit;
    if (value > UINT32_MAX)
      return false;
  }
  *out = static_cast<uint32_t>(value);
  return true;
}

bool ParseDecimal(std::string_view s, uint32_t* out) {
  return ParseUnsigned(s, 10, out);
}

bool IsValidVp9Level(uint8_t level) {
  switch (level) {
    case 10:
    case 11:
    case 20:
    case 21:
    case 30:
    case 31:
    case 40:
    case 41:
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

// Maps and stores cp, tc, mc; false when a mapped id is invalid (after the
// store).
bool StoreColorField(size_t index, uint32_t value, VideoColorSpace* color_space) {
  const int v = value > 255 ? -1 : static_cast<int>(value);
  switch (index) {
    case 0:
      color_space->primaries = VideoColorSpace::GetPrimaryID(v);
      return color_space->primaries != VideoColorSpace::PrimaryID::INVALID;
    case 1:
      color_space->transfer = VideoColorSpace::GetTransferID(v);
      return color_space->transfer != VideoColorSpace::TransferID::INVALID;
    default:
      color_space->matrix = VideoColorSpace::GetMatrixID(v);
      return color_space->matrix != VideoColorSpace::MatrixID::INVALID;
  }
}

bool StoreRange(uint32_t flag, VideoColorSpace* color_space) {
  if (flag > 1)
    return false;
  color_space->range = flag ? gfx::ColorSpace::RangeID::FULL : gfx::ColorSpace::RangeID::LIMITED;
  return true;
}

}  // namespace

std::string GetCodecName(VideoCodec codec) {
  switch (codec) {
    case VideoCodec::kUnknown:
      return "unknown";
    case VideoCodec::kH264:
      return "h264";
    case VideoCodec::kVC1:
      return "vc1";
    case VideoCodec::kMPEG2:
      return "mpeg2video";
    case VideoCodec::kMPEG4:
      return "mpeg4";
    case VideoCodec::kTheora:
      return "theora";
    case VideoCodec::kVP8:
      return "vp8";
    case VideoCodec::kVP9:
      return "vp9";
    case VideoCodec::kHEVC:
      return "hevc";
    case VideoCodec::kDolbyVision:
      return "dolbyvision";
    case VideoCodec::kAV1:
      return "av1";
  }
  return "";
}

std::string GetCodecNameForUMA(VideoCodec codec) {
  switch (codec) {
    case VideoCodec::kUnknown:
      return "Unknown";
    case VideoCodec::kH264:
      return "H264";
    case VideoCodec::kVC1:
      return "VC1";
    case VideoCodec::kMPEG2:
      return "MPEG2Video";
    case VideoCodec::kMPEG4:
      return "MPEG4";
    case VideoCodec::kTheora:
      return "Theora";
    case VideoCodec::kVP8:
      return "VP8";
    case VideoCodec::kVP9:
      return "VP9";
    case VideoCodec::kHEVC:
      return "HEVC";
    case VideoCodec::kDolbyVision:
      return "DolbyVision";
    case VideoCodec::kAV1:
      return "AV1";
  }
  return "";
}

namespace {

struct ProfileRow {
  const char* name;
  VideoCodec codec;
};

// Indexed by profile + 1.
constexpr std::array<ProfileRow, 38> kProfiles = {{
    {"unknown", VideoCodec::kUnknown},
    {"h264 baseline", VideoCodec::kH264},
    {"h264 main", VideoCodec::kH264},
    {"h264 extended", VideoCodec::kH264},
    {"h264 high", VideoCodec::kH264},
    {"h264 high 10", VideoCodec::kH264},
    {"h264 high 4:2:2", VideoCodec::kH264},
    {"h264 high 4:4:4 predictive", VideoCodec::kH264},
    {"h264 scalable baseline", VideoCodec::kH264},
    {"h264 scalable high", VideoCodec::kH264},
    {"h264 stereo high", VideoCodec::kH264},
    {"h264 multiview high", VideoCodec::kH264},
    {"vp8", VideoCodec::kVP8},
    {"vp9 profile0", VideoCodec::kVP9},
    {"vp9 profile1", VideoCodec::kVP9},
    {"vp9 profile2", VideoCodec::kVP9},
    {"vp9 profile3", VideoCodec::kVP9},
    {"hevc main", VideoCodec::kHEVC},
    {"hevc main 10", VideoCodec::kHEVC},
    {"hevc main still-picture", VideoCodec::kHEVC},
    {"dolby vision profile 0", VideoCodec::kDolbyVision},
    {"dolby vision profile 4", VideoCodec::kDolbyVision},
    {"dolby vision profile 5", VideoCodec::kDolbyVision},
    {"dolby vision profile 7", VideoCodec::kDolbyVision},
    {"theora", VideoCodec::kTheora},
    {"av1 profile main", VideoCodec::kAV1},
    {"av1 profile high", VideoCodec::kAV1},
    {"av1 profile pro", VideoCodec::kAV1},
    {"dolby vision profile 8", VideoCodec::kDolbyVision},
    {"dolby vision profile 9", VideoCodec::kDolbyVision},
    {"hevc range extensions", VideoCodec::kHEVC},
    {"hevc high throughput", VideoCodec::kHEVC},
    {"hevc multiview main", VideoCodec::kHEVC},
    {"hevc scalable main", VideoCodec::kHEVC},
    {"hevc 3d main", VideoCodec::kHEVC},
    {"hevc screen extended", VideoCodec::kHEVC},
    {"hevc scalable range extensions", VideoCodec::kHEVC},
    {"hevc high throughput screen extended", VideoCodec::kHEVC},
}};

}  // namespace

std::string GetProfileName(VideoCodecProfile profile) {
  if (profile < VIDEO_CODEC_PROFILE_UNKNOWN || profile > VIDEO_CODEC_PROFILE_MAX)
    return "";
  return kProfiles[static_cast<size_t>(profile + 1)].name;
}

std::ostream& operator<<(std::ostream& os, const VideoCodec& codec) {
  return os << GetCodecName(codec);
}

VideoCodec VideoCodecProfileToVideoCodec(VideoCodecProfile profile) {
  if (profile < VIDEO_CODEC_PROFILE_UNKNOWN || profile > VIDEO_CODEC_PROFILE_MAX)
    return VideoCodec::kUnknown;
  return kProfiles[static_cast<size_t>(profile + 1)].codec;
}

std::string BuildH264MimeSuffix(VideoCodecProfile profile, uint8_t level) {
  static constexpr const char* kProfileIdc[] = {"42", "4d", "58", "64", "6e", "7a",
                                                "f4", "53", "56", "80", "76"};
  if (profile < H264PROFILE_BASELINE || profile > H264PROFILE_MULTIVIEWHIGH)
    return "";
  return base::StringPrintf(".%s%04x", kProfileIdc[profile], level);
}

bool ParseNewStyleVp9CodecID(std::string_view codec_id,
                             VideoCodecProfile* profile,
                             uint8_t* level_idc,
                             VideoColorSpace* color_space) {
  *color_space = VideoColorSpace::REC709();
  const auto fields = SplitFields(codec_id, false);
  if (fields.size() < 4 || fields.size() > 9 || fields[0] != "vp09")
    return false;
  std::vector<uint32_t> values;
  for (size_t i = 1; i < fields.size(); ++i) {
    uint32_t value;
    if (!ParseDecimal(fields[i], &value))
      return false;
    values.push_back(value);
  }
  if (values[0] > 3)
    return false;
  *profile = static_cast<VideoCodecProfile>(VP9PROFILE_PROFILE0 + static_cast<int>(values[0]));
  *level_idc = static_cast<uint8_t>(values[1]);
  if (!IsValidVp9Level(*level_idc))
    return false;
  if (values[2] != 8 && values[2] != 10 && values[2] != 12)
    return false;
  if (values.size() == 3)
    return true;
  if (values[3] > 3)
    return false;
  for (size_t i = 4; i < values.size() && i < 7; ++i) {
    if (!StoreColorField(i - 4, values[i], color_space))
      return false;
  }
  if (values.size() == 8)
    return StoreRange(values[7], color_space);
  return true;
}

bool ParseLegacyVp9CodecID(std::string_view codec_id,
                           VideoCodecProfile* profile,
                           uint8_t* level_idc) {
  if (codec_id != "vp9" && codec_id != "vp9.0")
    return false;
  *profile = VIDEO_CODEC_PROFILE_UNKNOWN;
  *level_idc = 0;
  return true;
}

bool ParseAv1CodecId(std::string_view codec_id,
                     VideoCodecProfile* profile,
                     uint8_t* level_idc,
                     VideoColorSpace* color_space) {
  auto fields = SplitFields(codec_id, false);
  if (fields.size() < 4 || fields.size() > 10)
    return false;
  *color_space = VideoColorSpace::REC709();
  if (fields[0] != "av01")
    return false;
  // Tier letter after a two-digit level.
  if (fields[2].size() != 3 || (fields[2][2] != 'M' && fields[2][2] != 'H'))
    return false;
  fields[2].remove_suffix(1);
  std::vector<uint32_t> values(fields.size());
  for (size_t i = 1; i < fields.size(); ++i) {
    if (!ParseDecimal(fields[i], &values[i]))
      return false;
  }
  if (fields[1].size() != 1 || values[1] > 2)
    return false;
  *profile = static_cast<VideoCodecProfile>(AV1PROFILE_PROFILE_MAIN + static_cast<int>(values[1]));
  *level_idc = static_cast<uint8_t>(values[2]);
  if (*level_idc >= 32)
    return false;
  if (fields[3].size() != 2 || (values[3] != 8 && values[3] != 10 && values[3] != 12))
    return false;
  if (fields.size() == 4)
    return true;
  if (fields[4].size() != 1 || values[4] > 1)
    return false;
  if (fields.size() >= 6) {
    const std::string_view xyp = fields[5];
    if (xyp.size() != 3 || xyp[0] > '1' || xyp[1] > '1' || xyp[2] > '3')
      return false;
    if ((xyp[0] == '0' || xyp[1] == '0') && xyp[2] != '0')
      return false;
  }
  for (size_t i = 6; i < fields.size() && i < 9; ++i) {
    if (fields[i].size() != 2 || !StoreColorField(i - 6, values[i], color_space))
      return false;
  }
  if (fields.size() == 10)
    return fields[9].size() == 1 && StoreRange(values[9], color_space);
  return true;
}

bool ParseAVCCodecId(std::string_view codec_id, VideoCodecProfile* profile, uint8_t* level_idc) {
  if (codec_id.size() != 11 ||
      (codec_id.substr(0, 5) != "avc1." && codec_id.substr(0, 5) != "avc3."))
    return false;
  uint32_t value;
  if (!ParseUnsigned(codec_id.substr(5), 16, &value))
    return false;
  if (value & 0x300)
    return false;
  const uint32_t profile_idc = value >> 16;
  VideoCodecProfile result;
  switch (profile_idc) {
    case 66:
      result = H264PROFILE_BASELINE;
      break;
    case 77:
      result = H264PROFILE_MAIN;
      break;
    case 88:
      result = H264PROFILE_EXTENDED;
      break;
    case 100:
      result = H264PROFILE_HIGH;
      break;
    case 110:
      result = H264PROFILE_HIGH10PROFILE;
      break;
    case 122:
      result = H264PROFILE_HIGH422PROFILE;
      break;
    case 244:
      result = H264PROFILE_HIGH444PREDICTIVEPROFILE;
      break;
    case 83:
      result = H264PROFILE_SCALABLEBASELINE;
      break;
    case 86:
      result = H264PROFILE_SCALABLEHIGH;
      break;
    case 128:
      result = H264PROFILE_STEREOHIGH;
      break;
    case 118:
      result = H264PROFILE_MULTIVIEWHIGH;
      break;
    default:
      return false;
  }
  if (profile_idc != 66 && profile_idc != 77 && profile_idc != 88 && (value & 0x2000))
    result = H264PROFILE_EXTENDED;
  if ((value & 0x4000) && result > H264PROFILE_MAIN)
    result = H264PROFILE_MAIN;
  if (value & 0x8000)
    result = H264PROFILE_BASELINE;
  if (profile)
    *profile = result;
  if (level_idc)
    *level_idc = static_cast<uint8_t>(value & 0xff);
  return true;
}

bool ParseHEVCCodecId(std::string_view codec_id, VideoCodecProfile* profile, uint8_t* level_idc) {
  if (codec_id.substr(0, 5) != "hev1." && codec_id.substr(0, 5) != "hvc1.")
    return false;
  if (codec_id.size() > 41)
    return false;
  const auto fields = SplitFields(codec_id, true);
  if (fields.size() < 4)
    return false;
  std::string_view profile_field = fields[1];
  if (!profile_field.empty() &&
      (profile_field[0] == 'A' || profile_field[0] == 'B' || profile_field[0] == 'C')) {
    profile_field.remove_prefix(1);
  }
  uint32_t profile_idc;
  if (!ParseDecimal(profile_field, &profile_idc) || profile_idc > 31)
    return false;
  uint32_t compatibility;
  if (!ParseUnsigned(fields[2], 16, &compatibility))
    return false;
  struct {
    uint32_t idc;
    VideoCodecProfile profile;
  } static constexpr kPriority[] = {
      {3, HEVCPROFILE_MAIN_STILL_PICTURE},
      {1, HEVCPROFILE_MAIN},
      {2, HEVCPROFILE_MAIN10},
      {4, HEVCPROFILE_REXT},
      {5, HEVCPROFILE_HIGH_THROUGHPUT},
      {6, HEVCPROFILE_MULTIVIEW_MAIN},
      {7, HEVCPROFILE_SCALABLE_MAIN},
      {8, HEVCPROFILE_3D_MAIN},
      {9, HEVCPROFILE_SCREEN_EXTENDED},
      {10, HEVCPROFILE_SCALABLE_REXT},
      {11, HEVCPROFILE_HIGH_THROUGHPUT_SCREEN_EXTENDED},
  };
  bool matched = false;
  for (const auto& rule : kPriority) {
    if (profile_idc == rule.idc || (compatibility & (1u << rule.idc))) {
      if (profile)
        *profile = rule.profile;
      matched = true;
      break;
    }
  }
  if (!matched)
    return false;
  std::string_view level_field = fields[3];
  if (level_field.empty() || (level_field[0] != 'L' && level_field[0] != 'H'))
    return false;
  level_field.remove_prefix(1);
  uint32_t level;
  if (!ParseDecimal(level_field, &level) || level > 255)
    return false;
  if (level_idc)
    *level_idc = static_cast<uint8_t>(level);
  if (fields.size() > 10)
    return false;
  for (size_t i = 4; i < fields.size(); ++i) {
    uint32_t constraint;
    if (!ParseUnsigned(fields[i], 16, &constraint) || constraint >= 256)
      return false;
  }
  return true;
}

bool ParseDolbyVisionCodecId(std::string_view codec_id,
                             VideoCodecProfile* profile,
                             uint8_t* level_id) {
  const std::string_view prefix = codec_id.substr(0, 5);
  const bool avc_based = prefix == "dva1." || prefix == "dvav.";
  const bool hevc_based = prefix == "dvh1." || prefix == "dvhe.";
  if ((!avc_based && !hevc_based) || codec_id.size() > 11)
    return false;
  const auto fields = SplitFields(codec_id, true);
  if (fields.size() != 3 || fields[1].size() != 2)
    return false;
  uint32_t dv_profile;
  if (!ParseDecimal(fields[1], &dv_profile) || dv_profile > 9)
    return false;
  switch (dv_profile) {
    case 4:
    case 5:
    case 7:
    case 8:
      if (!hevc_based)
        return false;
      *profile = dv_profile == 4   ? DOLBYVISION_PROFILE4
                 : dv_profile == 5 ? DOLBYVISION_PROFILE5
                 : dv_profile == 7 ? DOLBYVISION_PROFILE7
                                   : DOLBYVISION_PROFILE8;
      break;
    case 0:
    case 9:
      if (!avc_based)
        return false;
      *profile = dv_profile == 0 ? DOLBYVISION_PROFILE0 : DOLBYVISION_PROFILE9;
      break;
    default:
      return false;
  }
  uint32_t level;
  if (fields[2].size() != 2 || !ParseDecimal(fields[2], &level) || level < 1 || level > 13)
    return false;
  *level_id = static_cast<uint8_t>(level);
  return true;
}

void ParseCodec(std::string_view codec_id,
                VideoCodec& codec,
                VideoCodecProfile& profile,
                uint8_t& level,
                VideoColorSpace& color_space) {
  bool any_field = false;
  for (std::string_view field : SplitFields(codec_id, true))
    any_field |= !field.empty();
  if (!any_field) {
    codec = VideoCodec::kUnknown;
    return;
  }
  if (codec_id == "vp8" || codec_id == "vp8.0") {
    codec = VideoCodec::kVP8;
    return;
  }
  if (ParseNewStyleVp9CodecID(codec_id, &profile, &level, &color_space) ||
      ParseLegacyVp9CodecID(codec_id, &profile, &level)) {
    codec = VideoCodec::kVP9;
    return;
  }
  if (ParseAv1CodecId(codec_id, &profile, &level, &color_space)) {
    codec = VideoCodec::kAV1;
    return;
  }
  if (codec_id == "theora") {
    codec = VideoCodec::kTheora;
    return;
  }
  if (ParseAVCCodecId(codec_id, &profile, &level)) {
    codec = VideoCodec::kH264;
    return;
  }
  if (ParseHEVCCodecId(codec_id, &profile, &level)) {
    codec = VideoCodec::kHEVC;
    return;
  }
  if (ParseDolbyVisionCodecId(codec_id, &profile, &level)) {
    codec = VideoCodec::kDolbyVision;
    return;
  }
  codec = VideoCodec::kUnknown;
}

VideoCodec StringToVideoCodec(std::string_view codec_id) {
  VideoCodec codec = VideoCodec::kUnknown;
  VideoCodecProfile profile = VIDEO_CODEC_PROFILE_UNKNOWN;
  uint8_t level = 0;
  VideoColorSpace color_space;
  ParseCodec(codec_id, codec, profile, level, color_space);
  return codec;
}

}  // namespace media
