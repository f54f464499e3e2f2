/*
 * Fills, checks, compares and prints the description of a video stream. Initialize stores its
 * arguments without judging them, so a bad configuration can exist until IsValidConfig is asked.
 * Matches tells whether two descriptions differ in any way that is compared, and the text form is
 * built from the same fields for people to read.
 */
#include "media/base/video_decoder_config.h"

#include <iomanip>
#include <sstream>

namespace media {
namespace {

bool IsValidSize(const gfx::Size& size) {
  // The width is widened first so that the product is computed in 64 bits; 65536 x 65536 would not
  // fit in an int. An area of zero fails. Both limits matter: 32768 x 2 has a small area but too
  // long a side, while 16384 x 16385 has short sides but exceeds 2^28 by 16384.
  const int64_t area = int64_t{size.width()} * size.height();
  return area > 0 && area <= (int64_t{1} << 28) && size.width() <= 32767 && size.height() <= 32767;
}

}  // namespace

VideoDecoderConfig::VideoDecoderConfig() = default;

VideoDecoderConfig::VideoDecoderConfig(VideoCodec codec,
                                       VideoCodecProfile profile,
                                       AlphaMode alpha_mode,
                                       const VideoColorSpace& color_space,
                                       VideoTransformation transformation,
                                       const gfx::Size& coded_size,
                                       const gfx::Rect& visible_rect,
                                       const gfx::Size& natural_size,
                                       const std::vector<uint8_t>& extra_data) {
  Initialize(codec, profile, alpha_mode, color_space, transformation, coded_size, visible_rect,
             natural_size, extra_data);
}

VideoDecoderConfig::VideoDecoderConfig(const VideoDecoderConfig&) = default;
VideoDecoderConfig& VideoDecoderConfig::operator=(const VideoDecoderConfig&) = default;
VideoDecoderConfig::~VideoDecoderConfig() = default;

void VideoDecoderConfig::Initialize(VideoCodec codec,
                                    VideoCodecProfile profile,
                                    AlphaMode alpha_mode,
                                    const VideoColorSpace& color_space,
                                    VideoTransformation transformation,
                                    const gfx::Size& coded_size,
                                    const gfx::Rect& visible_rect,
                                    const gfx::Size& natural_size,
                                    const std::vector<uint8_t>& extra_data) {
  codec_ = codec;
  profile_ = profile;
  alpha_mode_ = alpha_mode;
  transformation_ = transformation;
  coded_size_ = coded_size;
  visible_rect_ = visible_rect;
  natural_size_ = natural_size;
  // This is the only place that derives the ratio, and it uses the same two arguments that are
  // stored above, so the three stay in step.
  aspect_ratio_ = VideoAspectRatio(visible_rect, natural_size);
  // extra_data() returns a reference to the member, so a caller may pass a configuration its own
  // data; there is then nothing to copy.
  if (&extra_data != &extra_data_)
    extra_data_ = extra_data;
  color_space_info_ = color_space;
}

bool VideoDecoderConfig::IsValidConfig() const {
  // The rectangle made from the coded size starts at 0,0. A visible rect 321 wide in a coded width
  // of 320 therefore fails, as does one that starts at a negative offset.
  return codec_ != VideoCodec::kUnknown && IsValidSize(coded_size_) && IsValidSize(natural_size_) &&
         gfx::Rect(coded_size_).Contains(visible_rect_);
}

bool VideoDecoderConfig::Matches(const VideoDecoderConfig& config) const {
  // The aspect ratio can be left out because it follows from the visible rect and natural size
  // compared here. Absent HDR metadata differs from metadata that is present with default values.
  return codec_ == config.codec_ && profile_ == config.profile_ &&
         alpha_mode_ == config.alpha_mode_ && transformation_ == config.transformation_ &&
         coded_size_ == config.coded_size_ && visible_rect_ == config.visible_rect_ &&
         natural_size_ == config.natural_size_ && extra_data_ == config.extra_data_ &&
         color_space_info_ == config.color_space_info_ && hdr_metadata_ == config.hdr_metadata_ &&
         level_ == config.level_;
}

std::string VideoDecoderConfig::AsHumanReadableString() const {
  std::ostringstream s;
  // Level 0 prints as "not available". The colour space is printed after conversion to gfx, so
  // parts the stream left unknown show up as guesses, not as unknown.
  s << "codec: " << GetCodecName(codec_) << ", profile: " << GetProfileName(profile_)
    << ", level: " << (level_ ? std::to_string(level_) : "not available")
    << ", alpha_mode: " << (alpha_mode_ == AlphaMode::kIsOpaque ? "is_opaque" : "has_alpha")
    << ", coded size: [" << coded_size_.width() << "," << coded_size_.height() << "]"
    << ", visible rect: [" << visible_rect_.x() << "," << visible_rect_.y() << ","
    << visible_rect_.width() << "," << visible_rect_.height() << "]"
    << ", natural size: [" << natural_size_.width() << "," << natural_size_.height() << "]"
    << ", has extra data: " << (extra_data_.empty() ? "false" : "true")
    << ", rotation: " << VideoRotationToString(transformation_.rotation)
    << ", flipped: " << (transformation_.mirrored ? 1 : 0)
    << ", color space: " << color_space_info_.ToGfxColorSpace().ToString();
  if (hdr_metadata_) {
    const auto& v = hdr_metadata_->color_volume_metadata;
    // The precision counts significant digits and stays set for the floating-point values that
    // follow: 0.05 prints as 0.05, 1000 as 1000, and 10000 as 1e+04.
    s << std::setprecision(4) << ", luminance range: " << v.luminance_min << "-" << v.luminance_max
      << ", primaries: r(" << v.primaries.fRX << "," << v.primaries.fRY << ") g(" << v.primaries.fGX
      << "," << v.primaries.fGY << ") b(" << v.primaries.fBX << "," << v.primaries.fBY << ") wp("
      << v.primaries.fWX << "," << v.primaries.fWY
      << "), max_content_light_level=" << hdr_metadata_->max_content_light_level
      << ", max_frame_average_light_level=" << hdr_metadata_->max_frame_average_light_level;
  }
  return s.str();
}

std::string VideoDecoderConfig::GetHumanReadableCodecName() const {
  return GetCodecName(codec_);
}

}  // namespace media
