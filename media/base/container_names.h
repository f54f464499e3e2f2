#ifndef MEDIA_BASE_CONTAINER_NAMES_H_
#define MEDIA_BASE_CONTAINER_NAMES_H_

#include <cstdint>

#include "media/base/media_export.h"

namespace media::container_names {

enum class MediaContainerName : int32_t {
  kContainerUnknown = 0,
  kContainerAAC = 1,
  kContainerAC3 = 2,
  kContainerAIFF = 3,
  kContainerAMR = 4,
  kContainerAPE = 5,
  kContainerASF = 6,
  kContainerSSA = 7,
  kContainerAVI = 8,
  kContainerBink = 9,
  kContainerCAF = 10,
  kContainerDTS = 11,
  kContainerDTSHD = 12,
  kContainerDV = 13,
  kContainerDXA = 14,
  kContainerEAC3 = 15,
  kContainerFLAC = 16,
  kContainerFLV = 17,
  kContainerGSM = 18,
  kContainerH261 = 19,
  kContainerH263 = 20,
  kContainerH264 = 21,
  kContainerHLS = 22,
  kContainerIRCAM = 23,
  kContainerMJPEG = 24,
  kContainerMP4 = 25,
  kContainerMP3 = 26,
  kContainerMPEG2PS = 27,
  kContainerMPEG2TS = 28,
  kContainerMPEG4Visual = 29,
  kContainerOgg = 30,
  kContainerRealMedia = 31,
  kContainerSRT = 32,
  kContainerSWF = 33,
  kContainerVC1 = 34,
  kContainerWAV = 35,
  kContainerWebM = 36,
  kContainerWTV = 37,
  kMaxValue = kContainerWTV,
};

// Names the container or elementary-stream format of the first `size`
// bytes of a resource. Reads nothing outside [buffer, buffer + size),
// allocates nothing, and takes time linear in `size`.
MEDIA_EXPORT MediaContainerName DetermineContainer(const uint8_t* buffer, int size);

}  // namespace media::container_names

#endif  // MEDIA_BASE_CONTAINER_NAMES_H_
