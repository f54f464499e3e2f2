/*
 * Keeps a table of output colour spaces and buffer formats, one entry per content usage and
 * opacity. Setters and getters reach both arrays through ConfigIndex, so an entry's colour space
 * and format share one index. The compositing space and HDR support are worked out from the table
 * on each call rather than stored.
 */
#include "gfx/display_color_spaces.h"

#include <ostream>

#include "base/strings/stringprintf.h"
#include "gfx/buffer_format_util.h"

namespace gfx {

DisplayColorSpaces::DisplayColorSpaces()
    : DisplayColorSpaces(ColorSpace::CreateSRGB(), BufferFormat::RGBA_8888) {}

// Fills only the two arrays; primaries and luminance levels keep their member defaults.
DisplayColorSpaces::DisplayColorSpaces(const ColorSpace& color_space, BufferFormat buffer_format) {
  color_spaces_.fill(color_space);
  buffer_formats_.fill(buffer_format);
}

// static
size_t DisplayColorSpaces::ConfigIndex(ContentColorUsage usage, bool needs_alpha) {
  size_t u;
  switch (usage) {
    case ContentColorUsage::kSRGB:
      u = 0;
      break;
    case ContentColorUsage::kWideColorGamut:
      u = 1;
      break;
    // Takes kHDR and any value outside the enum, so the index never goes past 5, the end of both
    // arrays.
    default:
      u = 2;
      break;
  }
  // Usage picks a pair of entries and alpha the second of the pair: wide gamut with alpha is 1 * 2
  // + 1 = 3.
  return u * 2 + (needs_alpha ? 1 : 0);
}

void DisplayColorSpaces::SetOutputColorSpaceAndBufferFormat(ContentColorUsage usage,
                                                            bool needs_alpha,
                                                            const ColorSpace& color_space,
                                                            BufferFormat buffer_format) {
  const size_t i = ConfigIndex(usage, needs_alpha);
  color_spaces_[i] = color_space;
  buffer_formats_[i] = buffer_format;
}

ColorSpace DisplayColorSpaces::GetOutputColorSpace(ContentColorUsage usage,
                                                   bool needs_alpha) const {
  return color_spaces_[ConfigIndex(usage, needs_alpha)];
}

BufferFormat DisplayColorSpaces::GetOutputBufferFormat(ContentColorUsage usage,
                                                       bool needs_alpha) const {
  return buffer_formats_[ConfigIndex(usage, needs_alpha)];
}

ColorSpace DisplayColorSpaces::GetCompositingColorSpace(bool needs_alpha,
                                                        ContentColorUsage usage) const {
  const ColorSpace output = GetOutputColorSpace(usage, needs_alpha);
  if (output.IsSuitableForBlending())
    return output;
  // An invalid output has no primaries to carry over, so extended sRGB stands in for it. This has
  // to be tested before the space below is built from the output's parts.
  if (!output.IsValid())
    return ColorSpace::CreateExtendedSRGB();
  // The custom primary matrix goes along with the primary ID, because a CUSTOM ID alone does not
  // say which primaries are meant.
  return ColorSpace(output.GetPrimaryID(), ColorSpace::TransferID::SRGB_HDR,
                    ColorSpace::MatrixID::RGB, ColorSpace::RangeID::FULL,
                    output.custom_primary_matrix(), output.transfer_params());
}

// One HDR entry is enough, with or without alpha; the sRGB and wide gamut entries are not looked
// at.
bool DisplayColorSpaces::SupportsHDR() const {
  return GetOutputColorSpace(ContentColorUsage::kHDR, false).IsHDR() ||
         GetOutputColorSpace(ContentColorUsage::kHDR, true).IsHDR();
}

std::string DisplayColorSpaces::ToString() const {
  // The names follow the order of ConfigIndex and must change together with it.
  static constexpr const char* kNames[kConfigCount] = {"srgb",     "srgb_alpha", "wcg",
                                                       "wcg_alpha", "hdr",       "hdr_alpha"};
  std::string out = "{";
  for (size_t i = 0; i < kConfigCount; ++i) {
    out += base::StringPrintf("%s:%s %s, ", kNames[i], color_spaces_[i].ToString().c_str(),
                              BufferFormatToString(buffer_formats_[i]).c_str());
  }
  // The display primaries are not printed, although operator== compares them, so two unequal
  // objects can give the same text.
  out += base::StringPrintf("sdr_max_luminance_nits:%g, hdr_max_luminance_relative:%g}",
                            sdr_max_luminance_nits_, hdr_max_luminance_relative_);
  return out;
}

std::ostream& operator<<(std::ostream& out, const DisplayColorSpaces& spaces) {
  return out << spaces.ToString();
}

}  // namespace gfx
