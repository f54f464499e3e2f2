/*
 * Maps stream enums to printable names and supplies the defaults a stream may leave alone: unknown
 * liveness and a converter request that does nothing.
 */
#include "media/base/demuxer_stream.h"

namespace media {

const char* GetStreamLivenessName(StreamLiveness liveness) {
  switch (liveness) {
    case StreamLiveness::kRecorded:
      return "recorded";
    case StreamLiveness::kLive:
      return "live";
    case StreamLiveness::kUnknown:
      // Leaves the switch for the shared return, which also catches values outside the enum.
      break;
  }
  return "unknown";
}

// static
const char* DemuxerStream::GetTypeName(Type type) {
  switch (type) {
    case AUDIO:
      return "audio";
    case VIDEO:
      return "video";
    case TEXT:
      return "text";
    case UNKNOWN:
      break;
  }
  return "unknown";
}

// static
const char* DemuxerStream::GetStatusName(Status status) {
  switch (status) {
    case kOk:
      return "okay";
    case kAborted:
      return "aborted";
    case kConfigChanged:
      return "config_changed";
    case kError:
      return "error";
  }
  // Reached only by a value outside the enum, which prints as empty and not as "unknown".
  return "";
}

DemuxerStream::~DemuxerStream() = default;

StreamLiveness DemuxerStream::liveness() const {
  return StreamLiveness::kUnknown;
}

void DemuxerStream::EnableBitstreamConverter() {}

}  // namespace media
