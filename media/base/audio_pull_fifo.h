#ifndef MEDIA_BASE_AUDIO_PULL_FIFO_H_
#define MEDIA_BASE_AUDIO_PULL_FIFO_H_

#include <memory>

#include "base/functional/callback.h"
#include "media/base/media_export.h"

namespace media {

class AudioBus;

// Lets a consumer pull any number of frames from a producer that delivers
// fixed-size buses.
class MEDIA_EXPORT AudioPullFifo {
 public:
  // Must fill the whole bus; `frame_delay` counts the frames of the current
  // request already satisfied.
  using ReadCB = base::RepeatingCallback<void(int frame_delay, AudioBus* audio_bus)>;

  AudioPullFifo(int channels, int frames, ReadCB read_cb);
  AudioPullFifo(const AudioPullFifo&) = delete;
  AudioPullFifo& operator=(const AudioPullFifo&) = delete;
  virtual ~AudioPullFifo();

  // `destination` must hold at least `frames_to_consume` frames.
  void Consume(AudioBus* destination, int frames_to_consume);
  void Clear();
  int SizeInFrames() const;

 private:
  int ReadFromFifo(AudioBus* destination, int frames_to_provide, int write_pos);

  const ReadCB read_cb_;
  std::unique_ptr<AudioBus> fifo_;
  int fifo_index_;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_PULL_FIFO_H_
