#ifndef MEDIA_BASE_AUDIO_FIFO_H_
#define MEDIA_BASE_AUDIO_FIFO_H_

#include <cstdint>
#include <memory>

#include "media/base/media_export.h"

namespace media {

class AudioBus;

// A ring of planar float frames: push buses of any size, consume frames
// into a bus at any offset. Not locked.
class MEDIA_EXPORT AudioFifo {
 public:
  AudioFifo(int channels, int frames);
  AudioFifo(const AudioFifo&) = delete;
  AudioFifo& operator=(const AudioFifo&) = delete;
  virtual ~AudioFifo();

  void Push(const AudioBus* source);
  void Consume(AudioBus* destination, int start_frame, int frames_to_consume);
  void Clear();
  int frames() const;
  int max_frames() const { return max_frames_; }

 private:
  std::unique_ptr<AudioBus> audio_bus_;
  const int max_frames_;
  int64_t frames_pushed_ = 0;
  int64_t frames_consumed_ = 0;
  int read_pos_ = 0;
  int write_pos_ = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_FIFO_H_
