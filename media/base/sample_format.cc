/*
 * Classifies sample formats and gives their width and a readable name. Planar, interleaved and
 * bitstream are separate lists that do not overlap, and the unknown format is in none of them. The
 * width lookup asks IsBitstream first and uses its own switch for the rest, so a new format has to
 * be entered in one kind list, in the name switch and, unless it is a bitstream, in the width
 * switch.
 */
#include "media/base/sample_format.h"

namespace media {

int SampleFormatToBytesPerChannel(SampleFormat sample_format) {
  // Compressed formats travel in 16-bit words (IEC 61937 framing).
  if (IsBitstream(sample_format))
    return 2;
  switch (sample_format) {
    case kSampleFormatU8:
    case kSampleFormatPlanarU8:
      return 1;
    case kSampleFormatS16:
    case kSampleFormatPlanarS16:
      return 2;
    // 24-bit samples occupy a 32-bit container: a stereo frame of kSampleFormatS24 takes 2 * 4 = 8
    // bytes, not 6.
    case kSampleFormatS24:
    case kSampleFormatS32:
    case kSampleFormatF32:
    case kSampleFormatPlanarF32:
    case kSampleFormatPlanarS32:
      return 4;
    // Reached by the unknown format and by values outside the enum; a caller that divides by the
    // width must rule out 0 first.
    default:
      return 0;
  }
}

const char* SampleFormatToString(SampleFormat sample_format) {
  // Without a default label the compiler can warn when an enumerator has no case. The return after
  // the switch serves values outside the enum.
  switch (sample_format) {
    case kUnknownSampleFormat:
      return "Unknown sample format";
    case kSampleFormatU8:
      return "Unsigned 8-bit with bias of 128";
    case kSampleFormatS16:
      return "Signed 16-bit";
    case kSampleFormatS32:
      return "Signed 32-bit";
    case kSampleFormatF32:
      return "Float 32-bit";
    case kSampleFormatPlanarS16:
      return "Signed 16-bit planar";
    case kSampleFormatPlanarF32:
      return "Float 32-bit planar";
    case kSampleFormatPlanarS32:
      return "Signed 32-bit planar";
    case kSampleFormatS24:
      return "Signed 24-bit";
    case kSampleFormatAc3:
      return "AC-3 bitstream";
    case kSampleFormatEac3:
      return "E-AC-3 bitstream";
    case kSampleFormatMpegHAudio:
      return "MPEG-H audio bitstream";
    case kSampleFormatPlanarU8:
      return "Unsigned 8-bit with bias of 128 planar";
    case kSampleFormatDts:
      return "DTS bitstream";
    case kSampleFormatDtsxP2:
      return "DTS:X profile 2 bitstream";
    case kSampleFormatIECDts:
      return "IEC 61937 DTS bitstream";
  }
  return "";
}

bool IsPlanar(SampleFormat sample_format) {
  switch (sample_format) {
    case kSampleFormatPlanarS16:
    case kSampleFormatPlanarF32:
    case kSampleFormatPlanarS32:
    case kSampleFormatPlanarU8:
      return true;
    default:
      return false;
  }
}

// Not the negation of IsPlanar: the bitstream formats and the unknown format give false for both.
bool IsInterleaved(SampleFormat sample_format) {
  switch (sample_format) {
    case kSampleFormatU8:
    case kSampleFormatS16:
    case kSampleFormatS24:
    case kSampleFormatS32:
    case kSampleFormatF32:
      return true;
    default:
      return false;
  }
}

bool IsBitstream(SampleFormat sample_format) {
  switch (sample_format) {
    case kSampleFormatAc3:
    case kSampleFormatEac3:
    case kSampleFormatMpegHAudio:
    case kSampleFormatDts:
    case kSampleFormatDtsxP2:
    case kSampleFormatIECDts:
      return true;
    default:
      return false;
  }
}

}  // namespace media
