#ifndef MEDIA_BASE_AUDIO_HASH_H_
#define MEDIA_BASE_AUDIO_HASH_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "media/base/media_export.h"

namespace media {

class AudioBus;

// A cheap hash of rendered audio that tolerates small numeric differences.
class MEDIA_EXPORT AudioHash {
 public:
  AudioHash();
  AudioHash(const AudioHash&) = delete;
  AudioHash& operator=(const AudioHash&) = delete;
  ~AudioHash();

  void Update(const AudioBus* audio_bus, int frames);
  // Six sums, each as "%.2f,".
  std::string ToString() const;
  bool IsEquivalent(std::string_view other, double tolerance) const;

 private:
  float audio_hash_[6] = {};
  uint32_t sample_count_ = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_HASH_H_
