#ifndef MEDIA_BASE_SAMPLE_FORMAT_H_
#define MEDIA_BASE_SAMPLE_FORMAT_H_

#include <cstdint>

#include "media/base/media_export.h"

namespace media {

// Formats of decoded audio samples. Interleaved: 1, 2, 3, 4, 8; planar: 5,
// 6, 7, 12; compressed bitstreams: 9, 10, 11, 13, 14, 15.
enum SampleFormat : int32_t {
  kUnknownSampleFormat = 0,
  kSampleFormatU8 = 1,
  kSampleFormatS16 = 2,
  kSampleFormatS32 = 3,
  kSampleFormatF32 = 4,
  kSampleFormatPlanarS16 = 5,
  kSampleFormatPlanarF32 = 6,
  kSampleFormatPlanarS32 = 7,
  kSampleFormatS24 = 8,
  kSampleFormatAc3 = 9,
  kSampleFormatEac3 = 10,
  kSampleFormatMpegHAudio = 11,
  kSampleFormatPlanarU8 = 12,
  kSampleFormatDts = 13,
  kSampleFormatDtsxP2 = 14,
  kSampleFormatIECDts = 15,
  kSampleFormatMax = kSampleFormatIECDts,
};

// 1 for 8-bit formats, 2 for 16-bit and the compressed formats (16-bit
// words), 4 for 32-bit and 24-in-32-bit, 0 for unknown.
MEDIA_EXPORT int SampleFormatToBytesPerChannel(SampleFormat sample_format);
MEDIA_EXPORT const char* SampleFormatToString(SampleFormat sample_format);
MEDIA_EXPORT bool IsPlanar(SampleFormat sample_format);
MEDIA_EXPORT bool IsInterleaved(SampleFormat sample_format);
MEDIA_EXPORT bool IsBitstream(SampleFormat sample_format);

}  // namespace media

#endif  // MEDIA_BASE_SAMPLE_FORMAT_H_
