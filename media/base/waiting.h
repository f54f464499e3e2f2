#ifndef MEDIA_BASE_WAITING_H_
#define MEDIA_BASE_WAITING_H_

#include <cstdint>

namespace media {

// Why a decoder or renderer cannot proceed.
enum class WaitingReason : int32_t {
  kNoCdm = 0,
  kNoDecryptionKey = 1,
  kDecoderStateLost = 2,
  kMaxValue = kDecoderStateLost,
};

}  // namespace media

#endif  // MEDIA_BASE_WAITING_H_
