// Parses the input as an ICC profile and converts pixels from and to it.
// The first two bytes choose the layouts and alpha modes; the rest is the
// profile.
#include <stddef.h>
#include <stdint.h>

#include <cstring>

#include "colormgmt/kvcms/kvcms.h"

namespace {

// Each pixel gets 16 bytes of buffer. 37 is no multiple of 4, 8 or 16, so work done in groups of
// those sizes ends with a partial group: 37 = 2 * 16 + 5.
constexpr int kPixels = 37;

// The remainder keeps the cast within values 0 to 37, whatever the byte: 255 gives 27.
kvcms::PixelLayout Layout(uint8_t v) {
  return static_cast<kvcms::PixelLayout>(v % 38);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) {
    return 0;
  }
  const uint8_t a = data[0], b = data[1];
  data += 2;
  size -= 2;
  // Intent lists in order of preference; all values lie in the 0 to 2 that ParseProfile accepts.
  static const int kIntents[][2] = {{0, 1}, {1, 0}, {2, 0}, {0, 2}};
  kvcms::ParsedProfile profile;
  if (!kvcms::ParseProfile(data, size, kIntents[a & 3], 2, &profile)) {
    return 0;
  }
  uint8_t src[kPixels * 16];
  for (size_t i = 0; i < sizeof(src); ++i) {
    // 151 is odd, so 256 successive bytes take on all byte values.
    src[i] = static_cast<uint8_t>(i * 151 + a);
  }
  uint32_t palette[256];
  std::memcpy(palette, src, sizeof(palette) < sizeof(src) ? sizeof(palette) : sizeof(src));
  uint8_t dst[kPixels * 16];
  const auto src_alpha = static_cast<kvcms::AlphaMode>((a >> 2) % 3);
  const auto dst_alpha = static_cast<kvcms::AlphaMode>((b >> 6) % 3);
  kvcms::ConvertPixelsWithPalette(src, Layout(a >> 2), src_alpha, &profile, dst, Layout(b),
                                  dst_alpha, nullptr, kPixels, palette);
  kvcms::ParsedProfile destination;
  // Preparing takes a mutable profile, so it works on a copy and the parsed one can still be the
  // source below.
  std::memcpy(&destination, &profile, sizeof(destination));
  if (((b >> 7) ? kvcms::PrepareAsDestinationOneCurve(&destination)
                : kvcms::PrepareAsDestination(&destination))) {
    kvcms::ConvertPixelsWithPalette(src, Layout(b), src_alpha, nullptr, dst, Layout(a >> 2),
                                    dst_alpha, &destination, kPixels, palette);
    kvcms::ConvertPixels(src, Layout(a), src_alpha, &profile, dst, Layout(b), dst_alpha,
                         &destination, kPixels);
  }
  kvcms::ProfilesLookAlike(&profile, kvcms::SrgbProfile());
  return 0;
}
