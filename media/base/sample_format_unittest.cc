/*
 * Checks the width, the three kind predicates and the name of each sample format against one
 * table, so a format missing from a switch shows up as a wrong row.
 */
#include "media/base/sample_format.h"

#include <gtest/gtest.h>

namespace media {
namespace {

// Each row sets at most one of the three flags; the unknown format sets none and has width 0. A
// new enumerator is covered only once it gets a row.
TEST(SampleFormatTest, EveryFormatHasOneKindAndItsWidth) {
  struct {
    SampleFormat format;
    int bytes;
    bool planar, interleaved, bitstream;
  } cases[] = {
      {kUnknownSampleFormat, 0, false, false, false},
      {kSampleFormatU8, 1, false, true, false},
      {kSampleFormatS16, 2, false, true, false},
      {kSampleFormatS32, 4, false, true, false},
      {kSampleFormatF32, 4, false, true, false},
      {kSampleFormatPlanarS16, 2, true, false, false},
      {kSampleFormatPlanarF32, 4, true, false, false},
      {kSampleFormatPlanarS32, 4, true, false, false},
      {kSampleFormatS24, 4, false, true, false},
      {kSampleFormatAc3, 2, false, false, true},
      {kSampleFormatEac3, 2, false, false, true},
      {kSampleFormatMpegHAudio, 2, false, false, true},
      {kSampleFormatPlanarU8, 1, true, false, false},
      {kSampleFormatDts, 2, false, false, true},
      {kSampleFormatDtsxP2, 2, false, false, true},
      {kSampleFormatIECDts, 2, false, false, true},
  };
  for (const auto& c : cases) {
    // Adds the format's value to a failure message, since the rows share the same expectations.
    SCOPED_TRACE(c.format);
    EXPECT_EQ(SampleFormatToBytesPerChannel(c.format), c.bytes);
    EXPECT_EQ(IsPlanar(c.format), c.planar);
    EXPECT_EQ(IsInterleaved(c.format), c.interleaved);
    EXPECT_EQ(IsBitstream(c.format), c.bitstream);
    EXPECT_STRNE(SampleFormatToString(c.format), "");
  }
}

}  // namespace
}  // namespace media
