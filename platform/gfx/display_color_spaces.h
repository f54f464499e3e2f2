#ifndef GFX_DISPLAY_COLOR_SPACES_H_
#define GFX_DISPLAY_COLOR_SPACES_H_

#include <stddef.h>

#include <array>
#include <iosfwd>
#include <string>

#include "gfx/buffer_types.h"
#include "gfx/color_math.h"
#include "gfx/color_space.h"
#include "gfx/content_color_usage.h"

namespace gfx {

// What a display wants for each kind of content: per content colour usage
// and opacity, the colour space and buffer format of the output; plus the
// display's primaries, its SDR white level and how far above SDR white its
// HDR range reaches.
//
// The six configurations are stored in the order (usage, needs alpha):
// (kSRGB, false), (kSRGB, true), (kWideColorGamut, false),
// (kWideColorGamut, true), (kHDR, false), (kHDR, true).
class DisplayColorSpaces {
 public:
  static constexpr size_t kConfigCount = 6;

  // sRGB in RGBA_8888 for everything, sRGB primaries, SDR white at
  // ColorSpace::kDefaultSDRWhiteLevel, HDR headroom 1.
  DisplayColorSpaces();
  // The same colour space and format for every configuration.
  DisplayColorSpaces(const ColorSpace& color_space, BufferFormat buffer_format);

  // The index of a configuration in color_spaces() and buffer_formats();
  // an unknown usage counts as kHDR.
  static size_t ConfigIndex(ContentColorUsage usage, bool needs_alpha);

  void SetOutputColorSpaceAndBufferFormat(ContentColorUsage usage,
                                          bool needs_alpha,
                                          const ColorSpace& color_space,
                                          BufferFormat buffer_format);
  ColorSpace GetOutputColorSpace(ContentColorUsage usage, bool needs_alpha) const;
  BufferFormat GetOutputBufferFormat(ContentColorUsage usage, bool needs_alpha) const;
  // The space to composite intermediate results in: the output colour space
  // when blending in it is sound, else one with the same primaries and an
  // extended sRGB curve (full range RGB).
  ColorSpace GetCompositingColorSpace(bool needs_alpha, ContentColorUsage usage) const;

  // Some HDR configuration has an HDR colour space.
  bool SupportsHDR() const;

  const std::array<ColorSpace, kConfigCount>& color_spaces() const { return color_spaces_; }
  std::array<ColorSpace, kConfigCount>& color_spaces() { return color_spaces_; }
  const std::array<BufferFormat, kConfigCount>& buffer_formats() const { return buffer_formats_; }
  std::array<BufferFormat, kConfigCount>& buffer_formats() { return buffer_formats_; }

  const KvColorSpacePrimaries& GetPrimaries() const { return primaries_; }
  void SetPrimaries(const KvColorSpacePrimaries& primaries) { primaries_ = primaries; }
  float GetSDRMaxLuminanceNits() const { return sdr_max_luminance_nits_; }
  void SetSDRMaxLuminanceNits(float nits) { sdr_max_luminance_nits_ = nits; }
  // The largest luminance relative to SDR white (1 when there is no HDR).
  float GetHDRMaxLuminanceRelative() const { return hdr_max_luminance_relative_; }
  void SetHDRMaxLuminanceRelative(float relative) { hdr_max_luminance_relative_ = relative; }

  std::string ToString() const;

  friend bool operator==(const DisplayColorSpaces&, const DisplayColorSpaces&) = default;

 private:
  std::array<ColorSpace, kConfigCount> color_spaces_;
  std::array<BufferFormat, kConfigCount> buffer_formats_;
  KvColorSpacePrimaries primaries_ = kSRGBPrimaries;
  float sdr_max_luminance_nits_ = ColorSpace::kDefaultSDRWhiteLevel;
  float hdr_max_luminance_relative_ = 1.f;
};

std::ostream& operator<<(std::ostream& out, const DisplayColorSpaces& spaces);

}  // namespace gfx

#endif  // GFX_DISPLAY_COLOR_SPACES_H_
