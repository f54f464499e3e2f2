/*
 * Holds what a decoder needs to know about a stream as a copyable value. It is filled by the long
 * constructor or by Initialize, which the constructor calls, and can then be adjusted through a
 * few setters. Neither path validates, so IsValidConfig should be asked once the fields are final.
 * Level and HDR metadata are no part of Initialize and reach the object only through their setters
 * or by copying.
 */
#ifndef MEDIA_BASE_VIDEO_DECODER_CONFIG_H_
#define MEDIA_BASE_VIDEO_DECODER_CONFIG_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "gfx/hdr_metadata.h"
#include "media/base/media_export.h"
#include "media/base/video_aspect_ratio.h"
#include "media/base/video_codecs.h"
#include "media/base/video_color_space.h"
#include "media/base/video_transformation.h"

namespace media {

// Describes a video stream to a decoder. The default value is not valid.
class MEDIA_EXPORT VideoDecoderConfig {
 public:
  // Zero means has alpha, yet a default configuration is opaque, so a zeroed value and a default
  // one differ.
  enum class AlphaMode : int32_t { kHasAlpha = 0, kIsOpaque = 1 };

  VideoDecoderConfig();
  VideoDecoderConfig(VideoCodec codec,
                     VideoCodecProfile profile,
                     AlphaMode alpha_mode,
                     const VideoColorSpace& color_space,
                     VideoTransformation transformation,
                     const gfx::Size& coded_size,
                     const gfx::Rect& visible_rect,
                     const gfx::Size& natural_size,
                     const std::vector<uint8_t>& extra_data);
  VideoDecoderConfig(const VideoDecoderConfig&);
  VideoDecoderConfig& operator=(const VideoDecoderConfig&);
  ~VideoDecoderConfig();

  // Leaves the level and the HDR metadata as they were.
  void Initialize(VideoCodec codec,
                  VideoCodecProfile profile,
                  AlphaMode alpha_mode,
                  const VideoColorSpace& color_space,
                  VideoTransformation transformation,
                  const gfx::Size& coded_size,
                  const gfx::Rect& visible_rect,
                  const gfx::Size& natural_size,
                  const std::vector<uint8_t>& extra_data);

  // A codec, valid coded and natural sizes, the visible rect inside the
  // coded size.
  bool IsValidConfig() const;
  // Every field but the aspect ratio.
  bool Matches(const VideoDecoderConfig& config) const;
  std::string AsHumanReadableString() const;
  std::string GetHumanReadableCodecName() const;

  VideoCodec codec() const { return codec_; }
  VideoCodecProfile profile() const { return profile_; }
  void set_profile(VideoCodecProfile profile) { profile_ = profile; }
  uint32_t level() const { return level_; }
  void set_level(uint32_t level) { level_ = level; }
  AlphaMode alpha_mode() const { return alpha_mode_; }
  VideoTransformation video_transformation() const { return transformation_; }
  // Getters that return references point into this object: they show later changes and must not
  // outlive it.
  const gfx::Size& coded_size() const { return coded_size_; }
  // Changes neither the visible rect nor the natural size. Shrinking the coded size below the
  // visible rect makes the configuration invalid.
  void set_coded_size(const gfx::Size& size) { coded_size_ = size; }
  const gfx::Rect& visible_rect() const { return visible_rect_; }
  const gfx::Size& natural_size() const { return natural_size_; }
  // Has no setter, and neither do the visible rect and natural size it is derived from; a new
  // ratio takes another Initialize.
  const VideoAspectRatio& aspect_ratio() const { return aspect_ratio_; }
  const std::vector<uint8_t>& extra_data() const { return extra_data_; }
  void SetExtraData(const std::vector<uint8_t>& extra_data) { extra_data_ = extra_data; }
  const VideoColorSpace& color_space_info() const { return color_space_info_; }
  void set_color_space_info(const VideoColorSpace& cs) { color_space_info_ = cs; }
  const std::optional<gfx::HDRMetadata>& hdr_metadata() const { return hdr_metadata_; }
  // Passing an empty optional removes the metadata.
  void set_hdr_metadata(const std::optional<gfx::HDRMetadata>& hdr) { hdr_metadata_ = hdr; }

 private:
  VideoCodec codec_ = VideoCodec::kUnknown;
  VideoCodecProfile profile_ = VIDEO_CODEC_PROFILE_UNKNOWN;
  // 0 stands for an unknown level.
  uint32_t level_ = 0;
  AlphaMode alpha_mode_ = AlphaMode::kIsOpaque;
  VideoTransformation transformation_;
  gfx::Size coded_size_;
  gfx::Rect visible_rect_;
  gfx::Size natural_size_;
  // Derived in Initialize and ignored by Matches.
  VideoAspectRatio aspect_ratio_;
  std::vector<uint8_t> extra_data_;
  VideoColorSpace color_space_info_;
  // Empty when the stream has none, which Matches tells apart from default metadata.
  std::optional<gfx::HDRMetadata> hdr_metadata_;
};

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_DECODER_CONFIG_H_
