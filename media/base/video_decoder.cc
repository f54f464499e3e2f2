/*
 * Supplies the defaults a decoder gets when it overrides nothing, and picks a thread count from
 * the command line or the processor count.
 */
#include "media/base/video_decoder.h"

#include <algorithm>

#include "base/command_line.h"
#include "base/strings/string_number_conversions.h"
#include "base/system/sys_info.h"
#include "media/base/media_switches.h"

namespace media {

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::NeedsBitstreamConversion() const {
  return false;
}

bool VideoDecoder::CanReadWithoutStalling() const {
  return true;
}

int VideoDecoder::GetMaxDecodeRequests() const {
  return 1;
}

bool VideoDecoder::FramesHoldExternalResources() const {
  return false;
}

int VideoDecoder::GetRecommendedThreadCount(int desired_threads) {
  // The command line may not be set up in this process, so that is checked before it is read.
  if (base::CommandLine::InitializedForCurrentProcess()) {
    const std::string value =
        base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(switches::kVideoThreads);
    int threads = 0;
    if (!value.empty() && base::StringToInt(value, &threads) && threads > 0)
      return threads;
  }
  // With 4 processors, a wish for 8 gives 4 and a wish for 1 gives 2. A switch value returned
  // above skips this clamp.
  return std::clamp(std::min(base::SysInfo::NumberOfProcessors(), desired_threads), 2, 16);
}

}  // namespace media
