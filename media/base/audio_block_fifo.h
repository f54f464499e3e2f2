#ifndef MEDIA_BASE_AUDIO_BLOCK_FIFO_H_
#define MEDIA_BASE_AUDIO_BLOCK_FIFO_H_

#include <memory>
#include <vector>

#include "media/base/media_export.h"

namespace media {

class AudioBus;

// Takes interleaved integer samples (or silence) in pieces of any size and
// hands them out as whole blocks of a fixed frame count. Not locked.
class MEDIA_EXPORT AudioBlockFifo {
 public:
  AudioBlockFifo(int channels, int frames, int blocks);
  AudioBlockFifo(const AudioBlockFifo&) = delete;
  AudioBlockFifo& operator=(const AudioBlockFifo&) = delete;
  virtual ~AudioBlockFifo();

  // `bytes_per_sample` 1 (unsigned), 2 or 4 (signed); any other width
  // writes silence. `frames` must fit GetUnfilledFrames().
  void Push(const void* source, int frames, int bytes_per_sample);
  void PushSilence(int frames);
  // The oldest full block; valid until that block is written again.
  const AudioBus* Consume();
  void Clear();
  int available_blocks() const { return available_blocks_; }
  int GetAvailableFrames() const;
  int GetUnfilledFrames() const;
  // Adds empty blocks; queued frames keep their order.
  void IncreaseCapacity(int blocks);

 private:
  void PushInternal(const void* source, int frames, int bytes_per_sample);

  std::vector<std::unique_ptr<AudioBus>> audio_blocks_;
  const int channels_;
  const int block_frames_;
  int write_block_ = 0;
  int read_block_ = 0;
  int available_blocks_ = 0;
  int write_pos_ = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_BLOCK_FIFO_H_
