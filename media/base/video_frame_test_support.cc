/*
 * Feeds a frame's planes, row by row, into an MD5 context that the caller initialises and
 * finalises.
 */
#include "media/base/video_frame.h"

namespace media {

void VideoFrame::HashFrameForTesting(base::MD5Context* context, const VideoFrame& frame) {
  for (size_t plane = 0; plane < NumPlanes(frame.format()); ++plane) {
    const size_t rows = Rows(plane, frame.format(), frame.coded_size().height());
    const size_t row_bytes = RowBytes(plane, frame.format(), frame.coded_size().width());
    for (size_t row = 0; row < rows; ++row) {
      // The offset is computed in 64 bits so that stride times row cannot overflow an int.
      base::MD5Update(
          context, base::span<const uint8_t>(
                       frame.data(plane) + int64_t{frame.stride(plane)} * static_cast<int64_t>(row),
                       row_bytes));
    }
  }
}

}  // namespace media
