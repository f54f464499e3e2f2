#ifndef MEDIA_BASE_AUDIO_PUSH_FIFO_H_
#define MEDIA_BASE_AUDIO_PUSH_FIFO_H_

#include <memory>

#include "base/functional/callback.h"
#include "media/base/media_export.h"

namespace media {

class AudioBus;

// Regroups pushed buses of any size into buses of exactly one size.
class MEDIA_EXPORT AudioPushFifo {
 public:
  // `frame_delay`: position of the bus's first frame relative to the first
  // frame of the push that completed it (negative for carried frames).
  using OutputCallback = base::RepeatingCallback<void(const AudioBus& output_bus, int frame_delay)>;

  explicit AudioPushFifo(OutputCallback callback);
  AudioPushFifo(const AudioPushFifo&) = delete;
  AudioPushFifo& operator=(const AudioPushFifo&) = delete;
  ~AudioPushFifo();

  int frames_per_buffer() const { return frames_per_buffer_; }
  int queued_frames() const { return queued_frames_; }

  // Drops queued frames and sets the delivered size (positive).
  void Reset(int frames_per_buffer);
  void Push(const AudioBus& input_bus);
  // Delivers queued frames padded with silence.
  void Flush();

 private:
  const OutputCallback callback_;
  int frames_per_buffer_ = 0;
  std::unique_ptr<AudioBus> audio_queue_;
  int queued_frames_ = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_PUSH_FIFO_H_
